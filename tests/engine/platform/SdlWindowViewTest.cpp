#include "SdlWindowView.h"
#include "ViewTestSupport.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileLookup.h"
#include "platform/InputRouter.h"
#include "platform/ScreenMapping.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace yb {
namespace {

using namespace yb::test;

// SDL's dummy video driver gives a real window object with a software
// framebuffer and no display, so the window view runs anywhere.
class SdlWindowViewTest : public test::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlWindowView::Options options;
        options.width = 270;
        options.height = 480;
        auto view = SdlWindowView::create(options);
        ASSERT_NE(view, nullptr);
        m_view = view.get();
        Director& director = Director::instance();
        director.setView(std::move(view));
        director.setDesignResolution({ 1242, 2208 });
        director.runWithScene(knownScene());
        director.mainLoop(1.0f / 60);
        ASSERT_FALSE(m_dir.path().empty());
    }

    // Only queues the event; nothing reacts until a test calls pumpEvents.
    void pushMouse(Uint32 type, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        // Motion and button data share the union's storage, so the position must go into the
        // member that fits the type.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Not owned: the director holds the view, so this may be used only until TearDown resets it.
    SdlWindowView* m_view = nullptr;
    TempDir m_dir;
};

TEST_F(SdlWindowViewTest, DrawsThroughTheSameRendererAsHeadless)
{
    EXPECT_EQ(m_view->frameSize(), Size(270, 480));
    const std::filesystem::path file = m_dir.path() / "window.png";
    ASSERT_TRUE(m_view->saveScreenshot(file.string()));
    // Design point (200, 200) is the middle of the patch. At 480 / 2208 pixels per unit it lands
    // near pixel (43, 436), about 20 pixels from each edge of the patch, so cutting off the
    // fractions is harmless.
    const Vec2 pixel = ScreenMapping::pixelFromDesign(
        { patchRect.minX() + 100, patchRect.minY() + 100 }, m_view->frameSize(), Director::instance().getFit());
    EXPECT_EQ(pngPixel(file, static_cast<int>(pixel.x), static_cast<int>(pixel.y)), patch);
}

TEST_F(SdlWindowViewTest, MouseInputArrivesAsTouchesInDesignUnits)
{
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    TouchListener* listener = TouchListener::create();
    // Returns true to claim the touch, since the test also expects its end. The callbacks refer to
    // the local list, so events may be pumped only while this body runs.
    listener->onBegan = [&](Touch& touch, Event&) {
        touches.emplace_back(TouchPhase::Began, touch.getLocation());
        return true;
    };
    listener->onEnded = [&](Touch& touch, Event&) { touches.emplace_back(TouchPhase::Ended, touch.getLocation()); };
    Director::instance().getEventDispatcher().addListenerWithFixedPriority(listener, 1);

    pushMouse(SDL_MOUSEBUTTONDOWN, 135, 240);
    // Bottom left of the 270 x 480 window, which is the design origin.
    pushMouse(SDL_MOUSEBUTTONUP, 0, 480);
    InputRouter router;
    // One pump handles both queued events, in the order they were pushed.
    m_view->pumpEvents(router);

    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(touches[0].second.x, 621, 0.01f);
    EXPECT_NEAR(touches[0].second.y, 1104, 0.01f);
    EXPECT_EQ(touches[1].second, Vec2(0, 0));
}

TEST_F(SdlWindowViewTest, AResizedWindowKeepsTheFixedHeightFit)
{
    SDL_SetWindowSize(m_view->sdlWindow(), 480, 480);
    InputRouter router;
    m_view->pumpEvents(router);
    EXPECT_EQ(m_view->frameSize(), Size(480, 480));
    // A square is wider than 3:4: the game shows in its middle 360 x 480.
    EXPECT_EQ(Director::instance().getVisibleSize(), Size(1656, 2208));
    // Touches map through the new fit at once.
    std::vector<Vec2> began;
    TouchListener* listener = TouchListener::create();
    listener->onBegan = [&](Touch& touch, Event&) {
        began.push_back(touch.getLocation());
        return false;
    };
    Director::instance().getEventDispatcher().addListenerWithFixedPriority(listener, 1);
    pushMouse(SDL_MOUSEBUTTONDOWN, 240, 240);
    m_view->pumpEvents(router);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0], Vec2(828, 1104));
}

class LifecycleApp final : public Application {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override { calls.push_back("background"); }
    void willEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

TEST_F(SdlWindowViewTest, MinimisingSendsTheAppAwayAndRestoringBringsItBack)
{
    // Never passed to the view or the router: constructing it is enough for the calls to arrive,
    // so it must exist before the pump.
    LifecycleApp app;
    InputRouter router;
    // The dummy driver has no window manager to minimise with; its events are pushed instead.
    for (const SDL_WindowEventID id : { SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED }) {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        // Names the window the event is for, as a real SDL window event would.
        event.window.windowID = SDL_GetWindowID(m_view->sdlWindow());
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        m_view->pumpEvents(router);
    }
    EXPECT_EQ(app.calls, (std::vector<std::string> { "background", "foreground" }));
}

TEST_F(SdlWindowViewTest, KeepScreenOnHoldsTheScreenSaverOff)
{
    // Goes through the director, while the call below goes straight to the view. The screen saver
    // setting belongs to SDL as a whole, not to one window.
    Director::instance().setKeepScreenOn(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    m_view->setKeepScreenOn(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

/// A window icon asked for, and what the log says of it.
struct IconCase {
    const char* name;
    const char* file;
    const char* logged;
};

void PrintTo(const IconCase& icon, std::ostream* out)
{
    *out << icon.name;
}

class SdlWindowIconTest : public ::testing::TestWithParam<IconCase> {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        m_searchPaths = FileLookup::instance().searchPaths();
        const char* res = std::getenv("YB_RES_DIR");
        FileLookup::instance().prependSearchPath(res != nullptr ? res : YB_TEST_RES_DIR);
        setLogSink([this](std::string_view tag, std::string_view line) {
            m_log.push_back(std::string(tag) + ": " + std::string(line));
        });
    }
    void TearDown() override
    {
        setLogSink({});
        FileLookup& files = FileLookup::instance();
        files.clearSearchPaths();
        for (const std::string& path : m_searchPaths) {
            files.addSearchPath(path);
        }
    }

    std::vector<std::string> m_searchPaths;
    std::vector<std::string> m_log;
};

TEST_P(SdlWindowIconTest, TheWindowOpensWithThePackagesIconOrElseSdlsOwn)
{
    SdlWindowView::Options options;
    options.width = 270;
    options.height = 480;
    options.icon = GetParam().file;
    const std::unique_ptr<SdlWindowView> view = SdlWindowView::create(options);
    EXPECT_NE(view, nullptr);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), GetParam().logged), 1);
}

INSTANTIATE_TEST_SUITE_P(Icons, SdlWindowIconTest,
    ::testing::Values(
        IconCase { "TheGamesIcon", "icon/yarrowbit.png", "platform: window icon icon/yarrowbit.png, 128x128" },
        IconCase { "AMissingPicture", "icon/none.png", "platform: no window icon: icon/none.png cannot be read" },
        IconCase { "NoPicture", "music/button.wav", "platform: no window icon: music/button.wav cannot be read" }),
    [](const ::testing::TestParamInfo<IconCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace yb
