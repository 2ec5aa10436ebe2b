#pragma once

#include "RankStore.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rankd {

/// Commits score reports in groups: one thread writes, and while one group
/// commits (and syncs to disk) the reports that arrive queue up, to be
/// committed together next. Each report is answered only once its group has
/// committed, so an answered report is as durable as one committed alone,
/// and a burst of reports costs one sync per group instead of one each.
class ScoreCommitter {
public:
    /// Whether the report counted: true, false for an unknown player, nothing when the store failed.
    using Done = std::function<void(std::optional<bool> counted)>;
    /// Writes one group in one transaction (RankStore::recordScores).
    using Write = std::function<std::optional<std::vector<bool>>(std::span<const ScoreReport> reports)>;

    /// The most reports in one transaction.
    static constexpr std::size_t maxGroup = 512;

    explicit ScoreCommitter(Write write);
    /// Commits what is queued, then ends the thread.
    ~ScoreCommitter();
    ScoreCommitter(const ScoreCommitter&) = delete;
    ScoreCommitter& operator=(const ScoreCommitter&) = delete;

    /// Queues the report; `done` is called on the committer's thread.
    void submit(ScoreReport report, Done done);

private:
    struct Pending {
        ScoreReport report;
        Done done;
    };

    void run();
    void commit(std::vector<Pending>& group);

    const Write m_write;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::vector<Pending> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace rankd
