#include "platform/HostSession.h"
#include "ViewTestSupport.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "platform/HeadlessView.h"
#include "platform/HostFrameBuffer.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"
#include "sound/RecordingSoundBackend.h"
#include "sound/SoundEngine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace yb {
namespace {

using namespace yb::test;

constexpr int width = 108;
constexpr int height = 192;
constexpr std::int64_t vsync = 16'666'667;

/// Launches the known scene and counts what the platform calls.
class CountingApp final : public Application {
public:
    [[nodiscard]] SurfaceAttributes surfaceAttributes() const override
    {
        ++queries;
        return {};
    }
    bool didFinishLaunching() override
    {
        ++launches;
        Director& director = Director::instance();
        director.setDesignResolution({ 1242, 2208 });
        director.setKeepScreenOn(true);
        director.runWithScene(knownScene());
        return true;
    }
    void didEnterBackground() override
    {
        ++backgrounds;
        Director::instance().stopAnimation();
    }
    void willEnterForeground() override
    {
        ++foregrounds;
        Director::instance().startAnimation();
    }

    mutable int queries = 0;
    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
};

/// The host's buffer: a vector, or none at all.
class VectorBuffer final : public HostFrameBuffer {
public:
    explicit VectorBuffer(std::optional<std::size_t> pixels = width * height)
    {
        if (pixels) {
            m_pixels.emplace(*pixels, 0u);
        }
    }
    [[nodiscard]] std::optional<std::size_t> capacity() const override
    {
        return m_pixels ? std::optional(m_pixels->size()) : std::nullopt;
    }
    bool fill(const std::function<bool(std::span<std::uint32_t>)>& write) override
    {
        return m_pixels && write(*m_pixels);
    }
    [[nodiscard]] std::uint32_t at(int x, int y) const { return m_pixels->at(static_cast<std::size_t>(y * width + x)); }

private:
    std::optional<std::vector<std::uint32_t>> m_pixels;
};

enum class Stage { Idle, Started, Configured, Running, ShutDown };

class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }
    void TearDown() override { static_cast<void>(m_session.shutDown()); }

    [[nodiscard]] HostSession::Setup setup() const
    {
        return { .resources = m_dir.path(),
            .settings = m_dir.path() / "settings",
            .ticksPerSecond = 60,
            .language = "en",
            .seed = 7 };
    }
    HostSession::Outputs outputs()
    {
        return { .sound =
                     [this] {
                         auto sound = std::make_unique<RecordingSoundBackend>();
                         m_sound = sound.get();
                         return sound;
                     },
            .keepScreenOn = [this](bool on) { m_screenKeptOn.push_back(on); } };
    }
    /// Takes the session through the calls up to `stage`.
    void reach(Stage stage)
    {
        if (stage >= Stage::Started) {
            ASSERT_TRUE(m_session.startUp());
        }
        if (stage >= Stage::Configured) {
            ASSERT_TRUE(m_session.configure(setup(), outputs()));
        }
        if (stage >= Stage::Running) {
            ASSERT_TRUE(m_session.setSurface(width, height));
        }
        if (stage == Stage::ShutDown) {
            ASSERT_TRUE(m_session.shutDown());
        }
    }
    HostSession::FrameResult frameAt(std::int64_t nanos) { return m_session.frame(nanos, m_buffer); }
    [[nodiscard]] bool logged(const std::string& line)
    {
        return m_log.countLine(line) > 0;
    }

    TempDir m_dir;
    CountingApp m_app;
    HostSession m_session;
    VectorBuffer m_buffer;
    RecordingSoundBackend* m_sound = nullptr;
    std::vector<bool> m_screenKeptOn;
    LogCapture m_log;
};

struct WrongCall {
    const char* name;
    Stage stage;
    std::function<bool(HostSession&, HostFrameBuffer&)> call;
    const char* line;
};

void PrintTo(const WrongCall& wrong, std::ostream* out)
{
    *out << wrong.name;
}

bool drawn(HostSession::FrameResult result)
{
    return result == HostSession::FrameResult::Drawn;
}

const std::vector<WrongCall> wrongCalls {
    { "a touch before start-up", Stage::Idle, [](HostSession& s, HostFrameBuffer&) { return s.touch(0, 0, 1, 1); },
        "hosted: touch refused: the library has not started" },
    { "a second start-up", Stage::Started, [](HostSession& s, HostFrameBuffer&) { return s.startUp(); },
        "hosted: start-up refused: it has run already" },
    { "a second start-up while running", Stage::Running, [](HostSession& s, HostFrameBuffer&) { return s.startUp(); },
        "hosted: start-up refused: it has run already" },
    { "a surface before the directories", Stage::Started,
        [](HostSession& s, HostFrameBuffer&) { return s.setSurface(10, 10); },
        "hosted: surface refused: the host has not named its directories" },
    { "a frame before the surface", Stage::Configured,
        [](HostSession& s, HostFrameBuffer& b) { return drawn(s.frame(0, b)); },
        "hosted: frame refused: the surface is not named yet" },
    { "the back key before the surface", Stage::Configured,
        [](HostSession& s, HostFrameBuffer&) { return s.backKey(); },
        "hosted: back key refused: the surface is not named yet" },
    { "configure twice", Stage::Running,
        [](HostSession& s, HostFrameBuffer&) { return s.configure(HostSession::Setup {}, {}); },
        "hosted: configure refused: it has run already" },
    { "a frame after shut-down", Stage::ShutDown,
        [](HostSession& s, HostFrameBuffer& b) { return drawn(s.frame(0, b)); },
        "hosted: frame refused: the library has shut down" },
    { "a touch after shut-down", Stage::ShutDown, [](HostSession& s, HostFrameBuffer&) { return s.touch(0, 0, 1, 1); },
        "hosted: touch refused: the library has shut down" },
    { "a start-up after shut-down", Stage::ShutDown, [](HostSession& s, HostFrameBuffer&) { return s.startUp(); },
        "hosted: start-up refused: the library has shut down" },
    { "a second shut-down", Stage::ShutDown, [](HostSession& s, HostFrameBuffer&) { return s.shutDown(); },
        "hosted: shut-down refused: the library has shut down" },
    { "a frame from another thread", Stage::Running,
        [](HostSession& s, HostFrameBuffer& b) {
            bool result = true;
            std::thread([&] { result = drawn(s.frame(0, b)); }).join();
            return result;
        },
        "hosted: frame refused: called from another thread than start-up's" },
};

class HostSessionRefusals : public HostSessionTest, public ::testing::WithParamInterface<WrongCall> { };

TEST_P(HostSessionRefusals, AreLoggedAndChangeNothing)
{
    const WrongCall& wrong = GetParam();
    reach(wrong.stage);
    EXPECT_FALSE(wrong.call(m_session, m_buffer));
    EXPECT_TRUE(logged(wrong.line)) << "no line \"" << wrong.line << "\"";
    if (wrong.stage == Stage::Running) {
        EXPECT_TRUE(drawn(frameAt(0))) << "the session went on";
    }
}

INSTANTIATE_TEST_SUITE_P(OutOfOrder, HostSessionRefusals, ::testing::ValuesIn(wrongCalls),
    [](const ::testing::TestParamInfo<WrongCall>& row) {
        std::string name;
        for (const char* c = row.param.name; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += *c;
            }
        }
        return name;
    });

TEST_F(HostSessionTest, BadValuesAreRefusedAndLogged)
{
    reach(Stage::Started);
    HostSession::Setup fast = setup();
    fast.ticksPerSecond = 0;
    EXPECT_FALSE(m_session.configure(fast, outputs()));
    EXPECT_TRUE(logged("hosted: configure refused: a frame tick of 0 a second (1 to 1000)"));
    HostSession::Setup nowhere = setup();
    nowhere.resources = m_dir.path() / "missing";
    EXPECT_FALSE(m_session.configure(nowhere, outputs()));
    EXPECT_TRUE(logged("hosted: configure refused: no resource directory \"" + nowhere.resources.string() + "\""));

    ASSERT_TRUE(m_session.configure(setup(), outputs()));
    for (const auto& [w, h] : { std::pair(0, 100), std::pair(100, -1), std::pair(-5, -5) }) {
        EXPECT_FALSE(m_session.setSurface(w, h));
        EXPECT_TRUE(logged("platform: host view of " + std::to_string(w) + "x" + std::to_string(h)
            + " refused: each side must be 1 to 8192 pixels"));
    }
    EXPECT_EQ(m_app.launches, 0);
    ASSERT_TRUE(m_session.setSurface(width, height));

    EXPECT_FALSE(m_session.touch(0, 4, 1, 1));
    EXPECT_TRUE(logged("hosted: touch refused: unknown phase 4"));
    EXPECT_FALSE(m_session.touch(0, 0, std::nanf(""), 1));
    EXPECT_TRUE(logged("hosted: touch refused: a point that is not a number"));
    VectorBuffer none(std::nullopt);
    EXPECT_EQ(m_session.frame(0, none), HostSession::FrameResult::Refused);
    EXPECT_TRUE(logged("hosted: frame refused: no pixel buffer"));
    VectorBuffer small(width * height - 1);
    EXPECT_EQ(m_session.frame(0, small), HostSession::FrameResult::Refused);
    EXPECT_TRUE(logged("hosted: frame refused: a buffer of 20735 pixels, the 108x192 surface needs 20736"));
    EXPECT_EQ(Director::instance().getFrameCount(), 0u) << "a refused frame runs nothing";
    EXPECT_TRUE(drawn(frameAt(0)));
}

TEST_F(HostSessionTest, TheFirstSurfaceLaunchesTheAppOnceAndALaterOneReplacesIt)
{
    reach(Stage::Configured);
    EXPECT_EQ(m_app.launches, 0);
    ASSERT_TRUE(m_session.setSurface(width, height));
    EXPECT_EQ(m_app.queries, 1);
    EXPECT_EQ(m_app.launches, 1);
    EXPECT_EQ(m_screenKeptOn, std::vector<bool> { true });
    EXPECT_EQ(&SoundEngine::instance().backend(), m_sound);

    ASSERT_TRUE(m_session.setSurface(1080, 2340));
    EXPECT_EQ(m_app.launches, 1);
    EXPECT_EQ(Director::instance().getVisibleSize(), Size(1020, 2208));
    VectorBuffer large(1080 * 2340);
    EXPECT_TRUE(drawn(m_session.frame(0, large)));
    EXPECT_EQ(m_session.frame(vsync, m_buffer), HostSession::FrameResult::Refused) << "too small now";
}

TEST_F(HostSessionTest, ItsFramesAreTheHeadlessViewsPixelForPixel)
{
    reach(Stage::Running);
    ASSERT_TRUE(drawn(frameAt(0)));
    const std::unique_ptr<HeadlessView> headless = HeadlessView::create(width, height);
    ASSERT_NE(headless, nullptr);
    Scene* scene = knownScene();
    headless->render(*scene, Director::instance().getFit());
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = headless->pixelAt(x, y).value();
            const std::uint32_t argb
                = 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
            differing += m_buffer.at(x, y) != argb ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // Spot checks against the scene's own colours, in Java's ARGB.
    EXPECT_EQ(m_buffer.at(1, 1), 0xFF0A141Eu) << "the backdrop";
}

TEST_F(HostSessionTest, TouchesAndTheBackKeyReachTheListenersInDesignUnits)
{
    reach(Stage::Running);
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    TouchListener* touch = TouchListener::create();
    touch->onBegan = [&](Touch& t, Event&) {
        touches.emplace_back(TouchPhase::Began, t.getLocation());
        return true;
    };
    touch->onCancelled = [&](Touch& t, Event&) { touches.emplace_back(TouchPhase::Cancelled, t.getLocation()); };
    std::vector<KeyCode> keys;
    KeyListener* key = KeyListener::create();
    key->onReleased = [&](KeyCode code, Event&) { keys.push_back(code); };
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    dispatcher.addListenerWithFixedPriority(touch, 1);
    dispatcher.addListenerWithFixedPriority(key, 1);

    EXPECT_TRUE(m_session.touch(4, HostTouches::began, 54, 96));
    EXPECT_TRUE(m_session.backKey());
    EXPECT_TRUE(m_session.pause());
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].first, TouchPhase::Began);
    EXPECT_NEAR(touches[0].second.x, 621, 0.01);
    EXPECT_NEAR(touches[0].second.y, 1104, 0.01);
    EXPECT_EQ(touches[1].first, TouchPhase::Cancelled) << "leaving the screen cancels the touch";
    EXPECT_EQ(keys, std::vector<KeyCode> { KeyCode::Back });
}

TEST_F(HostSessionTest, PausedFramesRunNothingAndTheFirstAfterResumeIsOneTick)
{
    reach(Stage::Running);
    std::vector<float> steps;
    Director::instance().getRunningScene()->schedule([&](float dt) { steps.push_back(dt); }, 0, "steps");
    ASSERT_TRUE(drawn(frameAt(0)));
    ASSERT_TRUE(drawn(frameAt(2 * vsync)));
    EXPECT_TRUE(m_session.pause());
    EXPECT_TRUE(m_session.pause());
    EXPECT_TRUE(drawn(frameAt(3 * vsync)));
    EXPECT_TRUE(m_session.resume());
    EXPECT_TRUE(m_session.resume());
    ASSERT_TRUE(drawn(frameAt(600 * vsync)));
    EXPECT_EQ(steps, (std::vector<float> { 1.0f / 60, 2.0f / 60, 1.0f / 60 }));
    EXPECT_EQ(m_app.backgrounds, 1);
    EXPECT_EQ(m_app.foregrounds, 1);
}

TEST_F(HostSessionTest, APauseBeforeTheSurfaceTakesEffectAtLaunch)
{
    reach(Stage::Configured);
    EXPECT_TRUE(m_session.pause());
    ASSERT_TRUE(m_session.setSurface(width, height));
    EXPECT_EQ(m_app.launches, 1);
    EXPECT_EQ(m_app.backgrounds, 1);
    EXPECT_FALSE(Director::instance().isAnimating());
}

TEST_F(HostSessionTest, AnAppThatAsksToEndEndsTheFrames)
{
    reach(Stage::Running);
    ASSERT_TRUE(drawn(frameAt(0)));
    Director::instance().end();
    EXPECT_EQ(frameAt(vsync), HostSession::FrameResult::Ended);
    EXPECT_EQ(frameAt(2 * vsync), HostSession::FrameResult::Ended);
    EXPECT_FALSE(m_session.touch(0, HostTouches::began, 1, 1));
    EXPECT_TRUE(logged("hosted: touch refused: the app has ended"));
}

TEST_F(HostSessionTest, ShutDownKeepsTheSettingsWritten)
{
    reach(Stage::Running);
    SettingsStore::current().setInt("coinNum", 42);
    ASSERT_TRUE(m_session.shutDown());
    const std::unique_ptr<SettingsStore> reopened = SettingsStore::open(setup().settings);
    EXPECT_EQ(reopened->getInt("coinNum", 0), 42);
    EXPECT_EQ(Director::instance().getView(), nullptr);
}

} // namespace
} // namespace yb
