// tavelnor/keyboard: importing it defines <tavelnor-plate-input> (once) in the browser.
import type { PlateReading } from './index.mjs';

/**
 * A plate box whose key pad offers only the keys that can come next. The pad slides up from the
 * bottom of the screen when the boxes are tapped or focused, and goes when done (完成, Escape, a
 * tap outside); with the `inline` attribute it is always shown under the boxes. A form control as
 * `<input pattern>` is: its `name` is submitted with its form; a value that is not empty and not a
 * whole plate is invalid (`patternMismatch`) unless the `allow-partial` attribute is set;
 * `required` asks for a value.
 */
export declare class TavelnorPlateInput extends HTMLElement {
    static readonly formAssociated: true;
    /** The plate typed so far, folded; setting it keeps the longest start that can still become a plate. */
    value: string;
    /** The `value` attribute: the value the element starts with and returns to when its form is reset. */
    defaultValue: string;
    /** `readPlate(value)`. */
    readonly reading: PlateReading;
    name: string;
    /** Whether it takes no keys (as its `disabled` attribute, or a disabled fieldset, says); not submitted then. */
    disabled: boolean;
    /** Whether the form needs a value here (a whole plate, or a start with `allow-partial`). */
    required: boolean;
    readonly form: HTMLFormElement | null;
    /** Its `<label>` elements. */
    readonly labels: NodeList;
    readonly type: 'tavelnor-plate-input';
    readonly validity: ValidityState;
    readonly validationMessage: string;
    readonly willValidate: boolean;
    checkValidity(): boolean;
    reportValidity(): boolean;
    /** A message of the page's own that makes the element invalid (`customError`); `''` takes it away. */
    setCustomValidity(message: string): void;
}

declare global {
    interface HTMLElementTagNameMap {
        'tavelnor-plate-input': TavelnorPlateInput;
    }
}
