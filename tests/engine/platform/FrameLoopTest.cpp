#include "FrameLoop.h"
#include "RunnerScriptActions.h"
#include "ScriptAnswerSink.h"
#include "ScriptParser.h"
#include "ScriptPlayer.h"
#include "ViewTestSupport.h"
#include "platform/HeadlessView.h"
#include "platform/InputRouter.h"
#include "platform/VirtualFrameClock.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

/// These scripts carry no host answers; any that arrives is a test failure.
class NoAnswers final : public ScriptAnswerSink {
public:
    void deliverAnswer(const std::string& callback, const std::string&) override
    {
        ADD_FAILURE() << "unexpected host answer " << callback;
    }
};

/// Goes to the background the way the game does: the frame loop stops.
class StoppingApp final : public Application {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override { Director::instance().stopAnimation(); }
    void willEnterForeground() override { Director::instance().startAnimation(); }
};

class FrameLoopTest : public test::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        auto view = HeadlessView::create(108, 192);
        ASSERT_NE(view, nullptr);
        m_view = view.get();
        Director& director = Director::instance();
        director.setView(std::move(view));
        director.setDesignResolution({ 1242, 2208 });
        Scene* scene = Scene::create();
        m_counter = Node::create();
        m_counter->schedule([this](float) { ++m_updates; }, 0, "count");
        scene->addChild(m_counter);
        director.runWithScene(scene);
    }

    // Without a limit the script itself has to quit, or the loop has no end.
    std::uint64_t run(const char* script, std::optional<std::uint64_t> limit)
    {
        ScriptParser::Result parsed = ScriptParser::parse(script);
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
        EXPECT_FALSE(parsed.error);
        ScriptPlayer player(std::move(parsed.commands));
        RunnerScriptActions actions(m_router, *m_view, m_answers);
        FrameLoop loop(*m_view, m_clock, m_router);
        return loop.run(player, actions, limit);
    }

    // Handed to nothing here: existing is enough for it to get the background and foreground
    // calls.
    StoppingApp m_app;
    HeadlessView* m_view = nullptr;
    VirtualFrameClock m_clock;
    InputRouter m_router;
    NoAnswers m_answers;
    Node* m_counter = nullptr;
    int m_updates = 0;
};

TEST_F(FrameLoopTest, StopsAfterTheFrameLimit)
{
    EXPECT_EQ(run("", 10), 10u);
    EXPECT_EQ(m_updates, 10);
    EXPECT_DOUBLE_EQ(m_clock.elapsed(), 10.0 / 60);
}

TEST_F(FrameLoopTest, QuitRunsItsOwnFrameThenStops)
{
    // Frames are numbered from 0, so quitting at 4 runs frames 0 to 4, five in all.
    EXPECT_EQ(run("at 4 quit\n", 100), 5u);
    EXPECT_EQ(m_updates, 5);
}

TEST_F(FrameLoopTest, TheAppAskingToEndStopsTheLoop)
{
    // The delay falls halfway between frames, 3/60 < 3.5/60 < 4/60, so float rounding cannot shift
    // the call off the fourth frame.
    m_counter->schedule([](float) { Director::instance().end(); }, 0, 2, 3.5f / 60, "end");
    EXPECT_EQ(run("", 100), 4u);
}

TEST_F(FrameLoopTest, FramesCountOnInTheBackgroundSoTheScriptCanComeBack)
{
    // Frames 0 to 19 make 20. Updates come from 0 to 2 and 13 to 19, 3 + 7 = 10. If counting
    // paused in the background, frame 13 would never arrive.
    EXPECT_EQ(run("at 3 background\nat 13 foreground\nat 19 quit\n", std::nullopt), 20u);
    // Frames 3..12 ran nothing: the app was away.
    EXPECT_EQ(m_updates, 10);
}

TEST_F(FrameLoopTest, AScriptedShotIsWrittenFromItsFrame)
{
    yb::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string shot = (dir.path() / "frame2.png").string();
    const std::string script = "at 2 shot \"" + shot + "\"\n";
    EXPECT_EQ(run(script.c_str(), 3), 3u);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(m_view->failedScreenshots(), 0);
}

} // namespace
} // namespace yb
