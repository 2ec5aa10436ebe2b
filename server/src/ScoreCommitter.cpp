#include "ScoreCommitter.h"

namespace rankd {

ScoreCommitter::ScoreCommitter(Write write)
    : m_write(std::move(write))
    , m_thread([this] { run(); })
{
}

ScoreCommitter::~ScoreCommitter()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_one();
    m_thread.join();
}

void ScoreCommitter::submit(ScoreReport report, Done done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back({ std::move(report), std::move(done) });
    }
    m_queued.notify_one();
}

void ScoreCommitter::run()
{
    std::vector<Pending> group;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_queued.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty()) {
                return;
            }
            // Everything that queued while the last group committed, up to a bound.
            const std::size_t taken = std::min(m_queue.size(), maxGroup);
            group.assign(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.begin() + taken));
            m_queue.erase(m_queue.begin(), m_queue.begin() + taken);
        }
        commit(group);
        group.clear();
    }
}

void ScoreCommitter::commit(std::vector<Pending>& group)
{
    std::vector<ScoreReport> reports;
    reports.reserve(group.size());
    for (const Pending& pending : group) {
        reports.push_back(pending.report);
    }
    const std::optional<std::vector<bool>> counted = m_write(reports);
    for (std::size_t i = 0; i < group.size(); ++i) {
        group[i].done(counted ? std::optional<bool>((*counted)[i]) : std::nullopt);
    }
}

} // namespace rankd
