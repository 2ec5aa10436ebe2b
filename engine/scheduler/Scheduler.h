#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace yb {

class Ref;

/// Timers and per-frame updates, advanced once a frame by the scene driver,
/// plus a queue of tasks other threads hand to the main thread.
///
/// Targets are not retained by registration; whoever schedules for a target
/// unschedules before the target dies (Node does so in cleanup and in its
/// destructor). A target is retained while one of its callbacks runs, so a
/// callback may remove its own node safely.
///
/// Timers do not drift: a timer that fires late carries the lateness into
/// its next interval, and fires more than once in a long frame if due. A
/// timer scheduled from inside a late callback starts as late as that
/// callback fired.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned repeatForever = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `callback` once every frame; lower priority first, then in order of scheduling.
    /// A second call for the same target replaces its update.
    void scheduleUpdate(Ref* target, int priority, Callback callback);
    void unscheduleUpdate(Ref* target);

    /// Fires after `delay`, then every `interval` (0 = every frame), `repeat`
    /// more times after the first; without a delay the first firing comes
    /// after one interval. The callback gets the seconds since the previous
    /// firing. The key replaces an existing timer of the target. `paused`
    /// pauses the target (as pauseTarget) before the timer is added.
    void schedule(
        Ref* target, std::string key, Callback callback, float interval, unsigned repeat, float delay, bool paused);
    void unschedule(Ref* target, std::string_view key);
    [[nodiscard]] bool isScheduled(const Ref* target, std::string_view key) const;
    /// Drops the target's timers, its update and its paused mark.
    void unscheduleAllFor(Ref* target);
    void unscheduleAll();

    /// A paused target's timers and update stand still, including ones
    /// scheduled while it is paused.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    [[nodiscard]] bool isTargetPaused(const Ref* target) const;

    /// Advances by `dt` seconds: the per-frame updates first, then the timers.
    void update(float dt);

    /// Thread-safe: `task` runs on the main thread at the next runPendingTasks().
    void performInMainThread(std::function<void()> task);
    /// Runs the queued tasks in order; tasks queued meanwhile wait for the next call.
    void runPendingTasks();
    /// Drops queued tasks without running them (shutdown and tests).
    void discardPendingTasks();

    /// How late (in seconds) the timer or action whose callback is running
    /// fired; 0 outside such a callback. Actions started from that callback
    /// begin this far into their time, so chained delays do not drift.
    [[nodiscard]] float callbackLateness() const { return m_callbackLateness; }
    /// True while a timed callback (timer, update or action) runs, even one
    /// that fired on time.
    [[nodiscard]] bool inTimedCallback() const { return m_timedCallbackDepth > 0; }
    /// Sets the lateness for the duration of a callback; restores on scope exit.
    class LatenessScope {
    public:
        LatenessScope(Scheduler& scheduler, float lateness);
        ~LatenessScope();
        LatenessScope(const LatenessScope&) = delete;
        LatenessScope& operator=(const LatenessScope&) = delete;

    private:
        Scheduler& m_scheduler;
        float m_previous;
    };

private:
    struct Timer;
    struct Update;

    void runUpdates(float dt);
    void runTimers(float dt);
    void advanceTimer(Timer& timer, float dt);
    void purgeRemoved();
    [[nodiscard]] Timer* findTimer(const Ref* target, std::string_view key) const;

    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<Update>> m_updates;
    std::unordered_set<const Ref*> m_pausedTargets;
    /// Entries removed while update() runs are only marked; they go after it.
    int m_updateDepth = 0;
    float m_callbackLateness = 0;
    int m_timedCallbackDepth = 0;

    std::mutex m_taskMutex;
    std::vector<std::function<void()>> m_tasks;
};

} // namespace yb
