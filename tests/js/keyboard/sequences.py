"""Key sequences for <tavelnor-plate-input>, pressed on its own buttons, and after each press the
keys that must be enabled and those that must be disabled, written out from the plate rules
(docs/plates.md: the shapes and "As a plate is typed"), never asked of the package.

A row is (what it shows, steps); a step is (key pressed, enabled, disabled) or (key pressed,
enabled, disabled, eighth box). The key is a button's data-key: a character, a pair (WJ, 民航,
应急), "delete", "start" (back to the abbreviations) or "rest" (to the letters and digits); None
is the element as it starts, empty. Every row starts from an empty element. Enabled and disabled
are keys separated by blanks; "A-Z" and "0-9" stand for every letter and digit, "*" for every
character key the pad has (so that nothing at all may follow). A key is checked in each place
the pad has it, shown or not: a character's state is whether it may come next, whichever page it
is on.

The eighth box's marks, where a step gives them, are exactly those named of "energy" (a
new-energy plate can still be typed, or is), "optional" (and the plate may also end before it)
and "unused" (no plate of eight characters can come any more); "" is none of them (an
armed-police or an emergency plate's eighth character)."""

SUFFIXES = "学 挂 警 试 超 港 澳 领 使 应急"
ENERGY = "D A B C E F G H J K"  # D A B C E pure electric, F G H J K not

SEQUENCES = [
    ("the first key: abbreviations and the plates that start otherwise, no serial", [
        (None, "京 粤 新 WJ 民航 应急 使 1 2 3 V Z H K E B S L J N G C Q", "A I O 4 9 0 学 港 警 领", "energy optional"),
    ]),
    ("I and O: the office letter may be one, a serial letter never; two serial letters at most", [
        ("粤", "A-Z 0-9", SUFFIXES + " 粤 京 民航", "energy optional"),
        ("I", "A H J N P Z 0 9", "I O 学 港 使 应急"),
        ("2", "A Z 0", "I O"),
        ("A", "B 0", "I O"),
        ("B", "0 9", "A-Z 学"),
    ]),
    ("O as the office letter", [
        ("粤", "O", ""),
        ("O", "A Z 0 9", "I O"),
    ]),
    ("民航: its serial has no I or O either", [
        ("民航", "A Z 0 9", "I O 学 粤 民航", "unused"),
    ]),
    ("港 and 澳 only after 粤Z and four serial characters", [
        ("粤", "Z", "港 澳"),
        ("Z", "1 A", "港 澳"),
        ("1", "", "港 澳"),
        ("2", "", "港 澳"),
        ("3", "4 A", "港 澳 学"),
        ("4", "港 澳 学 挂 警 试 超 领 0", "使 应急 I O", "energy optional"),
        ("港", "", "*", "unused"),
    ]),
    ("澳 after a serial with a letter", [
        ("粤", "", ""),
        ("Z", "", ""),
        ("A", "", "澳"),
        ("1", "", "澳"),
        ("2", "", "澳"),
        ("3", "澳 港", ""),
        ("澳", "", "*", "unused"),
    ]),
    ("警 and 学 only last, after four serial characters; 港 and 澳 never outside 粤Z", [
        ("京", "A", "学 警 港"),
        ("A", "1", "学 警"),
        ("1", "", "学 警"),
        ("2", "", "学 警"),
        ("3", "", "学 警 港"),
        ("4", "学 挂 警 试 超 领 0 A", "港 澳 使 应急", "energy optional"),
        ("警", "", "*", "unused"),
    ]),
    ("the eighth box: a large new-energy plate's letter after five digits, A as one too", [
        ("粤", "", "", "energy optional"),
        ("B", "", "", "energy optional"),
        ("1", "", "", "energy optional"),
        ("2", "", "", "energy optional"),
        ("3", "", "", "energy optional"),
        ("4", "0 9 A 学", "港 使 应急", "energy optional"),
        ("5", ENERGY, "L M N P Q R S T U V W X Y Z I O 0-9 " + SUFFIXES, "energy optional"),
        ("D", "", "*", "energy"),
    ]),
    ("the eighth box: a small new-energy plate, its letter third", [
        ("粤", "", ""),
        ("B", "", ""),
        ("D", "A 0", "I O", "energy optional"),
        ("1", "", ""),
        ("2", "", ""),
        ("3", "", ""),
        ("4", "0-9", "A-Z 学 挂 警", "energy optional"),
        ("5", "", "*", "energy"),
    ]),
    ("使 first, then 1 to 3 and five digits", [
        ("使", "1 2 3", "0 4 9 A 使 粤", "unused"),
        ("1", "0 9", "使 A"),
        ("4", "", "使"),
        ("5", "", "使"),
        ("6", "", "使"),
        ("7", "", "使"),
        ("8", "", "*", "unused"),
    ]),
    ("使 last, after 1 to 3 and five digits, from the other page, whose first keys are enabled", [
        ("rest", "1 2 3 V Z B 使", "0 4 9 A I O 学", "energy optional"),
        ("1", "0 9", "使 A 粤", "unused"),
        ("8", "0", "使"),
        ("9", "", "使"),
        ("0", "", "使"),
        ("0", "0", "使"),
        ("1", "使", "0-9 A-Z"),
        ("使", "", "*", "unused"),
    ]),
    ("WJ at the start, then a province or not, four digits and its last character", [
        ("WJ", "粤 京 0 9", "WJ 使 A 学", ""),
        ("粤", "0 9", "A 粤"),
        ("1", "", "A"),
        ("0", "", "A"),
        ("0", "", "A"),
        ("6", "X B T S J D H 0 9", "A C I O 学"),
        ("X", "", "*", ""),
    ]),
    ("WJ, 民航, 使 and the abbreviations only at the start; W and J after 粤 are an office letter and a serial's", [
        ("粤", "B V W J", "WJ 民航 使 京"),
        ("start", "B V W J", "WJ 京 粤 民航 应急 使"),
    ]),
    ("a pair's key only where both its characters can come", [
        ("粤", "", ""),
        ("B", "", ""),
        ("A", "W J", "WJ"),
    ]),
    ("a value halfway through a pair offers the rest of it", [
        ("WJ", "", ""),
        ("delete", "J", "粤 A 0"),
        ("J", "粤 0", "J"),
    ]),
    ("应急 after an emergency plate's X or S and four digits, not after an office's serial", [
        ("粤", "", ""),
        ("X", "", "应急"),
        ("1", "", "应急"),
        ("2", "", "应急"),
        ("3", "", "应急"),
        ("4", "应急", "港 使", "energy optional"),
        ("应急", "", "*", ""),
        ("delete", "急", "应急 0 A", ""),
        ("急", "", "*", ""),
    ]),
]
