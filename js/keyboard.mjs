// tavelnor/keyboard: <tavelnor-plate-input>, a plate box whose key pad slides up from the bottom of
// the screen when it is tapped, as a phone's own keyboard does, and offers only the keys that can
// come next. Every key, every rule and every text about a plate comes from the package's typing()
// (lookups.wasm): this file knows only keys, boxes, focus and events.
import { describePlate, plateCharacters, readPlate, typing } from './index.browser.mjs';

const TAG = 'tavelnor-plate-input';
const BOXES = 8;
const LATIN = /^[A-Z0-9]$/;
const NAME = '车牌号码';
const MISSING = '请输入车牌号码';
const INCOMPLETE = '请输入完整的车牌号码';
const PER_ROW = 10;

// The keys. typing('') gives the keys a plate may start with and those that can follow a first;
// plateCharacters() lists the abbreviations first, before the letters.
const START = typing('');
const characters = Array.from(plateCharacters());
const abbreviations = new Set(characters.slice(0, characters.findIndex((c) => LATIN.test(c))));
// The second of a key of two (民航's 航), a key of its own only while a value ends halfway
// through the pair: not shown otherwise.
const halfway = new Set(
    [...START.keys, ...START.later].filter((k) => k.length === 2 && !LATIN.test(k[1])).map((k) => k[1]),
);
const rows = (keys) =>
    Array.from({ length: Math.ceil(keys.length / PER_ROW) }, (_, i) => keys.slice(i * PER_ROW, (i + 1) * PER_ROW));
// The start page: the abbreviations and the keys that start other plates (WJ, 使, 应急, 民航).
// Plates that start with a digit or a letter start from the other page.
const START_ROWS = rows(START.keys.filter((k) => !LATIN.test(k)));
// The other page: digits and letters as on a phone's keyboard, then every other key that can
// follow a plate's first (学 挂 … 使 应急), the halfway keys beside the last letters.
const later = new Set(START.later);
const latin = (row) => Array.from(row).filter((c) => later.has(c));
const REST_ROWS = [
    latin('1234567890'),
    latin('QWERTYUIOP'),
    latin('ASDFGHJKL'),
    [...latin('ZXCVBNM'), ...START.later.filter((k) => halfway.has(k))],
    ...rows(START.later.filter((k) => !LATIN.test(k) && !abbreviations.has(k) && !halfway.has(k))),
];
// Both pages take the height of the taller, so that the pad does not jump as they change.
const ROWS = Math.max(START_ROWS.length, REST_ROWS.length);

// The styles, made here into one stylesheet that every element adopts: nothing to fetch, and a
// page whose policy allows only its own style files (style-src 'self') shows them.
const sheet = new CSSStyleSheet();
sheet.replaceSync(styles());

const popovers = Object.prototype.hasOwnProperty.call(HTMLElement.prototype, 'popover');

function element(tag, attributes = {}, text = '') {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes))
        e.setAttribute(name, value);
    if (text)
        e.textContent = text;
    return e;
}

let ids = 0;

export class TavelnorPlateInput extends HTMLElement {
    static formAssociated = true;
    static observedAttributes = ['value', 'required', 'label', 'inline', 'allow-partial', 'disabled'];

    #internals = this.attachInternals();
    #value = '';
    #dirty = false; // the value attribute no longer sets the value
    #committed = ''; // the value the last change event told, or a script set
    #custom = ''; // setCustomValidity()'s message
    #disabled = false; // as formDisabledCallback says: its own disabled attribute or a fieldset's
    #open = false;
    #page = 'start';
    #shadow;
    #parts = {};
    #keys = [];
    #room = null; // the room made at the end of a short page while the pad is open
    // A phone turned, a window resized: the boxes in view again, above the sheet.
    #resized = () => {
        this.#room?.remove();
        this.#room = null;
        this.#reveal();
    };
    // A tap outside is done, as leaving is (where the focus stays, it has not left).
    #outside = (event) => {
        if (!event.composedPath().includes(this))
            this.#leave();
    };

    constructor() {
        super();
        this.#shadow = this.attachShadow({ mode: 'open', delegatesFocus: true });
        this.#shadow.adoptedStyleSheets = [sheet];
        this.#build();
        this.#set(this.getAttribute('value') ?? '');
    }

    #build() {
        const parts = this.#parts;
        const pad = `tavelnor-keys-${++ids}`;
        // One control for a screen reader: its text is the boxes' characters, in order.
        parts.boxes = element('div', { part: 'boxes', tabindex: '0', inputmode: 'none', 'aria-controls': pad });
        parts.box = [];
        for (let i = 0; i < BOXES; ++i) {
            const box = element('span', { part: 'box' });
            parts.box.push(box);
            parts.boxes.append(box);
        }
        parts.status = element('div', { part: 'status', role: 'status' });
        parts.reading = element('div', { part: 'reading', 'aria-live': 'polite' });
        parts.keys = element('div', { part: 'keys', id: pad, 'aria-label': '车牌键盘' });
        parts.pages = {
            start: this.#makePage('start', '省份简称和特殊号牌', START_ROWS),
            rest: this.#makePage('rest', '字母、数字和汉字', REST_ROWS),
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
        }
        parts.done = element('button', { type: 'button', 'data-key': 'done' }, '完成');
        controls.append(parts.done);
        parts.keys.append(parts.pages.start, parts.pages.rest, controls);
        this.#shadow.append(parts.boxes, parts.status, parts.reading, parts.keys);
        this.#layout();
        this.#name();

        parts.keys.addEventListener('click', (event) => {
            const button = event.target.closest('button');
            if (button && button.getAttribute('aria-disabled') !== 'true')
                this.#press(button.dataset.key);
        });
        // A tap on a key leaves the focus where it is, as a phone's keyboard leaves it in the box.
        parts.keys.addEventListener('mousedown', (event) => event.preventDefault());
        parts.keys.addEventListener('keydown', (event) => this.#arrows(event));
        parts.boxes.addEventListener('click', () => this.#show());
        this.addEventListener('keydown', (event) => this.#hardware(event));
        // A <label> clicked hands the element a click of its own: as a tap on the boxes, the focus
        // and the pad.
        this.addEventListener('click', (event) => {
            if (event.composedPath()[0] !== this)
                return;
            parts.boxes.focus();
            this.#show();
        });
        this.#shadow.addEventListener('focusin', (event) => {
            if (!this.#holds(event.relatedTarget))
                this.#show();
        });
        this.#shadow.addEventListener('focusout', (event) => {
            if (this.#holds(event.relatedTarget))
                return;
            // Where the focus went is known once it has arrived: a window that loses the focus
            // keeps this element focused, and leaves nothing.
            setTimeout(() => {
                if (this.getRootNode().activeElement !== this)
                    this.#leave();
            });
        });
        this.addEventListener('paste', (event) => {
            const text = event.clipboardData?.getData('text/plain');
            if (!text || this.#disabled || this.disabled)
                return;
            event.preventDefault();
            this.#user(typing(this.#value + text));
        });
    }

    #makePage(name, label, keyRows) {
        const page = element('div', { class: 'page', 'data-page': name, role: 'group', 'aria-label': label });
        for (const keys of keyRows) {
            const row = element('div', { class: 'row' });
            for (const key of keys) {
                const button = element('button', { type: 'button', 'data-key': key, tabindex: '-1' }, key);
                if (key.length > 1)
                    button.classList.add('pair');
                if (halfway.has(key))
                    button.hidden = true;
                this.#keys.push(button);
                row.append(button);
            }
            page.append(row);
        }
        return page;
    }

    // The pad as a sheet at the bottom of the screen, or (the inline attribute) always shown
    // under the boxes.
    #layout() {
        const { boxes, keys, done } = this.#parts;
        const inline = this.hasAttribute('inline');
        this.#close();
        // A screen reader hears a box that opens a pad, or a text box beside its keys.
        boxes.setAttribute('role', inline ? 'textbox' : 'combobox');
        if (inline) {
            boxes.removeAttribute('aria-haspopup');
            boxes.removeAttribute('aria-expanded');
        } else {
            boxes.setAttribute('aria-haspopup', 'dialog');
            boxes.setAttribute('aria-expanded', 'false');
        }
        keys.setAttribute('role', inline ? 'group' : 'dialog');
        keys.classList.toggle('sheet', !inline);
        // The top layer keeps the sheet at the bottom of the screen under any transformed or
        // clipping ancestor.
        if (popovers)
            inline ? keys.removeAttribute('popover') : keys.setAttribute('popover', 'manual');
        done.hidden = inline;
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
    get labels() {
        return this.#internals.labels;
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
    setCustomValidity(message) {
        this.#custom = String(message);
        this.#validate();
    }

    attributeChangedCallback(name) {
        if (name === 'value' && !this.#dirty)
            this.#set(this.getAttribute('value') ?? '');
        else if (name === 'label')
            this.#name();
        else if (name === 'inline')
            this.#layout();
        else
            this.#render();
    }
    connectedCallback() {
        this.#name();
    }
    // The boxes' name for a screen reader: the label attribute, else the element's aria-label or
    // its <label>'s text, else 车牌号码.
    #name() {
        const name =
            this.getAttribute('label') ||
            this.getAttribute('aria-label') ||
            this.#internals.labels?.[0]?.textContent.trim() ||
            NAME;
        this.#parts.boxes.setAttribute('aria-label', name);
    }
    disconnectedCallback() {
        this.#close();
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

    // A script's value: the longest start that can still become a plate, folded; no events,
    // nothing said.
    #set(text) {
        this.#value = typing(text).folded;
        this.#committed = this.#value;
        this.#parts.status.textContent = '';
        this.#render();
        this.#followPage();
    }

    // A user's change: the answer for the value with a key, a typed character or a paste after it.
    #user(typed) {
        // The box it would have gone into, the character as given, and the reader's words for why.
        const box = typed.folded.length + 1;
        this.#parts.status.textContent =
            typed.refused === null ? '' : `第${box}位不能是「${typed.refused}」：${typed.reason}`;
        if (typed.folded === this.#value)
            return;
        this.#dirty = true;
        this.#value = typed.folded;
        this.#render();
        this.#followPage();
        // A key that the value hides (急 once 应急 is whole) hands the focus on.
        if (this.#shadow.activeElement?.hidden)
            this.#rovingKey(this.#parts.pages[this.#page]).focus();
        this.dispatchEvent(new Event('input', { bubbles: true, composed: true }));
    }

    // The user is done (完成, Enter, or the focus gone elsewhere): change, as an <input> says it.
    #commit() {
        if (this.#value === this.#committed)
            return;
        this.#committed = this.#value;
        this.dispatchEvent(new Event('change', { bubbles: true }));
    }

    #leave() {
        this.#commit();
        this.#close();
    }

    #press(key) {
        if (key === 'start' || key === 'rest') {
            this.#turn(key, true);
        } else if (key === 'done') {
            this.#commit();
            this.#close();
            this.#parts.boxes.focus();
        } else if (key === 'paste') {
            navigator.clipboard.readText().then(
                (text) => {
                    if (!this.#disabled && !this.disabled)
                        this.#user(typing(this.#value + text));
                },
                () => {
                    this.#parts.status.textContent = '无法读取剪贴板';
                },
            );
        } else if (key === 'delete') {
            this.#user(typing(Array.from(this.#value).slice(0, -1).join('')));
        } else {
            this.#user(typing(this.#value + key));
        }
    }

    #hardware(event) {
        if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing || this.#disabled || this.disabled)
            return;
        if (event.key === 'Escape' && this.#open) {
            event.preventDefault();
            this.#close();
            this.#parts.boxes.focus();
        } else if (event.key === 'Enter' && event.target === this) {
            // As in a text box: Enter in the boxes is done, and submits the form.
            if (this.#shadow.activeElement === this.#parts.boxes) {
                this.#commit();
                this.#close();
                this.#internals.form?.requestSubmit();
            }
        } else if (event.key === 'Backspace') {
            event.preventDefault();
            this.#press('delete');
        } else if (event.key.length === 1 && /^[0-9a-z]$/i.test(event.key)) {
            event.preventDefault();
            this.#user(typing(this.#value + event.key));
        }
    }

    // ---- the pad

    // Whether a node is this element or inside it.
    #holds(node) {
        return node !== null && (node === this || this.contains(node) || this.#shadow.contains(node));
    }

    // Opens the sheet, with the boxes and their status line in view above it.
    #show() {
        if (this.#open || this.hasAttribute('inline') || this.#disabled || this.disabled || !this.isConnected)
            return;
        const keys = this.#parts.keys;
        this.#open = true;
        keys.classList.add('open');
        if (popovers)
            keys.showPopover();
        this.#parts.boxes.setAttribute('aria-expanded', 'true');
        document.addEventListener('pointerdown', this.#outside, true);
        addEventListener('resize', this.#resized);
        this.#reveal();
    }

    #close() {
        if (!this.#open)
            return;
        const keys = this.#parts.keys;
        this.#open = false;
        if (popovers && keys.matches(':popover-open'))
            keys.hidePopover();
        keys.classList.remove('open');
        this.#parts.boxes.setAttribute('aria-expanded', 'false');
        document.removeEventListener('pointerdown', this.#outside, true);
        removeEventListener('resize', this.#resized);
        this.#room?.remove();
        this.#room = null;
    }

    // Scrolls the page so that the boxes and the status line stand above the sheet; where the page
    // ends too soon for that, room is made at its end while the sheet is open.
    #reveal() {
        const margin = 8;
        const sheetTop = document.documentElement.clientHeight - this.#parts.keys.offsetHeight;
        const top = this.#parts.boxes.getBoundingClientRect().top;
        // The status line, empty or not: a refusal said later must not fall under the sheet.
        const status = this.#parts.status.getBoundingClientRect();
        const line = parseFloat(getComputedStyle(this.#parts.status).lineHeight);
        const bottom = Math.max(status.bottom, status.top + line);
        // Down until the status line clears the sheet, but never so far that the boxes' top
        // leaves the screen; up where the boxes are above it.
        let by = Math.max(0, bottom + margin - sheetTop);
        if (top - by < margin)
            by = top - margin;
        if (Math.abs(by) < 1)
            return;
        const page = document.scrollingElement ?? document.documentElement;
        if (page.scrollHeight - page.clientHeight - page.scrollTop < by) {
            // The room ends `by` below the bottom of the screen. Its size goes through the style
            // object, which a page's style-src does not govern.
            const room = (this.#room = document.createElement('div'));
            room.setAttribute('aria-hidden', 'true');
            document.body.append(room);
            room.style.height = `${Math.ceil(page.clientHeight + by - room.getBoundingClientRect().top)}px`;
        }
        // At once: a smooth scroll is stopped by the rest of the tap that opened the sheet (WebKit).
        scrollBy(0, by);
    }

    // The page the value needs: the abbreviations when one may come next.
    #followPage() {
        const next = Array.from(typing(this.#value).next);
        this.#turn(this.#value === '' || next.some((c) => abbreviations.has(c)) ? 'start' : 'rest', false);
    }

    #turn(name, byUser) {
        const before = this.#parts.pages[this.#page];
        const moveFocus = this.#page !== name && before.contains(this.#shadow.activeElement);
        const controlFocused =
            this.#shadow.activeElement === this.#parts.toStart || this.#shadow.activeElement === this.#parts.toRest;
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
        const off = this.#disabled || this.disabled;
        // The eighth box: a new-energy plate's, marked optional while the plate may end before it;
        // unused where no plate of eight characters can come.
        const energy = state.kinds.includes('new-energy');
        for (let i = 0; i < BOXES; ++i) {
            const box = parts.box[i];
            box.textContent = chars[i] ?? '';
            const names = ['box'];
            if (i === chars.length && state.next !== '')
                names.push('current');
            if (i === BOXES - 1) {
                if (energy)
                    names.push('energy');
                if (energy && state.lengths.includes(BOXES - 1) && state.lengths.includes(BOXES))
                    names.push('optional');
                else if (!state.lengths.includes(BOXES) && chars.length < BOXES)
                    names.push('unused');
            }
            box.setAttribute('part', names.join(' '));
        }
        parts.boxes.setAttribute('aria-required', String(this.required));
        parts.boxes.setAttribute('aria-disabled', String(off));
        if (off)
            this.#close();

        // Keys: enabled when they may come next.
        const keys = new Set(state.keys);
        for (const button of this.#keys) {
            const key = button.dataset.key;
            if (halfway.has(key))
                button.hidden = !keys.has(key);
            button.setAttribute('aria-disabled', String(off || !keys.has(key)));
        }
        parts.delete.setAttribute('aria-disabled', String(value === '' || off));
        parts.paste?.setAttribute('aria-disabled', String(state.next === '' || off));
        for (const page of Object.values(parts.pages))
            this.#rovingKey(page);

        // The reading of a whole plate, as the page shows it: its region lines, then its kind.
        parts.reading.replaceChildren();
        if (state.state === 'whole') {
            for (const line of [...readPlate(value).lines, describePlate(value)])
                parts.reading.append(element('div', {}, line));
        }

        this.#internals.setFormValue(value, value);
        this.#validate(state);
    }

    // As <input pattern>: a value that is not a whole plate does not match (a start is enough with
    // allow-partial); an empty one is missing only where it is required.
    #validate(state = typing(this.#value)) {
        const anchor = this.#parts.boxes;
        if (this.#custom)
            this.#internals.setValidity({ customError: true }, this.#custom, anchor);
        else if (this.#value === '' && this.required)
            this.#internals.setValidity({ valueMissing: true }, MISSING, anchor);
        else if (this.#value !== '' && state.state !== 'whole' && !this.hasAttribute('allow-partial'))
            this.#internals.setValidity({ patternMismatch: true }, INCOMPLETE, anchor);
        else
            this.#internals.setValidity({});
    }

    // ---- the keyboard alone: one tab stop per page, the arrow keys, Home and End inside it

    #shown(page) {
        return Array.from(page.querySelectorAll('button')).filter((b) => !b.hidden);
    }

    #rovingKey(page) {
        const buttons = this.#shown(page);
        let current = buttons.find((b) => b.tabIndex === 0);
        if (!current || (current.getAttribute('aria-disabled') === 'true' && !page.contains(this.#shadow.activeElement)))
            current = buttons.find((b) => b.getAttribute('aria-disabled') !== 'true') ?? buttons[0];
        for (const b of page.querySelectorAll('button'))
            b.tabIndex = b === current ? 0 : -1;
        return current;
    }

    #arrows(event) {
        const page = event.target.closest('[data-page]');
        if (!page)
            return;
        const buttons = this.#shown(page);
        const at = buttons.indexOf(event.target);
        let to;
        if (event.key === 'Home')
            to = buttons[0];
        else if (event.key === 'End')
            to = buttons[buttons.length - 1];
        else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight')
            to = buttons[Math.min(buttons.length - 1, Math.max(0, at + (event.key === 'ArrowLeft' ? -1 : 1)))];
        else if (event.key === 'ArrowUp' || event.key === 'ArrowDown')
            to = this.#above(page, event.target, event.key === 'ArrowUp' ? -1 : 1);
        else
            return;
        event.preventDefault();
        for (const b of page.querySelectorAll('button'))
            b.tabIndex = b === to ? 0 : -1;
        to.focus();
    }

    // The shown key nearest in the row above (-1) or below (1), or the key itself at the edge.
    #above(page, from, step) {
        const lines = Array.from(page.children).map((row) => this.#shown(row)).filter((row) => row.length);
        const line = lines.findIndex((row) => row.includes(from));
        const row = lines[line + step];
        if (!row)
            return from;
        const centre = (b) => b.getBoundingClientRect().left + b.getBoundingClientRect().width / 2;
        const x = centre(from);
        return row.reduce((best, b) => (Math.abs(centre(b) - x) < Math.abs(centre(best) - x) ? b : best));
    }
}

if (!customElements.get(TAG))
    customElements.define(TAG, TavelnorPlateInput);

// The element's look. Every colour is a custom property: a page sets --tavelnor-* on the element
// to change it. The dark look is the web page's; the light one is for light pages. Both keep
// 4.5:1 for text.
function styles() {
    return `
:host {
    --tavelnor-background: #2d2d30;
    --tavelnor-text: #e8e8e8;
    --tavelnor-box: #1e1e1e;
    --tavelnor-border: #6a6a70;
    --tavelnor-key: #3a3a3d;
    --tavelnor-key-text: #e8e8e8;
    --tavelnor-disabled: #2f2f32;
    --tavelnor-disabled-text: #7c7c82;
    --tavelnor-accent: #6fb3ff;
    --tavelnor-energy: #5fd08a;
    --tavelnor-dim: #a8a8a8;
    --tavelnor-focus: #6fb3ff;
    display: block;
    box-sizing: border-box;
    max-width: 32rem;
    padding: 4px;
    background: var(--tavelnor-background);
    color: var(--tavelnor-text);
    font: 16px/1.4 system-ui, "Noto Sans CJK SC", "Source Han Sans SC", "PingFang SC", "Microsoft YaHei", sans-serif;
    -webkit-tap-highlight-color: transparent;
}

@media (prefers-color-scheme: light) {
    :host {
        --tavelnor-background: #f4f4f6;
        --tavelnor-text: #1c1c1e;
        --tavelnor-box: #ffffff;
        --tavelnor-border: #8a8a90;
        --tavelnor-key: #ffffff;
        --tavelnor-key-text: #1c1c1e;
        --tavelnor-disabled: #e4e4e8;
        --tavelnor-disabled-text: #8e8e93;
        --tavelnor-accent: #0a5bc4;
        --tavelnor-energy: #137a3a;
        --tavelnor-dim: #5a5a60;
        --tavelnor-focus: #0a5bc4;
    }
}

:host([hidden]) {
    display: none;
}

*,
*::before {
    box-sizing: border-box;
}

[hidden] {
    display: none !important;
}

[part~="boxes"] {
    display: grid;
    grid-template-columns: repeat(${BOXES}, minmax(0, 1fr));
    gap: 4px;
    min-height: 48px;
    border-radius: 4px;
    cursor: text;
}

[part~="box"] {
    display: flex;
    align-items: center;
    justify-content: center;
    min-height: 48px;
    background: var(--tavelnor-box);
    border: 1px solid var(--tavelnor-border);
    border-radius: 4px;
    font-size: 1.25rem;
}

[part~="current"] {
    border: 2px solid var(--tavelnor-accent);
}

[part~="energy"] {
    border-style: dashed;
    border-color: var(--tavelnor-energy);
}

/* The new-energy box while a plate may end before it: marked 新能源, which its character replaces. */
[part~="optional"]:empty::before {
    content: "新能源";
    /* A mark, not a character of the value: no text for a screen reader where a browser can say so. */
    content: "新能源" / "";
    font-size: 0.625rem;
    color: var(--tavelnor-energy);
}

[part~="unused"] {
    opacity: 0.4;
}

/* Inline, the pad takes the element's whole width: ten keys a row of at least 32 px at 360 px. */
:host([inline]) {
    padding-inline: 0;
}

/* Empty, the status and the reading take no room (they stay live regions: never display: none). */
[part~="status"] {
    margin: 2px 0 0;
    color: var(--tavelnor-dim);
}

[part~="reading"] {
    margin: 2px 0 0;
    overflow-wrap: anywhere;
}

/* The pad: ten keys a row, at least 32 x 40 px at 360 px wide; the function keys 44 px. */
[part~="keys"] {
    /* 3 px between keys, down to 2 px where a scroll bar leaves the sheet less than 360 px. */
    --gap: clamp(2px, (100% - ${PER_ROW * 32 + 4}px) / ${PER_ROW - 1}, 3px);
    --key-height: 40px;
    margin: 6px 0 0;
    color: var(--tavelnor-text);
    background: var(--tavelnor-background);
}

/* As a sheet at the bottom of the screen, under half of a phone's height; on a wider screen
   (landscape, a desktop) it keeps the size it has on a phone 360 px wide, centred. */
[part~="keys"].sheet {
    position: fixed;
    inset: auto 0 0 0;
    z-index: 2147483647;
    width: 100%;
    max-width: 360px;
    height: auto;
    margin: 0 auto;
    padding: 6px 4px calc(6px + env(safe-area-inset-bottom, 0px));
    overflow: visible;
    border: 0;
    border-top: 1px solid var(--tavelnor-border);
    border-radius: 8px 8px 0 0;
    box-shadow: 0 -2px 12px rgb(0 0 0 / 0.35);
}

[part~="keys"].sheet:not(.open) {
    display: none;
}

[part~="keys"].sheet.open {
    display: block;
    transform: none;
    transition: transform 160ms ease-out;
}

@starting-style {
    [part~="keys"].sheet.open {
        transform: translateY(100%);
    }
}

@media (prefers-reduced-motion: reduce) {
    [part~="keys"].sheet.open {
        transition: none;
    }
}

.page {
    display: flex;
    flex-direction: column;
    gap: 4px;
    height: calc(${ROWS} * var(--key-height) + ${ROWS - 1} * 4px);
}

.row {
    display: flex;
    flex: 1 1 0;
    justify-content: center;
    gap: var(--gap);
    min-height: 0;
}

.row > button {
    flex: 0 0 calc((100% - ${PER_ROW - 1} * var(--gap)) / ${PER_ROW});
}

.pair {
    font-size: 0.875rem;
    letter-spacing: -0.05em;
}

.controls {
    display: flex;
    gap: var(--gap);
    height: 44px;
    margin-top: 4px;
}

.controls > button {
    flex: 1 1 0;
    min-width: 44px;
    font-size: 1rem;
}

.controls > [data-key="done"] {
    flex-grow: 1.5;
    color: var(--tavelnor-box);
    background: var(--tavelnor-accent);
    border-color: var(--tavelnor-accent);
}

button {
    min-width: 0;
    min-height: 0;
    padding: 0;
    font: inherit;
    font-size: 1.125rem;
    color: var(--tavelnor-key-text);
    background: var(--tavelnor-key);
    border: 1px solid var(--tavelnor-border);
    border-radius: 4px;
    touch-action: manipulation;
    cursor: pointer;
}

button[aria-disabled="true"] {
    color: var(--tavelnor-disabled-text);
    background: var(--tavelnor-disabled);
    border-color: var(--tavelnor-disabled);
    cursor: default;
}

button:active:not([aria-disabled="true"]) {
    background: var(--tavelnor-accent);
    color: var(--tavelnor-box);
}

:focus-visible {
    outline: 3px solid var(--tavelnor-focus);
    outline-offset: 1px;
}

[part~="boxes"]:focus {
    outline: 3px solid var(--tavelnor-focus);
    outline-offset: 2px;
}
`;
}
