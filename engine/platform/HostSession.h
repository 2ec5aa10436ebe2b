#pragma once

#include "platform/HostTouches.h"
#include "platform/InputRouter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace yb {

class Application;
class Engine;
class FrameStep;
class HostFrameBuffer;
class HostFrameClock;
class HostView;
class SoundBackend;

/// The engine driven by a host that owns the screen, the display clock and
/// the sound, as a phone's Java activity does through JNI. The host starts
/// the library, names its directories and frame tick, then the drawing
/// size (the first one launches the application), calls frame() once a
/// frame for the pixels, and passes touches, the back key, pause and resume
/// in; the frames are the shared FrameStep's, so a host gives the desktop's
/// frames for the same input at the same ticks.
///
/// Every call is checked: one out of order, with bad values, or from
/// another thread than start-up's is refused with one log line, returns
/// false and changes nothing. A session runs once; main thread only.
class HostSession {
public:
    /// What the host names before the first surface.
    struct Setup {
        /// Where the package files (ui, fonts, music...) were unpacked.
        std::filesystem::path resources;
        /// Where the settings store lives (made when missing).
        std::filesystem::path settings;
        /// The host's frame rate: each frame advances whole ticks of it.
        double ticksPerSecond = 60;
        /// The device's language as two letters; empty leaves the engine's guess.
        std::string language;
        /// Seeds every random draw of the run.
        std::uint32_t seed = 0;
    };
    /// Where what goes back to the host goes.
    struct Outputs {
        /// Makes the backend sound effects go to; called once, by
        /// configure(). Empty: effects are recorded, not played.
        std::function<std::unique_ptr<SoundBackend>()> sound;
        /// Told when the screen is to stay on or may go off; may be empty.
        std::function<void(bool)> keepScreenOn;
    };
    enum class FrameResult {
        /// The frame ran and its pixels are in the host's buffer.
        Drawn,
        /// The call was refused; nothing ran.
        Refused,
        /// The app has asked to end (or could not launch): the host should close.
        Ended,
    };

    static constexpr double fewestTicksPerSecond = 1;
    static constexpr double mostTicksPerSecond = 1000;

    HostSession();
    /// Ends the run as shutDown() does, without its log line.
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    /// The start-up hook runs: the calling thread becomes the session's.
    /// `application` makes the application object when the engine starts;
    /// empty when the caller made one itself.
    bool startUp(std::function<std::unique_ptr<Application>()> application = {});
    /// Sets up the run: the engine (configuration and seed, the resource
    /// directory in the file lookup, the settings store, sound, HTTP, the
    /// application) and the frame clock.
    bool configure(Setup setup, Outputs outputs);
    /// Names the drawing size in pixels. The first call asks the
    /// application for its surface attributes and has it finish launching;
    /// a later one replaces the surface.
    bool setSurface(int width, int height);
    /// Runs the frame of the host's time `frameNanos` (its monotonic clock)
    /// and copies its pixels into `buffer` (see OffscreenSurface::copyArgb),
    /// which must hold width × height of them.
    FrameResult frame(std::int64_t frameNanos, HostFrameBuffer& buffer);
    /// A touch of pointer `pointerId` in phase `phaseCode` (HostTouches'
    /// codes) at pixel (x, y), origin top-left.
    bool touch(int pointerId, int phaseCode, float x, float y);
    /// The back key, pressed and released.
    bool backKey();
    /// The app leaves the screen: a touch down is cancelled, and the
    /// application enters the background.
    bool pause();
    /// The app is back; its first frame advances one tick.
    bool resume();
    /// Tears the run down (the settings are flushed); every later call is refused.
    bool shutDown();

private:
    enum class State { Idle, Started, Configured, Running, Ended, ShutDown };

    /// True when the call may run now; else logs why not.
    [[nodiscard]] bool admits(const char* call, State lowest, State highest) const;
    bool refuse(const char* call, const char* reason) const;
    /// True when the host's set-up can be used; else logs why not.
    [[nodiscard]] bool isUsable(const Setup& setup) const;
    void launch();
    void deliver(const std::vector<InputEvent>& events);

    State m_state = State::Idle;
    std::thread::id m_thread;
    Outputs m_outputs;
    std::function<std::unique_ptr<Application>()> m_application;
    std::unique_ptr<HostFrameClock> m_clock;
    /// Owned by the scene driver.
    HostView* m_view = nullptr;
    InputRouter m_router;
    HostTouches m_touches;
    std::unique_ptr<FrameStep> m_step;
    /// Last, so that it goes first: the run ends before its clock and step go.
    std::unique_ptr<Engine> m_engine;
    /// Paused before the first surface: the app enters the background once launched.
    bool m_awayAtLaunch = false;
};

} // namespace yb
