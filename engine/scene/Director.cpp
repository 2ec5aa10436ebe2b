#include "scene/Director.h"

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/EngineSlot.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace yb {
namespace {

constexpr Size defaultDesign { 1242, 2208 };
/// Fixed ticks catch up at most this much frame time at once (a stall, a
/// debugger stop), as the real-time clock counts a frame at most this long.
constexpr double longestCatchUp = 0.25;

/// The language part of a locale name such as "de_AT.UTF-8"; empty for
/// "C", "POSIX" or anything that does not start with two letters.
std::string languageOfLocale(const char* locale)
{
    // The casts matter because isalpha and tolower are undefined for negative char values.
    if (!locale || std::strlen(locale) < 2 || !std::isalpha(static_cast<unsigned char>(locale[0]))
        || !std::isalpha(static_cast<unsigned char>(locale[1]))) {
        return {};
    }
    // A third letter means this is no two-letter code: "POSIX" has 'S' here and gives an empty
    // result, while "de_AT" has '_' and gives "de".
    if (locale[2] != '\0' && std::isalpha(static_cast<unsigned char>(locale[2]))) {
        return {};
    }
    std::string code { static_cast<char>(std::tolower(static_cast<unsigned char>(locale[0]))),
        static_cast<char>(std::tolower(static_cast<unsigned char>(locale[1]))) };
    return code;
}

} // namespace

Director& Director::instance()
{
    if (Director* running = EngineSlot<Director>::get()) {
        return *running;
    }
    // The standalone pool is made first so that it is destroyed last: the
    // director's reset() at exit drains it.
    static AutoreleasePool& pool = AutoreleasePool::current();
    static_cast<void>(pool);
    static Director standalone;
    return standalone;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>())
    , m_actionManager(std::make_unique<ActionManager>())
    , m_eventDispatcher(std::make_unique<EventDispatcher>())
{
}

Director::~Director()
{
    // Runs while the members are still alive; node destructors reach the scheduler, actions and
    // dispatcher through the director.
    reset();
}

void Director::runWithScene(Scene* scene)
{
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene || scene == m_runningScene.get()) {
        logTagged("director", "refused to run %s", scene ? "the running scene again" : "a null scene");
        return;
    }
    RefPtr<Scene> next(scene);
    retireRunningScene();
    m_runningScene = next;
    frameSizeChanged();
    scene->onEnter();
}

void Director::retireRunningScene()
{
    if (!m_runningScene) {
        return;
    }
    RefPtr<Scene> old = std::move(m_runningScene);
    // The old tree may still be inside the callback that replaced it; the
    // pool keeps it alive until the frame ends.
    old->retain();
    old->autorelease();
    if (old->isRunning()) {
        old->onExit();
    }
    // onExit only pauses timers, actions and listeners; cleanup removes them.
    old->cleanup();
}

Scene* Director::getRunningScene() const
{
    return m_runningScene.get();
}

void Director::pause()
{
    m_paused = true;
}

void Director::resume()
{
    m_paused = false;
}

void Director::stopAnimation()
{
    m_animating = false;
}

void Director::startAnimation()
{
    m_animating = true;
}

void Director::setView(std::unique_ptr<View> view)
{
    m_view = std::move(view);
    if (m_view) {
        // The wish is remembered in m_keepScreenOn, so one made before a view existed is applied
        // here.
        m_view->setKeepScreenOn(m_keepScreenOn);
    }
    frameSizeChanged();
}

void Director::setDesignResolution(Size design)
{
    if (design.width <= 0 || design.height <= 0) {
        logTagged("director", "refused design resolution %gx%g", design.width, design.height);
        return;
    }
    m_design = design;
    frameSizeChanged();
}

void Director::frameSizeChanged()
{
    const FitPolicy policy = m_runningScene ? m_runningScene->getFitPolicy() : FitPolicy::FixedHeight;
    m_fit = m_view ? ViewFit::of(policy, m_view->frameSize(), m_design) : ViewFit { 1, m_design };
}

void Director::setOverlay(Node* overlay)
{
    m_overlay = overlay;
}

void Director::setKeepScreenOn(bool on)
{
    m_keepScreenOn = on;
    if (m_view) {
        m_view->setKeepScreenOn(on);
    }
}

std::string Director::getLanguageCode() const
{
    if (!m_languageCode.empty()) {
        return m_languageCode;
    }
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. A set one ends the search even if it names no
        // language: LC_ALL=C with LANG=de_AT gives "en".
        if (value && *value) {
            // The first variable that is set decides, as for the C library.
            const std::string code = languageOfLocale(value);
            return code.empty() ? "en" : code;
        }
    }
    return "en";
}

double Director::now() const
{
    if (m_clock) {
        return m_clock();
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

void Director::mainLoop(float dt)
{
    if (!m_animating) {
        return;
    }
    if (!std::isfinite(dt) || dt < 0) {
        dt = 0;
    }
    m_scheduler->runPendingTasks();
    if (!m_paused) {
        advanceTime(dt);
    }
    drawFrame();
    AutoreleasePool::current().drain();
    ++m_frames;
}

void Director::setFixedTicks(bool on)
{
    m_fixedTicks = on;
    m_tickCredit = 0;
}

void Director::setTimeScale(int steps)
{
    if (steps < 1 || steps > maxTimeScale) {
        logTagged("director", "refused time scale %d", steps);
        return;
    }
    m_timeScale = steps;
}

void Director::advanceTime(float dt)
{
    if (!m_fixedTicks) {
        runSteps(1, dt);
        return;
    }
    const double interval = m_animationInterval;
    m_tickCredit = std::min(m_tickCredit + dt, longestCatchUp);
    // Rounded: frames that come a little early or late, as a real clock's
    // do, still run one tick each.
    const auto ticks = static_cast<int>(std::floor(m_tickCredit / interval + 0.5));
    m_tickCredit -= ticks * interval;
    runSteps(ticks, static_cast<float>(interval));
}

void Director::runSteps(int count, float seconds)
{
    for (int done = 0; done < count; ++done) {
        const int scale = m_timeScale;
        for (int repeat = 0; repeat < scale && m_timeScale == scale && !m_paused; ++repeat) {
            step(seconds);
        }
    }
}

void Director::step(float seconds)
{
    if (m_beforeStep) {
        // A copy: the callback may replace itself.
        const std::function<void()> beforeStep = m_beforeStep;
        beforeStep();
    }
    m_scheduler->update(seconds);
    m_actionManager->update(seconds);
    // A callback above may have replaced the scene; the new one steps.
    if (RefPtr<Scene> scene = m_runningScene; scene && scene->getSimulation()) {
        scene->getSimulation()->step(seconds);
    }
    m_totalTime += seconds;
}

void Director::drawFrame()
{
    if (m_view && m_runningScene) {
        RefPtr<Scene> scene = m_runningScene;
        m_view->render(*scene, m_fit);
    }
}

Scheduler& Director::getScheduler()
{
    return *m_scheduler;
}

ActionManager& Director::getActionManager()
{
    return *m_actionManager;
}

EventDispatcher& Director::getEventDispatcher()
{
    return *m_eventDispatcher;
}

void Director::reset()
{
    retireRunningScene();
    m_eventDispatcher->removeAllListeners();
    m_eventDispatcher->setEnabled(true);
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    m_scheduler->discardPendingTasks();
    m_overlay = nullptr;
    AutoreleasePool::current().drain();
    m_view.reset();
    m_design = defaultDesign;
    m_fit = ViewFit { 1, defaultDesign };
    m_animationInterval = 1.0 / 60;
    m_totalTime = 0;
    m_tickCredit = 0;
    m_timeScale = 1;
    m_fixedTicks = false;
    m_frames = 0;
    m_languageCode.clear();
    m_clock = nullptr;
    m_beforeStep = nullptr;
    m_paused = false;
    m_animating = true;
    m_displayStats = false;
    m_keepScreenOn = false;
    m_endRequested = false;
}

} // namespace yb
