// The built tavelnor-lookup run as a user runs it: arguments, standard input, and what comes
// out on standard output, standard error and in the exit status.
#include <gtest/gtest.h>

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
    // An empty letter is the window's query with the letter box cleared: every line that
    // holds the abbreviation, other provinces' lines too.
    {"abbreviation alone",
     {"青"},
     "",
     "藏J西藏（藏）驻青海省格尔木市车辆管理所\n鲁B山东省（鲁）青岛市\n鲁U山东省（鲁）青岛市增补\n"
     "青A青海省（青）西宁市\n青B青海省（青）海东市\n青C青海省（青）海北藏族自治州\n"
     "青D青海省（青）黄南藏族自治州\n青E青海省（青）海南藏族自治州\n青F青海省（青）果洛藏族自治州\n"
     "青G青海省（青）玉树藏族自治州\n青H青海省（青）海西蒙古族藏族自治州\n",
     "",
     0},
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
    {"list of places",
     {"--place"},
     "青岛\n火星\n",
     "青岛\t鲁B山东省（鲁）青岛市\n青岛\t鲁U山东省（鲁）青岛市增补\n火星\t\n",
     "",
     1},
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

INSTANTIATE_TEST_SUITE_P(Table, Cli, testing::ValuesIn(kCases));

TEST(CliHelp, PrintsUsageAndExitsZero)
{
    const Result r = run({"粤B", "--help"});
    EXPECT_EQ(r.out.rfind("Usage: tavelnor-lookup [--place] [--] [QUERY...]\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Lines across the program's read buffer (a megabyte), and one line longer than it.
TEST(CliList, LongListsAndLongLinesAreAnsweredWhole)
{
    std::string input, expected;
    for (int i = 0; i < 150000; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", i % 100000);
        const std::string plate = (i % 3 ? "粤B·" : "京A") + std::string(number);
        input += plate + (i % 7 ? "\n" : "\r\n");
        expected += plate + "\t" + (i % 3 ? kYueB : kJingA) + "\n";
    }
    const std::string longPlate = "粤B" + std::string(3 << 20, '7');
    input += longPlate + "\n京Z1";
    expected += longPlate + "\t" + kYueB + "\n京Z1\t\n";

    const Result r = run({}, input);
    EXPECT_EQ(r.out.size(), expected.size());
    EXPECT_TRUE(r.out == expected) << "the rows differ from what was expected";
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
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
