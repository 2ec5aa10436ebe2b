#pragma once

namespace rankd {

/// One printf-style line on standard error, prefixed "rankd: ". Never given
/// a session, a social token or a connection string.
[[gnu::format(printf, 1, 2)]] void logLine(const char* format, ...);

} // namespace rankd
