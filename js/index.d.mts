// The package's functions. Each throws a TypeError when its argument is not a string; no string
// makes any of them throw. Texts are read as the command line tavelnor-lookup reads its
// arguments: full-width and lower-case letters and digits fold, separators (space, ·, -, …) drop.

/** What `tavelnor-lookup --json` writes for a text read as a whole plate. */
export interface PlateReading {
    /** The text as given. */
    query: string;
    /** The kind's code (`"ordinary"`, `"new-energy"`, `"armed-police"` …) when valid, else null. */
    kind: string | null;
    /** Whether the text is a well-formed plate of a known kind. */
    valid: boolean;
    /** What is wrong (`"too-short"`, `"letter-o-or-i"` …) when not valid, else null. */
    problem: string | null;
    /** The province abbreviation the answer names (`"粤"`), or null. */
    province: string | null;
    /** The province's full name (`"广东省"`), or null. */
    provinceName: string | null;
    /**
     * The region lines of the built-in table (`["粤B广东省（粤）深圳市"]`), in table order; none for
     * a kind that names no office. A frozen array, shared between answers alike.
     */
    lines: readonly string[];
    /** A new-energy plate's size, `"small"` or `"large"`; null for every other reading. */
    size: string | null;
    /** Whether a new-energy plate is battery electric; null for every other reading. */
    electric: boolean | null;
}

/** A plate found inside a text: what `tavelnor-lookup --find --json` writes for it. */
export interface FoundPlate extends PlateReading {
    /** Where it starts in the text, in JavaScript string units (UTF-16 code units). */
    index: number;
    /** How many string units it takes, separator included. */
    length: number;
    /** The plate as it stands in the text (`text.slice(index, index + length)`). */
    query: string;
    /** The plate folded, without its separator (`"粤B12345"`). */
    plate: string;
    kind: string;
    valid: true;
    problem: null;
}

/** A plate as it is being typed. */
export interface Typing {
    /**
     * `"whole"`: a whole plate (it may still grow into another); `"partial"`: not yet a plate, but it
     * can become one; `"impossible"`: no more characters make it a plate.
     */
    state: 'whole' | 'partial' | 'impossible';
    /** Every character that may come next, folded, in `plateCharacters()`' order; empty when impossible. */
    next: string;
    /** The plate lengths the text can still reach (`[7, 8]`); empty when impossible. */
    lengths: number[];
    /** The kind's code when whole, else null. */
    kind: string | null;
    /** The codes of the kinds the text can still become (`["armed-police"]` after `"WJ"`); empty when impossible. */
    kinds: string[];
    /** When impossible: the index (string units) of the first character no plate can hold there. */
    from: number | null;
    /** When impossible: the problem's code for that character, as `readPlate` gives it. */
    problem: string | null;
    /**
     * The longest start of the text that can still become a plate, folded (`"粤b·1O345"` gives
     * `"粤B1"`): the whole text folded when it is not impossible.
     */
    folded: string;
    /** When impossible: that character as the text has it (`"O"`), else null. */
    refused: string | null;
    /** When impossible: why, in Chinese (`"序号不用字母O和I（可能是0和1）"`), else null. */
    reason: string | null;
    /**
     * The keys of a plate keyboard that may come next, in `next`'s order: each character of `next`,
     * except that a character that only comes with another is their key of two (`"WJ"`, `"民航"`,
     * `"应急"`); after the first of those alone (`"民"`), the second's key (`"航"`).
     */
    keys: string[];
    /**
     * The keys the kinds of plate the text can still become hold after their first character, by
     * the kinds' shapes alone; for `""`, every key that can follow the first of any plate (a
     * keyboard's second page). Empty when impossible.
     */
    later: string[];
}

/**
 * Reads a text as a whole plate of any kind: its kind, whether it is well formed and what is wrong
 * if not, the province and the region lines. The same object as `tavelnor-lookup --json TEXT`
 * (a text longer than 4096 bytes of UTF-8, like the command line's, names no province or lines).
 */
export declare function readPlate(text: string): PlateReading;

/**
 * The kind of a whole plate as a person reads it (`"小型新能源汽车号牌（纯电动）"`, `"武警号牌 广东省"`),
 * or `"不是有效号牌："` and what is wrong: the line `tavelnor-lookup --kind TEXT` prints last.
 */
export declare function describePlate(text: string): string;

/**
 * Every plate inside a text (a message, a report, a log), in text order, as `tavelnor-lookup
 * --find --json` finds them: a valid plate with a Chinese character, at most one separator, and no
 * Latin letter or digit right after it.
 */
export declare function findPlates(text: string): FoundPlate[];

/**
 * The table lines the command line prints for a plate or its start (`"粤B"`, `"粤B·12345"`, an
 * abbreviation alone for its province's lines), or the kind line of a plate whose kind names no
 * office; `[]` where it finds no match, null where the text is no plate.
 */
export declare function lookupPlate(text: string): string[] | null;

/** The table lines of a place (`"青岛"`, `"四川省"`), as `tavelnor-lookup --place` prints them; `[]` for no match. */
export declare function lookupPlace(text: string): string[];

/** A plate as it is being typed: whether it is whole, can still become one or cannot, and what may come next. */
export declare function typing(text: string): Typing;

/** A whole plate as it is printed on the plate itself; null when the text is no valid plate. */
export declare function formatPlate(text: string): string | null;

/** Every character any kind of plate uses, in the order of `typing(text).next`: for a keyboard. */
export declare function plateCharacters(): string;
