// libFuzzer target for the list's fast path: usualPlate reads the usual plate (粤B12345) from a
// line's raw bytes without decoding them, beside parsePlate, which reads every plate from the
// decoded text. Wherever the fast path answers, the full path must answer the same, or a list
// would get other rows than the same plates given as arguments:
//   - the bytes are well-formed UTF-8 (the full path would reject them otherwise);
//   - parsePlate of the decoded text finds a plate, of the same province, with the same letter;
//   - the lines answered for both are the same.
// Where the fast path declines, the line goes the full way, so nothing is checked there.
//
// Input: the bytes of one list line, its newline (and a CR before it) already taken off.
#include "Answers.h"
#include "ListAnswers.h"
#include "PlainRewrite.h"
#include "Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, std::string_view bytes, std::u16string_view text)
{
    plain::failOn("usual_plate_fuzz", what, bytes, text);
}

cli::Answers &answers()
{
    static cli::Answers instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto usual = cli::usualPlate(bytes);
    if (!usual)
        return 0;
    std::u16string text;
    if (!cli::decodeUtf8(bytes, text))
        fail("read as a plate, but the line is not well-formed UTF-8", bytes, u"");
    const auto parsed = cli::parsePlate(text);
    if (!parsed)
        fail("read as a plate, but parsePlate finds none", bytes, text);
    if (parsed->province != usual->province)
        fail("read as another province than parsePlate reads", bytes, text);
    const std::u16string_view letter(&usual->letter, 1);
    if (parsed->letter != letter)
        fail("read with another letter than parsePlate reads", bytes, text);

    // The rows: the full path's answer against the fast path's, from one Answers kept across
    // inputs, as a list keeps it.
    const auto full = answers().query(cli::QueryKind::Plate, text);
    if (!full)
        fail("the full path answers no plate", bytes, text);
    const std::vector<std::string_view> fullLines(full->begin(), full->end());
    const auto fast = answers().plate({usual->province, letter});
    if (!std::equal(fullLines.begin(), fullLines.end(), fast.begin(), fast.end()))
        fail("the lines answered differ", bytes, text);
    return 0;
}
