#pragma once

#include "ScriptAnswerSink.h"

namespace yb {

/// Stands in until a host stand-in takes the answers: logs each one.
class LoggingAnswerSink final : public ScriptAnswerSink {
public:
    void deliverAnswer(const std::string& callback, const std::vector<std::string>& args) override;
};

} // namespace yb
