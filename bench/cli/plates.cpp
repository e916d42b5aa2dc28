// Writes a list of plates, one a line, the same list on every run: the input of
// list_bench.sh. Usage: cli_bench_plates [COUNT]   (COUNT defaults to two million)
//
// The plates are written the ways people write them (粤B12345, 粤B·12345, 粤 b 12345,
// 粤B-D1234, 粤b12345) over all 31 abbreviations and the letters A-Z without I and O, so some
// abbreviation and letter pairs are not in the table and get a no-match row.
#include "PlateTable.h"
#include "Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    const unsigned long long count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2'000'000ULL;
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
        const std::uint64_t r = next();
        const std::string &province = abbreviations[r % provinces.size()];
        char letter = kLetters[(r >> 8) % (sizeof kLetters - 1)];
        const unsigned number = unsigned((r >> 16) % 100000);
        char digits[8];
        std::snprintf(digits, sizeof digits, "%05u", number);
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
        if (out.size() >= (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
