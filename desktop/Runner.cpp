#include "Runner.h"

#include "DemoApp.h"
#include "DesktopHost.h"
#include "FrameLoop.h"
#include "GameApp.h"
#include "LogFile.h"
#include "ReplayScene.h"
#include "ResourcePaths.h"
#include "RunnerScriptActions.h"
#include "ScriptParser.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "platform/Engine.h"
#include "platform/FrameStep.h"
#include "platform/HeadlessView.h"
#include "platform/InputRouter.h"
#include "platform/RealTimeFrameClock.h"
#include "platform/RuntimeConfig.h"
#include "platform/VirtualFrameClock.h"
#include "platform/Window.h"
#include "scene/Director.h"
#include "settings/DataDirectory.h"
#include "ui/FocusNavigator.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>

namespace yb {
namespace {

constexpr std::pair<int, int> defaultWindowSize { 540, 960 };
constexpr std::pair<int, int> defaultHeadlessSize { 1080, 1920 };
/// The window's icon among the game's assets.
constexpr const char* windowIcon = "icon/yarrowbit.png";
/// A headless run with neither a script nor a frame count still ends.
constexpr std::uint64_t defaultHeadlessFrames = 60;

// Mixes the random device with the steady clock, so that seeds still differ between runs where the
// device yields a fixed sequence.
std::uint32_t seedFromClock()
{
    std::random_device device;
    return device() ^ static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

Runner::Runner(RunnerOptions options)
    : m_options(std::move(options))
{
}

Runner::~Runner() = default;

int Runner::run()
{
    if (!startLog() || !loadScript()) {
        return BadUsage;
    }
    m_engine = std::make_unique<Engine>(engineConfig());
    ResourcePaths::install(FileLookup::instance());
    // The game talks to the host from its first scene on.
    m_host = std::make_unique<DesktopHost>(RuntimeConfig::current().hostMode);
    if (!createView() || !launch()) {
        return Failed;
    }
    InputRouter router;
    // Keys and gamepads reach every screen's buttons through the focus.
    std::optional<FocusNavigator> focus;
    if (m_options.focus) {
        focus.emplace();
    }
    RunnerScriptActions actions(router, *m_view, *m_host);
    FrameLoop loop(*m_view, *m_clock, router);
    const std::uint64_t frames = loop.run(m_script, actions, frameLimit());
    logTagged("runner", "stopped after %llu frames", static_cast<unsigned long long>(frames));
    // A replay still playing (the window closed on it) gives the player's store back first.
    ReplayScene::leave();
    keepWindowPlacement();
    if (m_view->failedScreenshots() > 0) {
        logTagged("runner", "%d screenshot(s) not written", m_view->failedScreenshots());
        return Failed;
    }
    return m_options.replay ? reportReplay() : Ok;
}

int Runner::reportReplay() const
{
    const ReplayScene::Outcome outcome = ReplayScene::outcome();
    if (outcome.status == ReplayScene::Status::Same) {
        std::cout << "replay: " << outcome.message << '\n';
        return Ok;
    }
    std::cerr << "yarrowbit: replay of " << m_options.replay->string() << ": "
              << (outcome.status == ReplayScene::Status::Playing ? "stopped before its end" : outcome.message) << '\n';
    return Failed;
}

bool Runner::startLog()
{
    if (!m_options.logFile) {
        return true;
    }
    // Until this succeeds there is no file to log to, so the failure goes straight to stderr.
    m_log = LogFile::open(*m_options.logFile);
    if (!m_log) {
        std::cerr << "yarrowbit: cannot write the log file " << *m_options.logFile << '\n';
        return false;
    }
    return true;
}

bool Runner::loadScript()
{
    if (!m_options.script) {
        return true;
    }
    const ScriptParser::Result parsed = ScriptParser::parseFile(*m_options.script);
    if (parsed.error) {
        logTagged("script", "%s", parsed.error->describe(m_options.script->string()).c_str());
        return false;
    }
    logTagged("script", "%zu commands from %s", parsed.commands.size(), m_options.script->c_str());
    m_script = ScriptPlayer(parsed.commands);
    return true;
}

EngineConfig Runner::engineConfig() const
{
    EngineConfig config;
    RuntimeConfig& runtime = config.runtime;
    runtime.rankingServer = m_options.rankingServer;
    runtime.attributionServer = m_options.attributionServer;
    runtime.contentServer = m_options.contentServer;
    runtime.hostMode = m_options.hostMode;
    runtime.seed = m_options.seed.value_or(seedFromClock());
    runtime.dataDirectory = m_options.dataDirectory.value_or(defaultDataDirectory());
    runtime.headless = m_options.headless;
    runtime.replayFile = m_options.replay.value_or(std::filesystem::path());
    // The seed is logged so that any run can be replayed with --seed.
    logTagged("runner", "seed %u", runtime.seed);
    std::srand(runtime.seed);
    if (!runtime.dataDirectory.empty()) {
        logTagged("runner", "settings in %s", runtime.dataDirectory.c_str());
    }
    config.openAudioDevice = !m_options.headless;
    config.http = HttpClientSettings {};
    if (m_options.demo) {
        config.application = [] { return std::make_unique<DemoApp>(); };
    } else {
        config.application = [] { return std::make_unique<GameApp>(); };
    }
    return config;
}

bool Runner::createView()
{
    std::unique_ptr<PlatformView> view;
    if (m_options.headless) {
        const auto [width, height] = m_options.size.value_or(defaultHeadlessSize);
        view = HeadlessView::create(width, height);
        m_clock = std::make_unique<VirtualFrameClock>();
        FrameStep::followClock(*m_clock);
    } else {
        WindowOptions window;
        std::tie(window.width, window.height) = m_options.size.value_or(defaultWindowSize);
        window.icon = windowIcon;
        window.placement = WindowPlacement::read(windowPlacementFile());
        if (window.placement && m_options.size) {
            std::tie(window.placement->width, window.placement->height) = *m_options.size;
        }
        // A player's own mappings for pads SDL does not know, beside the settings.
        if (const std::filesystem::path& data = RuntimeConfig::current().dataDirectory; !data.empty()) {
            window.gamepadMappings = data / "gamecontrollerdb.txt";
        }
        view = openWindow(window);
        m_clock = std::make_unique<RealTimeFrameClock>();
    }
    if (!view) {
        std::cerr << "yarrowbit: no view to draw in (see the log above)\n";
        return false;
    }
    m_view = view.get();
    Director::instance().setView(std::move(view));
    return true;
}

bool Runner::launch()
{
    if (!m_engine->application()->didFinishLaunching()) {
        logTagged("runner", "the application did not finish launching");
        return false;
    }
    return true;
}

std::filesystem::path Runner::windowPlacementFile()
{
    const std::filesystem::path& data = RuntimeConfig::current().dataDirectory;
    return data.empty() ? std::filesystem::path() : data / "window.txt";
}

void Runner::keepWindowPlacement() const
{
    if (m_view == nullptr || windowPlacementFile().empty()) {
        return;
    }
    if (const std::optional<WindowPlacement> placement = windowPlacement(*m_view)) {
        static_cast<void>(placement->write(windowPlacementFile()));
    }
}

std::optional<std::uint64_t> Runner::frameLimit() const
{
    if (m_options.frames || !m_options.headless || m_script.hasQuit() || m_options.replay) {
        return m_options.frames;
    }
    const std::optional<std::uint64_t> last = m_script.lastFrame();
    return last ? *last + 1 : defaultHeadlessFrames;
}

} // namespace yb
