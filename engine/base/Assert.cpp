/*
 * Reports failed assertions to one replaceable handler, or logs and aborts when none is set.
 */
#include "base/Assert.h"

#include "base/Log.h"

#include <cstdlib>

namespace yb {
namespace {

AssertHandler& currentHandler()
{
    static AssertHandler handler;
    return handler;
}

} // namespace

void setAssertHandler(AssertHandler handler)
{
    currentHandler() = std::move(handler);
}

void assertionFailed(const char* expression, const char* message, const char* file, int line)
{
    if (currentHandler()) {
        currentHandler()(expression, message, file, line);
        // When the handler returns, the code after the failed check carries on.
        return;
    }
    logTagged("assert", "%s:%d: %s (%s)", file, line, message, expression);
    std::abort();
}

} // namespace yb
