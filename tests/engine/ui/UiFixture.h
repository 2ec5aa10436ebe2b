#pragma once

#include "support/RenderTestSupport.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "events/Event.h"
#include "support/EngineTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace yb::test {

/// A running scene on an engine of the test's own (engine assertions fail
/// the test), a temporary package folder on the search path, and the log
/// captured. Touches go through the real event dispatcher and frames
/// through the real main loop.
class UiFixture : public EngineTest {
protected:
    void SetUp() override;
    [[nodiscard]] EngineConfig engineConfig() const override;

    /// Non-owning: the running scene.
    [[nodiscard]] Scene& scene() const { return *m_scene; }

    void touch(TouchPhase phase, Vec2 location);
    void down(Vec2 location) { touch(TouchPhase::Began, location); }
    void move(Vec2 location) { touch(TouchPhase::Moved, location); }
    void up(Vec2 location) { touch(TouchPhase::Ended, location); }
    void tap(Vec2 location);
    /// Frames of 1/60 s.
    void frames(int count);
    /// Puts a node under everything else on the scene whose listener claims
    /// every touch that reaches it; touchesBelow() counts them.
    void listenBelow();
    [[nodiscard]] int touchesBelow() const { return m_touchesBelow; }

    /// Writes a PNG of one colour (or a left/right split) into the package folder.
    void writePicture(const std::string& name, int width, int height, Color4B left, Color4B right);
    void writePicture(const std::string& name, int width, int height, Color4B color)
    {
        writePicture(name, width, height, color, color);
    }
    void writeFile(const std::string& name, std::string_view text);
    [[nodiscard]] const std::filesystem::path& packageDir() const { return m_dir.path(); }

    /// Lines logged since the fixture was made.
    [[nodiscard]] std::vector<std::string> logLines() const { return m_log.lines(); }
    [[nodiscard]] bool logged(std::string_view text) const;

private:
    Scene* m_scene = nullptr;
    int m_touchesBelow = 0;
    TempDir m_dir;
    LogCapture m_log;
};

} // namespace yb::test
