#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Application.h"
#include "scene/Layer.h"
#include "scheduler/Scheduler.h"
#include "support/EngineTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace yb {
namespace {

using test::EngineTest;
using test::ProbeNode;
using Log = std::vector<std::string>;

class FakeView : public View {
public:
    FakeView(Size frame, Log* log)
        : m_frame(frame)
        , m_log(log)
    {
    }
    [[nodiscard]] Size frameSize() const override { return m_frame; }
    void render(Scene&, const ViewFit&) override { m_log->push_back("draw"); }
    [[nodiscard]] std::string name() const override { return "fake"; }
    // Changes the reported size and nothing else; the caller has to tell the director through
    // frameSizeChanged.
    void resize(Size frame) { m_frame = frame; }

private:
    Size m_frame;
    Log* m_log;
};

class FakeSimulation : public SceneSimulation {
public:
    explicit FakeSimulation(Log* log)
        : m_log(log)
    {
    }
    void step(float) override { m_log->push_back("simulation"); }

private:
    Log* m_log;
};

/// Logs "drain" when the pool lets go of it.
class DrainProbe : public Node {
public:
    static DrainProbe* create(Log* log) { return createWith<DrainProbe>(log); }

protected:
    // Lets Node's code reach the protected constructor, while other code has to go through create.
    friend class Node;
    explicit DrainProbe(Log* log)
        : m_log(log)
    {
    }
    // Writes through the pointer during destruction, so the log must still exist when the last
    // reference goes.
    ~DrainProbe() override { m_log->push_back("drain"); }

private:
    Log* m_log;
};

class DirectorTest : public EngineTest {
protected:
    static Director& director() { return Director::instance(); }

    /// A running scene with a view, a simulation, and a node with an update,
    /// a timer and an action that all log; plus one queued task.
    void buildLoggingFrame()
    {
        auto view = std::make_unique<FakeView>(Size(1080, 1920), &m_log);
        // Taken before the move, since the unique_ptr is empty afterwards.
        m_view = view.get();
        director().setView(std::move(view));
        Scene* scene = runNewScene();
        scene->setSimulation(std::make_unique<FakeSimulation>(&m_log));
        Node* node = Node::create();
        scene->addChild(node);
        // Registered with the scheduler directly, so a plain Node can log its update without a
        // subclass.
        director().getScheduler().scheduleUpdate(node, 0, [this](float) { m_log.push_back("update"); });
        // With interval 0 the timer is due on the very next frame, so a single frame is enough to
        // see it.
        node->schedule([this](float) { m_log.push_back("timer"); }, 0, "t");
        node->runAction(actions::repeatForever(actions::call([this] { m_log.push_back("action"); })));
    }

    void queueTask()
    {
        director().getScheduler().performInMainThread([this] {
            m_log.push_back("task");
            // Nothing adopts this node, so the pool holds the last reference and the node's
            // destruction marks the moment of the drain.
            DrainProbe::create(&m_log);
        });
    }

    Log m_log;
    FakeView* m_view = nullptr;
};

TEST_F(DirectorTest, FrameRunsItsStagesInOrder)
{
    buildLoggingFrame();
    queueTask();
    director().mainLoop(frameTime);
    // The drain comes last, so nodes released by an earlier stage stay valid until the frame has
    // been drawn.
    EXPECT_EQ(m_log, (Log { "task", "update", "timer", "action", "simulation", "draw", "drain" }));
    EXPECT_EQ(director().getFrameCount(), 1u);
    EXPECT_NEAR(director().getTotalTime(), frameTime, 1e-9);
}

TEST_F(DirectorTest, PauseFreezesTimeButNotTasksInputOrDrawing)
{
    buildLoggingFrame();
    director().pause();
    EXPECT_TRUE(director().isPaused());
    queueTask();
    int touches = 0;
    TouchListener* listener = TouchListener::create();
    listener->onBegan = [&](Touch&, Event&) { return ++touches > 0; };
    director().getEventDispatcher().addListenerWithSceneGraphPriority(listener, director().getRunningScene());
    director().getEventDispatcher().dispatchTouch(TouchPhase::Began, { 1, 1 });
    director().mainLoop(frameTime);
    EXPECT_EQ(m_log, (Log { "task", "draw", "drain" }));
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(director().getTotalTime(), 0);
    m_log.clear();
    director().resume();
    director().mainLoop(frameTime);
    // Neither "task" nor "drain" appears: the task was used up by the paused frame, and its probe
    // died at the end of that frame.
    EXPECT_EQ(m_log, (Log { "update", "timer", "action", "simulation", "draw" }));
}

TEST_F(DirectorTest, StoppedAnimationStopsTheWholeLoop)
{
    buildLoggingFrame();
    queueTask();
    director().stopAnimation();
    director().mainLoop(frameTime);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(director().getFrameCount(), 0u);
    director().startAnimation();
    director().mainLoop(frameTime);
    // The task queued before the stop was kept rather than dropped, and it runs in the first frame
    // after the restart.
    EXPECT_EQ(m_log.front(), "task");
    EXPECT_EQ(director().getFrameCount(), 1u);
}

TEST_F(DirectorTest, BadFrameTimesCountAsZero)
{
    Scene* scene = runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(actions::moveBy(1, { 100, 0 }));
    director().mainLoop(-1);
    // A NaN that got through would stay in the total time for good, because NaN plus any number is
    // NaN again.
    director().mainLoop(std::nanf(""));
    director().mainLoop(INFINITY);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(director().getTotalTime(), 0);
}

TEST_F(DirectorTest, ReplacedSceneLeavesAtOnceAndDiesAtTheFrameEnd)
{
    bool destroyed = false;
    Scene* first = runNewScene();
    ProbeNode* probe = ProbeNode::create(&destroyed);
    first->addChild(probe);
    probe->schedule([](float) {}, 0, "t");
    Scene* second = Scene::create();
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(probe->isScheduled("t"));
    // The old scene is off the stage and its timers are gone, but its nodes remain valid memory
    // until the pool drains at the end of the next loop. Code that replaces its own scene can
    // therefore finish.
    probe->touch();
    EXPECT_FALSE(destroyed);
    director().mainLoop(frameTime);
    EXPECT_TRUE(destroyed);
}

TEST_F(DirectorTest, NullOrSameSceneIsRefused)
{
    Scene* scene = runNewScene();
    director().replaceScene(nullptr);
    // Asking for the scene that already runs must neither stop it nor replace it.
    director().runWithScene(scene);
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
}

TEST_F(DirectorTest, ResetDropsEverything)
{
    bool destroyed = false;
    Scene* scene = runNewScene();
    ProbeNode* probe = ProbeNode::create(&destroyed);
    scene->addChild(probe);
    probe->runAction(actions::moveBy(1, { 1, 0 }));
    director().setView(std::make_unique<FakeView>(Size(100, 100), &m_log));
    // Together with the scene, the action and the view, this builds up state that reset has to
    // undo.
    director().pause();
    director().mainLoop(frameTime);
    director().reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getView(), nullptr);
    EXPECT_FALSE(director().isPaused());
    EXPECT_EQ(director().getFrameCount(), 0u);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(DirectorTest, KeepScreenOnReachesTheView)
{
    director().setKeepScreenOn(true);
    // The setting was made before this view existed, so the director has to remember it and pass
    // it on to a view that arrives later.
    director().setView(std::make_unique<FakeView>(Size(100, 100), &m_log));
    EXPECT_TRUE(director().getView()->keepScreenOn());
    director().setKeepScreenOn(false);
    EXPECT_FALSE(director().getView()->keepScreenOn());
}

TEST_F(DirectorTest, ClockIsTheSystemsUnlessReplaced)
{
    // std::time counts whole seconds, so the two readings may differ by a fraction even when taken
    // together; the tolerance of 5 also allows for a slow run.
    EXPECT_NEAR(director().now(), static_cast<double>(std::time(nullptr)), 5);
    director().setClock([] { return 1234.5; });
    EXPECT_EQ(director().now(), 1234.5);
}

TEST_F(DirectorTest, EndIsOnlyARequest)
{
    director().end();
    EXPECT_TRUE(director().isEndRequested());
    // The loop still runs a full frame after the request, so stopping is left to the caller that
    // reads isEndRequested.
    director().mainLoop(frameTime);
    EXPECT_EQ(director().getFrameCount(), 1u);
}

struct StepCase {
    const char* name;
    bool fixedTicks;
    int timeScale;
    /// Frame times, in frame intervals.
    std::vector<double> frames;
    /// The steps the frames run, each one interval long with fixed ticks.
    int steps;
};

class TimeStepTest : public DirectorTest, public ::testing::WithParamInterface<StepCase> { };

TEST_P(TimeStepTest, FramesRunWholeStepsOfTheirTime)
{
    const StepCase& c = GetParam();
    Scene* scene = runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> steps;
    director().getScheduler().scheduleUpdate(node, 0, [&steps](float dt) { steps.push_back(dt); });
    director().setFixedTicks(c.fixedTicks);
    director().setTimeScale(c.timeScale);
    double frameTotal = 0;
    for (const double frames : c.frames) {
        director().mainLoop(static_cast<float>(frames * director().getAnimationInterval()));
        frameTotal += frames * director().getAnimationInterval();
    }
    ASSERT_EQ(static_cast<int>(steps.size()), c.steps);
    if (c.fixedTicks) {
        for (const float dt : steps) {
            EXPECT_FLOAT_EQ(dt, static_cast<float>(director().getAnimationInterval()));
        }
    } else {
        EXPECT_NEAR(director().getTotalTime(), frameTotal * c.timeScale, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, TimeStepTest,
    ::testing::Values(StepCase { "frameTime", false, 1, { 1, 0.5, 2 }, 3 },
        StepCase { "frameTimeScaled", false, 8, { 1, 2 }, 16 },
        StepCase { "ticksOnTime", true, 1, { 1, 1, 1 }, 3 },
        StepCase { "ticksOfJitteryFrames", true, 1, { 1.4, 0.6, 1.3, 0.7 }, 4 },
        StepCase { "lateFrameRunsTwoTicks", true, 1, { 1, 2 }, 3 },
        StepCase { "earlyFramesWait", true, 1, { 0.3, 0.3, 0.3 }, 1 },
        StepCase { "ticksScaled", true, 8, { 1, 2 }, 24 },
        StepCase { "stallCatchesUpAQuarterSecond", true, 1, { 600 }, 15 }),
    [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

TEST_F(DirectorTest, AStepThatChangesTheScaleEndsItsRun)
{
    Scene* scene = runNewScene();
    Node* node = Node::create();
    scene->addChild(node);
    int steps = 0;
    director().getScheduler().scheduleUpdate(node, 0, [&steps](float) {
        if (++steps == 3) {
            director().setTimeScale(1);
        }
    });
    director().setFixedTicks(true);
    director().setTimeScale(8);
    director().mainLoop(frameTime);
    EXPECT_EQ(steps, 3);
    director().mainLoop(frameTime);
    EXPECT_EQ(steps, 4);
    director().setTimeScale(0);
    director().setTimeScale(director().maxTimeScale + 1);
    EXPECT_EQ(director().getTimeScale(), 1);
}

struct FitCase {
    Size frame;
    Size visible;
};

class FixedHeightFitTest : public DirectorTest, public ::testing::WithParamInterface<FitCase> { };

TEST_P(FixedHeightFitTest, VisibleSizeKeepsTheDesignHeight)
{
    const FitCase& c = GetParam();
    director().setView(std::make_unique<FakeView>(c.frame, &m_log));
    director().setDesignResolution({ 1242, 2208 });
    EXPECT_EQ(director().getVisibleSize(), c.visible);
    // The scale depends on the height alone. A frame without height would make it 0, so 1 is
    // expected there and the whole design size counts as visible.
    EXPECT_FLOAT_EQ(director().getFit().scale, c.frame.height > 0 ? c.frame.height / 2208 : 1);
    EXPECT_EQ(Scene::create()->getContentSize(), c.visible);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), c.visible);
    EXPECT_EQ(layer->getAnchorPoint(), Vec2());
}

// The visible width is the frame width divided by the scale. For 1080 x 2340 that is 1080 * 2208 /
// 2340, about 1019.1, rounded up to 1020; for 768 x 1024 it is exactly 1656, wider than the
// design.
INSTANTIATE_TEST_SUITE_P(Screens, FixedHeightFitTest,
    ::testing::Values(FitCase { { 1080, 1920 }, { 1242, 2208 } }, FitCase { { 1080, 2340 }, { 1020, 2208 } },
        FitCase { { 1440, 2560 }, { 1242, 2208 } }, FitCase { { 768, 1024 }, { 1656, 2208 } },
        FitCase { { 0, 0 }, { 1242, 2208 } }));

TEST_F(DirectorTest, FitFollowsTheFrameWhenItChanges)
{
    auto view = std::make_unique<FakeView>(Size(1080, 1920), &m_log);
    FakeView* raw = view.get();
    director().setView(std::move(view));
    raw->resize({ 1080, 2340 });
    director().frameSizeChanged();
    EXPECT_EQ(director().getVisibleSize(), Size(1020, 2208));
    // A resolution with a zero side is refused and the one in force stays.
    director().setDesignResolution({ 0, 100 });
    EXPECT_EQ(director().getDesignResolution(), Size(1242, 2208));
}

TEST_F(DirectorTest, TheRunningScenesFitPolicyHoldsWhileItRunsAndThroughAResize)
{
    auto view = std::make_unique<FakeView>(Size(1080, 2340), &m_log);
    FakeView* raw = view.get();
    director().setView(std::move(view));
    director().setDesignResolution({ 1242, 2208 });
    Scene* whole = Scene::create();
    whole->setFitPolicy(FitPolicy::WholeWidth);
    EXPECT_EQ(director().getFit().origin, Vec2()) << "not before it runs";
    director().runWithScene(whole);
    EXPECT_EQ(director().getFit().origin, Vec2(-111, 0));
    EXPECT_EQ(director().getVisibleSize(), Size(1020, 2208));

    raw->resize({ 900, 2100 });
    director().frameSizeChanged();
    EXPECT_EQ(director().getFit().viewport, Rect(0, 250, 900, 1600));

    director().replaceScene(Scene::create());
    EXPECT_EQ(director().getFit().origin, Vec2());
    EXPECT_EQ(director().getFit().viewport, Rect(0, 0, 900, 2100));
    director().getRunningScene()->setFitPolicy(FitPolicy::WholeWidth);
    EXPECT_EQ(director().getFit().viewport, Rect(0, 250, 900, 1600)) << "a change of the running scene's policy";
}

// A null entry means that the variable is not set at all; expected is the code that must come out.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

class LanguageCodeTest : public DirectorTest, public ::testing::WithParamInterface<LocaleCase> {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        for (const char* name : s_variables) {
            const char* value = std::getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer from getenv.
            // An empty optional marks a variable that was not set, so that TearDown can unset it
            // again.
            m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so values left behind would reach later
        // tests. Entry i of m_saved belongs to entry i of s_variables.
        for (std::size_t i = 0; i < std::size(s_variables); ++i) {
            set(s_variables[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
        }
        DirectorTest::TearDown();
    }
    static void set(const char* name, const char* value)
    {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    static constexpr const char* s_variables[] = { "LC_ALL", "LC_MESSAGES", "LANG" };
    std::vector<std::optional<std::string>> m_saved;
};

TEST_P(LanguageCodeTest, TwoLettersFromTheEnvironment)
{
    const LocaleCase& c = GetParam();
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(director().getLanguageCode(), c.expected);
}

// LC_ALL and LC_MESSAGES each win over LANG, so fr_FR.UTF-8 beside de_DE gives fr. Two letters are
// taken in lower case, which turns PT_br into pt. C, POSIX and a single letter name no language
// and give en, so POSIX must not be cut down to po.
INSTANTIATE_TEST_SUITE_P(Locales, LanguageCodeTest,
    ::testing::Values(LocaleCase { nullptr, nullptr, nullptr, "en" },
        LocaleCase { nullptr, nullptr, "zh_CN.UTF-8", "zh" }, LocaleCase { nullptr, nullptr, "de", "de" },
        LocaleCase { nullptr, nullptr, "PT_br", "pt" }, LocaleCase { "fr_FR.UTF-8", nullptr, "de_DE", "fr" },
        LocaleCase { nullptr, "es_ES", "de_DE", "es" }, LocaleCase { "", nullptr, "it_IT", "it" },
        LocaleCase { nullptr, nullptr, "C.UTF-8", "en" }, LocaleCase { nullptr, nullptr, "POSIX", "en" },
        LocaleCase { nullptr, nullptr, "x", "en" }));

TEST_F(DirectorTest, SetLanguageCodeWins)
{
    director().setLanguageCode("ja");
    EXPECT_EQ(director().getLanguageCode(), "ja");
}

class TestApplication : public Application {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override { }
    void willEnterForeground() override { }
};

TEST_F(EngineTest, ApplicationRegistersItselfOnce)
{
    EXPECT_EQ(Application::instance(), nullptr);
    {
        TestApplication app;
        EXPECT_EQ(Application::instance(), &app);
        {
            // A second application raises one assertion and does not take over the registration.
            TestApplication second;
            EXPECT_EQ(Application::instance(), &app);
        }
        EXPECT_EQ(takeAssertions().size(), 1u);
        // The destructor of the refused object must leave the first one's registration alone.
        EXPECT_EQ(Application::instance(), &app);
    }
    EXPECT_EQ(Application::instance(), nullptr);
}

} // namespace
} // namespace yb
