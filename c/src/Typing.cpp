// tavelnor_typing, tavelnor_format_plate and tavelnor_plate_characters: a plate as it is typed
// and as it is printed.
#include "Boundary.h"
#include "Codes.h"
#include "Utf8.h"

#include "PlateDisplay.h"
#include "PlateKinds.h"
#include "PlateTyping.h"

#include <array>

using namespace capi;

namespace {

// The characters of a text that count in a plate: the separators, which the reader and the
// typing drop wherever they stand (lookup::kDroppedEntry), left out, so that a text of any
// length costs a few bytes. Typing is impossible by the ninth character that counts, and no
// plate holds one, so the first few tell everything: the rest only makes the text longer. Each
// unit kept remembers where its character starts in the caller's bytes.
class Counted
{
public:
    static constexpr std::size_t kKept = lookup::PlateFolder::kLongestShape + 1;

    explicit Counted(std::string_view bytes)
    {
        const auto *const start = reinterpret_cast<const unsigned char *>(bytes.data());
        std::size_t at = 0;
        m_badAt = bytes.size();
        while (at < bytes.size() && m_characters < kKept) {
            const lookup::Decoding d = lookup::decodeUtf8Char(start + at, bytes.size() - at);
            if (d.status != lookup::Decoded::Whole) {
                m_badAt = at;
                break;
            }
            if (d.c > 0xFFFF || lookup::kPlateEntryOfUnit[d.c] != lookup::kDroppedEntry) {
                const std::size_t before = m_text.size();
                appendUtf16(d.c, m_text);
                for (std::size_t i = before; i < m_text.size(); ++i)
                    m_byteAt[i] = at;
                ++m_characters;
            }
            at += d.length;
        }
    }

    std::u16string_view text() const noexcept { return m_text; }
    // Where the unit at `index` of text() starts in the caller's bytes.
    std::size_t byteAt(std::size_t index) const noexcept { return m_byteAt[index]; }
    // Where the first byte that starts no well-formed character stands, if it came before
    // kKept characters; else the text's length.
    std::size_t badAt() const noexcept { return m_badAt; }

private:
    std::u16string m_text;
    std::array<std::size_t, kKept * 2> m_byteAt{};
    std::size_t m_characters = 0;
    std::size_t m_badAt = 0;
};

} // namespace

extern "C" {

ptrdiff_t tavelnor_typing(const char *text, size_t length, tavelnor_typed *typed, char *next, size_t size)
{
    return guarded([&] {
        const std::string_view bytes = callerText(text, length);
        tavelnor_typed &out = required(typed);
        requireRoom(next, size);
        const Counted counted(bytes);
        lookup::Typing t = lookup::typing(counted.text());
        out = tavelnor_typed{};
        if (t.state != lookup::TypingState::Impossible && counted.badAt() < bytes.size()) {
            // The text up to the bad byte could still become a plate; with it, it cannot.
            out.state = TAVELNOR_STATE_IMPOSSIBLE;
            out.problem = TAVELNOR_PROBLEM_NOT_UTF8;
            out.from = counted.badAt();
            return textOut({}, next, size);
        }
        out.state = codeOf(kStates, t.state, TAVELNOR_STATE_IMPOSSIBLE);
        if (t.state == lookup::TypingState::Whole)
            out.kind = codeOf(kKinds, t.reading.kind, TAVELNOR_KIND_NONE);
        if (t.state == lookup::TypingState::Impossible) {
            out.problem = codeOf(kProblems, t.problem, TAVELNOR_PROBLEM_NONE);
            out.from = counted.byteAt(t.from);
        }
        out.lengths = t.lengths;
        return textOut(utf8(t.next), next, size);
    });
}

ptrdiff_t tavelnor_format_plate(const char *text, size_t length, char *buffer, size_t size)
{
    return guarded([&]() -> std::ptrdiff_t {
        const std::string_view bytes = callerText(text, length);
        requireRoom(buffer, size);
        // The reader folds every character and checks every byte; a valid plate's form depends
        // only on the characters that count.
        lookup::PlateFolder folder;
        if (!folder.addUtf8(bytes) || !folder.read().valid())
            return TAVELNOR_NO_PLATE;
        const auto form = lookup::displayForm(Counted(bytes).text());
        return form ? textOut(utf8(*form), buffer, size) : TAVELNOR_NO_PLATE;
    });
}

ptrdiff_t tavelnor_plate_characters(char *buffer, size_t size)
{
    return guarded([&] { return textOut(Texts::get().characters(), buffer, size); });
}

} // extern "C"
