// tavelnor-lookup on inputs far larger than any list: one endless line, a huge line before
// good ones, a gibibyte of plates, random bytes. Each is made as it is written into the
// program's standard input, and what comes out is checked as it comes, so nothing big is held
// here or touches the disk. (The memory these runs take is measured by
// bench/cli/memory_bench.sh, not here.)
#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;
constexpr std::size_t kGiB = std::size_t(1) << 30;
// "tavelnor-lookup: line N: not a plate (longer than 4096 bytes): " and a quote of at most
// 64 bytes and "…": whatever the line, a message is about this long at most.
constexpr std::size_t kLongestMessage = 160;

const std::string kYueB = "粤B广东省（粤）深圳市";

// Bytes made piece by piece: each call appends the next piece, false when there is none.
using Pieces = std::function<bool(std::string &)>;

// `block` `times` times over, in pieces of about a mebibyte.
Pieces repeated(const std::string &block, std::size_t times)
{
    const std::size_t perPiece = std::max<std::size_t>(1, kMiB / block.size());
    std::string piece;
    for (std::size_t i = 0; i < perPiece; ++i)
        piece += block;
    return [piece, perPiece, left = times, block](std::string &out) mutable {
        if (left == 0)
            return false;
        if (left >= perPiece) {
            out += piece;
            left -= perPiece;
        } else {
            for (; left > 0; --left)
                out += block;
        }
        return true;
    };
}

Pieces nothing()
{
    return [](std::string &) { return false; };
}

Pieces once(const std::string &text)
{
    return repeated(text, 1);
}

Pieces joined(std::vector<Pieces> parts)
{
    return [parts = std::move(parts), at = std::size_t(0)](std::string &out) mutable {
        for (; at < parts.size(); ++at) {
            if (parts[at](out))
                return true;
        }
        return false;
    };
}

// Random bytes (a fixed sequence), `size` of them.
Pieces randomBytes(std::size_t size)
{
    return [left = size, state = std::uint64_t(0x2545F4914F6CDD1D)](std::string &out) mutable {
        if (left == 0)
            return false;
        const std::size_t n = std::min(left, kMiB);
        for (std::size_t i = 0; i < n; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            out.push_back(char(state >> 56));
        }
        left -= n;
        return true;
    };
}

// Standard output compared with what is expected as it arrives.
class OutputCheck
{
public:
    explicit OutputCheck(Pieces expected) : m_expected(std::move(expected)) {}

    void arrived(const char *bytes, std::size_t size)
    {
        while (size > 0 && m_firstDifference == std::string::npos) {
            if (m_at == m_buffer.size()) {
                m_buffer.clear();
                m_at = 0;
                if (!m_expected(m_buffer)) {
                    m_firstDifference = m_checked; // more than expected
                    return;
                }
            }
            const std::size_t n = std::min(size, m_buffer.size() - m_at);
            const auto [theirs, ours] = std::mismatch(bytes, bytes + n, m_buffer.data() + m_at);
            if (theirs != bytes + n) {
                m_firstDifference = m_checked + std::size_t(theirs - bytes);
                return;
            }
            m_at += n;
            m_checked += n;
            bytes += n;
            size -= n;
        }
    }

    // Empty when the output was exactly what was expected, else where it went astray.
    std::string verdict()
    {
        if (m_firstDifference != std::string::npos)
            return "the output differs from what was expected at byte " + std::to_string(m_firstDifference);
        std::string rest = m_buffer.substr(m_at);
        while (rest.empty() && m_expected(rest)) {
        }
        if (!rest.empty())
            return "the output ends after " + std::to_string(m_checked) + " bytes, before what was expected";
        return "";
    }

private:
    Pieces m_expected;
    std::string m_buffer;
    std::size_t m_at = 0;
    std::size_t m_checked = 0;
    std::size_t m_firstDifference = std::string::npos;
};

struct Outcome
{
    int status = -1;
    std::string outVerdict;
    std::vector<std::string> messages; // the first few, each without its newline
    std::size_t messageCount = 0;
    std::size_t longestMessage = 0;
    bool messagesWellFormed = true; // each starts "tavelnor-lookup: line "
};

// Runs the program with `args`, writing `input` into it from a second thread while its
// output is checked against `expected` and its messages are taken apart.
Outcome runStreamed(const std::vector<std::string> &args, Pieces input, Pieces expected)
{
    Outcome run;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char *> argv{const_cast<char *>(TAVELNOR_LOOKUP_PATH)};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    const int spawned = posix_spawn(&pid, TAVELNOR_LOOKUP_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << TAVELNOR_LOOKUP_PATH << ": " << std::strerror(spawned);
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return run;
    }

    // A program that stops reading early makes the writes fail, which only ends the writing.
    std::thread writer([fd = in[1], input = std::move(input)]() mutable {
        std::string piece;
        bool open = true;
        while (open && (piece.clear(), input(piece))) {
            for (std::size_t done = 0; open && done < piece.size();) {
                const ssize_t n = write(fd, piece.data() + done, piece.size() - done);
                if (n > 0)
                    done += std::size_t(n);
                else if (errno != EINTR)
                    open = false;
            }
        }
        close(fd);
    });

    OutputCheck check(std::move(expected));
    std::string message; // the unfinished message line
    auto messageEnded = [&] {
        ++run.messageCount;
        run.longestMessage = std::max(run.longestMessage, message.size());
        run.messagesWellFormed = run.messagesWellFormed && message.starts_with("tavelnor-lookup: line ");
        if (run.messages.size() < 10)
            run.messages.push_back(message);
        message.clear();
    };
    std::vector<char> buffer(kMiB);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            ADD_FAILURE() << "poll: " << std::strerror(errno);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                close(fds[i].fd);
                fds[i].fd = -1;
                continue;
            }
            if (i == 0) {
                check.arrived(buffer.data(), std::size_t(n));
                continue;
            }
            for (ssize_t k = 0; k < n; ++k) {
                if (buffer[std::size_t(k)] == '\n')
                    messageEnded();
                else if (message.size() <= kLongestMessage) // longer is wrong however long
                    message.push_back(buffer[std::size_t(k)]);
            }
        }
    }
    writer.join();
    if (!message.empty())
        messageEnded();
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.outVerdict = check.verdict();
    return run;
}

struct Case
{
    const char *name;
    std::vector<std::string> args;
    std::function<Pieces()> input, expected; // made afresh for each run
    int status;
    std::vector<std::string> messages; // exactly these; empty: some, each well-formed and short
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class BoundedInput : public testing::TestWithParam<Case>
{
};

// Good lines and their rows: a plate, a CRLF line with no match, a plate with two lines, and
// the longest plate still answered (4096 bytes), which keeps the line count of a gibibyte
// down to what a test can wait for.
const std::string kLongestPlate = "粤B" + std::string(4092, '7');
const std::string kGoodLines = "粤B·12345\n京Z1\r\n云A1\n" + kLongestPlate + "\n";
const std::string kGoodRows = "粤B·12345\t" + kYueB +
                              "\n京Z1\t\n云A1\t云A云南省（云）昆明市\n云A1\t云A云南省（云）东川市\n" +
                              kLongestPlate + "\t" + kYueB + "\n";
const std::string kTooLongPlate =
    "line 1: not a plate (longer than 4096 bytes): " + std::string(64, 'A') + "…";

const Case kCases[] = {
    {"a gibibyte in one line without a newline",
     {},
     [] { return repeated(std::string(kMiB, 'A'), 1024); },
     [] { return nothing(); },
     2,
     {"tavelnor-lookup: " + kTooLongPlate}},
    {"a line of 100 MB, then good lines",
     {},
     [] {
         return joined({repeated(std::string(kMiB, 'A'), 100), once("\n"), repeated(kGoodLines, 1000)});
     },
     [] { return repeated(kGoodRows, 1000); },
     2,
     {"tavelnor-lookup: " + kTooLongPlate}},
    {"a place line of 100 MB, then places",
     {"--place"},
     [] {
         return joined({repeated(std::string(kMiB, 'x'), 100), once("\r\n青岛\n火星\n")});
     },
     [] { return once("青岛\t鲁B山东省（鲁）青岛市\n青岛\t鲁U山东省（鲁）青岛市增补\n火星\t\n"); },
     1,
     {"tavelnor-lookup: line 1: no match (longer than 4096 bytes): " + std::string(64, 'x') + "…"}},
    {"a gibibyte of good lines",
     {},
     [] { return repeated(kGoodLines, kGiB / kGoodLines.size() + 1); },
     [] { return repeated(kGoodRows, kGiB / kGoodLines.size() + 1); },
     1,
     {}},
    // Now and then a good line between 20 MB of random bytes, whose lines are malformed
    // (or blank, or no plate).
    {"random bytes",
     {},
     [] {
         std::vector<Pieces> parts;
         for (int i = 0; i < 20; ++i) {
             parts.push_back(randomBytes(kMiB));
             parts.push_back(once("\n粤B1\n"));
         }
         return joined(std::move(parts));
     },
     [] { return repeated("粤B1\t" + kYueB + "\n", 20); },
     2,
     {}},
};

TEST_P(BoundedInput, AnswersGoodLinesAndKeepsMessagesShort)
{
    const Case &c = GetParam();
    const Outcome r = runStreamed(c.args, c.input(), c.expected());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.outVerdict, "");
    EXPECT_LE(r.longestMessage, kLongestMessage);
    if (c.messages.empty()) {
        EXPECT_TRUE(r.messagesWellFormed) << "e.g. " << (r.messages.empty() ? "" : r.messages.front());
        if (c.status == 2)
            EXPECT_GT(r.messageCount, 0u);
        else
            EXPECT_EQ(r.messageCount, 0u);
    } else {
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.messageCount, c.messages.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BoundedInput, testing::ValuesIn(kCases));

} // namespace

int main(int argc, char **argv)
{
    // A write into a program that has stopped reading fails instead of ending this one.
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
