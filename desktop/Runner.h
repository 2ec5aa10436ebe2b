#pragma once

#include "CommandLine.h"
#include "ScriptPlayer.h"

#include <memory>

namespace yb {

class Application;
class DesktopHost;
class FrameClock;
class LogFile;
class MixerOpener;
class PlatformView;

/// One run of the game (or the demo): sets up the log, the settings store,
/// sound, HTTP and the view, launches the application and drives its
/// frames; tears it all down again in the right order.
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
    void configure();
    void openSettings();
    void startSound();
    void startHttp();
    [[nodiscard]] bool createView();
    [[nodiscard]] bool launch();
    /// Where the window's place and size are kept between runs, beside the
    /// settings; empty without a settings directory.
    [[nodiscard]] static std::filesystem::path windowPlacementFile();
    void keepWindowPlacement() const;
    /// The frame count to stop at, when the run has one.
    [[nodiscard]] std::optional<std::uint64_t> frameLimit() const;

    RunnerOptions m_options;
    std::unique_ptr<LogFile> m_log;
    ScriptPlayer m_script;
    std::unique_ptr<FrameClock> m_clock;
    /// Owned by the scene driver once created.
    PlatformView* m_view = nullptr;
    std::unique_ptr<DesktopHost> m_host;
    std::unique_ptr<Application> m_app;
    /// Windowed runs: opens the audio device while the game starts.
    std::unique_ptr<MixerOpener> m_mixerOpener;
};

} // namespace yb
