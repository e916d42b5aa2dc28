// The page's behaviour. Every answer comes from the lookups compiled from lookup/ (lookups.wasm):
// this script holds no table and no rule of its own, it only moves text in and out, and it
// never puts text into the page as HTML.
'use strict';
(() => {
    const byId = (id) => document.getElementById(id);
    const memo = byId('Memo_show');
    const provinceGrid = byId('provinces');
    const letterGrid = byId('letters');
    const chosen = byId('chosen');
    const place = byId('place');
    const utf16 = new TextDecoder('utf-16le');
    const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
    // What the results area says when the lookups cannot be loaded or compiled.
    const UNAVAILABLE = '查询模块无法载入，请刷新页面或换用其他浏览器';
    // How long typing must pause before the place box's text is an answer of its own in the history.
    const SETTLE_MS = 1000;
    // Longer texts in the place box (a pasted message may be private) are answered but never
    // kept in the address or the history.
    const KEPT_CHARACTERS = 32;

    let lookups;
    let provinces = '';
    const state = { province: -1, letter: '' };
    let shownAddress = null;

    // Module calls: the text goes in as UTF-16 code units (lone surrogates too), and comes out of
    // the module's answer buffer; null when the module says there is no answer.
    function put(text) {
        const at = lookups.tv_input(text.length);
        const units = new Uint16Array(lookups.memory.buffer, at, text.length);
        for (let i = 0; i < text.length; ++i)
            units[i] = text.charCodeAt(i);
        return text.length;
    }
    function output(length) {
        if (length < 0)
            return null;
        return utf16.decode(new Uint16Array(lookups.memory.buffer, lookups.tv_output(), length));
    }
    // A fixed text the module gives by name (web/PageLookups.cpp).
    function fact(name) {
        const text = output(lookups.tv_fact(put(name)));
        if (text === null)
            throw new Error('the lookups have no text "' + name + '"');
        return text;
    }

    function show(text) {
        memo.textContent = text;
        memo.scrollTop = 0;
    }

    // The choosers show the query: a chosen province folds its grid away behind one button, so
    // that the letters and the answer fit on a phone's screen.
    function choose(province, letter) {
        state.province = province;
        state.letter = letter;
        for (const button of provinceGrid.children)
            button.setAttribute('aria-pressed', String(Number(button.dataset.index) === province));
        for (const button of letterGrid.children)
            button.setAttribute('aria-pressed', String(button.textContent === letter));
        const folded = province >= 0;
        provinceGrid.hidden = folded;
        letterGrid.hidden = !folded;
        chosen.hidden = !folded;
        chosen.setAttribute('aria-expanded', String(!folded));
        if (folded)
            chosen.textContent = provinces[province] + ' 重选省份';
        rove(provinceGrid, province);
        rove(letterGrid, LETTERS.indexOf(letter));
    }

    // A place answers now: no abbreviation or letter is marked as asked, but the choosers keep
    // their layout, so that nothing moves under the user's fingers while typing.
    function unpress() {
        state.letter = '';
        for (const button of document.querySelectorAll('.grid button'))
            button.setAttribute('aria-pressed', 'false');
        rove(letterGrid, -1);
    }

    // One entry in the history per answer the user settles on; `replace` updates the entry of an
    // answer still being typed.
    function remember(address, replace) {
        const url = address ? '#' + address : location.pathname + location.search;
        shownAddress = address ? '#' + address : '';
        if (location.hash === shownAddress)
            return;
        if (replace)
            history.replaceState(null, '', url);
        else
            history.pushState(null, '', url);
    }

    function tapProvince(index) {
        settleTyping();
        place.value = '';
        choose(index, '');
        show(output(lookups.tv_plate_text(put(provinces[index]))));
        remember(encodeURIComponent(provinces[index]), false);
        memo.scrollIntoView({ block: 'nearest' });
        letterGrid.querySelector('[tabindex="0"]').focus({ preventScroll: true });
    }

    function tapLetter(letter) {
        settleTyping();
        choose(state.province, letter);
        show(output(lookups.tv_plate(state.province, put(letter))));
        remember(encodeURIComponent(provinces[state.province] + letter), false);
        memo.scrollIntoView({ block: 'nearest' });
    }

    // The place box answers as the user types, but not while an input method is composing.
    let typing = false;
    let settleTimer = 0;
    function settleTyping() {
        typing = false;
        clearTimeout(settleTimer);
    }
    // Line breaks become blanks: a one-line box drops them in a way of its browser's own, and
    // a plate at the end of one line would run into the next.
    const oneLine = (text) => text.replace(/\r\n|[\r\n\v\f\u0085\u2028\u2029]/g, ' ');
    const kept = (text) => Array.from(text).length <= KEPT_CHARACTERS;

    function placeTyped() {
        const text = place.value;
        unpress();
        show(text ? output(lookups.tv_place(put(text))) : '');
        remember(text && kept(text) ? 'place=' + encodeURIComponent(text) : '', typing);
        typing = true;
        clearTimeout(settleTimer);
        settleTimer = setTimeout(settleTyping, SETTLE_MS);
    }

    // An address is a query: #粤B, #粤B12345 and #京 as a written plate, #place=青岛 as a place.
    // Anything else is no query and leaves the page empty.
    function showAddress() {
        if (location.hash === shownAddress)
            return;
        shownAddress = location.hash;
        settleTyping();
        let text = '';
        try {
            text = decodeURIComponent(location.hash.slice(1));
        } catch {
            text = '';
        }
        if (text.startsWith('place=')) {
            place.value = oneLine(text.slice('place='.length));
            unpress();
            show(output(lookups.tv_place(put(place.value))));
            return;
        }
        place.value = '';
        const answer = text ? output(lookups.tv_plate_text(put(text))) : null;
        if (answer === null) {
            choose(-1, '');
            show('');
            return;
        }
        const at = lookups.tv_parsed_letter_at();
        const letter = text.slice(at, at + lookups.tv_parsed_letter_units()).toUpperCase();
        choose(lookups.tv_parsed_province(), letter);
        show(answer);
    }

    // Keyboard: Tab reaches each grid once; the arrow keys, Home and End move inside it.
    function rove(grid, index) {
        const buttons = grid.children;
        const current = index >= 0 && index < buttons.length ? index : 0;
        for (let i = 0; i < buttons.length; ++i)
            buttons[i].tabIndex = i === current ? 0 : -1;
    }
    function arrows(grid, event) {
        const buttons = Array.from(grid.children);
        const at = buttons.indexOf(document.activeElement);
        if (at < 0)
            return;
        const columns = Math.max(1, buttons.filter((b) => b.offsetTop === buttons[0].offsetTop).length);
        const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -columns, ArrowDown: columns }[event.key];
        let to = at + (step || 0);
        if (event.key === 'Home')
            to = 0;
        else if (event.key === 'End')
            to = buttons.length - 1;
        else if (!step)
            return;
        event.preventDefault();
        to = Math.min(buttons.length - 1, Math.max(0, to));
        rove(grid, to);
        buttons[to].focus();
    }

    function fillGrid(grid, labels, onTap) {
        for (let i = 0; i < labels.length; ++i) {
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = labels[i];
            button.dataset.index = String(i);
            button.setAttribute('aria-pressed', 'false');
            button.addEventListener('click', () => onTap(i));
            grid.append(button);
        }
        grid.addEventListener('keydown', (event) => arrows(grid, event));
    }

    function start(instance) {
        lookups = instance.exports;
        lookups._initialize();
        provinces = fact('provinces');
        byId('release').textContent = fact('release');
        byId('status').textContent = fact('status');
        byId('about').textContent = fact('about');
        byId('update').href = fact('update');
        fillGrid(provinceGrid, provinces, tapProvince);
        fillGrid(letterGrid, LETTERS, (i) => tapLetter(LETTERS[i]));
        chosen.addEventListener('click', () => {
            choose(-1, '');
            provinceGrid.querySelector('[tabindex="0"]').focus();
        });
        place.addEventListener('input', (event) => {
            if (!event.isComposing)
                placeTyped();
        });
        place.addEventListener('compositionend', placeTyped);
        place.addEventListener('paste', (event) => {
            const pasted = event.clipboardData && event.clipboardData.getData('text/plain');
            if (!pasted)
                return;
            event.preventDefault();
            place.setRangeText(oneLine(pasted), place.selectionStart, place.selectionEnd, 'end');
            placeTyped();
        });
        place.addEventListener('blur', settleTyping);
        // Enter only commits the typed text: the page has no default button.
        place.addEventListener('keydown', (event) => {
            if (event.key === 'Enter' && !event.isComposing) {
                event.preventDefault();
                settleTyping();
            }
        });
        window.addEventListener('popstate', showAddress);
        window.addEventListener('hashchange', showAddress);
        choose(-1, '');
        showAddress();
        document.documentElement.dataset.ready = 'true';
    }

    const imports = {
        env: { emscripten_notify_memory_growth: () => {} },
        wasi_snapshot_preview1: {
            proc_exit: (code) => {
                throw new Error('lookups ended: ' + code);
            },
        },
    };
    // The file is fetched once. A host that sends .wasm with another type defeats streaming
    // compilation, so the page compiles the same response's bytes instead. A failed download, a
    // damaged file or a browser without WebAssembly leaves the user a line that says so, and the
    // developer the reason in the console.
    function load(response) {
        if (!response.ok)
            throw new Error('lookups.wasm: HTTP ' + response.status);
        const bytes = () => response.arrayBuffer().then((b) => WebAssembly.instantiate(b, imports));
        if (!WebAssembly.instantiateStreaming)
            return bytes();
        return WebAssembly.instantiateStreaming(response.clone(), imports).catch(bytes);
    }
    fetch('lookups.wasm')
        .then(load)
        .then((result) => start(result.instance))
        .catch((reason) => {
            console.error('The lookups could not be loaded:', reason);
            show(UNAVAILABLE);
        });

    if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('sw.js');
})();
