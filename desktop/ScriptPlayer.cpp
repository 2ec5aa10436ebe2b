#include "ScriptPlayer.h"

#include "ScriptActions.h"
#include "base/Log.h"

#include <algorithm>

namespace yb {

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands)
    : m_commands(std::move(commands))
{
}

bool ScriptPlayer::playFrame(std::uint64_t frame, ScriptActions& actions)
{
    // Relies on frames never going back. With commands at frames 5, 5 and 9, playFrame(7) carries
    // out the first two and leaves m_next at 2; the third waits for frame 9 or later.
    while (m_next < m_commands.size() && m_commands[m_next].frame <= frame) {
        const ScriptCommand& command = m_commands[m_next++];
        if (command.kind == ScriptCommand::Kind::Quit) {
            logTagged("script", "frame %llu: quit (line %d)", static_cast<unsigned long long>(frame), command.line);
            // Skips the rest of the script, so isFinished() turns true and later calls do nothing.
            m_next = m_commands.size();
            return true;
        }
        carryOut(command, actions);
    }
    return false;
}

void ScriptPlayer::carryOut(const ScriptCommand& command, ScriptActions& actions)
{
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
    case Kind::Down:
        actions.touch(TouchPhase::Began, command.point);
        break;
    case Kind::Move:
        actions.touch(TouchPhase::Moved, command.point);
        break;
    case Kind::Up:
        actions.touch(TouchPhase::Ended, command.point);
        break;
    case Kind::Tap:
        actions.touch(TouchPhase::Began, command.point);
        actions.touch(TouchPhase::Ended, command.point);
        break;
    case Kind::Key:
        actions.keyStroke(command.key);
        break;
    case Kind::Pad:
        actions.padStroke(command.padButton);
        break;
    case Kind::PadAxis:
        actions.padStick(command.stick);
        break;
    case Kind::PadUnplug:
        actions.padUnplugged();
        break;
    case Kind::Background:
        actions.enterBackground();
        break;
    case Kind::Foreground:
        actions.enterForeground();
        break;
    case Kind::Answer:
        actions.answer(command.name, command.payload);
        break;
    case Kind::Shot:
        actions.screenshot(command.name);
        break;
    case Kind::Quit:
        break;
    }
}

std::optional<std::uint64_t> ScriptPlayer::lastFrame() const
{
    if (m_commands.empty()) {
        return std::nullopt;
    }
    // The last command has the highest frame because the list is ordered. Commands after a quit
    // count too, although they are never played.
    return m_commands.back().frame;
}

// Looks at the whole script, whatever has been played already.
bool ScriptPlayer::hasQuit() const
{
    return std::any_of(m_commands.begin(), m_commands.end(),
        [](const ScriptCommand& command) { return command.kind == ScriptCommand::Kind::Quit; });
}

} // namespace yb
