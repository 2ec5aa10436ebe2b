#pragma once

#include "CommandLine.h"
#include "ScriptPlayer.h"

#include <memory>

namespace yb {

class DesktopHost;
class Engine;
struct EngineConfig;
class FrameClock;
class LogFile;
class PlatformView;

/// One run of the game (or the demo): sets up the log, the engine (settings
/// store, sound, HTTP, the application) and the view, launches the
/// application and drives its frames; the engine tears the run down.
class Runner {
public:
    /// Exit codes of a run.
    enum Exit : int { Ok = 0, Failed = 1, BadUsage = 2 };

    explicit Runner(RunnerOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// Runs until the end; returns the process exit code.
    [[nodiscard]] int run();

private:
    [[nodiscard]] bool startLog();
    [[nodiscard]] bool loadScript();
    /// The engine the options ask for; logs the seed and seeds std::rand.
    [[nodiscard]] EngineConfig engineConfig() const;
    [[nodiscard]] bool createView();
    [[nodiscard]] bool launch();
    /// Where the window's place and size are kept between runs, beside the
    /// settings; empty without a settings directory.
    [[nodiscard]] static std::filesystem::path windowPlacementFile();
    void keepWindowPlacement() const;
    /// Says how a --replay run went; its exit code.
    [[nodiscard]] int reportReplay() const;
    /// The frame count to stop at, when the run has one.
    [[nodiscard]] std::optional<std::uint64_t> frameLimit() const;

    RunnerOptions m_options;
    std::unique_ptr<LogFile> m_log;
    ScriptPlayer m_script;
    std::unique_ptr<FrameClock> m_clock;
    /// Owned by the scene driver once created.
    PlatformView* m_view = nullptr;
    std::unique_ptr<DesktopHost> m_host;
    /// Last, so that it goes first: the run ends before the host stand-in,
    /// the clock and the log it uses go.
    std::unique_ptr<Engine> m_engine;
};

} // namespace yb
