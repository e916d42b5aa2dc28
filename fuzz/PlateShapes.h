#pragma once

// Every whole plate's shape as a regular expression over the folded text's UTF-8, written apart
// from the reader, for the fuzz targets to check the reader and the finder against.
#include "PlateKinds.h"

#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace shapes {

using lookup::PlateKind;

struct ReferenceKind
{
    PlateKind kind;
    bool large = false;
    bool electric = false;
};

// The shapes as regular expressions. Chinese characters are alternatives of whole UTF-8
// sequences, never members of a bracket class, which would take their bytes apart.
inline const std::string kP =
    "(?:京|沪|津|冀|晋|蒙|辽|吉|黑|苏|浙|皖|闽|赣|鲁|豫|鄂|湘|粤|桂|琼|渝|川|贵|云|藏|陕|甘|青|宁|新)";
inline const std::string kL = "[A-Z]";
inline const std::string kS = "[A-HJ-NP-Z0-9]";
// At most two letters in what follows, up to the end of the text.
inline const std::string kTwoLetters = "(?!(?:[^A-Z]*[A-Z]){3})";

struct Pattern
{
    std::regex re;
    ReferenceKind kind;
    std::string body; // the expression without its anchors
};

inline const std::vector<Pattern> &patterns()
{
    static const std::vector<Pattern> all = [] {
        struct Anchored
        {
            std::regex re;
            std::string body;
        };
        const auto re = [](const std::string &body) {
            return Anchored{std::regex("^" + body + "$", std::regex::ECMAScript), body};
        };
        const std::string serial4 = kTwoLetters + kS + "{4}";
        std::vector<Pattern> p;
        const auto add = [&p](Anchored anchored, ReferenceKind kind) {
            p.push_back({std::move(anchored.re), kind, std::move(anchored.body)});
        };
        add(re(kP + kL + kTwoLetters + kS + "{5}"), {PlateKind::Ordinary});
        add(re(kP + kL + "[DABCE]" + kS + "[0-9]{4}"), {PlateKind::NewEnergy, false, true});
        add(re(kP + kL + "[FGHJK]" + kS + "[0-9]{4}"), {PlateKind::NewEnergy, false, false});
        add(re(kP + kL + "[0-9]{5}[DABCE]"), {PlateKind::NewEnergy, true, true});
        add(re(kP + kL + "[0-9]{5}[FGHJK]"), {PlateKind::NewEnergy, true, false});
        add(re(kP + kL + serial4 + "学"), {PlateKind::Coach});
        add(re(kP + kL + serial4 + "挂"), {PlateKind::Trailer});
        add(re(kP + kL + serial4 + "警"), {PlateKind::Police});
        add(re(kP + kL + serial4 + "(?:试|超)"), {PlateKind::Temporary});
        add(re("粤Z" + serial4 + "(?:港|澳)"), {PlateKind::HkMacau});
        add(re(kP + "(?:" + kL + serial4 + "|[0-9]{5})领"), {PlateKind::Consulate});
        add(re("(?:[1-3][0-9]{5}使|使[1-3][0-9]{5})"), {PlateKind::Embassy});
        add(re("(?:" + kP + "[XS0-9][0-9]{4}应急|应急" + kP + "[0-9]{3}[XS])"), {PlateKind::Emergency});
        add(re("WJ" + kP + "?[0-9]{4}[0-9XBTSJDH]"), {PlateKind::ArmedPolice});
        add(re("民航" + kTwoLetters + kS + "{5}"), {PlateKind::CivilAviation});
        add(re("[VZHKEBSLJNGCQ][A-Z][0-9]{5}"), {PlateKind::Military});
        return p;
    }();
    return all;
}

// Every shape in one expression: whether a text fits any.
inline const std::regex &anyShape()
{
    static const std::regex any = [] {
        std::string alternatives;
        for (const Pattern &p : patterns())
            alternatives += (alternatives.empty() ? "" : "|") + p.body;
        return std::regex("^(?:" + alternatives + ")$", std::regex::ECMAScript);
    }();
    return any;
}

inline std::string utf8(const std::u32string &text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) { // lone surrogates too: they match nothing
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The code points of UTF-16 code units: a pair as one, a lone surrogate as itself.
inline std::u32string codePoints(std::u16string_view units)
{
    std::u32string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

// Folding, the reference's way: separators out, full-width Latin letters and digits and
// lower case to ASCII upper case.
inline std::u32string fold(const std::u32string &text)
{
    static const std::u32string separators = U" \t\u3000\u00B7\u2022-.";
    std::u32string out;
    for (char32_t c : text) {
        if (separators.find(c) != std::u32string::npos)
            continue;
        if (c >= 0xFF01 && c <= 0xFF5E) {
            const char32_t ascii = c - 0xFF01 + 0x21;
            if ((ascii >= U'0' && ascii <= U'9') || (ascii >= U'A' && ascii <= U'Z') ||
                (ascii >= U'a' && ascii <= U'z'))
                c = ascii;
        }
        if (c >= U'a' && c <= U'z')
            c -= 0x20;
        out.push_back(c);
    }
    return out;
}

} // namespace shapes
