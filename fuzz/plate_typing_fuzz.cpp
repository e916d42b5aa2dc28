// libFuzzer target for the as-you-type reader (lookup::typing), against the shapes written as
// regular expressions apart from it (PlateShapes.h):
// - a text is a whole plate exactly when each of its characters was among the characters
//   allowed next when it was typed, and the end says whole;
// - where the reader first refuses, that is the first character that was not allowed;
// - no prefix of a whole plate is called impossible, and its kind is the reference's;
// - what it keeps is the reference's fold of the text before the first refused character, and
//   the keys it offers open with the characters allowed next, one each.
//
// Input: the bytes, read as UTF-8 when they are well-formed, and in pairs as UTF-16 code units
// (lone surrogates included).
#include "PlainRewrite.h"
#include "PlateShapes.h"
#include "PlateTyping.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace {

constexpr const char *kTarget = "plate_typing_fuzz";

std::optional<shapes::ReferenceKind> referenceKind(std::u16string_view units)
{
    const std::u32string folded = shapes::fold(shapes::codePoints(units));
    if (folded.size() > 8)
        return std::nullopt;
    const std::string subject = shapes::utf8(folded);
    for (const shapes::Pattern &p : shapes::patterns()) {
        if (std::regex_match(subject, p.re))
            return p.kind;
    }
    return std::nullopt;
}

// What the reader keeps and what it refuses: the reference's fold of the text before the refused
// character (of all of it when none is), and that character whole, a surrogate pair as one.
void checkKept(const lookup::Typing &t, std::u16string_view text, std::string_view bytes)
{
    const bool impossible = t.state == lookup::TypingState::Impossible;
    const std::u32string kept =
        shapes::fold(shapes::codePoints(text.substr(0, impossible ? t.from : text.size())));
    if (std::u32string(t.folded.begin(), t.folded.end()) != kept)
        plain::failOn(kTarget, "the folded start is not the reference's fold of what was kept", bytes, text);
    if (impossible && (t.to <= t.from || t.to > text.size() ||
                       shapes::codePoints(text.substr(t.from, t.to - t.from)) !=
                           shapes::codePoints(text.substr(t.from)).substr(0, 1)))
        plain::failOn(kTarget, "the refused character is not one whole character", bytes, text);
}

// The keys: one for each character that may come next, opening with it; a key of two is
// followed by its second alone; and after the first character every key that may come is one
// the open shapes hold later.
void checkKeys(const lookup::Typing &t, std::u16string_view text, std::string_view bytes)
{
    const auto all = lookup::plateKeys();
    std::u16string firsts;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!t.keys.has(i))
            continue;
        firsts += all[i].front();
        if (all[i].size() == 2) {
            std::u16string halfway(text);
            halfway += all[i].front();
            if (lookup::typing(halfway).next != all[i].substr(1))
                plain::failOn(kTarget, "a key of two is not followed by its second alone", bytes, text);
        }
        if (!t.folded.empty() && !t.later.has(i))
            plain::failOn(kTarget, "a key that may come next is not among the keys that come later", bytes,
                          text);
    }
    if (firsts != t.next)
        plain::failOn(kTarget, "the keys that may come next are not one for each character of next", bytes,
                      text);
}

void check(std::u16string_view text, std::string_view bytes)
{
    // Past some forty code units the text is only separators or is refused already: typing
    // each prefix of it adds nothing but time.
    text = text.substr(0, 40);
    const auto expected = referenceKind(text);
    // Each character, typed after the ones before it: was it allowed there?
    std::optional<std::size_t> firstRefused;
    for (std::size_t i = 0; i < text.size() && !firstRefused; ++i) {
        const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        const lookup::Typing before = lookup::typing(text.substr(0, i));
        if (before.state == lookup::TypingState::Impossible)
            plain::failOn(kTarget, "a text the reader did not refuse is impossible after nothing more", bytes,
                          text);
        const std::u32string folded = shapes::fold(shapes::codePoints(text.substr(i, pair ? 2 : 1)));
        const bool allowed =
            folded.empty() ||
            (folded[0] < 0x10000 && before.next.find(char16_t(folded[0])) != std::u16string::npos);
        if (!allowed)
            firstRefused = i;
        i += pair;
    }
    const lookup::Typing t = lookup::typing(text);
    const bool whole = !firstRefused && t.state == lookup::TypingState::Whole;
    if (whole != expected.has_value())
        plain::failOn(kTarget,
                      expected ? "a whole plate was refused as it was typed"
                               : "a text that is no plate typed as one",
                      bytes, text);
    if ((t.state == lookup::TypingState::Impossible) != firstRefused.has_value() ||
        (firstRefused && t.from != *firstRefused))
        plain::failOn(kTarget, "the reader refuses elsewhere than the characters allowed next", bytes, text);
    if (t.state == lookup::TypingState::Impossible && (!t.next.empty() || t.lengths != 0))
        plain::failOn(kTarget, "an impossible text offers more", bytes, text);
    if (t.state != lookup::TypingState::Impossible && t.lengths == 0)
        plain::failOn(kTarget, "a text that can become a plate has no length left", bytes, text);
    checkKept(t, text, bytes);
    checkKeys(t, text, bytes);
    if (!expected)
        return;
    if (t.reading.kind != expected->kind)
        plain::failOn(kTarget, "the whole plate's kind is not the reference's", bytes, text);
    for (std::size_t end = 0; end < text.size(); ++end) {
        if (lookup::typing(text.substr(0, end)).state == lookup::TypingState::Impossible)
            plain::failOn(kTarget, "a prefix of a whole plate is called impossible", bytes, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto text = plain::decodeUtf8(bytes))
        check(*text, bytes);
    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | data[i + 1] << 8));
    check(units, bytes);
    return 0;
}
