// A whole plate as it is printed on the plate: the separator dot where a published layout shows
// one for the kind, the folded text where none is cited (docs/plates.md, "Display forms").
#include "PlateDisplay.h"
#include "PlateKinds.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

struct Case
{
    const char *name;
    std::u16string_view text;
    std::u16string_view form; // empty: the text is no whole plate and has no form
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class PlateDisplay : public testing::TestWithParam<Case>
{
};

const Case kCases[] = {
    // Every kind, each shape, as the reader folds it.
    {"ordinary", u"粤B12345", u"粤B·12345"},
    {"ordinary, letters in the serial", u"京AB1C23", u"京A·B1C23"},
    {"small new energy", u"粤BD12345", u"粤BD12345"},
    {"large new energy", u"粤B12345F", u"粤B12345F"},
    {"coach", u"粤B1234学", u"粤B·1234学"},
    {"trailer", u"粤BA123挂", u"粤·BA123挂"},
    {"police", u"京A0006警", u"京·A0006警"},
    {"temporary, 试", u"京A1234试", u"京A1234试"},
    {"temporary, 超", u"京A1234超", u"京A1234超"},
    {"Hong Kong", u"粤Z1234港", u"粤Z·1234港"},
    {"Macau", u"粤ZA123澳", u"粤Z·A123澳"},
    {"consulate with an office", u"沪A1234领", u"沪A·1234领"},
    {"consulate, province only", u"沪12345领", u"沪123·45领"},
    {"embassy", u"189001使", u"189·001使"},
    {"embassy, earlier form", u"使214001", u"使214·001"},
    {"emergency, fire service", u"京X2345应急", u"京X2345应急"},
    {"emergency, forest fire service", u"粤S1234应急", u"粤S1234应急"},
    {"emergency, digits", u"粤12345应急", u"粤12345应急"},
    {"emergency motorcycle", u"应急粤123X", u"应急粤123X"},
    {"armed police", u"WJ粤1006X", u"WJ粤1006X"},
    {"armed police, no province", u"WJ1234T", u"WJ1234T"},
    {"civil aviation", u"民航B9016", u"民航B9016"},
    {"military", u"VA12345", u"VA12345"},
    // The form is made from the folded plate, whatever way it was written.
    {"lower case and a blank", u"粤b 12345", u"粤B·12345"},
    {"full width", u"粤Ｂ１２３４５", u"粤B·12345"},
    {"full-width lower case", u"粤ｂｄ１２３４５", u"粤BD12345"},
    {"the dot after the abbreviation", u"粤·B12345", u"粤B·12345"},
    {"separators anywhere", u"粤·B 1-2.3•4\u30005\t", u"粤B·12345"},
    {"police, the dot after the letter", u"京a·0006警", u"京·A0006警"},
    {"embassy, blanks", u"189 001 使", u"189·001使"},
    {"small new energy with a dot", u"沪a·f12345", u"沪AF12345"},
    {"emergency with a dot", u"京·X2345应急", u"京X2345应急"},
    {"civil aviation, dash", u"民航B-6513", u"民航B6513"},
    {"armed police, lower case", u"wj粤1006x", u"WJ粤1006X"},
    {"the form itself", u"粤B·12345", u"粤B·12345"},
    // Texts the whole-plate reader calls no valid plate.
    {"empty", u"", u""},
    {"separators only", u" ·-", u""},
    {"a word", u"hello", u""},
    {"too short", u"粤B1234", u""},
    {"too long", u"粤B123456", u""},
    {"letter O in the serial", u"粤B1O345", u""},
    {"three letters in the serial", u"粤BABC12", u""},
    {"港 outside 粤Z", u"粤B1234港", u""},
    {"embassy, digit 4 first", u"489001使", u""},
    {"a plate inside a text", u"x粤B12345", u""},
    {"two plates", u"粤B12345粤C67890", u""},
    {"emoji in the serial", u"粤B123😀4", u""},
    {"NUL after a plate", std::u16string_view(u"粤B12345\0", 8), u""},
    {"lone surrogate after a plate", std::u16string_view(u"粤B12345\xD800", 8), u""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlateDisplay, testing::ValuesIn(kCases));

// The form of each text, compared as UTF-8 so that a failure shows the characters.
TEST_P(PlateDisplay, ShowsThePlateAsPrinted)
{
    const Case &c = GetParam();
    const std::optional<std::u16string> form = lookup::displayForm(c.text);
    if (c.form.empty()) {
        EXPECT_FALSE(form.has_value()) << testing_utf8::utf8(form.value_or(u""));
        return;
    }
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(testing_utf8::utf8(*form), testing_utf8::utf8(c.form));
}

// A program that shows the form may be handed it back: it must read as the same plate and show
// as itself, so the dot never lands where the reader would not drop it.
TEST(PlateDisplayForms, ReadBackAsTheSamePlate)
{
    for (const Case &c : kCases) {
        if (c.form.empty())
            continue;
        SCOPED_TRACE(c.name);
        const lookup::PlateReading given = lookup::readPlate(c.text);
        const lookup::PlateReading shown = lookup::readPlate(c.form);
        ASSERT_TRUE(shown.valid());
        EXPECT_EQ(lookup::kindCode(shown.kind), lookup::kindCode(given.kind));
        EXPECT_EQ(lookup::kindLine(shown), lookup::kindLine(given));
        EXPECT_EQ(shown.province, given.province);
        EXPECT_EQ(shown.office, given.office);
        const std::optional<std::u16string> again = lookup::displayForm(c.form);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(testing_utf8::utf8(*again), testing_utf8::utf8(c.form));
    }
}

} // namespace
