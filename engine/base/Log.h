#pragma once

#include <functional>
#include <string_view>

namespace yb {

/// Where log lines go. The default sink writes to stderr; the desktop runner
/// may send them to a file, and the Android build to the platform log.
using LogSink = std::function<void(std::string_view tag, std::string_view line)>;

/// Replaces the process-wide sink; an empty function restores the default.
void setLogSink(LogSink sink);

/// One printf-style line under the tag "yarrowbit".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// One printf-style line under the given tag.
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace yb
