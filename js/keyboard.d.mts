// tavelnor/keyboard: importing it defines <tavelnor-plate-input> (once) in the browser.
import type { PlateReading } from './index.mjs';

/**
 * A plate box with its own key pad, which offers only the keys that can come next. A form control:
 * its `name` is submitted with its form, `required` asks for a whole plate.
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
    /** Whether the form needs a whole plate here. */
    required: boolean;
    readonly form: HTMLFormElement | null;
    readonly type: 'tavelnor-plate-input';
    readonly validity: ValidityState;
    readonly validationMessage: string;
    readonly willValidate: boolean;
    checkValidity(): boolean;
    reportValidity(): boolean;
}

declare global {
    interface HTMLElementTagNameMap {
        'tavelnor-plate-input': TavelnorPlateInput;
    }
}
