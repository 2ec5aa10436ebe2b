/*
 * Steps a private Scheduler by hand with chosen frame lengths and checks which callbacks ran, in
 * which frame, and with what elapsed time and lateness. The callbacks capture locals of the test
 * by reference and write their results there. Where the frame number matters, the loop sets the
 * counter before it calls update(), so a callback records the frame it runs in. The later tests
 * change the scheduler from inside callbacks and post tasks to it from other threads.
 */
#include "scheduler/Scheduler.h"

#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>

namespace yb {
namespace {

using test::ProbeNode;

/// A scheduler of its own with one target node.
class SchedulerTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_target = Node::create();
    }

    /// Steps the scheduler alone, `count` frames of `dt`.
    void advance(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            m_scheduler.update(dt);
        }
    }

    Scheduler m_scheduler;
    RefPtr<Node> m_target;
};

struct FiringCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    // Frame numbers count from 1, and frame n ends at n * 0.1 s.
    std::vector<int> firingFrames;
};

std::string caseName(const ::testing::TestParamInfo<FiringCase>& info)
{
    return info.param.name;
}

class TimerFiringTest : public SchedulerTest, public ::testing::WithParamInterface<FiringCase> { };

// Frames of 0.1 s; a timer fires in the frame whose end reaches its due time.
TEST_P(TimerFiringTest, FiresInTheFramesItIsDue)
{
    const FiringCase& c = GetParam();
    std::vector<int> fired;
    int frame = 0;
    m_scheduler.schedule(
        m_target.get(), "t", [&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay, false);
    for (frame = 1; frame <= 12; ++frame) {
        m_scheduler.update(0.1f);
    }
    EXPECT_EQ(fired, c.firingFrames);
    // A timer with a finite repeat count must have removed itself within the 12 frames; one that
    // repeats forever must still be there.
    EXPECT_EQ(m_scheduler.isScheduled(m_target.get(), "t"), c.repeat == Scheduler::repeatForever);
}

// With an interval of 0.25 s the due times are 0.25, 0.5, 0.75 and 1.0 s, which frames 3, 5, 8 and
// 10 reach; 1.25 s lies past the last frame. The repeat count excludes the first firing, so 2
// gives three firings. A delay takes the place of the first interval: 0.35 s is reached in frame
// 4, and 0.35 + 0.25 = 0.6 s in frame 6.
INSTANTIATE_TEST_SUITE_P(Cases, TimerFiringTest,
    ::testing::Values(
        FiringCase { "everyFrame", 0, Scheduler::repeatForever, 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 } },
        FiringCase { "interval", 0.25f, Scheduler::repeatForever, 0, { 3, 5, 8, 10 } },
        FiringCase { "twoRepeats", 0.25f, 2, 0, { 3, 5, 8 } },
        FiringCase { "delayThenInterval", 0.25f, 1, 0.35f, { 4, 6 } }, FiringCase { "once", 0, 0, 0.35f, { 4 } },
        FiringCase { "delayThenEveryFrame", 0, 2, 0.35f, { 4, 5, 6 } }),
    caseName);

TEST_F(SchedulerTest, LongFrameFiresEveryDueTimeWithItsLateness)
{
    std::vector<float> lateness;
    std::vector<float> covered;
    m_scheduler.schedule(
        m_target.get(), "t",
        [&](float dt) {
            covered.push_back(dt);
            lateness.push_back(m_scheduler.callbackLateness());
        },
        0.1f, Scheduler::repeatForever, 0, false);
    // One frame spans the due times 0.1, 0.2 and 0.3 s, so the timer fires three times. Lateness
    // is the frame's end minus the due time: 0.35 - 0.1 = 0.25, then 0.15, then 0.05.
    m_scheduler.update(0.35f);
    ASSERT_EQ(lateness.size(), 3u);
    EXPECT_NEAR(lateness[0], 0.25f, 1e-6);
    EXPECT_NEAR(lateness[1], 0.15f, 1e-6);
    EXPECT_NEAR(lateness[2], 0.05f, 1e-6);
    // Each catch-up firing is given its own interval, not the 0.35 s of the frame.
    EXPECT_EQ(covered, std::vector<float>(3, 0.1f));
    // The lateness belongs to the running callback, so outside one it reads zero.
    EXPECT_EQ(m_scheduler.callbackLateness(), 0);
    EXPECT_FALSE(m_scheduler.inTimedCallback());
}

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItsPreviousFiring)
{
    std::vector<float> covered;
    m_scheduler.schedule(
        m_target.get(), "t", [&](float dt) { covered.push_back(dt); }, 0.25f, 1, 0.35f, false);
    // With no interval, delay or repeat this timer fires once, in the first frame, and gets that
    // frame's 0.1 s.
    m_scheduler.schedule(
        m_target.get(), "frame", [&](float dt) { covered.push_back(dt); }, 0, 0, 0, false);
    advance(6, 0.1f);
    // The first firing of "t" covers its whole delay of 0.35 s (frame 4) and the second one
    // interval of 0.25 s (frame 6), although the frames are 0.1 s long.
    EXPECT_EQ(covered, (std::vector<float> { 0.1f, 0.35f, 0.25f }));
}

// The 50th firing is due at 50 * 0.07 = 3.5 s, which is frame 210. A timer that restarted its
// interval at the end of each frame it fired in would need 5 whole frames per firing, and its 50th
// would fall in frame 250, after the loop has ended.
TEST_F(SchedulerTest, IntervalTimerDoesNotDriftAtSixtyFramesASecond)
{
    int firings = 0;
    int frameOfFiftieth = 0;
    int frame = 0;
    m_scheduler.schedule(
        m_target.get(), "volley",
        [&](float) {
            if (++firings == 50) {
                frameOfFiftieth = frame;
            }
        },
        0.07f, Scheduler::repeatForever, 0, false);
    for (frame = 1; frame <= 240; ++frame) {
        m_scheduler.update(1.0f / 60);
    }
    EXPECT_NEAR(frameOfFiftieth / 60.0, 3.5, 1.0 / 60);
}

TEST_F(SchedulerTest, TimerScheduledFromALateCallbackStartsAsLateAsItFired)
{
    int launched = 0;
    int frame = 0;
    int frameOfFiftieth = 0;
    // The function is a named std::function because it passes itself to schedule(). It captures by
    // reference, so it has to outlive the update loop below.
    std::function<void(float)> launch = [&](float) {
        if (++launched == 50) {
            frameOfFiftieth = frame;
            // Ending the chain here keeps the count at exactly 50 for the frames that remain.
            return;
        }
        // Each link is a one-shot timer that reuses the key of the one now firing. Its 0.07 s must
        // count from the moment this one was due, not from the end of the frame.
        m_scheduler.schedule(m_target.get(), "next", launch, 0, 0, 0.07f, false);
    };
    // Due almost at the start of frame 1, the first link fires nearly a whole frame late.
    m_scheduler.schedule(m_target.get(), "next", launch, 0, 0, 0.0001f, false);
    for (frame = 1; frame <= 240; ++frame) {
        m_scheduler.update(1.0f / 60);
    }
    EXPECT_EQ(launched, 50);
    // After the first link come 49 delays, 49 * 0.07 = 3.43 s. If lateness were dropped, each
    // delay would round up to 5 frames and the chain would not finish within 240.
    EXPECT_NEAR(frameOfFiftieth / 60.0, 49 * 0.07, 1.0 / 60);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling)
{
    std::vector<std::string> order;
    RefPtr<Node> second = Node::create();
    RefPtr<Node> third = Node::create();
    m_scheduler.scheduleUpdate(m_target.get(), 5, [&](float) { order.push_back("p5"); });
    m_scheduler.scheduleUpdate(second.get(), -1, [&](float) { order.push_back("p-1"); });
    m_scheduler.scheduleUpdate(third.get(), 5, [&](float) { order.push_back("p5 later"); });
    m_scheduler.update(frameTime);
    // Lower numbers run first, and equal priorities keep the order in which they were scheduled.
    EXPECT_EQ(order, (std::vector<std::string> { "p-1", "p5", "p5 later" }));
}

TEST_F(SchedulerTest, PausedTargetStandsStillAndLosesNoTime)
{
    std::vector<int> fired;
    int frame = 0;
    m_scheduler.schedule(
        m_target.get(), "t", [&](float) { fired.push_back(frame); }, 0.25f, Scheduler::repeatForever, 0, false);
    int updates = 0;
    m_scheduler.scheduleUpdate(m_target.get(), 0, [&](float) { ++updates; });
    for (frame = 1; frame <= 2; ++frame) {
        m_scheduler.update(0.1f);
    }
    m_scheduler.pauseTarget(m_target.get());
    EXPECT_TRUE(m_scheduler.isTargetPaused(m_target.get()));
    // The counter carries on from the loop before, so recorded frames are numbered across the
    // pause.
    for (; frame <= 12; ++frame) {
        m_scheduler.update(0.1f);
    }
    m_scheduler.resumeTarget(m_target.get());
    for (; frame <= 15; ++frame) {
        m_scheduler.update(0.1f);
    }
    // The timer had gathered 0.2 s before the pause and needs 0.05 s more, so it fires in frame
    // 13, the first after resuming. The next firing, at 0.5 s of unpaused time, falls in frame 15.
    EXPECT_EQ(fired, (std::vector<int> { 13, 15 }));
    EXPECT_EQ(updates, 2 + 3);
}

TEST_F(SchedulerTest, WhatIsScheduledForAPausedTargetStartsPaused)
{
    int calls = 0;
    m_scheduler.pauseTarget(m_target.get());
    m_scheduler.schedule(
        m_target.get(), "t", [&](float) { ++calls; }, 0, Scheduler::repeatForever, 0, false);
    m_scheduler.scheduleUpdate(m_target.get(), 0, [&](float) { ++calls; });
    RefPtr<Node> other = Node::create();
    // The last argument starts this timer paused, although its target was not paused beforehand.
    m_scheduler.schedule(
        other.get(), "t", [&](float) { ++calls; }, 0, Scheduler::repeatForever, 0, true);
    advance(3, frameTime);
    EXPECT_EQ(calls, 0);
    m_scheduler.resumeTarget(m_target.get());
    m_scheduler.resumeTarget(other.get());
    advance(1, frameTime);
    // One call from each of the three callbacks: the frames missed while paused are not made up.
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, SameKeyReplacesAndUnscheduleStops)
{
    std::vector<std::string> fired;
    m_scheduler.schedule(
        m_target.get(), "k", [&](float) { fired.push_back("first"); }, 0, 5, 0, false);
    m_scheduler.schedule(
        m_target.get(), "k", [&](float) { fired.push_back("second"); }, 0, 5, 0, false);
    advance(1, frameTime);
    // With 5 repeats the timer would still have firings left, so the silence in the next frame
    // comes from this call.
    m_scheduler.unschedule(m_target.get(), "k");
    advance(1, frameTime);
    EXPECT_EQ(fired, std::vector<std::string> { "second" });
    EXPECT_FALSE(m_scheduler.isScheduled(m_target.get(), "k"));
}

TEST_F(SchedulerTest, CallbacksMayChangeTheSchedulerMidFrame)
{
    std::vector<std::string> fired;
    RefPtr<Node> other = Node::create();
    m_scheduler.schedule(
        m_target.get(), "self",
        [&](float) {
            fired.push_back("self");
            // The callback removes its own timer and goes on using its captures, so the function
            // object has to stay alive until it returns.
            m_scheduler.unschedule(m_target.get(), "self");
            // The victim was scheduled later and has not run yet in this frame; removing it must
            // take effect at once.
            m_scheduler.unschedule(other.get(), "victim");
            m_scheduler.schedule(
                m_target.get(), "added", [&](float) { fired.push_back("added"); }, 0, 0, 0, false);
        },
        0, Scheduler::repeatForever, 0, false);
    m_scheduler.schedule(
        other.get(), "victim", [&](float) { fired.push_back("victim"); }, 0, Scheduler::repeatForever, 0, false);
    advance(1, frameTime);
    // The timer added during the frame waits for the next one.
    EXPECT_EQ(fired, std::vector<std::string> { "self" });
    advance(2, frameTime);
    EXPECT_EQ(fired, (std::vector<std::string> { "self", "added" }));
}

TEST_F(SchedulerTest, UnscheduleAllInsideACallbackEndsTheFrameQuietly)
{
    int calls = 0;
    for (const char* key : { "a", "b", "c" }) {
        m_scheduler.schedule(
            m_target.get(), key,
            [&](float) {
                ++calls;
                m_scheduler.unscheduleAll();
            },
            0, Scheduler::repeatForever, 0, false);
    }
    m_scheduler.scheduleUpdate(m_target.get(), 0, [&](float) { ++calls; });
    advance(3, frameTime);
    // The update callback runs before the timers and makes the first call; the first timer makes
    // the second and clears everything. If timers ran first, the update would be gone and the
    // count would be 1.
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, TargetStaysAliveUntilItsCallbackReturns)
{
    bool destroyed = false;
    RefPtr<ProbeNode> probe = ProbeNode::create(&destroyed);
    Director::instance().reset(); // drains the pool: the RefPtr is the only owner now
    ASSERT_FALSE(destroyed);
    bool aliveInside = false;
    m_scheduler.schedule(
        probe.get(), "t",
        [&](float) {
            ProbeNode* raw = probe.get();
            m_scheduler.unscheduleAllFor(raw);
            // The schedule entry and the test's own reference are both gone now, so only a
            // reference the scheduler holds during the call can keep the node alive for touch().
            probe.reset();
            raw->touch();
            aliveInside = !destroyed;
        },
        0, 0, 0, false);
    advance(1, frameTime);
    EXPECT_TRUE(aliveInside);
    // That last reference must be released by the time update() returns.
    EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerTest, TasksFromOtherThreadsRunInOrderOnTheNextCall)
{
    std::vector<int> ran;
    auto post = [this, &ran](int first) {
        for (int i = first; i < first + 100; ++i) {
            m_scheduler.performInMainThread([&ran, i] { ran.push_back(i); });
        }
    };
    std::thread a(post, 0);
    std::thread b(post, 1000);
    // The tasks write to the vector only when runPendingTasks() runs them on this thread, so the
    // vector needs no lock.
    a.join();
    b.join();
    // A task posted by a running task must wait for the next runPendingTasks(), hence 200 results
    // below and -1 only after the second call.
    m_scheduler.performInMainThread([&] { m_scheduler.performInMainThread([&] { ran.push_back(-1); }); });
    m_scheduler.runPendingTasks();
    ASSERT_EQ(ran.size(), 200u);
    std::vector<int> fromA;
    std::vector<int> fromB;
    // How the two threads interleave is open; only the order within each thread is fixed, so the
    // results are split by thread before checking.
    std::partition_copy(
        ran.begin(), ran.end(), std::back_inserter(fromA), std::back_inserter(fromB), [](int v) { return v < 1000; });
    EXPECT_TRUE(std::is_sorted(fromA.begin(), fromA.end()));
    EXPECT_TRUE(std::is_sorted(fromB.begin(), fromB.end()));
    m_scheduler.runPendingTasks();
    EXPECT_EQ(ran.back(), -1);
}

TEST_F(SchedulerTest, DiscardedTasksNeverRun)
{
    bool ran = false;
    m_scheduler.performInMainThread([&] { ran = true; });
    m_scheduler.discardPendingTasks();
    m_scheduler.runPendingTasks();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace yb
