#pragma once

// The standard streams as raw bytes, without the C library's buffering or (on Windows) its
// text-mode line-end translation: lists are UTF-8 read and written in large blocks.
#include <cstddef>

namespace cli::rawio {

inline constexpr int StdIn = 0;
inline constexpr int StdOut = 1;
inline constexpr int StdErr = 2;

// Call once at start. On Windows: binary standard streams, and a console shows UTF-8 until
// the program ends, when it gets the user's code page back.
void prepareStandardStreams();

// Up to `size` bytes: their count, 0 at the end, or -1 with errno set. EINTR is retried.
// On Windows a console is read as the UTF-16 it holds (what was typed, whatever the code
// page) and handed on as UTF-8; a line that starts with Ctrl+Z ends the input there.
long long readSome(int fd, char *buffer, std::size_t size);

// Writes all of it; 0, or the errno value of the failed write.
int writeAll(int fd, const char *bytes, std::size_t size);

// Opens a file for reading as raw bytes (its name in UTF-8); -1 with errno set on failure.
int openForReading(const char *path);
void closeFile(int fd);

// Whether `fd` is a terminal (on Windows, a console): someone reads each line as it comes.
bool isTerminal(int fd);

// Whether a read of `fd` may have to wait for more input: nothing is ready now and the input
// has not ended. What is held back for writing should leave first.
bool readMayWait(int fd);

} // namespace cli::rawio
