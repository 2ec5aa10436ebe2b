#include "scene/Director.h"

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/EngineSlot.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scheduler/Scheduler.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace yb {
namespace {

constexpr Size defaultDesign { 1242, 2208 };

/// The language part of a locale name such as "de_AT.UTF-8"; empty for
/// "C", "POSIX" or anything that does not start with two letters.
std::string languageOfLocale(const char* locale)
{
    if (!locale || std::strlen(locale) < 2 || !std::isalpha(static_cast<unsigned char>(locale[0]))
        || !std::isalpha(static_cast<unsigned char>(locale[1]))) {
        return {};
    }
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
    m_fit = m_view ? ViewFit::fixedHeight(m_view->frameSize(), m_design) : ViewFit { 1, m_design };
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
        m_scheduler->update(dt);
        m_actionManager->update(dt);
        // A callback above may have replaced the scene; the new one steps.
        if (RefPtr<Scene> scene = m_runningScene; scene && scene->getSimulation()) {
            scene->getSimulation()->step(dt);
        }
        m_totalTime += dt;
    }
    drawFrame();
    AutoreleasePool::current().drain();
    ++m_frames;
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
    m_frames = 0;
    m_languageCode.clear();
    m_clock = nullptr;
    m_paused = false;
    m_animating = true;
    m_displayStats = false;
    m_keepScreenOn = false;
    m_endRequested = false;
}

} // namespace yb
