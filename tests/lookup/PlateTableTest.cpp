// The table's integrity: content, order and the published quirks, checked against an
// independent description of each group (label, letters and places in table order).
#include "PlateTable.h"
#include "ProvinceNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using lookup::PlateTable;

namespace {

struct Group
{
    std::u16string_view abbr;
    std::u16string_view label;
    std::u16string_view letters; // in table order
};

constexpr Group kGroups[] = {
    {u"藏", u"西藏（藏）", u"ABCDEFGHJ"},
    {u"川", u"四川省（川）", u"ABCDEFHJKLMNPQRSTUVWXYZ"},
    {u"鄂", u"湖北省（鄂）", u"ABCDEFGHJKLMNPQRS"},
    {u"甘", u"甘肃省（甘）", u"ABCDEFGHJKLMNP"},
    {u"赣", u"江西省（赣）", u"ABCDEFGHJKLM"},
    {u"贵", u"贵州省（贵）", u"ABCDEFGHJ"},
    {u"桂", u"广西壮族（桂）", u"ABCDEFGHJKLMNPR"},
    {u"黑", u"黑龙江省(黑)", u"ABCDEFGHJKLMNPR"},
    {u"沪", u"上海市（沪）", u"ABCDR"},
    {u"吉", u"吉林省（吉）", u"ABCDEFGHJK"},
    {u"冀", u"河北省（冀）", u"ABCDEFGHJRST"},
    {u"津", u"天津市（ 津）", u"ABCDEFGH"},
    {u"晋", u"山西省（晋）", u"ABCDEFHJKLM"},
    {u"京", u"北京市（京）", u"ABCDEFGHJKLMY"},
    {u"辽", u"辽宁省（辽）", u"ABCDEFGHJKLMNP"},
    {u"鲁", u"山东省（鲁）", u"ABCDEFGHJKLMNPQRSUVY"},
    {u"蒙", u"内蒙古（蒙）", u"ABCDEFGHJKLM"},
    {u"闽", u"福建省（闽）", u"ABCDEFGHJK"},
    {u"宁", u"宁夏回族（宁）", u"ABCDE"},
    {u"青", u"青海省（青）", u"ABCDEFGH"},
    {u"琼", u"海南省（琼）", u"ABCDE"},
    {u"陕", u"陕西省（陕）", u"ABCDEFGHJKV"},
    {u"苏", u"江苏省（苏）", u"ABCDEFGHJKLMN"},
    {u"皖", u"安徽省（皖）", u"ABCDEFGHJKLMNPQRS"},
    {u"湘", u"湖南省（湘）", u"ABCDEFGHJKLMNU"},
    {u"新", u"新疆维吾尔（新）", u"ABCDEFGHJKLMNPQR"},
    {u"渝", u"重庆市（渝）", u"ABCFGH"},
    {u"豫", u"河南省（豫）", u"ABCDEFGHJKLMNPQRSU"},
    {u"粤", u"广东省（粤）", u"ABCDEFGHJKLMNPQRSTUVWXYZ"},
    {u"云", u"云南省（云）", u"AAVCDEFGHJKLMNPQRS"},
    {u"浙", u"浙江省（浙）", u"ABCDEFGHJKL"},
};

// The letter and place of each line, group by group in table order, written as the published
// table writes them: "<letter> <place>" pairs joined by "; ".
struct GroupPlaces
{
    std::u16string_view abbr;
    std::u16string_view pairs;
};

constexpr GroupPlaces kPlaces[] = {
    {u"藏", u"A 拉萨市; B 昌都地区; C 山南地区; D 日喀则地区; E 那曲地区; F 阿里地区; G 林芝地区; H "
            u"驻四川省天全县车辆管理所; J 驻青海省格尔木市车辆管理所"},
    {u"川", u"A 成都市; B 绵阳市; C 自贡市; D 攀枝花市; E 泸州市; F 德阳市; H 广元市; J 遂宁市; K 内江市; L "
            u"乐山市; M 资阳市; N 原为四川省涪陵市代码，重庆批准为直辖后空缺; P "
            u"原为四川省黔江市代码，重庆批准为直辖后空缺; Q 宜宾市; R 南充市; S 达州市; T 雅安市; U "
            u"阿坝藏族羌族自治州; V 甘孜藏族自治州; W 凉山彝族自治州; X 广安市; Y 巴中市; Z 眉山市"},
    {u"鄂",
     u"A 武汉市; B 黄石市; C 十堰市; D 荆州市; E 宜昌市; F 襄樊市; G 鄂州市; H 荆门市; J 黄冈市; K 孝感市; L "
     u"咸宁市; M 仙桃市; N 潜江市; P 神农架林区; Q 恩施土家族苗族自治州; R 天门市; S 随州市"},
    {u"甘", u"A 兰州市; B 嘉峪关市; C 金昌市; D 白银市; E 天水市; F 酒泉市; G 张掖市; H 武威市; J 定西市; K "
            u"陇南市; L 平凉市; M 庆阳市; N 临夏回族自治州; P 甘南藏族自治州"},
    {u"赣", u"A 南昌市; B 赣州市; C 宜春市; D 吉安市; E 上饶市; F 抚州市; G 九江市; H 景德镇市; J 萍乡市; K "
            u"新余市; L 鹰潭市; M 南昌市省直系统"},
    {u"贵", u"A 贵阳市; B 六盘水市; C 遵义市; D 铜仁市; E 黔西南布依族苗族自治州; F 毕节市; G 安顺市; H "
            u"黔东南苗族侗族自治州; J 黔南布依族苗族自治州"},
    {u"桂", u"A 南宁市; B 柳州市; C 桂林市; D 梧州市; E 北海市; F 崇左市; G 来宾市; H 桂林地区; J 贺州市; K "
            u"玉林市; L 百色市; M 河池市; N 钦州市; P 防城港市; R 贵港市"},
    {u"黑",
     u"A 哈尔滨市; B 齐齐哈尔市; C 牡丹江市; D 佳木斯市; E 大庆市; F 伊春市; G 鸡西市; H 鹤岗市; J 双鸭山市; "
     u"K 七台河市; L 松花江地区（已并入哈尔滨市，车牌未改）; M 绥化市; N 黑河市; P 大兴安岭地区; R 农恳系统"},
    {u"沪", u"A 上海市; B 上海市; C 上海市; D 上海市; R 崇明、长兴、横沙"},
    {u"吉", u"A 长春市; B 吉林市; C 四平市; D 辽源市; E 通化市; F 白山市; G 白城市; H 延边朝鲜族自治州; J "
            u"松原市; K 长白山"},
    {u"冀", u"A 石家庄市; B 唐山市; C 秦皇岛市; D 邯郸市; E 邢台市; F 保定市; G 张家口市; H 承德市; J "
            u"沧州市; R 廊坊市; S 沧州市; T 衡水"},
    {u"津", u"A 天津市; B 天津市; C 天津市; D 天津市; E 天津市; F 天津市; G 天津市; H 天津市"},
    {u"晋", u"A 太原市; B 大同市; C 阳泉市; D 长治市; E 晋城市; F 朔州市; H 忻州市; J 吕梁地区; K 晋中市; L "
            u"临汾市; M 运城市"},
    {u"京", u"A 北京市; B 北京市; C 北京市; D 北京市; E 北京市; F 北京市; G 北京市; H 北京市; J 北京市; K "
            u"北京市; L 北京市; M 北京市; Y 北京市"},
    {u"辽", u"A 沈阳市; B 大连市; C 鞍山市; D 抚顺市; E 本溪市; F 丹东市; G 锦州市; H 营口市; J 阜新市; K "
            u"辽阳市; L 盘锦市; M 铁岭市; N 朝阳市; P 葫芦岛市"},
    {u"鲁", u"A 济南市; B 青岛市; C 淄博市; D 枣庄市; E 东营市; F 烟台市; G 潍坊市; H 济宁市; J 泰安市; K "
            u"威海市; L 日照市; M 滨州市; N 德州市; P 聊城市; Q 临沂市; R 菏泽市; S 莱芜市; U 青岛市增补; V "
            u"潍坊市增补; Y 烟台市"},
    {u"蒙", u"A 呼和浩特市; B 包头市; C 乌海市; D 赤峰市; E 呼伦贝尔市; F 兴安盟; G 通辽市; H 锡林郭勒盟; J "
            u"乌兰察布盟; K 鄂尔多斯市; L 巴彦淖尔盟; M 阿拉善盟"},
    {u"闽",
     u"A 福州市; B 莆田市; C 泉州市; D 厦门市; E 漳州市; F 龙岩市; G 三明市; H 南平市; J 宁德市; K 省直系统"},
    {u"宁", u"A 银川市; B 石嘴山市; C 银南市; D 固原市; E 中卫市"},
    {u"青", u"A 西宁市; B 海东市; C 海北藏族自治州; D 黄南藏族自治州; E 海南藏族自治州; F 果洛藏族自治州; G "
            u"玉树藏族自治州; H 海西蒙古族藏族自治州"},
    {u"琼", u"A 海口市; B 三亚市; C 琼海市; D 五指山市; E 洋浦开发区"},
    {u"陕", u"A 西安市; B 铜川市; C 宝鸡市; D 咸阳市; E 渭南市; F 汉中市; G 安康市; H 商洛市; J 延安市; K "
            u"榆林市; V 杨凌高新农业示范区"},
    {u"苏", u"A 南京市; B 无锡市; C 徐州市; D 常州市; E 苏州市; F 南通市; G 连云港市; H 淮安市; J 盐城市; K "
            u"扬州市; L 镇江市; M 泰州市; N 宿迁市"},
    {u"皖", u"A 合肥市; B 芜湖市; C 蚌埠市; D 淮南市; E 马鞍山市; F 淮北市; G 铜陵市; H 安庆市; J 黄山市; K "
            u"阜阳市; L 宿州市; M 滁州市; N 六安市; P 宣城市; Q 巢湖市; R 池州市; S 亳州市"},
    {u"湘", u"A 长沙市; B 株洲市; C 湘潭市; D 衡阳市; E 邵阳市; F 岳阳市; G 张家界市; H 益阳市; J 常德市; K "
            u"娄底市; L 郴州市; M 永州市; N 怀化市; U 湘西土家族苗族自治州"},
    {u"新", u"A 乌鲁木齐市; B 昌吉回族自治州; C 石河子市; D 奎屯市; E 博尔塔拉蒙古自治州; F "
            u"伊犁哈萨克自治州直辖县; G 塔城市; H 阿勒泰市; J 克拉玛依市; K 吐鲁番市; L 哈密市; M "
            u"巴音郭愣蒙古自治州; N 阿克苏市; P 克孜勒苏柯尔克孜自治州; Q 喀什市; R 和田市"},
    {u"渝", u"A 重庆市区（江南）; B 重庆市区（江北）; C 永川区; F 万州区; G 涪陵区; H 黔江区"},
    {u"豫", u"A 郑州市; B 开封市; C 洛阳市; D 平顶山市; E 安阳市; F 鹤壁市; G 新乡市; H 焦作市; J 濮阳市; K "
            u"许昌市; L 漯河市; M 三门峡市; N 商丘市; P 周口市; Q 驻马店市; R 南阳市; S 信阳市; U 济源市"},
    {u"粤", u"A 广州市; B 深圳市; C 珠海市; D 汕头市; E 佛山市; F 韶关市; G 湛江市; H 肇庆市; J 江门市; K "
            u"茂名市; L 惠州市; M 梅州市; N 汕尾市; P 河源市; Q 阳江市; R 清远市; S 东莞市; T 中山市; U "
            u"潮州市; V 揭阳市; W 云浮市; X 顺德区; Y 南海区; Z 港澳进入内地车辆"},
    {u"云", u"A 昆明市; A 东川市; V 东川市; C 昭通市; D 曲靖市; E 楚雄彝族自治州; F 玉溪市; G "
            u"红河哈尼族彝族自治州; H 文山壮族苗族自治州; J 思茅市; K 西双版纳傣族自治州; L 大理白族自治州; "
            u"M 保山市; N 德宏傣族景颇族自治州; P 丽江市; Q 怒江傈僳族自治州; R 迪庆藏族自治州; S 临沧地区 "},
    {u"浙", u"A 杭州市; B 宁波市; C 温州市; D 绍兴市; E 湖州市; F 嘉兴市; G 金华市; H 衢州市; J 台州市; K "
            u"丽水市; L 舟山市"},
};

std::string u8(std::u16string_view s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? std::string(1, char(c)) : "\\u" + std::to_string(unsigned(c));
    return out;
}

} // namespace

TEST(PlateTable, CountFirstAndLast)
{
    EXPECT_EQ(PlateTable::lineCount(), 395u);
    EXPECT_EQ(PlateTable::lines().size(), 395u);
    EXPECT_EQ(PlateTable::line(0), u"藏A西藏（藏）拉萨市");
    EXPECT_EQ(PlateTable::line(394), u"浙L浙江省（浙）舟山市");
}

TEST(PlateTable, EachGroupHasItsLabelAndLettersInOrder)
{
    std::size_t i = 0;
    for (const Group &g : kGroups) {
        for (char16_t letter : g.letters) {
            ASSERT_LT(i, PlateTable::lineCount());
            const auto line = PlateTable::line(i);
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + u8(line));
            EXPECT_EQ(line.substr(0, 1), g.abbr);
            EXPECT_EQ(line[1], letter);
            // 蒙M alone has an ideographic space after the letter and after the label.
            const std::size_t labelAt = line.substr(0, 2) == u"蒙M" ? 3 : 2;
            EXPECT_EQ(line.substr(labelAt, g.label.size()), g.label);
            EXPECT_GT(line.size(), labelAt + g.label.size()) << "no place";
            ++i;
        }
    }
    EXPECT_EQ(i, PlateTable::lineCount());
}

TEST(PlateTable, EachLineNamesItsPlace)
{
    std::size_t i = 0;
    for (std::size_t g = 0; g < std::size(kPlaces); ++g) {
        ASSERT_EQ(kPlaces[g].abbr, kGroups[g].abbr);
        std::u16string_view rest = kPlaces[g].pairs;
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find(u"; "), rest.size());
            const std::u16string_view pair = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 2, rest.size()));
            ASSERT_LT(i, PlateTable::lineCount());
            const auto line = PlateTable::line(i);
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + u8(line));
            ASSERT_GE(pair.size(), 3u);
            EXPECT_EQ(line[1], pair[0]);
            // 蒙M alone has an ideographic space on each side of its label.
            const bool spaced = line.substr(0, 2) == u"蒙M";
            const std::size_t placeAt = 2 + kGroups[g].label.size() + (spaced ? 2 : 0);
            EXPECT_EQ(line.substr(std::min(placeAt, line.size())), pair.substr(2));
            ++i;
        }
    }
    EXPECT_EQ(i, PlateTable::lineCount());
}

TEST(PlateTable, KeepsItsQuirksExactly)
{
    const auto &lines = PlateTable::lines();
    auto has = [&](std::u16string_view line) { return std::ranges::count(lines, line) == 1; };
    EXPECT_TRUE(has(u"蒙M\u3000内蒙古（蒙）\u3000阿拉善盟"));
    EXPECT_TRUE(has(u"云S云南省（云）临沧地区 "));
    EXPECT_TRUE(has(u"黑L黑龙江省(黑)松花江地区（已并入哈尔滨市，车牌未改）"));
    EXPECT_TRUE(has(u"津H天津市（ 津）天津市"));
    EXPECT_TRUE(has(u"沪R上海市（沪）崇明、长兴、横沙"));
    // The two 云A lines, 昆明市 first, then 云V.
    const auto kunming = std::ranges::find(lines, u"云A云南省（云）昆明市");
    ASSERT_NE(kunming, lines.end());
    EXPECT_EQ(kunming[1], u"云A云南省（云）东川市");
    EXPECT_EQ(kunming[2], u"云V云南省（云）东川市");
}

TEST(PlateTable, LinesAreTenToTwentyNineCharactersWithoutBreaks)
{
    std::set<std::u16string_view> longest;
    for (auto line : PlateTable::lines()) {
        EXPECT_GE(line.size(), 10u) << u8(line);
        EXPECT_LE(line.size(), 29u) << u8(line);
        EXPECT_EQ(line.find_first_of(u"\r\n"), std::u16string_view::npos) << u8(line);
        // The letter is A-Z without I and O.
        EXPECT_TRUE(line[1] >= u'A' && line[1] <= u'Z' && line[1] != u'I' && line[1] != u'O') << u8(line);
        if (line.size() == 29)
            longest.insert(line.substr(0, 2));
    }
    EXPECT_EQ(longest, (std::set<std::u16string_view>{u"川N", u"川P"}));
    EXPECT_EQ(std::ranges::min(PlateTable::lines(), {}, &std::u16string_view::size).size(), 10u);
}

TEST(PlateTable, ProvinceListIsEveryGroupInTheChoosersOrder)
{
    const auto &provinces = PlateTable::provinces();
    const std::u16string_view order = u"京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新";
    ASSERT_EQ(provinces.size(), 31u);
    for (std::size_t i = 0; i < provinces.size(); ++i)
        EXPECT_EQ(provinces[i], order.substr(i, 1)) << "entry " << i;
    std::set<std::u16string_view> fromGroups;
    for (const Group &g : kGroups)
        fromGroups.insert(g.abbr);
    EXPECT_EQ(std::set<std::u16string_view>(provinces.begin(), provinces.end()), fromGroups);
}

// The name shown with a province-only plate (武警号牌 广东省) is its group's label in full: the
// label itself where it ends in 省 or 市, the label and 自治区 for the five autonomous regions,
// whose labels stop short (西藏, 内蒙古, 广西壮族, 宁夏回族, 新疆维吾尔). Two names swapped or
// one cut short would name the wrong place.
TEST(ProvinceNames, EachIsItsGroupsLabelInFull)
{
    const auto &provinces = PlateTable::provinces();
    for (std::size_t i = 0; i < provinces.size(); ++i) {
        const auto group = std::ranges::find(kGroups, provinces[i], &Group::abbr);
        ASSERT_NE(group, std::end(kGroups)) << "entry " << i;
        const std::u16string label(group->label.substr(0, group->label.find_first_of(u"（(")));
        const std::u16string expected =
            label.ends_with(u"省") || label.ends_with(u"市") ? label : label + u"自治区";
        EXPECT_EQ(lookup::provinceName(i), expected) << "entry " << i << ": " << u8(provinces[i]);
    }
}
