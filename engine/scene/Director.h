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
/// simulation, then drawing through the view, then the pool drain.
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

    /// Takes ownership of the view and fits the design resolution to it.
    void setView(std::unique_ptr<View> view);
    /// Non-owning; null until a view is set.
    [[nodiscard]] View* getView() const { return m_view.get(); }

    /// Design resolution with the fixed-height fit to the view's frame.
    void setDesignResolution(Size design);
    [[nodiscard]] Size getDesignResolution() const { return m_design; }
    [[nodiscard]] Size getVisibleSize() const { return m_fit.visibleSize; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
    [[nodiscard]] const ViewFit& getFit() const { return m_fit; }
    /// Recomputes the fit after the view's frame changed size.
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
    std::uint64_t m_frames = 0;
    std::string m_languageCode;
    std::function<double()> m_clock;
    bool m_paused = false;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_keepScreenOn = false;
    bool m_endRequested = false;
};

} // namespace yb
