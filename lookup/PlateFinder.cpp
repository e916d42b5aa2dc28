#include "PlateFinder.h"

#include "PlateShapes.h"
#include "PlateText.h"
#include "Utf8Char.h"

#include <memory>

namespace lookup {

namespace {

// What a character can be in a plate (its traits), by its code unit.
constexpr std::uint8_t kWord = 1;      // a Latin letter or digit, ASCII or full-width
constexpr std::uint8_t kSeparator = 2; // a separator that may stand inside a plate in running text
constexpr std::uint8_t kStart = 4;     // may open a plate the finder takes
constexpr std::uint8_t kPart = 8;      // may stand in a plate
constexpr std::uint8_t kProvince = 16; // one of the 31 abbreviations
constexpr std::uint8_t kLetter = 32;   // a Latin letter, ASCII or full-width

// What may open a plate the finder takes: the first position of every shape that holds a
// character beyond ASCII. The others (the army's plates, WJ plates without a province) look
// like any code.
constexpr shapes::Classes kStartClasses = [] {
    shapes::Classes starts = 0;
    for (const shapes::Shape &shape : shapes::kShapes) {
        bool chinese = false;
        for (const char16_t slot : shape.pattern)
            chinese = chinese || slot == u'p' || (!shapes::isClassName(slot) && slot >= 0x80);
        starts |= chinese ? shapes::slotBits(shape.pattern.front()) : 0;
    }
    return starts;
}();

const std::uint8_t *characterTraits()
{
    static const auto table = [] {
        // Each entry's traits first: a character's are its entry's (a lone surrogate's is that
        // of any character no plate holds), but for a separator's.
        std::array<std::uint8_t, 256> ofEntry{};
        for (std::size_t e = 0; e < ofEntry.size(); ++e) {
            const shapes::Classes classes = shapes::entryClasses(e);
            const bool letter = classes & shapes::slotBits(u'l');
            const bool word = letter || (classes & shapes::slotBits(u'd'));
            ofEntry[e] = std::uint8_t((word ? kWord : 0) | (letter ? kLetter : 0) |
                                      (classes & kStartClasses ? kStart : 0) | (classes != 0 ? kPart : 0) |
                                      (classes & shapes::slotBits(u'p') ? kProvince : 0));
        }
        auto traits = std::make_unique<std::array<std::uint8_t, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            const std::uint8_t entry = kPlateEntryOfUnit[c];
            (*traits)[c] = entry != kDroppedEntry      ? ofEntry[entry]
                           : isPlateSeparatorInText(c) ? kSeparator | kPart
                                                       : 0;
        }
        return traits;
    }();
    return table->data();
}

} // namespace

PlateFinder::PlateFinder(Sink sink) : m_sink(std::move(sink)), m_traits(characterTraits())
{}

void PlateFinder::add(char32_t c, std::uint8_t units, std::uint8_t bytes)
{
    const std::uint8_t traits = c < 0x10000 ? m_traits[c] : 0;
    const TextSpan at = m_next;
    m_next.units += units;
    m_next.bytes += bytes;
    ++m_next.points;
    // Nearly every character: nothing is waiting, and no plate starts here.
    if (m_count == 0 && !(traits & kStart)) {
        m_beforeIsWord = traits & kWord;
        return;
    }
    const char32_t folded = foldPlateChar(c);
    m_cells[m_count++] = Cell{c, folded <= 0xFFFF ? char16_t(folded) : char16_t(0), traits, at};
    // A character that stands in no plate ends every plate that could start before it, and
    // kHeld characters hold the longest plate and the one after it.
    if (!(traits & kPart) || m_count >= kHeld)
        decide(false);
}

void PlateFinder::addBad(std::uint8_t bytes)
{
    ++m_bad;
    add(U'\uFFFD', 1, bytes);
}

void PlateFinder::decide(bool ending)
{
    while (m_count > 0) {
        std::size_t drop = 1;
        if (m_cells[0].traits & kStart) {
            // Wait while a later character may still make a longer plate here, or end one.
            bool known = ending || m_count >= kHeld;
            for (std::size_t i = 1; i < m_count && !known; ++i)
                known = !(m_cells[i].traits & kPart);
            if (!known)
                return;
            if (tryFirst(ending))
                drop = m_foundLength;
        }
        m_beforeIsWord = m_cells[drop - 1].traits & kWord;
        for (std::size_t i = drop; i < m_count; ++i)
            m_cells[i - drop] = m_cells[i];
        m_count -= drop;
    }
}

bool PlateFinder::tryFirst(bool ending)
{
    const Cell *const cells = m_cells.data();
    const std::size_t count = m_count;
    if ((cells[0].traits & kWord) && m_beforeIsWord)
        return false;
    std::size_t usable = 0;
    while (usable < count && usable < kLongest && (cells[usable].traits & kPart))
        ++usable;
    for (std::size_t length = usable; length >= 7; --length) {
        // The character after the plate is no letter or digit; past the end, the text ends.
        if (length < count ? bool(cells[length].traits & kWord) : !ending)
            continue;
        std::size_t separators = 0, at = 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (cells[i].traits & kSeparator) {
                ++separators;
                at = i;
            }
        }
        if (separators > 1)
            continue;
        if (separators == 1) {
            if (at == 0 || at + 1 == length)
                continue;
            const bool afterProvince = cells[at - 1].traits & kProvince;
            const bool afterOffice =
                at >= 2 && (cells[at - 1].traits & kLetter) && (cells[at - 2].traits & kProvince);
            if (!afterProvince && !afterOffice)
                continue;
        }
        PlateFolder folder;
        bool chinese = false;
        for (std::size_t i = 0; i < length; ++i) {
            if (cells[i].traits & kSeparator)
                continue;
            folder.add(cells[i].c);
            chinese = chinese || !(cells[i].traits & kWord);
        }
        if (!chinese)
            continue;
        const PlateReading reading = folder.read();
        if (!reading.valid())
            continue;
        m_found.written.clear();
        m_found.folded.clear();
        for (std::size_t i = 0; i < length; ++i) {
            const char32_t c = cells[i].c;
            if (c > 0xFFFF) { // never in a plate; kept for completeness of the written form
                m_found.written.push_back(highSurrogateOf(c));
                m_found.written.push_back(lowSurrogateOf(c));
            } else {
                m_found.written.push_back(char16_t(c));
            }
            if (!(cells[i].traits & kSeparator))
                m_found.folded.push_back(cells[i].folded);
        }
        m_found.start = cells[0].at;
        m_found.end = length < count ? cells[length].at : m_next;
        m_found.reading = reading;
        m_foundLength = length;
        m_sink(m_found);
        return true;
    }
    return false;
}

void PlateFinder::addUtf16(std::u16string_view text)
{
    std::size_t i = 0;
    if (m_high != 0 && !text.empty()) {
        const char16_t high = m_high;
        m_high = 0;
        if (isLowSurrogate(text[0])) {
            add(fromSurrogates(high, text[0]), 2, 4);
            i = 1;
        } else {
            add(high, 1, 3);
        }
    }
    for (; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (!isSurrogate(u)) {
            add(u, 1, u < 0x80 ? 1 : u < 0x800 ? 2 : 3);
        } else if (isHighSurrogate(u) && i + 1 == text.size()) {
            m_high = u; // its pair may open the next piece
        } else if (isHighSurrogate(u) && isLowSurrogate(text[i + 1])) {
            add(fromSurrogates(u, text[i + 1]), 2, 4);
            ++i;
        } else {
            add(u, 1, 3); // a lone surrogate: U+FFFD's three bytes in UTF-8
        }
    }
}

void PlateFinder::addUtf8(std::string_view piece)
{
    const auto *p = reinterpret_cast<const unsigned char *>(piece.data());
    const auto *const end = p + piece.size();
    // A character begun in the last piece, finished (or broken) here.
    while (m_carried > 0 && p != end) {
        m_carry[m_carried] = *p;
        const Decoding d = decodeUtf8Char(m_carry.data(), m_carried + 1);
        if (d.status == Decoded::Unfinished) {
            ++m_carried;
            ++p;
        } else if (d.status == Decoded::Whole) {
            m_carried = 0;
            ++p;
            add(d.c, d.c > 0xFFFF ? 2 : 1, d.length);
        } else {
            // What was carried was a sequence's start; this byte begins something new.
            const std::uint8_t bad = std::uint8_t(m_carried);
            m_carried = 0;
            addBad(bad);
        }
    }
    while (p != end) {
        const Decoding d = decodeUtf8Char(p, std::size_t(end - p));
        if (d.status == Decoded::Whole) {
            const char32_t c = d.c;
            p += d.length;
            // The common case in line: no plate waits and none starts here.
            const std::uint8_t traits = c < 0x10000 ? m_traits[c] : 0;
            if (m_count == 0 && !(traits & kStart)) {
                m_beforeIsWord = traits & kWord;
                m_next.units += c > 0xFFFF ? 2 : 1;
                m_next.bytes += d.length;
                ++m_next.points;
                continue;
            }
            add(c, c > 0xFFFF ? 2 : 1, d.length);
        } else if (d.status == Decoded::Bad) {
            p += d.length;
            addBad(d.length);
        } else {
            m_carried = std::size_t(end - p);
            for (std::size_t i = 0; i < m_carried; ++i)
                m_carry[i] = p[i];
            return;
        }
    }
}

void PlateFinder::finish()
{
    if (m_carried > 0) {
        const std::uint8_t bad = std::uint8_t(m_carried);
        m_carried = 0;
        addBad(bad);
    }
    if (m_high != 0) {
        const char16_t high = m_high;
        m_high = 0;
        add(high, 1, 3);
    }
    decide(true);
    m_count = 0;
    m_beforeIsWord = false;
    m_next = {};
}

} // namespace lookup
