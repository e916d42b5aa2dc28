// tavelnor-lookup between other programs: a person typing plates at a terminal, a slow writer
// on a pipe, and a reader that goes away while the input never ends. Each answer is waited for
// as it comes (up to a bound that only a fault reaches), never after a fixed pause.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
// Far longer than any answer takes; only a fault waits this long.
constexpr auto kBound = std::chrono::seconds(20);

const std::string kYueB = "粤B广东省（粤）深圳市";
const std::string kJingA = "京A北京市（京）北京市";

struct Pipe
{
    int read = -1, write = -1;
    Pipe()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
        read = fds[0];
        write = fds[1];
    }
};

void closeFd(int &fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Starts `argv` with the given standard streams (descriptors of this process, all
// close-on-exec), SIGPIPE at its default or ignored. -1 when it cannot be started.
pid_t startProgram(const std::vector<std::string> &args, int in, int out, int err, bool ignoreSigpipe = false)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | (ignoreSigpipe ? 0 : POSIX_SPAWN_SETSIGDEF));
    // An ignored signal stays ignored across exec: this process ignores SIGPIPE throughout
    // (it writes into pipes whose readers end), and only the default case puts it back.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        return -1;
    }
    return pid;
}

// Reads `fd` into `got` until it ends with `wanted`, the descriptor ends, or the bound passes.
bool readUntil(int fd, std::string &got, const std::string &wanted)
{
    const auto deadline = Clock::now() + kBound;
    while (!got.ends_with(wanted)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got.append(buffer, std::size_t(n));
    }
    return true;
}

// Waits for `pid` to end within the bound: its wait status, or -1 (and it is killed) when it
// still runs then.
int awaitExit(pid_t pid)
{
    const auto deadline = Clock::now() + kBound;
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        if (done < 0 && errno != EINTR)
            return -1;
        pollfd none{-1, 0, 0};
        poll(&none, 1, 10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

void writeText(int fd, const std::string &text)
{
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size())) << std::strerror(errno);
}

std::string readRest(int fd)
{
    std::string rest;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        rest.append(buffer, std::size_t(n));
    return rest;
}

// A person at a terminal: standard input and output are the terminal, no echo (so only the
// program's output comes back), each plate typed and Enter pressed; its row must come before
// the next is typed. Ctrl+D ends the list.
TEST(Streams, TypedPlatesAreAnsweredAtEnter)
{
    int terminal = -1, program = -1;
    ASSERT_EQ(openpty(&terminal, &program, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    fcntl(program, F_SETFD, FD_CLOEXEC);
    termios modes{};
    ASSERT_EQ(tcgetattr(program, &modes), 0);
    modes.c_lflag &= ~tcflag_t(ECHO);
    ASSERT_EQ(tcsetattr(program, TCSANOW, &modes), 0);
    Pipe err;
    const pid_t pid = startProgram({TAVELNOR_LOOKUP_PATH}, program, program, err.write);
    ASSERT_GT(pid, 0);
    closeFd(program);
    closeFd(err.write);

    std::string got;
    writeText(terminal, "粤B12345\n");
    EXPECT_TRUE(readUntil(terminal, got, "粤B12345\t" + kYueB + "\r\n")) << "after the first plate: " << got;
    writeText(terminal, "京a·1\n");
    EXPECT_TRUE(readUntil(terminal, got, "京a·1\t" + kJingA + "\r\n")) << "after the second plate: " << got;
    EXPECT_EQ(got, "粤B12345\t" + kYueB + "\r\n京a·1\t" + kJingA + "\r\n");
    writeText(terminal, "\x04");
    const int status = awaitExit(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(readRest(err.read), "");
    closeFd(terminal);
    closeFd(err.read);
}

// A terminal reads the rows, and the input never pauses: a plate, then a quarter of a tebibyte
// of NUL bytes (a sparse file, so it costs no disk), one line that takes minutes to read. The
// plate's row must reach the terminal while that line is being read.
TEST(Streams, TerminalGetsEachRowWhileTheInputStreamsOn)
{
    int terminal = -1, program = -1;
    ASSERT_EQ(openpty(&terminal, &program, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    fcntl(program, F_SETFD, FD_CLOEXEC);
    const std::string path = testing::TempDir() + "cli_streams_" + std::to_string(getpid());
    const int input = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(input, 0) << path << ": " << std::strerror(errno);
    unlink(path.c_str());
    writeText(input, "粤B12345\n");
    ASSERT_EQ(ftruncate(input, off_t(1) << 38), 0) << std::strerror(errno);
    ASSERT_EQ(lseek(input, 0, SEEK_SET), 0);
    Pipe err;
    const pid_t pid = startProgram({TAVELNOR_LOOKUP_PATH}, input, program, err.write);
    ASSERT_GT(pid, 0);
    close(input);
    closeFd(program);
    closeFd(err.write);

    std::string got;
    EXPECT_TRUE(readUntil(terminal, got, "粤B12345\t" + kYueB + "\r\n")) << got;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the input was read to its end already";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    closeFd(terminal);
    closeFd(err.read);
}

// --find to a terminal: the row of a plate in the first line arrives while a line of a quarter
// of a tebibyte of NUL bytes is still being searched; and `yes … | tavelnor-lookup --find | head
// -1` stops once its reader has gone.
TEST(Streams, FindWritesEachPlateWhileTheInputStreamsOn)
{
    int terminal = -1, program = -1;
    ASSERT_EQ(openpty(&terminal, &program, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    fcntl(program, F_SETFD, FD_CLOEXEC);
    const std::string path = testing::TempDir() + "cli_find_streams_" + std::to_string(getpid());
    const int input = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(input, 0) << path << ": " << std::strerror(errno);
    unlink(path.c_str());
    writeText(input, "门口粤B12345的车\n");
    ASSERT_EQ(ftruncate(input, off_t(1) << 38), 0) << std::strerror(errno);
    ASSERT_EQ(lseek(input, 0, SEEK_SET), 0);
    Pipe err;
    const pid_t pid = startProgram({TAVELNOR_LOOKUP_PATH, "--find"}, input, program, err.write);
    ASSERT_GT(pid, 0);
    close(input);
    closeFd(program);
    closeFd(err.write);

    std::string got;
    EXPECT_TRUE(readUntil(terminal, got, "1\t3\t粤B12345\t普通汽车号牌\t" + kYueB + "\r\n")) << got;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the input was read to its end already";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    closeFd(terminal);
    closeFd(err.read);

    Pipe plates, out, err2;
    const pid_t yes = startProgram({"yes", "车牌粤B12345"}, STDIN_FILENO, plates.write, STDERR_FILENO);
    ASSERT_GT(yes, 0);
    const pid_t find = startProgram({TAVELNOR_LOOKUP_PATH, "--find"}, plates.read, out.write, err2.write);
    closeFd(plates.read);
    closeFd(plates.write);
    closeFd(out.write);
    closeFd(err2.write);
    ASSERT_GT(find, 0);
    got.clear();
    EXPECT_TRUE(readUntil(out.read, got, "\n")) << got;
    EXPECT_TRUE(got.starts_with("1\t3\t粤B12345\t")) << got.substr(0, 200);
    closeFd(out.read);
    const int status = awaitExit(find);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "wait status " << status;
    EXPECT_EQ(readRest(err2.read), "");
    closeFd(err2.read);
    kill(yes, SIGKILL);
    waitpid(yes, nullptr, 0);
}

// A slow writer on a pipe, and a pipe to read the rows: each line's row arrives while the
// writer still holds the pipe open, also when the next line has only begun.
TEST(Streams, SlowPipeGetsItsAnswersAsTheyCome)
{
    Pipe in, out, err;
    const pid_t pid = startProgram({TAVELNOR_LOOKUP_PATH}, in.read, out.write, err.write);
    ASSERT_GT(pid, 0);
    closeFd(in.read);
    closeFd(out.write);
    closeFd(err.write);

    std::string got;
    writeText(in.write, "粤B12345\n");
    EXPECT_TRUE(readUntil(out.read, got, "粤B12345\t" + kYueB + "\n")) << "after one line: " << got;
    writeText(in.write, "京A1\r\n京");
    EXPECT_TRUE(readUntil(out.read, got, "京A1\t" + kJingA + "\n"))
        << "after a line and the start of the next: " << got;
    writeText(in.write, "Z9\n");
    EXPECT_TRUE(readUntil(out.read, got, "京Z9\t\n")) << "after the rest of that line: " << got;
    closeFd(in.write);
    const int status = awaitExit(pid);
    EXPECT_EQ(got + readRest(out.read), "粤B12345\t" + kYueB + "\n京A1\t" + kJingA + "\n京Z9\t\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    EXPECT_EQ(readRest(err.read), "");
    closeFd(out.read);
    closeFd(err.read);
}

// `yes 粤B12345 | tavelnor-lookup | head -1`: the input never ends, so the program must stop
// by itself once its reader has gone. With SIGPIPE at its default it dies of it, quietly, as
// Unix filters do; with SIGPIPE ignored (as some shells and job runners leave it) it says so
// in one line and exits 2.
struct ReaderGone
{
    const char *name;
    bool ignoreSigpipe;
    bool killedBySigpipe;
    int exitStatus;
    std::string err;
};

void PrintTo(const ReaderGone &c, std::ostream *os)
{
    *os << c.name;
}

class StreamsReaderGone : public testing::TestWithParam<ReaderGone>
{
};

TEST_P(StreamsReaderGone, EndlessInputStops)
{
    const ReaderGone &c = GetParam();
    Pipe plates, out, err;
    const pid_t yes = startProgram({"yes", "粤B12345"}, STDIN_FILENO, plates.write, STDERR_FILENO);
    ASSERT_GT(yes, 0);
    const pid_t pid =
        startProgram({TAVELNOR_LOOKUP_PATH}, plates.read, out.write, err.write, c.ignoreSigpipe);
    closeFd(plates.read);
    closeFd(plates.write);
    closeFd(out.write);
    closeFd(err.write);
    ASSERT_GT(pid, 0);

    std::string got;
    EXPECT_TRUE(readUntil(out.read, got, "\n")) << got;
    EXPECT_TRUE(got.starts_with("粤B12345\t" + kYueB + "\n")) << got.substr(0, 200);
    closeFd(out.read); // the reader goes away

    const int status = awaitExit(pid);
    EXPECT_NE(status, -1) << "still reading " << kBound.count() << " s after its reader went away";
    if (c.killedBySigpipe)
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "wait status " << status;
    else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitStatus) << "wait status " << status;
    EXPECT_EQ(readRest(err.read), c.err);
    closeFd(err.read);
    kill(yes, SIGKILL);
    waitpid(yes, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, StreamsReaderGone,
                         testing::Values(ReaderGone{"SIGPIPE at its default", false, true, 0, ""},
                                         ReaderGone{
                                             "SIGPIPE ignored", true, false, 2,
                                             "tavelnor-lookup: cannot write the answers: Broken pipe\n"}));

// The one-shot form whose reader is gone from the start, SIGPIPE ignored: the answers of two
// hundred arguments overflow the output buffer, the write fails, and the arguments after it are
// not looked at (no message about the last one, which matches nothing).
TEST(Streams, ArgumentsStopAfterAFailedWrite)
{
    Pipe out, err;
    closeFd(out.read);
    std::vector<std::string> args{TAVELNOR_LOOKUP_PATH};
    args.insert(args.end(), 200, "京");
    args.push_back("京Z1");
    const pid_t pid = startProgram(args, STDIN_FILENO, out.write, err.write, true);
    ASSERT_GT(pid, 0);
    closeFd(out.write);
    closeFd(err.write);
    const int status = awaitExit(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "wait status " << status;
    EXPECT_EQ(readRest(err.read), "tavelnor-lookup: cannot write the answers: Broken pipe\n");
    closeFd(err.read);
}

} // namespace
