#include "RawIo.h"

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include "Utf8.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace cli::rawio {

namespace {

#ifdef _WIN32
HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool isConsole(int fd)
{
    DWORD mode;
    return GetConsoleMode(handleOf(fd), &mode) != 0;
}

// The console's output code page as the user had it; 0 when there is no console.
UINT userOutputCodePage = 0;

void restoreOutputCodePage()
{
    if (userOutputCodePage != 0)
        SetConsoleOutputCP(userOutputCodePage);
}

// Ctrl+C and closing the window end the program without its exit handlers.
BOOL WINAPI onConsoleControl(DWORD)
{
    restoreOutputCodePage();
    return FALSE; // the default handling (the end of the program) follows
}

// Typed text read as UTF-16, so the console's input code page (936 on a Chinese Windows) never
// touches it; what does not fit the caller's buffer waits in `spill`, and a high surrogate at
// the end of a read waits for its pair.
struct ConsoleInput
{
    std::string spill;
    std::u16string pending;
    bool ended = false;
};
ConsoleInput consoleInput;

long long readConsole(int fd, char *buffer, std::size_t size)
{
    ConsoleInput &in = consoleInput;
    while (in.spill.empty() && !in.ended) {
        wchar_t units[4096];
        DWORD count = 0;
        if (!ReadConsoleW(handleOf(fd), units, DWORD(std::size(units)), &count, nullptr)) {
            errno = EIO;
            return -1;
        }
        // Ctrl+Z opening a line is a console's end of input, as for the C library's reads.
        if (count == 0 || (in.pending.empty() && units[0] == 0x1A)) {
            in.ended = true;
            break;
        }
        in.pending.append(reinterpret_cast<const char16_t *>(units), count);
        std::size_t whole = in.pending.size();
        if (lookup::isHighSurrogate(in.pending[whole - 1]))
            --whole;
        appendUtf8(std::u16string_view(in.pending).substr(0, whole), in.spill);
        in.pending.erase(0, whole);
    }
    if (in.spill.empty()) {
        appendUtf8(in.pending, in.spill); // a lone high surrogate at the very end
        in.pending.clear();
    }
    const std::size_t n = in.spill.size() < size ? in.spill.size() : size;
    std::memcpy(buffer, in.spill.data(), n);
    in.spill.erase(0, n);
    return static_cast<long long>(n);
}

// _read and _write take an unsigned int count.
constexpr std::size_t kChunk = INT_MAX;
long long readOnce(int fd, char *buffer, std::size_t size)
{
    if (isConsole(fd))
        return readConsole(fd, buffer, size);
    return _read(fd, buffer, static_cast<unsigned>(size < kChunk ? size : kChunk));
}
// Written straight to the handle (the streams are binary, so the C library adds nothing), so
// that a pipe whose reader has gone is told apart from other failures.
long long writeOnce(int fd, const char *bytes, std::size_t size)
{
    DWORD written = 0;
    if (WriteFile(handleOf(fd), bytes, DWORD(size < kChunk ? size : kChunk), &written, nullptr))
        return written;
    // Windows says the pipe is being closed; Wine, that nothing is on the other end.
    const DWORD error = GetLastError();
    const bool readerGone =
        error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
    errno = readerGone ? EPIPE : EIO;
    return -1;
}
#else
long long readOnce(int fd, char *buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}
long long writeOnce(int fd, const char *bytes, std::size_t size)
{
    return ::write(fd, bytes, size);
}
#endif

} // namespace

void prepareStandardStreams()
{
#ifdef _WIN32
    _setmode(StdIn, _O_BINARY);
    _setmode(StdOut, _O_BINARY);
    _setmode(StdErr, _O_BINARY);
    userOutputCodePage = GetConsoleOutputCP();
    if (userOutputCodePage != 0 && userOutputCodePage != CP_UTF8) {
        std::atexit(restoreOutputCodePage);
        SetConsoleCtrlHandler(onConsoleControl, TRUE);
        SetConsoleOutputCP(CP_UTF8);
    }
#endif
}

long long readSome(int fd, char *buffer, std::size_t size)
{
    for (;;) {
        const long long n = readOnce(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

int writeAll(int fd, const char *bytes, std::size_t size)
{
    while (size > 0) {
        const long long n = writeOnce(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int openForReading(const char *path)
{
#ifdef _WIN32
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (units <= 0) {
        errno = ENOENT;
        return -1;
    }
    std::wstring wide(std::size_t(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), units);
    return _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
#else
    for (;;) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
#endif
}

void closeFile(int fd)
{
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
}

bool isTerminal(int fd)
{
#ifdef _WIN32
    return isConsole(fd);
#else
    return isatty(fd) == 1;
#endif
}

bool readMayWait(int fd)
{
#ifdef _WIN32
    const HANDLE handle = handleOf(fd);
    if (isConsole(fd))
        return consoleInput.spill.empty() && !consoleInput.ended;
    if (GetFileType(handle) != FILE_TYPE_PIPE)
        return false;
    DWORD ready = 0;
    if (PeekNamedPipe(handle, nullptr, 0, nullptr, &ready, nullptr))
        return ready == 0;
    // A pipe whose writer has gone ends at once; with any other failure a flush is the safe side.
    return GetLastError() != ERROR_BROKEN_PIPE;
#else
    pollfd input{fd, POLLIN, 0};
    return ::poll(&input, 1, 0) == 0;
#endif
}

} // namespace cli::rawio
