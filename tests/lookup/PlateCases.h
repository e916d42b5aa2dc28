#pragma once

// Whole plates of every kind, each as written on the road and broken in the ways that matter,
// with what the reader must say of each: for the whole-plate reader's tests and the
// as-you-type reader's.
#include <ostream>
#include <string_view>

namespace plates {

struct Case
{
    const char *name;
    std::u16string_view text;
    std::string_view code;      // the kind's code for a valid plate, else the problem's
    std::u16string_view region; // "粤B": province and office; "粤": the province only; "": none
    std::u16string_view shown;  // the line a person is shown
};

inline void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

inline const Case kCases[] = {
    // Ordinary plates, as people write them.
    {"ordinary", u"粤B12345", "ordinary", u"粤B", u"普通汽车号牌"},
    {"ordinary, two letters", u"京AB1C23", "ordinary", u"京A", u"普通汽车号牌"},
    {"ordinary, separators anywhere", u"粤·B 1-2.3•4\u30005\t", "ordinary", u"粤B", u"普通汽车号牌"},
    {"ordinary, lower case", u"粤bd1234", "ordinary", u"粤B", u"普通汽车号牌"},
    {"ordinary, full width", u"粤Ｂ１２３４ｘ", "ordinary", u"粤B", u"普通汽车号牌"},
    {"full width, the ends of each range", u"粤ｚ０９ａＡＺ", "too-many-letters", u"",
     u"不是有效号牌：序号最多两个字母"},
    {"full width, last letters and digit", u"粤ｚ９９９９Ｚ", "ordinary", u"粤Z", u"普通汽车号牌"},
    {"office I", u"京I12345", "ordinary", u"京I", u"普通汽车号牌"},
    {"office O, no table line", u"粤O00001", "ordinary", u"粤O", u"普通汽车号牌"},
    {"ordinary too short", u"粤B123", "too-short", u"", u"不是有效号牌：号码位数不足"},
    {"abbreviation alone", u"京", "too-short", u"", u"不是有效号牌：号码位数不足"},
    {"ordinary too long", u"粤B123456", "too-long", u"", u"不是有效号牌：号码位数过多"},
    {"nine characters", u"粤BD123456", "too-long", u"", u"不是有效号牌：号码位数过多"},
    {"letter O in the serial", u"粤B1O345", "letter-o-or-i", u"",
     u"不是有效号牌：序号不用字母O和I（可能是0和1）"},
    {"letter I in the serial", u"粤BI2345", "letter-o-or-i", u"",
     u"不是有效号牌：序号不用字母O和I（可能是0和1）"},
    {"third letter", u"粤BABC12", "too-many-letters", u"", u"不是有效号牌：序号最多两个字母"},
    {"full-width third letter", u"粤BＡＢＣ12", "too-many-letters", u"", u"不是有效号牌：序号最多两个字母"},
    {"a foreign character", u"粤B1234五", "unknown-shape", u"", u"不是有效号牌：不符合任何号牌格式"},
    {"emoji in the serial", u"粤B123😀4", "unknown-shape", u"", u"不是有效号牌：不符合任何号牌格式"},
    // New energy: the energy letter third (small) or last (large).
    {"small, pure electric", u"粤BD12345", "new-energy", u"粤B", u"小型新能源汽车号牌（纯电动）"},
    {"small, pure electric, letter after", u"粤BAB1234", "new-energy", u"粤B",
     u"小型新能源汽车号牌（纯电动）"},
    {"small, not pure electric", u"沪AF·12345", "new-energy", u"沪A", u"小型新能源汽车号牌（非纯电动）"},
    {"small, K", u"苏EK98765", "new-energy", u"苏E", u"小型新能源汽车号牌（非纯电动）"},
    {"large, pure electric", u"粤B12345D", "new-energy", u"粤B", u"大型新能源汽车号牌（纯电动）"},
    {"large, not pure electric", u"京A12345f", "new-energy", u"京A", u"大型新能源汽车号牌（非纯电动）"},
    {"small, energy letter not one", u"粤BZ12345", "too-long", u"", u"不是有效号牌：号码位数过多"},
    {"small, letter in the digits", u"粤BD1234X", "unknown-shape", u"", u"不是有效号牌：不符合任何号牌格式"},
    {"small, I after the energy letter", u"粤BDI1234", "letter-o-or-i", u"",
     u"不是有效号牌：序号不用字母O和I（可能是0和1）"},
    {"lost its eighth", u"粤BD1234", "ordinary", u"粤B", u"普通汽车号牌"},
    // Plates with a suffix character.
    {"coach", u"粤B1234学", "coach", u"粤B", u"教练汽车号牌"},
    {"trailer", u"粤BA123挂", "trailer", u"粤B", u"挂车号牌"},
    {"police", u"京A0006警", "police", u"京A", u"警用汽车号牌"},
    {"temporary, 试", u"京A1234试", "temporary", u"京A", u"临时行驶车号牌"},
    {"temporary, 超", u"京A1234超", "temporary", u"京A", u"临时行驶车号牌"},
    {"police too short", u"京A006警", "too-short", u"", u"不是有效号牌：号码位数不足"},
    {"police, third letter", u"京AABC1警", "too-many-letters", u"", u"不是有效号牌：序号最多两个字母"},
    {"police, O in the serial", u"京A0O06警", "letter-o-or-i", u"",
     u"不是有效号牌：序号不用字母O和I（可能是0和1）"},
    {"wrong suffix", u"京A1234车", "unknown-shape", u"", u"不是有效号牌：不符合任何号牌格式"},
    {"Hong Kong", u"粤Z1234港", "hk-macau", u"粤Z", u"港澳入出境车号牌"},
    {"Macau", u"粤ZA123澳", "hk-macau", u"粤Z", u"港澳入出境车号牌"},
    {"港 outside 粤Z", u"粤B1234港", "hk-macau-outside-yue-z", u"", u"不是有效号牌：港、澳只用于粤Z号牌"},
    {"澳 in another province", u"京Z1234澳", "hk-macau-outside-yue-z", u"",
     u"不是有效号牌：港、澳只用于粤Z号牌"},
    {"consulate with an office", u"沪A1234领", "consulate", u"沪A", u"领馆汽车号牌"},
    {"consulate, province only", u"沪12345领", "consulate", u"沪", u"领馆汽车号牌 上海市"},
    // Plates that carry the province only, or nothing of the place.
    {"embassy", u"189001使", "embassy", u"", u"使馆汽车号牌"},
    {"embassy, earlier form", u"使214001", "embassy", u"", u"使馆汽车号牌"},
    {"embassy, digit 4 first", u"489001使", "unknown-shape", u"", u"不是有效号牌：不符合任何号牌格式"},
    {"embassy, one digit more", u"1189001使", "too-long", u"", u"不是有效号牌：号码位数过多"},
    {"emergency, fire service", u"京·X2345应急", "emergency", u"京", u"应急救援车辆号牌 北京市"},
    {"emergency, forest fire service", u"粤S1234应急", "emergency", u"粤", u"应急救援车辆号牌 广东省"},
    {"emergency, digits", u"粤12345应急", "emergency", u"粤", u"应急救援车辆号牌 广东省"},
    {"emergency motorcycle", u"应急粤123X", "emergency", u"粤", u"应急救援车辆号牌 广东省"},
    {"emergency, other office letter", u"粤B2345应急", "unknown-shape", u"",
     u"不是有效号牌：不符合任何号牌格式"},
    {"emergency motorcycle, short", u"应急粤12X", "too-short", u"", u"不是有效号牌：号码位数不足"},
    {"armed police", u"WJ粤1006X", "armed-police", u"粤", u"武警号牌 广东省"},
    {"armed police, digit last", u"wj京12345", "armed-police", u"京", u"武警号牌 北京市"},
    {"armed police, no province", u"WJ1234T", "armed-police", u"", u"武警号牌"},
    {"armed police, wrong last letter", u"WJ粤1006A", "unknown-shape", u"",
     u"不是有效号牌：不符合任何号牌格式"},
    {"armed police, too long", u"WJ粤10066X", "too-long", u"", u"不是有效号牌：号码位数过多"},
    {"civil aviation", u"民航B9016", "civil-aviation", u"", u"民航号牌"},
    {"civil aviation, dash", u"民航B-6513", "civil-aviation", u"", u"民航号牌"},
    {"civil aviation, O", u"民航O9016", "letter-o-or-i", u"",
     u"不是有效号牌：序号不用字母O和I（可能是0和1）"},
    {"military", u"VA12345", "military", u"", u"军队号牌"},
    {"military, letter not one", u"WA12345", "not-a-plate", u"", u"不是有效号牌：不是车牌号码"},
    {"military, short", u"VA1234", "too-short", u"", u"不是有效号牌：号码位数不足"},
    // Not plates at all.
    {"a word", u"hello", "not-a-plate", u"", u"不是有效号牌：不是车牌号码"},
    {"empty", u"", "not-a-plate", u"", u"不是有效号牌：不是车牌号码"},
    {"separators only", u" ·-", "not-a-plate", u"", u"不是有效号牌：不是车牌号码"},
    {"telephone number", u"13800138000", "not-a-plate", u"", u"不是有效号牌：不是车牌号码"},
    {"a place", u"广东省深圳市", "not-a-plate", u"", u"不是有效号牌：不是车牌号码"},
    {"NUL is a character",
     std::u16string_view(u"粤B1234\0"
                         "5",
                         8),
     "too-long", u"", u"不是有效号牌：号码位数过多"},
    {"lone surrogate is a character", std::u16string_view(u"粤B12345\xD800", 8), "too-long", u"",
     u"不是有效号牌：号码位数过多"},
};

} // namespace plates
