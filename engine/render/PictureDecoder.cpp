#include "render/PictureDecoder.h"

#include "base/EngineSlot.h"
#include "render/PictureJob.h"

namespace yb {

PictureDecoder& PictureDecoder::instance()
{
    if (PictureDecoder* running = EngineSlot<PictureDecoder>::get()) {
        return *running;
    }
    static PictureDecoder standalone;
    return standalone;
}

PictureDecoder::~PictureDecoder()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PictureDecoder::enqueue(std::shared_ptr<PictureJob> job)
{
    if (!job || !job->markQueued()) {
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { work(); });
        }
    }
    m_changed.notify_all();
}

bool PictureDecoder::isIdle() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.empty() && !m_busy;
}

void PictureDecoder::waitUntilIdle() const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void PictureDecoder::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) {
            return;
        }
        std::shared_ptr<PictureJob> job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        job->runQueued();
        job.reset();
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace yb
