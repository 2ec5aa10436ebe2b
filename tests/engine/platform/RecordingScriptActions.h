#pragma once

#include "ScriptActions.h"

#include <sstream>
#include <string>
#include <vector>

namespace yb::test {

/// Writes down each action as a short line, for comparing with what a script says.
class RecordingScriptActions final : public ScriptActions {
public:
    void touch(TouchPhase phase, Vec2 location) override
    {
        static constexpr const char* names[] = { "began", "moved", "ended", "cancelled" };
        record() << names[static_cast<int>(phase)] << ' ' << location.x << ' ' << location.y;
    }
    void keyStroke(KeyCode key) override { record() << "key " << static_cast<int>(key); }
    void padStroke(PadButton button) override { record() << "pad " << static_cast<int>(button); }
    void padStick(Vec2 position) override { record() << "pad axis " << position.x << ' ' << position.y; }
    void padUnplugged() override { record() << "pad unplug"; }
    void enterBackground() override { record() << "background"; }
    void enterForeground() override { record() << "foreground"; }
    void answer(const std::string& name, const std::string& payload) override
    {
        record() << "answer " << name << " [" << payload << "]";
    }
    void screenshot(const std::string& file) override { record() << "shot " << file; }

    /// Every action so far, prefixed with the frame set by atFrame().
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const std::ostringstream& line : m_lines) {
            out.push_back(line.str());
        }
        return out;
    }
    void atFrame(std::uint64_t frame) { m_frame = frame; }

private:
    // Starts a new line with its frame prefix and returns it for the caller to finish.
    std::ostringstream& record()
    {
        m_lines.emplace_back();
        m_lines.back() << m_frame << ": ";
        return m_lines.back();
    }

    std::vector<std::ostringstream> m_lines;
    std::uint64_t m_frame = 0;
};

} // namespace yb::test
