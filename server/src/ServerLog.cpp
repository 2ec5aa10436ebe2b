/*
 * Formats each message on the caller's stack, cutting it at 1023 characters, and holds a shared
 * mutex only while writing and flushing, so lines from different threads never mix.
 */
#include "ServerLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace rankd {

void logLine(const char* format, ...)
{
    static std::mutex mutex;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    const std::lock_guard lock(mutex);
    std::fprintf(stderr, "rankd: %s\n", line);
    std::fflush(stderr);
}

} // namespace rankd
