/*
 * Writes an undelivered answer as one log line, with a space before each argument: callback cb
 * with a and b gives "cb a b".
 */
#include "LoggingAnswerSink.h"

#include "base/Log.h"

namespace yb {

void LoggingAnswerSink::deliverAnswer(const std::string& callback, const std::vector<std::string>& args)
{
    std::string joined;
    for (const std::string& arg : args) {
        joined += ' ';
        joined += arg;
    }
    logTagged("script", "answer %s%s not delivered: no host stand-in", callback.c_str(), joined.c_str());
}

} // namespace yb
