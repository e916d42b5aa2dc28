// The built tavelnor-lookup run as a user runs it: arguments, standard input, and what comes
// out on standard output, standard error and in the exit status.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const std::string kYueB = "粤B广东省（粤）深圳市";
const std::string kJingA = "京A北京市（京）北京市";
const std::string kJingB = "京B北京市（京）北京市";
// Every line of 京's own plates; 苏A江苏省（苏）南京市 only mentions 京.
const std::string kJingAll = "京A北京市（京）北京市\n京B北京市（京）北京市\n京C北京市（京）北京市\n"
                             "京D北京市（京）北京市\n京E北京市（京）北京市\n京F北京市（京）北京市\n"
                             "京G北京市（京）北京市\n京H北京市（京）北京市\n京J北京市（京）北京市\n"
                             "京K北京市（京）北京市\n京L北京市（京）北京市\n京M北京市（京）北京市\n"
                             "京Y北京市（京）北京市\n";

// Each line of `lines` as a list row for `query`.
std::string rows(const std::string &query, const std::string &lines)
{
    std::string out;
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find('\n', at) + 1;
        out += query + "\t" + lines.substr(at, end - at);
        at = end;
    }
    return out;
}

// A plate whose number makes it exactly `size` bytes long.
std::string plateOfSize(std::size_t size)
{
    return "粤B" + std::string(size - std::string("粤B").size(), '7');
}
const std::string kVersionLine = "tavelnor-lookup " TAVELNOR_EXPECTED_RELEASE "\n";

struct Result
{
    std::string out;
    std::string err;
    int status = -1;
};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files of this process alone: CTest may run the cases in parallel.
std::string tempPrefix()
{
    return testing::TempDir() + "cli_test_" + std::to_string(getpid()) + "_";
}

// Runs the program with `args`, standard input from `inputPath`, the outputs into files.
Result runWithInputFile(const std::vector<std::string> &args, const std::string &inputPath)
{
    const std::string prefix = tempPrefix();
    const std::string outPath = prefix + "out", errPath = prefix + "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::vector<char *> argv{const_cast<char *>(TAVELNOR_LOOKUP_PATH)};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    Result result;
    pid_t pid;
    const int spawned = posix_spawn(&pid, TAVELNOR_LOOKUP_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << TAVELNOR_LOOKUP_PATH << ": " << std::strerror(spawned);
        return result;
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

Result run(const std::vector<std::string> &args, const std::string &input = "")
{
    const std::string inputPath = tempPrefix() + "in";
    std::ofstream(inputPath, std::ios::binary) << input;
    Result result = runWithInputFile(args, inputPath);
    std::remove(inputPath.c_str());
    return result;
}

struct Case
{
    const char *name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err; // what standard error must contain; empty: it must stay empty
    int status;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class Cli : public testing::TestWithParam<Case>
{
};

const Case kCases[] = {
    // Plates as people write them.
    {"plain plate", {"粤B12345"}, "", kYueB + "\n", "", 0},
    {"middle dot", {"粤B·12345"}, "", kYueB + "\n", "", 0},
    {"blanks and lower case", {"粤 b 12345"}, "", kYueB + "\n", "", 0},
    {"dash inside the number", {"粤B-D12345"}, "", kYueB + "\n", "", 0},
    {"beginning only", {"粤b"}, "", kYueB + "\n", "", 0},
    {"two plates in order", {"京a88888", "粤B·12345"}, "", kJingA + "\n" + kYueB + "\n", "", 0},
    {"two table lines, as stored", {"云A"}, "", "云A云南省（云）昆明市\n云A云南省（云）东川市\n", "", 0},
    {"trailing blank kept", {"云S"}, "", "云S云南省（云）临沧地区 \n", "", 0},
    {"ideographic spaces kept", {"蒙M"}, "", "蒙M\u3000内蒙古（蒙）\u3000阿拉善盟\n", "", 0},
    // An abbreviation alone asks for the province's own plates, not for every line that
    // mentions it (藏J's 青海省, 鲁B's 青岛市; 苏A's 南京市).
    {"abbreviation alone",
     {"青"},
     "",
     "青A青海省（青）西宁市\n青B青海省（青）海东市\n青C青海省（青）海北藏族自治州\n"
     "青D青海省（青）黄南藏族自治州\n青E青海省（青）海南藏族自治州\n青F青海省（青）果洛藏族自治州\n"
     "青G青海省（青）玉树藏族自治州\n青H青海省（青）海西蒙古族藏族自治州\n",
     "",
     0},
    {"abbreviation alone, named in another province", {"京"}, "", kJingAll, "", 0},
    {"abbreviation and separators", {"京· "}, "", kJingAll, "", 0},
    // A whole plate whose kind names no office is answered by its kind line, as --kind reads
    // it; 粤X is the fire service's letter there, not the office of the 粤X table line.
    {"plates of kinds with no office",
     {"WJ粤1006X", "189001使", "京X2345应急", "粤X2345应急", "民航B9016", "VA12345", "粤12345领"},
     "",
     "武警号牌 广东省\n使馆汽车号牌\n应急救援车辆号牌 北京市\n应急救援车辆号牌 广东省\n民航号牌\n军队号牌\n"
     "领馆汽车号牌 广东省\n",
     "",
     0},
    {"plates of kinds with an office keep the table's answer",
     {"粤A1234领", "粤X12345", "京Z00000"},
     "",
     "粤A广东省（粤）广州市\n粤X广东省（粤）顺德区\n",
     "no match: 京Z00000",
     1},
    // Places.
    {"place", {"--place", "青岛"}, "", "鲁B山东省（鲁）青岛市\n鲁U山东省（鲁）青岛市增补\n", "", 0},
    {"place words removed",
     {"--place", "深圳市", "（东川市）"},
     "",
     kYueB + "\n云A云南省（云）东川市\n云V云南省（云）东川市\n",
     "",
     0},
    {"option after the query", {"深圳", "--place"}, "", kYueB + "\n", "", 0},
    // No match, not a plate, usage.
    {"no match", {"京Z12345"}, "", "", "tavelnor-lookup: no match: 京Z12345\n", 1},
    {"no match among matches", {"京Z1", "粤B1"}, "", kYueB + "\n", "no match: 京Z1", 1},
    {"place without a match", {"--place", "火星"}, "", "", "no match: 火星", 1},
    {"empty place", {"--place", ""}, "", "", "no match: ", 1},
    {"not a plate", {"B12345"}, "", "", "not a plate", 2},
    {"blank before the abbreviation", {" 粤B12345"}, "", "", "not a plate", 2},
    {"not a plate among plates", {"粤B1", "X", "京A1"}, "", kYueB + "\n" + kJingA + "\n", "not a plate", 2},
    {"not a plate and no match", {"京Z1", "X"}, "", "", "not a plate", 2},
    {"query after the end of options", {"--", "-粤B"}, "", "", "not a plate", 2},
    {"unknown option", {"--frob", "粤B"}, "", "", "unknown option '--frob'", 2},
    {"argument not UTF-8", {"\xE7\xB2", "粤B"}, "", kYueB + "\n", "argument 1 is not valid UTF-8", 2},
    {"overlong argument", {"\xC0\xAF"}, "", "", "argument 1 is not valid UTF-8", 2},
    // Long queries: messages quote a short start, cut before a character.
    {"long text that is not a plate",
     {std::string(100, 'A')},
     "",
     "",
     "tavelnor-lookup: not a plate (it must start with a province abbreviation such as 粤): " +
         std::string(64, 'A') + "…\n",
     2},
    {"quote cut before a character",
     {"--place", std::string(21, 'x') + "中中中中中中中中中中中中中中中"},
     "",
     "",
     "tavelnor-lookup: no match: " + std::string(21, 'x') + "中中中中中中中中中中中中中中…\n",
     1},
    {"longest plate", {plateOfSize(4096)}, "", kYueB + "\n", "", 0},
    {"plate longer than any",
     {plateOfSize(4097), "粤B1"},
     "",
     kYueB + "\n",
     "tavelnor-lookup: not a plate (longer than 4096 bytes): 粤B" + std::string(60, '7') + "…\n",
     2},
    {"place longer than any",
     {"--place", std::string(4097, 'x')},
     "",
     "",
     "tavelnor-lookup: no match (longer than 4096 bytes): " + std::string(64, 'x') + "…\n",
     1},
    {"version", {"--version"}, "", kVersionLine, "", 0},
    {"version first wins", {"--version", "--frob"}, "", kVersionLine, "", 0},
    // Lists on standard input.
    {"list with a no-match row",
     {},
     "京A12345\n京Z00000\n粤b·1\n",
     "京A12345\t" + kJingA + "\n京Z00000\t\n粤b·1\t" + kYueB + "\n",
     "",
     1},
    {"list row per matching line",
     {},
     "云A1\n",
     "云A1\t云A云南省（云）昆明市\n云A1\t云A云南省（云）东川市\n",
     "",
     0},
    {"list with CRLF, byte order mark, blank lines, no last newline",
     {},
     "\xEF\xBB\xBF京A1\r\n\r\n \t\u3000\n\n粤B2",
     "京A1\t" + kJingA + "\n粤B2\t" + kYueB + "\n",
     "",
     0},
    {"list with invalid UTF-8 in the middle",
     {},
     "京A1\n\xE7\xB2\xA4\xFF\n\xED\xA0\x80\n粤B2\n",
     "京A1\t" + kJingA + "\n粤B2\t" + kYueB + "\n",
     "tavelnor-lookup: line 2: not valid UTF-8\ntavelnor-lookup: line 3: not valid UTF-8\n",
     2},
    {"list with a line that is not a plate",
     {},
     "京A1\nABC\n粤B2\n",
     "京A1\t" + kJingA + "\n粤B2\t" + kYueB + "\n",
     "line 2: not a plate: ABC",
     2},
    {"list with plates of kinds with no office",
     {},
     "WJ粤1006X\n粤X2345应急\n京Z00000\n粤·12345领\nWJ" + std::string(5000, ' ') + "粤1006X\n",
     "WJ粤1006X\t武警号牌 广东省\n粤X2345应急\t应急救援车辆号牌 广东省\n京Z00000\t\n粤·12345领\t领馆汽车号牌 "
     "广东省\nWJ" +
         std::string(62, ' ') + "\t武警号牌 广东省\n",
     "",
     1},
    {"list of places",
     {"--place"},
     "青岛\n火星\n",
     "青岛\t鲁B山东省（鲁）青岛市\n青岛\t鲁U山东省（鲁）青岛市增补\n火星\t\n",
     "",
     1},
    {"list of abbreviations alone",
     {},
     "京\n京·\r\n宁 \n",
     rows("京", kJingAll) + rows("京·", kJingAll) +
         rows("宁 ", "宁A宁夏回族（宁）银川市\n宁B宁夏回族（宁）石嘴山市\n宁C宁夏回族（宁）银南市\n"
                     "宁D宁夏回族（宁）固原市\n宁E宁夏回族（宁）中卫市\n"),
     "",
     0},
    // The longest line still answered, counted without its CR and byte order mark, and the
    // first that is too long for any plate or place.
    {"list with the longest plate",
     {},
     "\xEF\xBB\xBF" + plateOfSize(4096) + "\r\n" + plateOfSize(4097) + "\n京A1",
     plateOfSize(4096) + "\t" + kYueB + "\n京A1\t" + kJingA + "\n",
     "tavelnor-lookup: line 2: not a plate (longer than 4096 bytes): 粤B" + std::string(60, '7') + "…\n",
     2},
    {"list with a place longer than any",
     {"--place"},
     std::string(5000, ' ') + "\n" + std::string(5000, 'x') + "\n深圳\n",
     "深圳\t" + kYueB + "\n",
     "tavelnor-lookup: line 2: no match (longer than 4096 bytes): " + std::string(64, 'x') + "…\n",
     1},
    // Whole plates with --json: one object per query, every key in order.
    {"json, the kinds' examples",
     {"--json", "粤BD12345", "WJ粤1006X", "189001使", "粤B123", "hello"},
     "",
     "{\"query\":\"粤BD12345\",\"kind\":\"new-energy\",\"valid\":true,\"problem\":null,\"province\":\"粤\","
     "\"provinceName\":\"广东省\",\"lines\":[\"粤B广东省（粤）深圳市\"],\"size\":\"small\",\"electric\":true}"
     "\n"
     "{\"query\":\"WJ粤1006X\",\"kind\":\"armed-police\",\"valid\":true,\"problem\":null,\"province\":\"粤\","
     "\"provinceName\":\"广东省\",\"lines\":[],\"size\":null,\"electric\":null}\n"
     "{\"query\":\"189001使\",\"kind\":\"embassy\",\"valid\":true,\"problem\":null,\"province\":null,"
     "\"provinceName\":null,\"lines\":[],\"size\":null,\"electric\":null}\n"
     "{\"query\":\"粤B123\",\"kind\":null,\"valid\":false,\"problem\":\"too-short\",\"province\":\"粤\","
     "\"provinceName\":\"广东省\",\"lines\":[\"粤B广东省（粤）深圳市\"],\"size\":null,\"electric\":null}\n"
     "{\"query\":\"hello\",\"kind\":null,\"valid\":false,\"problem\":\"not-a-plate\",\"province\":null,"
     "\"provinceName\":null,\"lines\":[],\"size\":null,\"electric\":null}\n",
     "not a plate (it must start with a province abbreviation such as 粤): hello",
     2},
    // A well-formed plate counts as matched even where the table has no line for it; a
    // malformed one keeps the default's answer and status.
    {"json, valid plates with no table line",
     {"--json", "粤O00001", "京X2345应急"},
     "",
     "{\"query\":\"粤O00001\",\"kind\":\"ordinary\",\"valid\":true,\"problem\":null,\"province\":\"粤\","
     "\"provinceName\":\"广东省\",\"lines\":[],\"size\":null,\"electric\":null}\n"
     "{\"query\":\"京X2345应急\",\"kind\":\"emergency\",\"valid\":true,\"problem\":null,\"province\":\"京\","
     "\"provinceName\":\"北京市\",\"lines\":[],\"size\":null,\"electric\":null}\n",
     "",
     0},
    {"json, malformed plate with no table line",
     {"--json", "京Z1"},
     "",
     "{\"query\":\"京Z1\",\"kind\":null,\"valid\":false,\"problem\":\"too-short\",\"province\":\"京\","
     "\"provinceName\":\"北京市\",\"lines\":[],\"size\":null,\"electric\":null}\n",
     "no match: 京Z1",
     1},
    {"json, query escaped",
     {"--json", "\"\\\x01"},
     "",
     "{\"query\":\"\\\"\\\\\\u0001\",\"kind\":null,\"valid\":false,\"problem\":\"not-a-plate\",\"province\":"
     "null,"
     "\"provinceName\":null,\"lines\":[],\"size\":null,\"electric\":null}\n",
     "not a plate",
     2},
    {"json, argument not UTF-8",
     {"--json", "\xE7\xB2"
                "B1"},
     "",
     "{\"query\":\"\uFFFDB1\",\"kind\":null,\"valid\":false,\"problem\":\"not-utf-8\",\"province\":null,"
     "\"provinceName\":null,\"lines\":[],\"size\":null,\"electric\":null}\n",
     "argument 1 is not valid UTF-8",
     2},
    {"json, places",
     {"--json", "--place", "青岛", "火星"},
     "",
     "{\"query\":\"青岛\",\"lines\":[\"鲁B山东省（鲁）青岛市\",\"鲁U山东省（鲁）青岛市增补\"]}\n"
     "{\"query\":\"火星\",\"lines\":[]}\n",
     "no match: 火星",
     1},
    {"json, list with CRLF, a blank line and bad bytes",
     {"--json"},
     "粤BD12345\r\n\n\xFF粤\n",
     "{\"query\":\"粤BD12345\",\"kind\":\"new-energy\",\"valid\":true,\"problem\":null,\"province\":\"粤\","
     "\"provinceName\":\"广东省\",\"lines\":[\"粤B广东省（粤）深圳市\"],\"size\":\"small\",\"electric\":true}"
     "\n"
     "{\"query\":\"\uFFFD粤\",\"kind\":null,\"valid\":false,\"problem\":\"not-utf-8\",\"province\":null,"
     "\"provinceName\":null,\"lines\":[],\"size\":null,\"electric\":null}\n",
     "line 3: not valid UTF-8",
     2},
    // A whole plate padded past 4096 bytes with separators is still read; its query is shown
    // cut to 64 bytes.
    {"json, list line longer than any query",
     {"--json"},
     "京" + std::string(5000, ' ') + "A12345\n粤B" + std::string(5000, '7') + "\n",
     "{\"query\":\"京" + std::string(61, ' ') +
         "\",\"kind\":\"ordinary\",\"valid\":true,\"problem\":null,\"province\":\"京\","
         "\"provinceName\":\"北京市\",\"lines\":[\"" +
         kJingA +
         "\"],\"size\":null,\"electric\":null}\n"
         "{\"query\":\"粤B" +
         std::string(60, '7') +
         "\",\"kind\":null,\"valid\":false,\"problem\":\"too-long\",\"province\":null,"
         "\"provinceName\":null,\"lines\":[],\"size\":null,\"electric\":null}\n",
     "line 2: not a plate (longer than 4096 bytes)",
     2},
    // Objects alike but for the query, one after another: each keeps its own query and lines.
    {"json, list of plates alike",
     {"--json"},
     "粤B123\n京B12\n粤b456\n粤BD12345\n粤BF12345\n京BD12345\n",
     "{\"query\":\"粤B123\",\"kind\":null,\"valid\":false,\"problem\":\"too-short\",\"province\":\"粤\","
     "\"provinceName\":\"广东省\",\"lines\":[\"" +
         kYueB +
         "\"],\"size\":null,\"electric\":null}\n"
         "{\"query\":\"京B12\",\"kind\":null,\"valid\":false,\"problem\":\"too-short\",\"province\":\"京\","
         "\"provinceName\":\"北京市\",\"lines\":[\"" +
         kJingB +
         "\"],\"size\":null,\"electric\":null}\n"
         "{\"query\":\"粤b456\",\"kind\":null,\"valid\":false,\"problem\":\"too-short\",\"province\":\"粤\","
         "\"provinceName\":\"广东省\",\"lines\":[\"" +
         kYueB +
         "\"],\"size\":null,\"electric\":null}\n"
         "{\"query\":\"粤BD12345\",\"kind\":\"new-energy\",\"valid\":true,\"problem\":null,\"province\":"
         "\"粤\","
         "\"provinceName\":\"广东省\",\"lines\":[\"" +
         kYueB +
         "\"],\"size\":\"small\",\"electric\":true}\n"
         "{\"query\":\"粤BF12345\",\"kind\":\"new-energy\",\"valid\":true,\"problem\":null,\"province\":"
         "\"粤\","
         "\"provinceName\":\"广东省\",\"lines\":[\"" +
         kYueB +
         "\"],\"size\":\"small\",\"electric\":false}\n"
         "{\"query\":\"京BD12345\",\"kind\":\"new-energy\",\"valid\":true,\"problem\":null,\"province\":"
         "\"京\","
         "\"provinceName\":\"北京市\",\"lines\":[\"" +
         kJingB + "\"],\"size\":\"small\",\"electric\":true}\n",
     "",
     0},
    // --kind: a line after each plate's lines, or a column in a list.
    {"kind, arguments",
     {"--kind", "粤BD12345", "WJ粤1006X", "粤B123", "云A12345"},
     "",
     kYueB + "\n小型新能源汽车号牌（纯电动）\n武警号牌 广东省\n" + kYueB +
         "\n不是有效号牌：号码位数不足\n云A云南省（云）昆明市\n云A云南省（云）东川市\n普通汽车号牌\n",
     "",
     0},
    // One kind, one province, two regions: a consulate's plate with an office letter names the
    // office's lines, one without names its province in the kind line.
    {"kind, a consulate's plates with and without an office",
     {"--kind", "沪A1234领", "沪12345领"},
     "",
     "沪A上海市（沪）上海市\n领馆汽车号牌\n领馆汽车号牌 上海市\n",
     "",
     0},
    {"kind, not a plate", {"--kind", "B12345"}, "", "不是有效号牌：不是车牌号码\n", "not a plate", 2},
    {"kind, list",
     {"--kind"},
     "粤B12345D\n京X2345应急\n粤B1O345\n云A1\n",
     "粤B12345D\t大型新能源汽车号牌（纯电动）\t" + kYueB +
         "\n京X2345应急\t应急救援车辆号牌 "
         "北京市\t\n粤B1O345\t不是有效号牌：序号不用字母O和I（可能是0和1）\t" +
         kYueB +
         "\n云A1\t不是有效号牌：号码位数不足\t云A云南省（云）昆明市\n云A1\t不是有效号牌：号码位数不足\t云A云"
         "南省（云）东川市\n",
     "",
     0},
    {"kind with json is json",
     {"--kind", "--json", "粤Z1234港"},
     "",
     "{\"query\":\"粤Z1234港\",\"kind\":\"hk-macau\",\"valid\":true,\"problem\":null,\"province\":\"粤\","
     "\"provinceName\":\"广东省\",\"lines\":[\"粤Z广东省（粤）港澳进入内地车辆\"],\"size\":null,\"electric\":"
     "null}\n",
     "",
     0},
    {"kind with place",
     {"--kind", "--place", "青岛"},
     "",
     "",
     "--kind reads plates: it cannot go with --place",
     2},
    {"empty list", {}, "", "", "", 0},
    {"list after options only", {"--place", "--"}, "深圳\n", "深圳\t" + kYueB + "\n", "", 0},
};

TEST_P(Cli, Answers)
{
    const Case &c = GetParam();
    const Result r = run(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    if (c.err.empty())
        EXPECT_EQ(r.err, "");
    else
        EXPECT_NE(r.err.find(c.err), std::string::npos) << "standard error: " << r.err;
    EXPECT_EQ(r.status, c.status);
}

// Each case is named for what it tries (every character of its name but letters and digits
// made '_': Table/Cli.Answers/plain_plate), so that a run can choose cases by name.
INSTANTIATE_TEST_SUITE_P(Table, Cli, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case> &info) {
    std::string name = info.param.name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(CliHelp, PrintsUsageAndExitsZero)
{
    const Result r = run({"粤B", "--help"});
    EXPECT_EQ(r.out.rfind("Usage: tavelnor-lookup [--place] [--json | --kind] [--] [QUERY...]\n", 0), 0u)
        << r.out;
    for (const char *option : {"--version", "--json", "--kind", "--place"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Lines across the program's read buffer, the longest plate among them, and a line longer
// than the buffer itself.
TEST(CliList, LongListsAreAnsweredAcrossReads)
{
    std::string input, expected;
    for (int i = 0; i < 150000; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", i % 100000);
        const std::string plate = (i % 3 ? "粤B·" : "京A") + std::string(number);
        input += plate + (i % 7 ? "\n" : "\r\n");
        expected += plate + "\t" + (i % 3 ? kYueB : kJingA) + "\n";
    }
    for (int i = 0; i < 100; ++i) {
        input += plateOfSize(4096) + "\n";
        expected += plateOfSize(4096) + "\t" + kYueB + "\n";
    }
    input += "粤B·" + std::string(3 << 20, '7') + "\n京Z1";
    expected += "京Z1\t\n";

    const Result r = run({}, input);
    EXPECT_EQ(r.out.size(), expected.size());
    EXPECT_TRUE(r.out == expected) << "the rows differ from what was expected";
    EXPECT_EQ(r.err, "tavelnor-lookup: line 150101: not a plate (longer than 4096 bytes): 粤B·" +
                         std::string(58, '7') + "…\n");
    EXPECT_EQ(r.status, 2);
}

TEST(CliList, UnreadableInputFails)
{
    // A folder opens for reading, but reading it fails.
    const Result r = runWithInputFile({}, "/");
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot read the list"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 2);
}

} // namespace
