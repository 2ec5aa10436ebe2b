#include "platform/InputRouter.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace yb {
namespace {

class CountingApp final : public Application {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override { ++backgrounds; }
    void willEnterForeground() override { ++foregrounds; }

    int backgrounds = 0;
    int foregrounds = 0;
};

class InputRouterTest : public test::EngineFixture {
protected:

    // Not passed to the router; constructing it is what lets the calls reach it.
    CountingApp m_app;
    InputRouter m_router;
};

TEST_F(InputRouterTest, TheAppLeavesAndReturnsOnceEach)
{
    // The app starts in the foreground, so returning without having left is ignored.
    m_router.enterForeground();
    EXPECT_EQ(m_app.foregrounds, 0);
    m_router.deliver(InputEvent::of(InputEvent::Kind::Background));
    // Already away after the event, so this second request must not reach the app.
    m_router.enterBackground();
    EXPECT_EQ(m_app.backgrounds, 1);
    EXPECT_TRUE(m_router.isInBackground());
    m_router.deliver(InputEvent::of(InputEvent::Kind::Foreground));
    m_router.enterForeground();
    EXPECT_EQ(m_app.foregrounds, 1);
    EXPECT_FALSE(m_router.isInBackground());
}

TEST_F(InputRouterTest, TouchesAndKeysReachTheDispatcherListeners)
{
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    TouchListener* touch = TouchListener::create();
    // The listeners hold references to locals of this test, so nothing may be delivered to them
    // once it returns.
    touch->onBegan = [&](Touch& t, Event&) {
        touches.emplace_back(TouchPhase::Began, t.getLocation());
        return true;
    };
    touch->onEnded = [&](Touch& t, Event&) { touches.emplace_back(TouchPhase::Ended, t.getLocation()); };
    std::vector<std::pair<KeyCode, bool>> keys;
    KeyListener* key = KeyListener::create();
    key->onPressed = [&](KeyCode code, Event&) { keys.emplace_back(code, true); };
    key->onReleased = [&](KeyCode code, Event&) { keys.emplace_back(code, false); };
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    dispatcher.addListenerWithFixedPriority(touch, 1);
    dispatcher.addListenerWithFixedPriority(key, 1);

    m_router.deliver(InputEvent::touch(TouchPhase::Began, { 10, 20 }));
    m_router.touch(TouchPhase::Ended, { 30, 40 });
    // One stroke arrives as a press followed by a release.
    m_router.keyStroke(KeyCode::Back);

    // Fatal, because the next lines index both entries.
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0], std::pair(TouchPhase::Began, Vec2(10, 20)));
    EXPECT_EQ(touches[1], std::pair(TouchPhase::Ended, Vec2(30, 40)));
    EXPECT_EQ(keys, (std::vector<std::pair<KeyCode, bool>> { { KeyCode::Back, true }, { KeyCode::Back, false } }));
}

TEST_F(InputRouterTest, QuitAsksTheSceneDriverToEnd)
{
    m_router.deliver(InputEvent::of(InputEvent::Kind::Quit));
    // The router only files the request; ending is left to whoever runs the frames.
    EXPECT_TRUE(Director::instance().isEndRequested());
}

} // namespace
} // namespace yb
