/*
 * Runs jobs on a fixed set of threads fed by one first-in, first-out queue. One mutex guards the
 * queue and the stop flag; workers sleep until a job or the stop arrives, and each job taken wakes
 * one waiting enqueue.
 */
#include "BoundedTaskQueue.h"

#include <algorithm>

namespace rankd {

// With a limit of 0 no job would ever fit, so it is raised to 1, as is the thread count.
BoundedTaskQueue::BoundedTaskQueue(std::size_t threads, std::size_t maxQueued)
    : m_maxQueued(std::max<std::size_t>(maxQueued, 1))
{
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
        m_threads.emplace_back([this] { work(); });
    }
}

BoundedTaskQueue::~BoundedTaskQueue()
{
    shutdown();
}

void BoundedTaskQueue::enqueue(std::function<void()> job)
{
    {
        std::unique_lock lock(m_mutex);
        m_roomFreed.wait(lock, [this] { return m_jobs.size() < m_maxQueued || m_stopping; });
        m_jobs.push_back(std::move(job));
    }
    m_jobReady.notify_one();
}

void BoundedTaskQueue::shutdown()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_jobReady.notify_all();
    m_roomFreed.notify_all();
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void BoundedTaskQueue::work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_jobReady.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
            // Empty here means stopping; jobs still queued are run first.
            if (m_jobs.empty()) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        m_roomFreed.notify_one();
        // Runs without the lock, so the other workers can go on.
        job();
    }
}

} // namespace rankd
