// The place box's answer for anything typed or pasted: which answer wins, and how the plates
// of a message are shown.
#include "Lookups.h"
#include "TextAnswer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::u16string>;

const std::u16string kYueB = u"粤B广东省（粤）深圳市";
const std::u16string kJingA = u"京A北京市（京）北京市";
const std::u16string kNoResult(lookup::NoResultText);

struct Case
{
    const char16_t *text;
    Lines answer;
};

const Case kCases[] = {
    // A whole plate, a place: as before.
    {u"粤BD12345", {kYueB, u"小型新能源汽车号牌（纯电动）"}},
    {u"青岛", {u"鲁B山东省（鲁）青岛市", u"鲁U山东省（鲁）青岛市增补"}},
    {u"京A", {kJingA}},
    // A plate typed wrong (at most 9 characters): what is wrong with it, not the plate inside.
    {u"京A12345警", {kJingA, u"不是有效号牌：号码位数过多"}},
    {u"粤B1O345", {kYueB, u"不是有效号牌：序号不用字母O和I（可能是0和1）"}},
    // A message: each plate as a block.
    {u"刚才那辆粤BD12345的车又来了", {u"粤BD12345", kYueB, u"小型新能源汽车号牌（纯电动）"}},
    {u"粤B12345的车又来了", {u"粤B12345", kYueB, u"普通汽车号牌"}},
    {u"京A12345和WJ粤1006X、189001使都来了",
     {u"京A12345", kJingA, u"普通汽车号牌", u"WJ粤1006X", u"武警号牌 广东省", u"189001使", u"使馆汽车号牌"}},
    // A longer text meant as a plate, with none inside: what is wrong with it.
    {u"粤B1234567890的车", {kYueB, u"不是有效号牌：号码位数过多"}},
    // Anything else.
    {u"今天天气很好", {kNoResult}},
    {u"SN12345 GB 50016-2014", {kNoResult}},
};

TEST(TextAnswer, EachTextGetsTheFirstAnswerThatApplies)
{
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(lookup::placeOrTextAnswer(kCases[i].text), kCases[i].answer) << "case " << i;
}

TEST(TextAnswer, AtMostTwentyPlatesThenHowManyMore)
{
    std::u16string text;
    for (int i = 0; i < 23; ++i)
        text += u"车粤B1234" + std::u16string(1, char16_t(u'0' + i % 10)) + u"，";
    const Lines answer = lookup::placeOrTextAnswer(text);
    ASSERT_EQ(answer.size(), 20u * 3 + 1);
    EXPECT_EQ(answer[0], u"粤B12340");
    EXPECT_EQ(answer[57], u"粤B12349");
    EXPECT_EQ(answer.back(), u"另有 3 个号牌未列出");
}

} // namespace
