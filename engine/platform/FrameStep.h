#pragma once

#include <cstdint>
#include <functional>

namespace yb {

class FrameClock;
class InputRouter;
class PlatformView;

/// One frame as every driver runs it, the desktop's window and headless
/// loops and the host-driven backend alike: the clock's tick, the
/// platform's pending input, the driver's own commands for the frame, the
/// scene driver's step (main-thread tasks, timers, actions, physics,
/// drawing) and the view's end of frame. So the same input at the same
/// ticks gives the same frames whoever drives them.
class FrameStep {
public:
    /// All non-owning; they must outlive the step.
    FrameStep(PlatformView& view, FrameClock& clock, InputRouter& router);

    /// Runs one frame. `commands` (may be empty) runs after the platform's
    /// input and before the scene driver's step. False, with nothing but the
    /// tick and the input run, when the app has asked to end.
    bool run(const std::function<void()>& commands = {});

    /// Draws into `view` from the next frame on (the surface was replaced).
    void setView(PlatformView& view) { m_view = &view; }

    /// Frames run so far.
    [[nodiscard]] std::uint64_t framesRun() const { return m_frames; }

    /// Makes the scene driver's wall clock go on from now at the pace of
    /// `clock`, so that the game's timers keep pace with the frames however
    /// fast they run. `clock` must outlive that use: until the engine ends
    /// or the next Director::setClock().
    static void followClock(const FrameClock& clock);

private:
    PlatformView* m_view;
    FrameClock& m_clock;
    InputRouter& m_router;
    std::uint64_t m_frames = 0;
};

} // namespace yb
