#pragma once

#include "ScriptCommand.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace yb {

class ScriptActions;

/// Plays a parsed script frame by frame: before each frame runs, the
/// commands scripted for it are carried out in the order they were written.
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    /// `commands` in script order (frames never going back, as the parser ensures).
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);

    /// Carries out the commands of `frame` and of any earlier frame not yet
    /// played; true when one of them is quit (the commands after it in the
    /// same frame are not carried out).
    bool playFrame(std::uint64_t frame, ScriptActions& actions);

    /// The frame of the script's last command; nothing for an empty script.
    [[nodiscard]] std::optional<std::uint64_t> lastFrame() const;
    [[nodiscard]] bool hasQuit() const;
    [[nodiscard]] bool isFinished() const { return m_next == m_commands.size(); }

private:
    static void carryOut(const ScriptCommand& command, ScriptActions& actions);

    std::vector<ScriptCommand> m_commands;
    std::size_t m_next = 0;
};

} // namespace yb
