#pragma once

#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "scene/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace yb {

class ActionManager;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;

/// The scene driver: runs one scene at a time, one frame at a time.
///
/// A frame (mainLoop) runs, in order: the main-thread tasks, then unless
/// paused the per-frame updates and the timers, the actions and the scene's
/// simulation (one step of time, or several: see setFixedTicks and
/// setTimeScale), then drawing through the view, then the pool drain.
class Director {
public:
    /// The running engine's director; outside an engine, a standalone one.
    static Director& instance();

    /// One per engine: use instance().
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    /// Starts the first scene (retained while it runs); with a scene already
    /// running it acts as replaceScene.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at once (no transition); the old scene
    /// leaves the stage and is released at the end of the frame.
    void replaceScene(Scene* scene);
    /// Non-owning; null before the first scene.
    [[nodiscard]] Scene* getRunningScene() const;

    /// Freezes timers, actions and the simulation; input and drawing go on.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return m_paused; }

    /// Stops the frame loop altogether (the app went to the background).
    void stopAnimation();
    void startAnimation();
    [[nodiscard]] bool isAnimating() const { return m_animating; }

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return m_animationInterval; }

    /// With fixed ticks on, time advances in whole ticks of the frame
    /// interval: the frames' times are added up and each tick due runs the
    /// updates, timers, actions and simulation for exactly one interval (a
    /// late frame runs two, an early one may run none). So the same input
    /// between the same ticks gives the same game however the frames come,
    /// in a window as on a virtual clock. Off by default: a frame is one
    /// step of its own time.
    void setFixedTicks(bool on);
    [[nodiscard]] bool hasFixedTicks() const { return m_fixedTicks; }
    /// Steps run for each step of frame time: 2 runs every tick twice over,
    /// never one longer step, so a fast-forward ends exactly as the same
    /// time at 1 would. A step that changes the scale ends its frame's run
    /// of the old one. Refused (logged) outside 1 … maxTimeScale.
    void setTimeScale(int steps);
    [[nodiscard]] int getTimeScale() const { return m_timeScale; }
    static constexpr int maxTimeScale = 16;
    /// Runs before every step of time, outside the timers and actions: what
    /// it starts begins with that step, as input between frames does. Empty
    /// for none.
    void setBeforeStep(std::function<void()> callback) { m_beforeStep = std::move(callback); }

    /// Takes ownership of the view and fits the design resolution to it.
    void setView(std::unique_ptr<View> view);
    /// Non-owning; null until a view is set.
    [[nodiscard]] View* getView() const { return m_view.get(); }

    /// Design resolution with the running scene's fit (see Scene::setFitPolicy)
    /// to the view's frame.
    void setDesignResolution(Size design);
    [[nodiscard]] Size getDesignResolution() const { return m_design; }
    [[nodiscard]] Size getVisibleSize() const { return m_fit.visibleSize; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
    [[nodiscard]] const ViewFit& getFit() const { return m_fit; }
    /// Recomputes the fit after the view's frame changed size or the running
    /// scene's fit policy changed.
    void frameSizeChanged();

    /// A node drawn over every scene, after it (the keyboard's focus ring);
    /// retained; null for none. It is not part of the scene: it gets no
    /// stage events, actions or input.
    void setOverlay(Node* overlay);
    /// Non-owning; null when there is none.
    [[nodiscard]] Node* getOverlay() const { return m_overlay.get(); }

    void setDisplayStats(bool on) { m_displayStats = on; }
    void setKeepScreenOn(bool on);

    /// The device language as a two-letter code: the one set, else from
    /// LC_ALL, LC_MESSAGES or LANG ("en" when unknown).
    [[nodiscard]] std::string getLanguageCode() const;
    void setLanguageCode(std::string code) { m_languageCode = std::move(code); }

    /// Wall-clock seconds since the epoch; tests may replace the source.
    [[nodiscard]] double now() const;
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

    /// One frame of `dt` seconds (a negative or non-finite dt counts as 0).
    /// Does nothing while the loop is stopped.
    void mainLoop(float dt);
    /// Seconds of simulated time since the start (frames advanced).
    [[nodiscard]] double getTotalTime() const { return m_totalTime; }
    [[nodiscard]] std::uint64_t getFrameCount() const { return m_frames; }

    Scheduler& getScheduler();
    ActionManager& getActionManager();
    EventDispatcher& getEventDispatcher();

    /// Asks the platform loop to end after this frame.
    void end() { m_endRequested = true; }
    [[nodiscard]] bool isEndRequested() const { return m_endRequested; }

    /// Drops the running scene, the view and every timer, action and
    /// listener; for tests and for shutting down.
    void reset();

private:
    void drawFrame();
    /// The frame's time as steps: ticks of the interval, or the frame itself.
    void advanceTime(float dt);
    /// `count` steps of frame time, each run time-scale times over.
    void runSteps(int count, float seconds);
    /// Updates, timers, actions and the simulation for `seconds`.
    void step(float seconds);
    /// Takes the running scene off the stage, cleans it up and hands it to the pool.
    void retireRunningScene();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::unique_ptr<View> m_view;
    RefPtr<Scene> m_runningScene;
    RefPtr<Node> m_overlay;
    Size m_design { 1242, 2208 };
    ViewFit m_fit { 1, { 1242, 2208 } };
    double m_animationInterval = 1.0 / 60;
    double m_totalTime = 0;
    /// Frame time not run as a tick yet (fixed ticks only); may be negative
    /// by up to half a tick, which a frame ran early.
    double m_tickCredit = 0;
    int m_timeScale = 1;
    bool m_fixedTicks = false;
    std::uint64_t m_frames = 0;
    std::string m_languageCode;
    std::function<double()> m_clock;
    std::function<void()> m_beforeStep;
    bool m_paused = false;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_keepScreenOn = false;
    bool m_endRequested = false;
};

} // namespace yb
