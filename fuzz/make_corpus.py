#!/usr/bin/env python3
"""Writes the seed corpora: lookup_fuzz's into fuzz/corpus, window_fuzz's into
fuzz/corpus_window. Given a folder, writes only lookup_fuzz's there; given --window and a
folder, only window_fuzz's.

Each file is encoded the way its target decodes it, the text as UTF-16LE (lone surrogates
kept as they are). lookup_fuzz: one byte giving the province's length in code units, then
province and letters; the place query reads every code unit, so each seed drives both
lookups. window_fuzz: a mode byte, the chooser text's length, the letters' length, then
chooser text, letters and place text. A folder is emptied first: everything in it comes
from here.
"""

import pathlib
import sys

# name, province, letters: pieces of the table and the inputs it is known to be touchy about.
PLATE = [
    ("plate-jing-A", "京", "A"),
    ("plate-yue-b", "粤", "b"),
    ("plate-yun-A-two-lines", "云", "A"),
    ("plate-zang-alone", "藏", ""),
    ("plate-letter-A-alone", "", "A"),
    ("plate-letter-a-alone", "", "a"),
    ("plate-two-letters", "京", "AB"),
    ("plate-jing-Z", "京", "Z"),
    ("plate-fullwidth-paren", "", "（"),
    ("plate-heilongjiang-label", "黑龙江省(黑)", ""),
    ("plate-line-with-u3000", "蒙M\u3000内蒙古（蒙）\u3000阿拉善盟", ""),
    ("plate-line-trailing-blank", "云S云南省（云）临沧地区 ", ""),
    ("plate-fullwidth-A", "京", "\uff21"),
    ("plate-lone-high-surrogate", "京", "\ud800"),
    ("plate-lone-low-surrogate", "\udc00", ""),
    ("plate-nul-after-letter", "京", "A\0"),
    ("plate-both-empty", "", ""),
]

# name, text: place names, labels and the words the place query removes.
PLACE = [
    ("place-beijing", "北京"),
    ("place-beijing-shi", "北京市"),
    ("place-sichuan-sheng", "四川省"),
    ("place-heilongjiang-sheng", "黑龙江省"),
    ("place-fullwidth-paren-hei", "（黑）"),
    ("place-ascii-paren-hei", "(黑)"),
    ("place-heilongjiang-label", "黑龙江省(黑)"),
    ("place-neimenggu-label", "内蒙古（蒙）"),
    ("place-guangxi-label", "广西壮族（桂）"),
    ("place-jin", "津"),
    ("place-blank-jin", " 津"),
    ("place-jin-label-with-blank", "（ 津）"),
    ("place-lincang-diqu", "临沧地区"),
    ("place-lincang-trailing-blank", "临沧地区 "),
    ("place-u3000-alashan", "\u3000阿拉善盟"),
    ("place-dongchuan", "东川"),
    ("place-qingdao", "青岛"),
    ("place-zengbu", "增补"),
    ("place-comma-list", "长兴、横沙"),
    ("place-zhou", "州"),
    ("place-letter-A", "A"),
    ("place-sheng", "省"),
    ("place-diqu", "地区"),
    ("place-shi", "市"),
    ("place-open-paren", "（"),
    ("place-close-paren", "）"),
    ("place-shi-qu", "市区"),
    ("place-di-shi-qu", "地市区"),
    ("place-di-sheng-qu", "地省区"),
    ("place-di-diqu-qu", "地地区区"),
]


# window_fuzz's mode bits (see window_fuzz.cpp).
PLACE_FIRST, IN_A_ROW, REPEAT_LAST, RUN_EVENTS = 1, 2, 4, 8

# name, mode, chooser text, letters, place text: the form as it opens, what a user types or
# pastes into the three controls, and what a text control might make of line breaks.
WINDOW = [
    ("form-as-opened", 0, "京", "A", "北京"),
    ("form-yue-b-and-shi", PLACE_FIRST, "粤", "b", "广州市"),
    ("form-in-a-row", IN_A_ROW, "云", "A", "临沧地区"),
    ("form-place-first-in-a-row", PLACE_FIRST | IN_A_ROW, "京", "Z", "（黑）"),
    ("form-repeat-last", REPEAT_LAST, "藏", "", "内蒙古（蒙）"),
    ("form-run-events", RUN_EVENTS, "", "（", "州"),
    ("form-everything", 15, "黑龙江省(黑)", "", "地地区区"),
    ("form-no-result-both", 0, "京", "\uff21", "省"),
    ("form-empty-all", 0, "", "", ""),
    ("form-empty-chooser", REPEAT_LAST, "", "a", "东川"),
    ("form-chooser-not-listed", 0, "沪", "A", "长兴、横沙"),
    ("form-chooser-two-units", 0, "京A", "", "市区"),
    ("form-letters-with-newline", 0, "京", "A\nB", "北\n京"),
    ("form-letters-with-cr", PLACE_FIRST, "京", "A\r", "\r北京"),
    ("form-paragraph-separator", 0, "京", "\u2029", "北京\u2029"),
    ("form-line-separator", IN_A_ROW, "京\u2028", "A", "\u2028"),
    ("form-nul", 0, "京\0", "A", "北\0京"),
    ("form-lone-surrogates", RUN_EVENTS, "\ud800", "\udc00", "\udbff北京"),
    ("form-u3000-line", 0, "蒙M\u3000内蒙古（蒙）\u3000阿拉善盟", "", "\u3000阿拉善盟"),
    ("form-trailing-blank-line", PLACE_FIRST, "云S云南省（云）临沧地区 ", "", "临沧地区 "),
    ("form-long-paste", 0, "京", "a" * 200, "市" * 100 + "A" * 100),
]


def units(text: str) -> bytes:
    return text.encode("utf-16-le", "surrogatepass")


def encode(province: str, letters: str) -> bytes:
    return bytes([len(units(province)) // 2]) + units(province + letters)


def encode_window(mode: int, chooser: str, letters: str, place: str) -> bytes:
    # The lengths are taken modulo what is left + 1, so they must stay below 256 here.
    header = [mode, len(units(chooser)) // 2, len(units(letters)) // 2]
    assert all(b < 256 for b in header)
    return bytes(header) + units(chooser + letters + place)


def lookup_seeds() -> dict:
    seeds = {name: encode(province, letters) for name, province, letters in PLATE}
    seeds.update((name, encode("", text)) for name, text in PLACE)
    return seeds


def window_seeds() -> dict:
    return {name: encode_window(*rest) for name, *rest in WINDOW}


def write(out: pathlib.Path, seeds: dict) -> None:
    out.mkdir(parents=True, exist_ok=True)
    for old in out.iterdir():
        if old.is_file():
            old.unlink()
    for name, data in seeds.items():
        (out / name).write_bytes(data)
    print(f"{len(seeds)} seeds, {sum(map(len, seeds.values()))} bytes in {out}")


def main() -> None:
    here = pathlib.Path(__file__).resolve().parent
    args = sys.argv[1:]
    if args[:1] == ["--window"]:
        write(pathlib.Path(args[1]) if len(args) > 1 else here / "corpus_window", window_seeds())
    elif args:
        write(pathlib.Path(args[0]), lookup_seeds())
    else:
        write(here / "corpus", lookup_seeds())
        write(here / "corpus_window", window_seeds())


if __name__ == "__main__":
    main()
