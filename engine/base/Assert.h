#pragma once

#include <functional>

namespace yb {

/// Called when a programmer error is detected. The default handler logs and
/// aborts; tests install one that records the message instead.
using AssertHandler = std::function<void(const char* expression, const char* message, const char* file, int line)>;

/// Replaces the handler; an empty function restores the default.
void setAssertHandler(AssertHandler handler);

void assertionFailed(const char* expression, const char* message, const char* file, int line);

} // namespace yb

#define YB_ASSERT(condition, message)                                        \
    do {                                                                     \
        if (!(condition)) {                                                  \
            ::yb::assertionFailed(#condition, (message), __FILE__, __LINE__); \
        }                                                                    \
    } while (false)
