#pragma once

#include <cstdint>
#include <optional>

namespace yb {

class FrameClock;
class InputRouter;
class PlatformView;
class ScriptActions;
class ScriptPlayer;

/// The runner's frame loop, the same windowed and headless: frame after
/// frame of the shared FrameStep, with the script's commands for each frame.
class FrameLoop {
public:
    /// All non-owning; they must outlive the loop.
    FrameLoop(PlatformView& view, FrameClock& clock, InputRouter& router);

    /// Runs frames from 0 until `frameLimit` frames have run, the script's
    /// quit frame has run, the app asked to end or the window was closed.
    /// Returns the number of frames run.
    std::uint64_t run(ScriptPlayer& script, ScriptActions& actions, std::optional<std::uint64_t> frameLimit);

private:
    PlatformView& m_view;
    FrameClock& m_clock;
    InputRouter& m_router;
};

} // namespace yb
