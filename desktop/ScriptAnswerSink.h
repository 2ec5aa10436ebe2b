#pragma once

#include <string>

namespace yb {

/// Receives the host answers a script delivers; the host stand-in passes
/// them to the game through the bridge.
class ScriptAnswerSink {
public:
    virtual ~ScriptAnswerSink() = default;
    /// Called on the main thread before the frame the answer is scripted for.
    virtual void deliverAnswer(const std::string& callback, const std::string& payload) = 0;
};

} // namespace yb
