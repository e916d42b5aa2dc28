// Writes Chinese text, the same on every run (a fixed seed): the input of find_bench.sh.
// Usage: cli_bench_text BYTES [EVERY]
//
// Lines of 20 to 60 characters: common Chinese words (the abbreviations 京 新 云 宁 川 青 among
// them, as in any text), Chinese punctuation, and now and then numbers, dates and Latin words
// (的3辆, 的App, 的GPS: never right after an abbreviation, so that none makes a plate by
// chance). With EVERY (> 0), every EVERY-th line holds a plate somewhere in it,
// written the ways people write plates in messages (粤B12345, 粤B·12345, 粤bd12345, WJ粤1006X,
// 京X2345应急, 189001使 ...). Stops at the first line end after BYTES.
#include "PlateTable.h"
#include "Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char **argv)
{
    const unsigned long long bytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000'000ULL;
    const unsigned long long every = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0;
    std::uint64_t state = 0x2545F4914F6CDD1Du; // xorshift64: fixed seed, fixed text
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const std::vector<std::string_view> words = {
        "今天", "我们", "北京", "新的", "车辆", "停车场", "入口", "出口", "时间", "下午", "上午", "公司",
        "楼下", "一辆", "白色", "黑色", "轿车", "司机",   "师傅", "已经", "离开", "进入", "小区", "门口",
        "发现", "报告", "云南", "宁波", "四川", "青海",   "吉林", "新疆", "城市", "道路", "交通", "安全",
        "管理", "系统", "记录", "的",   "了",   "在",     "是",   "有",   "和",   "也",   "就",   "都",
        "很",   "还",   "要",   "会",   "说",   "到",     "去",   "看",   "天气", "很好", "朋友", "工作",
        "学习", "问题", "情况", "需要", "可以", "没有",   "因为", "所以", "但是"};
    const std::vector<std::string_view> marks = {"，", "。", "、", "；", "：", "！",
                                                 "？", "（", "）", "“",  "”"};
    const std::vector<std::string_view> latin = {"App", "GPS", "ETC", "ID", "OK", "5G", "SUV", "VIP"};
    const auto &provinces = lookup::PlateTable::provinces();
    std::vector<std::string> abbreviations;
    for (const auto province : provinces) {
        abbreviations.emplace_back();
        cli::appendUtf8(province, abbreviations.back());
    }
    constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    const auto digits = [&next](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += char('0' + next() % 10);
        return out;
    };
    // Appended piece by piece: GCC 12 warns falsely about overlaps in chains of operator+.
    const auto plate = [&](std::string &to) {
        const std::string &p = abbreviations[next() % abbreviations.size()];
        const char letter = kLetters[next() % 24];
        switch (next() % 10) {
        case 0:
            to.append(p).append(1, letter).append("·").append(digits(5));
            break;
        case 1:
            to.append(p)
                .append(1, char(letter | 0x20))
                .append(1, char("DF"[next() % 2] | 0x20))
                .append(digits(5));
            break;
        case 2:
            to.append(p).append(1, letter).append(digits(5)).append("D");
            break;
        case 3:
            to.append("WJ").append(p).append(digits(4)).append("X");
            break;
        case 4:
            to.append(p).append("X").append(digits(4)).append("应急");
            break;
        case 5:
            to.append("1").append(digits(5)).append("使");
            break;
        default:
            to.append(p).append(1, letter).append(digits(5));
        }
    };

    std::string out;
    out.reserve(1 << 20);
    unsigned long long written = 0, line = 0;
    while (written + out.size() < bytes) {
        ++line;
        const unsigned length = 20 + unsigned(next() % 41);
        unsigned plateAt = every > 0 && line % every == 0 ? unsigned(next() % length) : ~0u;
        unsigned characters = 0;
        while (characters < length) {
            const std::uint64_t r = next() % 100;
            if (characters >= plateAt) {
                plate(out);
                characters += 7;
                if (next() % 2 == 0) {
                    out += "的车";
                    characters += 2;
                }
                plateAt = ~0u;
            } else if (r < 12) {
                out += marks[next() % marks.size()];
                ++characters;
            } else if (r < 14) {
                // After 的, never an abbreviation: no plate is made by chance (川GPS044).
                out += "的";
                out += digits(1 + int(next() % 4));
                out += next() % 2 ? "辆" : "点";
                characters += 3;
            } else if (r < 15) {
                out += "的";
                out += latin[next() % latin.size()];
                characters += 3;
            } else {
                const std::string_view word = words[next() % words.size()];
                out += word;
                characters += unsigned(word.size() / 3);
            }
        }
        out += "。\n";
        if (out.size() >= (1u << 20)) {
            written += out.size();
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
