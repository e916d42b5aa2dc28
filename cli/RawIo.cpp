#include "RawIo.h"

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace cli::rawio {

namespace {

#ifdef _WIN32
// _read and _write take an unsigned int count.
constexpr std::size_t kChunk = INT_MAX;
long long readOnce(int fd, char *buffer, std::size_t size)
{
    return _read(fd, buffer, static_cast<unsigned>(size < kChunk ? size : kChunk));
}
long long writeOnce(int fd, const char *bytes, std::size_t size)
{
    return _write(fd, bytes, static_cast<unsigned>(size < kChunk ? size : kChunk));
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
    SetConsoleOutputCP(CP_UTF8);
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

} // namespace cli::rawio
