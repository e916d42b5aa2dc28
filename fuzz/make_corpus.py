#!/usr/bin/env python3
"""Writes the seed corpus of lookup_fuzz into fuzz/corpus (or the folder given).

Each file is encoded the way the target decodes it: one byte giving the province's length
in code units, then province and letters as UTF-16LE (lone surrogates kept as they are).
The place query reads every code unit, so each seed drives both lookups. The folder is
emptied first: everything in it comes from here.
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


def encode(province: str, letters: str) -> bytes:
    text = province + letters
    units = text.encode("utf-16-le", "surrogatepass")
    return bytes([len(province.encode("utf-16-le", "surrogatepass")) // 2]) + units


def main() -> None:
    here = pathlib.Path(__file__).resolve().parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here / "corpus"
    out.mkdir(parents=True, exist_ok=True)
    for old in out.iterdir():
        if old.is_file():
            old.unlink()
    seeds = {name: encode(province, letters) for name, province, letters in PLATE}
    seeds.update((name, encode("", text)) for name, text in PLACE)
    for name, data in seeds.items():
        (out / name).write_bytes(data)
    print(f"{len(seeds)} seeds, {sum(map(len, seeds.values()))} bytes in {out}")


if __name__ == "__main__":
    main()
