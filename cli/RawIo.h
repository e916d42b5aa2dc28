#pragma once

// The standard streams as raw bytes, without the C library's buffering or (on Windows) its
// text-mode line-end translation: lists are UTF-8 read and written in large blocks.
#include <cstddef>

namespace cli::rawio {

inline constexpr int StdIn = 0;
inline constexpr int StdOut = 1;
inline constexpr int StdErr = 2;

// Call once at start. On Windows: binary standard streams, and a console shows UTF-8.
void prepareStandardStreams();

// Up to `size` bytes: their count, 0 at the end, or -1 with errno set. EINTR is retried.
long long readSome(int fd, char *buffer, std::size_t size);

// Writes all of it; 0, or the errno value of the failed write.
int writeAll(int fd, const char *bytes, std::size_t size);

} // namespace cli::rawio
