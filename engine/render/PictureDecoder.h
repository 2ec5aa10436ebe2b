#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace yb {

class PictureJob;

/// One background thread that decodes queued pictures in order, so that
/// the main thread finds them decoded when it first draws them. It starts
/// with the first job and stops with the engine.
class PictureDecoder {
public:
    /// The running engine's decoder; outside an engine, a standalone one
    /// that stops with the process.
    static PictureDecoder& instance();

    /// One per engine: use instance().
    PictureDecoder() = default;
    /// Finishes the job at hand and drops the rest.
    ~PictureDecoder();

    /// Queues `job` (shared with its texture) unless it is queued or decoded already.
    void enqueue(std::shared_ptr<PictureJob> job);
    /// Nothing is queued or being decoded; for benchmarks and tests.
    [[nodiscard]] bool isIdle() const;
    /// Blocks until isIdle(); for benchmarks and tests.
    void waitUntilIdle() const;

    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

private:
    void work();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<std::shared_ptr<PictureJob>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace yb
