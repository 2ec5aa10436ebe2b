#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace yb::test {

/// A stand-in for the scheduler's main-thread queue: any thread posts, the
/// test thread pumps.
class MainQueue {
public:
    using Task = std::function<void()>;

    void post(Task task)
    {
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_ready.notify_all();
    }

    /// A poster for HttpClient; the queue must outlive whoever holds it.
    [[nodiscard]] std::function<void(Task)> poster()
    {
        return [this](Task task) { post(std::move(task)); };
    }

    /// Runs tasks on the calling thread until `done` holds; false when
    /// `limit` runs out first.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            Task task;
            {
                std::unique_lock lock(m_mutex);
                if (!m_ready.wait_until(lock, deadline, [this] { return !m_tasks.empty(); })) {
                    return false;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
        return true;
    }

    /// Waits until a task is queued, without running it.
    bool waitForTask(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        return m_ready.wait_for(lock, limit, [this] { return !m_tasks.empty(); });
    }

    /// Runs the tasks queued so far.
    void drain()
    {
        std::deque<Task> tasks;
        {
            std::lock_guard lock(m_mutex);
            tasks.swap(m_tasks);
        }
        for (Task& task : tasks) {
            task();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Task> m_tasks;
};

} // namespace yb::test
