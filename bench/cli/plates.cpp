// Writes a list of plates, one a line, the same list on every run: the input of
// list_bench.sh. Usage: cli_bench_plates [COUNT [--kinds]]   (COUNT defaults to two million)
//
// The plates are written the ways people write them (粤B12345, 粤B·12345, 粤 b 12345,
// 粤B-D1234, 粤b12345) over all 31 abbreviations and the letters A-Z without I and O, so some
// abbreviation and letter pairs are not in the table and get a no-match row. With --kinds,
// as a car park's or a toll gate's list holds them: half of them such plates, the rest
// new-energy plates of both sizes and powers, the special kinds (coach, trailer, police,
// temporary, Hong Kong and Macau, consulate, embassy, emergency, armed police, civil aviation,
// military) and a few malformed ones.
#include "PlateTable.h"
#include "Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char **argv)
{
    const unsigned long long count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2'000'000ULL;
    const bool kinds = argc > 2 && std::string_view(argv[2]) == "--kinds";
    const auto &provinces = lookup::PlateTable::provinces();
    std::string abbreviations[lookup::PlateTable::kProvinceCount];
    for (std::size_t i = 0; i < provinces.size(); ++i)
        cli::appendUtf8(provinces[i], abbreviations[i]);
    constexpr char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";

    std::uint64_t state = 0x9E3779B97F4A7C15u; // xorshift64: fixed seed, fixed list
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };

    std::string out;
    out.reserve(1 << 20);
    for (unsigned long long i = 0; i < count; ++i) {
        if (out.size() >= (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
        const std::uint64_t r = next();
        const std::string &province = abbreviations[r % provinces.size()];
        char letter = kLetters[(r >> 8) % (sizeof kLetters - 1)];
        const unsigned number = unsigned((r >> 16) % 100000);
        char digits[8];
        std::snprintf(digits, sizeof digits, "%05u", number);
        if (kinds && (r >> 44) % 2 == 0) {
            const std::string &p = province;
            const std::string l(1, letter);
            const std::string d5 = digits, d4 = digits + 1, d3 = digits + 2;
            constexpr char kEnergy[] = "DABCEFGHJK";
            const char e = kEnergy[(r >> 48) % 10];
            switch ((r >> 52) % 16) {
            case 0:
            case 1:
            case 2:
            case 3: // 粤BD12345, the new-energy plates that fill today's lists
                out += p + l + e + kLetters[number % 24] + d4;
                break;
            case 4: // 粤B12345D
                out += p + l + d5 + e;
                break;
            case 5:
                out += p + l + d4 + "\xE5\xAD\xA6"; // 学
                break;
            case 6:
                out += p + l + d4 + "\xE6\x8C\x82"; // 挂
                break;
            case 7:
                out += p + l + d4 + "\xE8\xAD\xA6"; // 警
                break;
            case 8:
                out +=
                    "\xE7\xB2\xA4Z" + d4 + ((r >> 56) % 2 ? "\xE6\xB8\xAF" : "\xE6\xBE\xB3"); // 粤Z1234港, 澳
                break;
            case 9:
                out += p + l + d4 + "\xE9\xA2\x86"; // 领
                break;
            case 10:
                out += std::to_string(1 + number % 3) + d5 + "\xE4\xBD\xBF"; // 189001使
                break;
            case 11:
                out += p + ((r >> 56) % 2 ? "X" : "S") + d4 + "\xE5\xBA\x94\xE6\x80\xA5"; // 粤X2345应急
                break;
            case 12:
                out += "WJ" + p + d4 + ((r >> 56) % 2 ? "X" : "7"); // WJ粤1006X
                break;
            case 13:
                out += "\xE6\xB0\x91\xE8\x88\xAA" + l + d4; // 民航B9016
                break;
            case 14:
                out += std::string(1, "VZHKEBSLJNGCQ"[number % 13]) + l + d5; // VA12345
                break;
            default: // malformed: too short, or an O in the serial
                out += (r >> 56) % 2 ? p + l + d3 : p + l + "O" + d4;
            }
            out += '\n';
            continue;
        }
        out += province;
        switch ((r >> 40) % 10) {
        case 0:
        case 1: // 粤B·12345
            out.append(1, letter).append("\xC2\xB7").append(digits);
            break;
        case 2: // 粤 b 12345
            out.append(" ").append(1, char(letter - 'A' + 'a')).append(" ").append(digits);
            break;
        case 3: // 粤B-D1234
            out.append(1, letter).append("-").append(1, kLetters[number % 24]).append(digits + 1);
            break;
        case 4: // 粤b12345
            out.append(1, char(letter - 'A' + 'a')).append(digits);
            break;
        default: // 粤B12345
            out.append(1, letter).append(digits);
        }
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
