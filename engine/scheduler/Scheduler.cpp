/*
 * Runs callbacks once a frame or after a time, and hands queued tasks to the thread that calls
 * runPendingTasks(). update() runs the per-frame entries from a snapshot in priority order, then
 * counts the timers down and fires those that are due. Meanwhile removal only marks an entry, and
 * the outermost update() erases the marked ones at its end. A set of paused targets is mirrored in
 * a flag on the entries, and the lateness of a running callback shortens the first wait of timers
 * it schedules. The mutex guards the task queue alone, so the rest belongs to one thread.
 */
#include "scheduler/Scheduler.h"

#include "base/Ref.h"
#include "base/RefPtr.h"

#include <algorithm>

namespace yb {

struct Scheduler::Timer {
    Ref* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0;
    /// Firings left after the next one (repeatForever: no end).
    unsigned remaining = 0;
    /// Seconds until the next firing; at or below 0 it is due.
    double untilDue = 0;
    /// Seconds the next firing covers since the previous one.
    double covered = 0;
    /// An interval-0 timer past its first firing fires once per frame.
    bool everyFrame = false;
    // Copy of the target's membership in m_pausedTargets, taken when scheduling and kept in step
    // by pauseTarget() and resumeTarget().
    bool paused = false;
    bool removed = false;
};

struct Scheduler::Update {
    Ref* target = nullptr;
    int priority = 0;
    Callback callback;
    bool paused = false;
    bool removed = false;
};

namespace {

/// Removes the entries `match` selects; while the scheduler is updating they
/// are only marked, because a callback of one of them may be running.
template <typename Entry, typename Match>
void dropEntries(std::vector<std::unique_ptr<Entry>>& entries, bool updating, Match match)
{
    for (auto& entry : entries) {
        if (!entry->removed && match(*entry)) {
            entry->removed = true;
        }
    }
    if (!updating) {
        std::erase_if(entries, [](const auto& entry) { return entry->removed; });
    }
}

} // namespace

// Defaulted here and not in the header because the vectors of unique_ptr need the complete Timer
// and Update to destroy them.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Ref* target, int priority, Callback callback)
{
    unscheduleUpdate(target);
    auto update = std::make_unique<Update>();
    update->target = target;
    update->priority = priority;
    update->callback = std::move(callback);
    update->paused = isTargetPaused(target);
    // upper_bound lands behind entries of equal priority, which keeps them in scheduling order:
    // adding 0 to 0, 0, 5 puts the new entry third.
    const auto place = std::upper_bound(
        m_updates.begin(), m_updates.end(), priority, [](int p, const auto& entry) { return p < entry->priority; });
    m_updates.insert(place, std::move(update));
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    dropEntries(m_updates, m_updateDepth > 0, [target](const Update& u) { return u.target == target; });
}

void Scheduler::schedule(
    Ref* target, std::string key, Callback callback, float interval, unsigned repeat, float delay, bool paused)
{
    // Has to come before the key is moved into the new timer. During update() the old timer is
    // only marked, so both can sit in m_timers for a while.
    unschedule(target, key);
    if (paused) {
        pauseTarget(target);
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = std::move(key);
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->remaining = repeat;
    timer->covered = delay > 0 ? delay : timer->interval;
    // True only with neither delay nor interval. With a delay and interval 0 the first firing
    // waits for the delay, and advanceTimer() sets the flag then.
    timer->everyFrame = timer->covered == 0;
    // Scheduled from a late callback: that much of the wait is already over.
    timer->untilDue = timer->covered - (inTimedCallback() ? m_callbackLateness : 0.0f);
    timer->paused = isTargetPaused(target);
    m_timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, std::string_view key)
{
    dropEntries(
        m_timers, m_updateDepth > 0, [target, key](const Timer& t) { return t.target == target && t.key == key; });
}

bool Scheduler::isScheduled(const Ref* target, std::string_view key) const
{
    return findTimer(target, key) != nullptr;
}

Scheduler::Timer* Scheduler::findTimer(const Ref* target, std::string_view key) const
{
    for (const auto& timer : m_timers) {
        // A marked timer counts as gone, so isScheduled() is already false inside a timer's last
        // callback.
        if (!timer->removed && timer->target == target && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::unscheduleAllFor(Ref* target)
{
    const bool updating = m_updateDepth > 0;
    dropEntries(m_timers, updating, [target](const Timer& t) { return t.target == target; });
    dropEntries(m_updates, updating, [target](const Update& u) { return u.target == target; });
    // The mark is a bare pointer; left behind, it would pause a new object that happened to get
    // the same address.
    m_pausedTargets.erase(target);
}

void Scheduler::unscheduleAll()
{
    const bool updating = m_updateDepth > 0;
    dropEntries(m_timers, updating, [](const Timer&) { return true; });
    dropEntries(m_updates, updating, [](const Update&) { return true; });
    m_pausedTargets.clear();
}

void Scheduler::pauseTarget(Ref* target)
{
    m_pausedTargets.insert(target);
    for (auto& timer : m_timers) {
        timer->paused = timer->paused || timer->target == target;
    }
    for (auto& update : m_updates) {
        update->paused = update->paused || update->target == target;
    }
}

void Scheduler::resumeTarget(Ref* target)
{
    m_pausedTargets.erase(target);
    for (auto& timer : m_timers) {
        timer->paused = timer->paused && timer->target != target;
    }
    for (auto& update : m_updates) {
        update->paused = update->paused && update->target != target;
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    return m_pausedTargets.contains(target);
}

void Scheduler::update(float dt)
{
    // A depth and not a flag: an update() called from a callback must not erase entries the outer
    // loops still point to.
    ++m_updateDepth;
    runUpdates(dt);
    runTimers(dt);
    if (--m_updateDepth == 0) {
        purgeRemoved();
    }
}

void Scheduler::runUpdates(float dt)
{
    // Updates scheduled meanwhile start next frame; the entries stay in
    // memory until purgeRemoved, so the snapshot's pointers stay valid.
    std::vector<Update*> snapshot;
    snapshot.reserve(m_updates.size());
    for (const auto& update : m_updates) {
        snapshot.push_back(update.get());
    }
    for (Update* update : snapshot) {
        if (update->removed || update->paused) {
            continue;
        }
        RefPtr<Ref> keepAlive(update->target);
        // Updates are on time by definition, so a timer scheduled from one waits its full time
        // even if the update runs nested in a late callback.
        LatenessScope scope(*this, 0);
        update->callback(dt);
    }
}

void Scheduler::runTimers(float dt)
{
    // Timers added by a callback are appended and wait for the next frame.
    const std::size_t count = m_timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed because a callback may append and reallocate the vector. The Timer itself is on
        // the heap and nothing is erased meanwhile, so the reference holds.
        Timer& timer = *m_timers[i];
        if (!timer.removed && !timer.paused) {
            advanceTimer(timer, dt);
        }
    }
}

void Scheduler::advanceTimer(Timer& timer, float dt)
{
    timer.untilDue -= dt;
    if (timer.everyFrame) {
        timer.untilDue = 0;
        timer.covered = dt;
    }
    // Catches up on a long frame: with interval 1, 1 second left and dt 2.5, it fires 1.5 and then
    // 0.5 seconds late and leaves 0.5 to wait. The flags are tested again each round because the
    // callback may remove or pause its own timer.
    while (!timer.removed && !timer.paused && timer.untilDue <= 0) {
        const float lateness = static_cast<float>(-timer.untilDue);
        const float covered = static_cast<float>(timer.covered);
        // All bookkeeping is done before the callback, so whatever the callback changes is not
        // overwritten. A repeat of 2 gives three firings: remaining goes 2, 1, 0, and the firing
        // that finds 0 is the last.
        if (timer.remaining == 0) {
            timer.removed = true;
        } else if (timer.remaining != repeatForever) {
            --timer.remaining;
        }
        if (timer.interval > 0) {
            timer.untilDue += timer.interval;
            timer.covered = timer.interval;
        } else {
            timer.everyFrame = true;
        }
        RefPtr<Ref> keepAlive(timer.target);
        LatenessScope scope(*this, lateness);
        timer.callback(covered);
        // With interval 0 untilDue does not grow, so without this break the loop would not end for
        // a timer that repeats forever.
        if (timer.everyFrame) {
            break;
        }
    }
}

void Scheduler::purgeRemoved()
{
    std::erase_if(m_timers, [](const auto& timer) { return timer->removed; });
    std::erase_if(m_updates, [](const auto& update) { return update->removed; });
}

void Scheduler::performInMainThread(std::function<void()> task)
{
    std::lock_guard lock(m_taskMutex);
    m_tasks.push_back(std::move(task));
}

void Scheduler::runPendingTasks()
{
    // Tasks run after the lock is released, so a task may call performInMainThread() without
    // deadlock; what it queues lands in m_tasks for the next call.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_taskMutex);
        batch.swap(m_tasks);
    }
    for (auto& task : batch) {
        task();
    }
}

void Scheduler::discardPendingTasks()
{
    // Declared outside the locked block so that the tasks and whatever they captured are destroyed
    // after the mutex is released.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_taskMutex);
        dropped.swap(m_tasks);
    }
}

// Saves the outer lateness so nested callbacks restore it. The depth tells a callback that is on
// time from no callback at all, as lateness is 0 in both.
Scheduler::LatenessScope::LatenessScope(Scheduler& scheduler, float lateness)
    : m_scheduler(scheduler)
    , m_previous(scheduler.m_callbackLateness)
{
    m_scheduler.m_callbackLateness = lateness;
    ++m_scheduler.m_timedCallbackDepth;
}

Scheduler::LatenessScope::~LatenessScope()
{
    m_scheduler.m_callbackLateness = m_previous;
    --m_scheduler.m_timedCallbackDepth;
}

} // namespace yb
