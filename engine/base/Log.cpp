/*
 * Formats printf-style lines and hands each to one process-wide sink, or to stderr while none is
 * set; one mutex covers both replacing the sink and calling it.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace yb {
namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

void emit(const char* tag, const char* format, va_list args)
{
    char buffer[1024];
    // A line longer than 1023 characters is cut here, as vsnprintf keeps the last byte for the
    // terminating zero.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        // The sink runs with the mutex held, so it must not log or replace the sink itself.
        currentSink()(tag, buffer);
    } else {
        std::fprintf(stderr, "%s: %s\n", tag, buffer);
    }
}

} // namespace

void setLogSink(LogSink sink)
{
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit("yarrowbit", format, args);
    va_end(args);
}

void logTagged(const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(tag, format, args);
    va_end(args);
}

} // namespace yb
