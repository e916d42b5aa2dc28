// tavelnor/keyboard: <tavelnor-plate-input>, a plate box with its own key pad that offers only the
// keys that can come next. Every character, every rule and every text about a plate comes from
// the package's functions (lookups.wasm): this file knows only how keys and boxes behave.
import { describePlate, plateCharacters, readPlate, typing } from './index.browser.mjs';

const TAG = 'tavelnor-plate-input';
const BOXES = 8;
const LATIN = /^[A-Z0-9]$/;
const NAME = '车牌号码';
// When the reader gives no reason of its own for a refused character.
const OTHER_REASON = '号牌这一位不用这个字符';

// The styles: a file beside this module, made into one stylesheet that every element adopts, so
// that a page whose policy allows only its own style files (style-src 'self') shows them.
const sheet = new CSSStyleSheet();
try {
    const response = await fetch(new URL('./keyboard.css', import.meta.url));
    if (!response.ok)
        throw new Error(`HTTP ${response.status}`);
    sheet.replaceSync(await response.text());
} catch (reason) {
    console.error('tavelnor/keyboard: keyboard.css could not be loaded:', reason);
}

// The keys, from the package's characters and the shapes' answers. The abbreviations come first
// in plateCharacters(), before the first Latin letter.
const characters = Array.from(plateCharacters());
const abbreviations = new Set(characters.slice(0, characters.findIndex((c) => LATIN.test(c))));
const startNext = Array.from(typing('').next);
// A pair: a first character after which only one may come (W then J, 民 then 航, 应 then 急).
const pairOf = new Map();
for (const first of startNext) {
    const after = typing(first);
    if (!abbreviations.has(first) && after.state === 'partial' && after.next.length === 1)
        pairOf.set(first, after.next);
}
const seconds = new Set(pairOf.values());
const keyOf = (c) => (pairOf.has(c) ? c + pairOf.get(c) : c);

// The characters that can come after a first one, found by walking from every key of the start
// page along the first character offered, the first digit and the last letter: enough to meet
// every shape's own characters (港 and 澳 need 粤Z, 应急 a digit serial, 使 an embassy number).
function followers() {
    const seen = new Set();
    const pick = [
        (next) => next[0],
        (next) => next.find((c) => c >= '0' && c <= '9') ?? next[0],
        (next) => next.findLast((c) => c >= 'A' && c <= 'Z') ?? next[0],
    ];
    for (const first of startNext) {
        for (const choose of pick) {
            let text = keyOf(first);
            for (let step = 0; step < BOXES; ++step) {
                const next = Array.from(typing(text).next);
                if (next.length === 0)
                    break;
                next.forEach((c) => seen.add(c));
                text += choose(next);
            }
        }
    }
    return seen;
}
const following = followers();

const byKind = (c) => (pairOf.has(c) ? 0 : !LATIN.test(c) ? 1 : c <= '9' ? 2 : 3);
// Start page: the abbreviations, then the keys that start other plates: pairs, other characters,
// digits, letters.
const START_KEYS = [
    ...abbreviations,
    ...startNext
        .filter((c) => !abbreviations.has(c))
        .map((c, i) => [byKind(c), i, c])
        .sort((a, b) => a[0] - b[0] || a[1] - b[1])
        .map(([, , c]) => keyOf(c)),
];
// Rest page: the letters and digits, then every other character that can follow the first, a pair
// as one key; the second of a pair only while a value ends halfway through it.
const REST_KEYS = characters
    .filter((c) => LATIN.test(c) || (!abbreviations.has(c) && !seconds.has(c) && following.has(c)))
    .map((c) => (LATIN.test(c) ? c : keyOf(c)));
const HALFWAY_KEYS = [...seconds].filter((c) => !LATIN.test(c));

// Text as the reader folds it: the longest start of `text` (after `from`) that can still become a
// plate, with each accepted character as its key types it, and the first refused one.
function fold(from, text) {
    let value = from;
    let state = typing(value);
    for (const c of text) {
        const after = typing(value + c);
        if (after.state === 'impossible')
            return { value, refused: c, at: value + c, answer: after };
        const key = c.normalize('NFKC').toUpperCase();
        if (state.next.includes(key) && Array.from(key).length === 1) {
            value += key;
            state = after;
        } else if (after.next !== state.next || after.state !== state.state) {
            // Accepted, but as no key we know: refused rather than guessed.
            return { value, refused: c, at: value + c, answer: after };
        }
        // else a separator: the reader drops it.
    }
    return { value, refused: null };
}

// Why a character cannot come, in the reader's own words: its diagnosis of the text with that
// character, filled out with zeros to a plate's length where it needs a whole one to say it.
function why(refused) {
    const wanted = refused.answer.problem;
    const text = refused.at;
    if (wanted === null)
        return OTHER_REASON;
    const length = Array.from(text).length;
    for (const pad of [0, 7 - length, 8 - length]) {
        if (pad < 0)
            continue;
        const whole = text + '0'.repeat(pad);
        if (readPlate(whole).problem === wanted)
            return describePlate(whole).replace(/^[^：]*：/, '');
    }
    return OTHER_REASON;
}

function refusal(refused) {
    const position = Array.from(refused.value).length + 1;
    return `第${position}位不能是「${refused.refused}」：${why(refused)}`;
}

function element(tag, attributes = {}, text = '') {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes))
        e.setAttribute(name, value);
    if (text)
        e.textContent = text;
    return e;
}

export class TavelnorPlateInput extends HTMLElement {
    static formAssociated = true;
    static observedAttributes = ['value', 'required', 'label'];

    #internals = this.attachInternals();
    #value = '';
    #dirty = false;
    #disabled = false; // its own disabled attribute or a disabled fieldset's
    #reported = null; // the last whole plate a change event told
    #page = 'start';
    #shadow;
    #parts = {};
    #keys = [];

    constructor() {
        super();
        this.#shadow = this.attachShadow({ mode: 'open', delegatesFocus: true });
        this.#shadow.adoptedStyleSheets = [sheet];
        this.#build();
        this.#set(this.getAttribute('value') ?? '');
    }

    #build() {
        const parts = this.#parts;
        // One text box for a screen reader: its text is the boxes' characters, in order.
        parts.boxes = element('div', {
            part: 'boxes',
            role: 'textbox',
            tabindex: '0',
            inputmode: 'none',
            'aria-label': this.getAttribute('label') || NAME,
        });
        parts.box = [];
        for (let i = 0; i < BOXES; ++i) {
            const box = element('span', { part: i === BOXES - 1 ? 'box energy' : 'box' });
            parts.box.push(box);
            parts.boxes.append(box);
        }
        parts.reading = element('div', { part: 'reading', 'aria-live': 'polite' });
        parts.status = element('div', { part: 'status', role: 'status' });
        parts.keys = element('div', { part: 'keys', role: 'group', 'aria-label': '车牌键盘' });
        parts.pages = {
            start: this.#makePage('start', '省份简称和特殊号牌', START_KEYS),
            rest: this.#makePage('rest', '字母、数字和汉字', [...REST_KEYS, ...HALFWAY_KEYS]),
        };
        const controls = element('div', { class: 'controls' });
        parts.toStart = element('button', { type: 'button', 'data-key': 'start' }, '省份');
        parts.toRest = element('button', { type: 'button', 'data-key': 'rest' }, 'ABC');
        parts.delete = element('button', { type: 'button', 'data-key': 'delete' }, '删除');
        controls.append(parts.toStart, parts.toRest, parts.delete);
        // A phone offers no paste on a box it cannot type into: a key asks for the clipboard
        // instead, where the browser lets a page ask (it may ask the user first).
        if (navigator.clipboard?.readText) {
            parts.paste = element('button', { type: 'button', 'data-key': 'paste' }, '粘贴');
            controls.append(parts.paste);
            controls.classList.add('with-paste');
        }
        parts.keys.append(parts.pages.start, parts.pages.rest, controls);
        this.#shadow.append(parts.boxes, parts.reading, parts.status, parts.keys);

        parts.keys.addEventListener('click', (event) => {
            const button = event.target.closest('button');
            if (button && button.getAttribute('aria-disabled') !== 'true')
                this.#press(button.dataset.key);
        });
        parts.keys.addEventListener('keydown', (event) => this.#arrows(event));
        this.addEventListener('keydown', (event) => this.#hardware(event));
        this.addEventListener('paste', (event) => {
            const text = event.clipboardData?.getData('text/plain');
            if (!text || this.#disabled)
                return;
            event.preventDefault();
            this.#user(fold(this.#value, text));
        });
    }

    #makePage(name, label, keys) {
        const page = element('div', { 'data-page': name, role: 'group', 'aria-label': label });
        for (const key of keys) {
            const button = element('button', { type: 'button', 'data-key': key, tabindex: '-1' }, key);
            if (HALFWAY_KEYS.includes(key))
                button.hidden = true;
            this.#keys.push(button);
            page.append(button);
        }
        return page;
    }

    // ---- as a form control

    get value() {
        return this.#value;
    }
    set value(text) {
        this.#dirty = true;
        this.#set(String(text));
    }
    get defaultValue() {
        return this.getAttribute('value') ?? '';
    }
    set defaultValue(text) {
        this.setAttribute('value', text);
    }
    get reading() {
        return readPlate(this.#value);
    }
    get name() {
        return this.getAttribute('name') ?? '';
    }
    set name(name) {
        this.setAttribute('name', name);
    }
    get required() {
        return this.hasAttribute('required');
    }
    set required(on) {
        this.toggleAttribute('required', Boolean(on));
    }
    get disabled() {
        return this.hasAttribute('disabled');
    }
    set disabled(on) {
        this.toggleAttribute('disabled', Boolean(on));
    }
    get form() {
        return this.#internals.form;
    }
    get type() {
        return TAG;
    }
    get validity() {
        return this.#internals.validity;
    }
    get validationMessage() {
        return this.#internals.validationMessage;
    }
    get willValidate() {
        return this.#internals.willValidate;
    }
    checkValidity() {
        return this.#internals.checkValidity();
    }
    reportValidity() {
        return this.#internals.reportValidity();
    }

    attributeChangedCallback(name) {
        if (name === 'value' && !this.#dirty)
            this.#set(this.getAttribute('value') ?? '');
        else if (name === 'label')
            this.#parts.boxes.setAttribute('aria-label', this.getAttribute('label') || NAME);
        else
            this.#render();
    }
    formDisabledCallback(disabled) {
        this.#disabled = disabled;
        this.#render();
    }
    formResetCallback() {
        this.#dirty = false;
        this.#set(this.getAttribute('value') ?? '');
    }
    formStateRestoreCallback(state) {
        if (typeof state === 'string')
            this.#set(state);
    }

    // ---- changes

    // A script's value: folded, no events, nothing said.
    #set(text) {
        this.#value = fold('', text).value;
        this.#parts.status.textContent = '';
        this.#reported = typing(this.#value).state === 'whole' ? this.#value : null;
        this.#render();
        this.#followPage();
    }

    // A user's change: the folded result of a key, a typed character or a paste.
    #user(result) {
        this.#parts.status.textContent = result.refused === null ? '' : refusal(result);
        if (result.value === this.#value)
            return;
        this.#dirty = true;
        this.#value = result.value;
        this.#render();
        this.#followPage();
        // A key that the value hides (急 once 应急 is whole) hands the focus on.
        if (this.#shadow.activeElement?.hidden)
            this.#rovingKey(this.#parts.pages[this.#page]).focus();
        this.dispatchEvent(new Event('input', { bubbles: true, composed: true }));
        if (typing(this.#value).state === 'whole' && this.#value !== this.#reported) {
            this.#reported = this.#value;
            this.dispatchEvent(new Event('change', { bubbles: true }));
        }
    }

    #press(key) {
        if (key === 'start' || key === 'rest') {
            this.#show(key, true);
        } else if (key === 'paste') {
            navigator.clipboard.readText().then(
                (text) => {
                    if (!this.#disabled)
                        this.#user(fold(this.#value, text));
                },
                () => {
                    this.#parts.status.textContent = '无法读取剪贴板';
                },
            );
        } else if (key === 'delete') {
            const chars = Array.from(this.#value);
            chars.pop();
            this.#user({ value: chars.join(''), refused: null });
        } else {
            this.#user(fold(this.#value, key));
        }
    }

    #hardware(event) {
        if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing || this.#disabled)
            return;
        if (event.key === 'Enter' && event.target === this) {
            // As in a text box: Enter in the boxes submits the form.
            if (this.#shadow.activeElement === this.#parts.boxes)
                this.#internals.form?.requestSubmit();
        } else if (event.key === 'Backspace') {
            event.preventDefault();
            this.#press('delete');
        } else if (event.key.length === 1 && /^[0-9a-z]$/i.test(event.key)) {
            event.preventDefault();
            this.#user(fold(this.#value, event.key.toUpperCase()));
        }
    }

    // The page the value needs: the abbreviations when one may come next.
    #followPage() {
        const next = typing(this.#value).next;
        const start = this.#value === '' || Array.from(next).some((c) => abbreviations.has(c));
        this.#show(start ? 'start' : 'rest', false);
    }

    #show(name, byUser) {
        const before = this.#parts.pages[this.#page];
        const moveFocus = this.#page !== name && before.contains(this.#shadow.activeElement);
        const controlFocused = this.#shadow.activeElement === this.#parts.toStart || this.#shadow.activeElement === this.#parts.toRest;
        this.#page = name;
        this.#parts.pages.start.hidden = name !== 'start';
        this.#parts.pages.rest.hidden = name !== 'rest';
        this.#parts.toStart.hidden = name === 'start';
        this.#parts.toRest.hidden = name !== 'start';
        if (moveFocus || (byUser && controlFocused))
            this.#rovingKey(this.#parts.pages[name]).focus();
    }

    // ---- what it shows

    #render() {
        const parts = this.#parts;
        const value = this.#value;
        const state = typing(value);
        const chars = Array.from(value);
        const lengths = state.lengths;
        for (let i = 0; i < BOXES; ++i) {
            const box = parts.box[i];
            box.textContent = chars[i] ?? '';
            const names = ['box'];
            if (i === chars.length && state.next !== '')
                names.push('current');
            if (i === BOXES - 1) {
                names.push('energy');
                if (lengths.includes(7) && lengths.includes(8))
                    names.push('optional');
                else if (state.state !== 'impossible' && !lengths.includes(BOXES) && chars.length < BOXES)
                    names.push('unused');
            }
            box.setAttribute('part', names.join(' '));
        }
        parts.boxes.setAttribute('aria-required', String(this.required));

        // Keys: enabled when their character, or a pair's both, can come next.
        const next = state.next;
        for (const button of this.#keys) {
            const key = button.dataset.key;
            const keyChars = Array.from(key);
            let can = !this.#disabled && next.includes(keyChars[0]);
            if (can && keyChars.length === 2)
                can = typing(value + keyChars[0]).next.includes(keyChars[1]);
            // A pair of letters (WJ) is a key for the plates it opens: anywhere else its letters
            // are an office letter and a serial's, typed with the letter keys.
            if (can && keyChars.length === 2 && keyChars.every((c) => LATIN.test(c)))
                can = value === '';
            if (HALFWAY_KEYS.includes(key))
                button.hidden = next !== key;
            button.setAttribute('aria-disabled', String(!can));
        }
        parts.delete.setAttribute('aria-disabled', String(value === '' || this.#disabled));
        parts.paste?.setAttribute('aria-disabled', String(next === '' || this.#disabled));
        parts.boxes.setAttribute('aria-disabled', String(this.#disabled));
        for (const page of Object.values(parts.pages))
            this.#rovingKey(page);

        // The reading of a whole plate, as the page shows it: its region lines, then its kind.
        parts.reading.replaceChildren();
        if (state.state === 'whole') {
            for (const line of [...readPlate(value).lines, describePlate(value)])
                parts.reading.append(element('div', {}, line));
        }

        // As a form control.
        this.#internals.setFormValue(value, value);
        if (this.required && state.state !== 'whole') {
            const flags = value === '' ? { valueMissing: true } : { tooShort: true };
            const message = value === '' ? '请输入车牌号码' : '请输入完整的车牌号码';
            this.#internals.setValidity(flags, message, parts.boxes);
        } else {
            this.#internals.setValidity({});
        }
    }

    // ---- the keyboard alone: one tab stop per page, the arrow keys, Home and End inside it

    #rovingKey(page) {
        const buttons = Array.from(page.children).filter((b) => !b.hidden);
        let current = buttons.find((b) => b.tabIndex === 0);
        if (!current || (current.getAttribute('aria-disabled') === 'true' && !page.contains(this.#shadow.activeElement)))
            current = buttons.find((b) => b.getAttribute('aria-disabled') !== 'true') ?? buttons[0];
        for (const b of page.children)
            b.tabIndex = b === current ? 0 : -1;
        return current;
    }

    #arrows(event) {
        const page = event.target.parentElement;
        if (!page || !page.dataset.page)
            return;
        const buttons = Array.from(page.children).filter((b) => !b.hidden);
        const at = buttons.indexOf(event.target);
        const columns = Math.max(1, buttons.filter((b) => b.offsetTop === buttons[0].offsetTop).length);
        const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -columns, ArrowDown: columns }[event.key];
        let to;
        if (event.key === 'Home')
            to = 0;
        else if (event.key === 'End')
            to = buttons.length - 1;
        else if (step)
            to = Math.min(buttons.length - 1, Math.max(0, at + step));
        else
            return;
        event.preventDefault();
        for (const b of page.children)
            b.tabIndex = b === buttons[to] ? 0 : -1;
        buttons[to].focus();
    }
}

if (!customElements.get(TAG))
    customElements.define(TAG, TavelnorPlateInput);
