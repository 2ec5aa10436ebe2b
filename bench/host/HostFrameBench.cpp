// The host-driven frame beside the desktop's headless frame, at 1080 x 1920,
// in the same run: the main menu, and a game that resumes a stored volley of
// 200 balls. Both start from the same stored game and seed and run the same
// frames; the host's frame is the session's frame() with the copy into the
// host's buffer, the desktop's the runner's frame step on the headless view.
// Rounds alternate the two, swapping who goes first; the figures are the
// medians over the rounds.
//
//   bench_host [--res DIR] [--rounds N] [--frames N]   (or YB_RES_DIR)
#include "DesktopHost.h"
#include "GameApp.h"
#include "GameScene.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "platform/Engine.h"
#include "platform/FrameStep.h"
#include "platform/HeadlessView.h"
#include "platform/HostFrameBuffer.h"
#include "platform/HostSession.h"
#include "platform/HostView.h"
#include "platform/InputRouter.h"
#include "platform/RuntimeConfig.h"
#include "platform/VirtualFrameClock.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int width = 1080;
constexpr int height = 1920;
constexpr std::uint32_t seed = 5;
constexpr std::int64_t vsync = 1'000'000'000 / 60;
/// The menu's play button, in design units.
constexpr yb::Vec2 playButton { 621, 949 };
/// Frames run before the measured ones: the menu settles, or every ball of
/// the volley has left the launch point.
constexpr int menuWarmUp = 60;
constexpr int volleyWarmUp = 900;

struct Options {
    std::filesystem::path res;
    int rounds = 3;
    int frames = 120;
};

bool readOptions(int argc, char** argv, Options& options)
{
    if (const char* res = std::getenv("YB_RES_DIR")) {
        options.res = res;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--res") {
            options.res = argv[i + 1];
        } else if (name == "--rounds") {
            options.rounds = std::atoi(argv[i + 1]);
        } else if (name == "--frames") {
            options.frames = std::atoi(argv[i + 1]);
        } else {
            return false;
        }
    }
    return !options.res.empty() && options.rounds > 0 && options.frames > 0;
}

/// A stored game of stage 40 with 200 balls, whose volley was in flight:
/// the game scene fires it again as soon as it is made. Fired at 15 degrees
/// under a row of strong bricks, a ball stays up some 13 s, so that once
/// all have left (14 s) nearly all 200 are in flight.
void storeVolley(const std::filesystem::path& dir)
{
    std::string board = "{\"data\": [";
    for (int column = 0; column < 7; ++column) {
        board += column == 0 ? "" : ",";
        board += "[" + std::to_string(94 + column * 175) + ",1724,4,9999]";
    }
    board += "]}";
    const std::unique_ptr<yb::SettingsStore> store = yb::SettingsStore::open(dir);
    store->setInt(keys::nowStage, 40);
    store->setInt(keys::nowBallCount, 200);
    store->setInt(keys::firstPositionX, 621);
    store->setInt(keys::topPoint, 40);
    store->setInt(keys::gameAngle, 15);
    store->setText(keys::brickData, board);
    store->flush();
}

/// One way of driving the game: the desktop's or the host's.
class Driver {
public:
    virtual ~Driver() = default;
    virtual void frame() = 0;
    virtual void tap(yb::Vec2 design) = 0;
};

/// The desktop runner's headless path: the frame step on a headless view.
class DesktopDriver final : public Driver {
public:
    DesktopDriver(const Options& options, const std::filesystem::path& settings, yb::Application& app)
    {
        yb::EngineConfig config;
        config.runtime.seed = seed;
        config.runtime.headless = true;
        config.runtime.dataDirectory = settings;
        config.searchPaths.push_back(options.res.string());
        config.http = yb::HttpClientSettings {};
        std::srand(seed);
        m_engine = std::make_unique<yb::Engine>(std::move(config));
        auto view = yb::HeadlessView::create(width, height);
        m_view = view.get();
        yb::Director::instance().setView(std::move(view));
        yb::FrameStep::followClock(m_clock);
        m_step = std::make_unique<yb::FrameStep>(*m_view, m_clock, m_router);
        static_cast<void>(app.didFinishLaunching());
    }
    void frame() override { m_step->run(); }
    void tap(yb::Vec2 design) override
    {
        m_router.touch(yb::TouchPhase::Began, design);
        m_router.touch(yb::TouchPhase::Ended, design);
    }

private:
    yb::HeadlessView* m_view = nullptr;
    yb::VirtualFrameClock m_clock;
    yb::InputRouter m_router;
    std::unique_ptr<yb::FrameStep> m_step;
    /// Last, so that it goes first: the run ends before its clock and step go.
    std::unique_ptr<yb::Engine> m_engine;
};

/// The host's buffer, as a Java int array would be.
class VectorBuffer final : public yb::HostFrameBuffer {
public:
    [[nodiscard]] std::optional<std::size_t> capacity() const override { return m_pixels.size(); }
    bool fill(const std::function<bool(std::span<std::uint32_t>)>& write) override { return write(m_pixels); }

private:
    std::vector<std::uint32_t> m_pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height);
};

/// The host-driven session.
class HostDriver final : public Driver {
public:
    HostDriver(const Options& options, const std::filesystem::path& settings)
    {
        static_cast<void>(m_session.startUp());
        static_cast<void>(m_session.configure(
            { .resources = options.res, .settings = settings, .ticksPerSecond = 60, .language = "en", .seed = seed },
            {}));
        static_cast<void>(m_session.setSurface(width, height));
    }
    ~HostDriver() override { static_cast<void>(m_session.shutDown()); }
    void frame() override { static_cast<void>(m_session.frame(m_frames++ * vsync, m_buffer)); }
    void tap(yb::Vec2 design) override
    {
        const float scale = static_cast<float>(height) / GameApp::designHeight;
        const float x = design.x * scale;
        const float y = static_cast<float>(height) - design.y * scale;
        static_cast<void>(m_session.touch(0, yb::HostTouches::began, x, y));
        static_cast<void>(m_session.touch(0, yb::HostTouches::ended, x, y));
    }

private:
    yb::HostSession m_session;
    VectorBuffer m_buffer;
    std::int64_t m_frames = 0;
};

/// What one measured stretch of frames gave.
struct Stretch {
    double frameMillis = 0;
    double ballsInFlight = 0;
};

double millisSince(Clock::time_point start, int count)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / count;
}

int ballsInFlight()
{
    yb::Scene* scene = yb::Director::instance().getRunningScene();
    const auto* game = scene ? dynamic_cast<GameScene*>(scene->getChildByName("GameScene")) : nullptr;
    return game ? game->getShotBalls() - game->getReturnedBalls() : 0;
}

Stretch measure(Driver& driver, bool volley, int frames)
{
    if (volley) {
        for (int frame = 0; frame < 10; ++frame) {
            driver.frame();
        }
        driver.tap(playButton);
    }
    for (int frame = 0; frame < (volley ? volleyWarmUp : menuWarmUp); ++frame) {
        driver.frame();
    }
    Stretch stretch;
    long long inFlight = 0;
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        driver.frame();
        inFlight += ballsInFlight();
    }
    stretch.frameMillis = millisSince(start, frames);
    stretch.ballsInFlight = static_cast<double>(inFlight) / frames;
    return stretch;
}

constexpr int copies = 50;

/// The copy into the host's buffer alone, on the host's last frame.
double copyMillis()
{
    const auto* view = dynamic_cast<const yb::HostView*>(yb::Director::instance().getView());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const Clock::time_point start = Clock::now();
    for (int copy = 0; copy < copies; ++copy) {
        static_cast<void>(view->copyFrame(pixels));
    }
    return millisSince(start, copies);
}

/// The baseline of the copy: memcpy of as many bytes, between two buffers of the frame's size.
double memcpyMillis()
{
    std::vector<std::uint32_t> from(static_cast<std::size_t>(width) * height, 0x00102030u);
    std::vector<std::uint32_t> to(from.size());
    const Clock::time_point start = Clock::now();
    for (int copy = 0; copy < copies; ++copy) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        // Keeps the copies from being merged into one.
        from[static_cast<std::size_t>(copy)] = to[static_cast<std::size_t>(copy) + 1];
    }
    return millisSince(start, copies);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::filesystem::path freshDir(const std::filesystem::path& base, const std::string& name)
{
    const std::filesystem::path dir = base / name;
    std::filesystem::remove_all(dir);
    return dir;
}

} // namespace

int main(int argc, char** argv)
{
    yb::setLogSink([](std::string_view, std::string_view) {});
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_host [--res DIR] [--rounds N] [--frames N]  (or YB_RES_DIR)\n");
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "yb-host-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return 1;
    }
    const std::filesystem::path base(pattern);
    GameApp app;
    yb::DesktopHost bridgeHost(yb::RuntimeConfig::HostMode::Scripted);
    std::printf("%dx%d, %d rounds of %d frames; milliseconds a frame, medians\n", width, height, options.rounds,
        options.frames);
    for (const bool volley : { false, true }) {
        std::vector<double> desktop;
        std::vector<double> host;
        std::vector<double> copies;
        std::vector<double> memcpys;
        double inFlight = 0;
        for (int round = 0; round < options.rounds; ++round) {
            // Each round swaps who goes first, so neither always finds the caches the other left.
            for (const bool hosted : { round % 2 == 1, round % 2 == 0 }) {
                const std::filesystem::path settings = freshDir(base, hosted ? "host" : "desktop");
                if (volley) {
                    storeVolley(settings);
                }
                std::unique_ptr<Driver> driver;
                if (hosted) {
                    driver = std::make_unique<HostDriver>(options, settings);
                } else {
                    driver = std::make_unique<DesktopDriver>(options, settings, app);
                }
                const Stretch stretch = measure(*driver, volley, options.frames);
                (hosted ? host : desktop).push_back(stretch.frameMillis);
                inFlight = stretch.ballsInFlight;
                if (hosted) {
                    copies.push_back(copyMillis());
                    memcpys.push_back(memcpyMillis());
                }
            }
        }
        const double desktopFrame = median(desktop);
        const double hostFrame = median(host);
        std::printf("%-20s desktop %6.2f  host %6.2f  ratio %.3f  copy into the host's buffer %.3f (memcpy %.3f)\n",
            volley ? "volley of 200 balls" : "main menu", desktopFrame, hostFrame, hostFrame / desktopFrame,
            median(copies), median(memcpys));
        if (volley) {
            std::printf("%-20s %.0f balls in flight on average in the measured frames\n", "", inFlight);
        }
    }
    std::filesystem::remove_all(base);
    return 0;
}
