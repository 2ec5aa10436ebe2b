#include "render/PictureJob.h"

#include <atomic>
#include <utility>

namespace yb {
namespace {

std::atomic<std::uint64_t> g_decodesByTakers { 0 };

} // namespace

PictureJob::PictureJob(std::vector<std::uint8_t> bytes, std::string name)
    : m_bytes(std::move(bytes))
    , m_name(std::move(name))
{
}

bool PictureJob::markQueued()
{
    std::lock_guard lock(m_mutex);
    if (m_state != State::Idle) {
        return false;
    }
    m_state = State::Queued;
    return true;
}

void PictureJob::runQueued()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Queued) {
            return;
        }
        m_state = State::Decoding;
    }
    std::optional<Image> image = decode();
    {
        std::lock_guard lock(m_mutex);
        m_result = std::move(image);
        m_state = State::Decoded;
    }
    m_decoded.notify_all();
}

std::optional<Image> PictureJob::take()
{
    std::unique_lock lock(m_mutex);
    if (m_state == State::Idle || m_state == State::Queued) {
        // The decoder has not started on it: quicker to decode here than to wait.
        m_state = State::Decoding;
        lock.unlock();
        ++g_decodesByTakers;
        std::optional<Image> image = decode();
        lock.lock();
        m_state = State::Idle;
        return image;
    }
    m_decoded.wait(lock, [this] { return m_state != State::Decoding; });
    m_state = State::Idle;
    return std::exchange(m_result, std::nullopt);
}

std::uint64_t PictureJob::decodesByTakers()
{
    return g_decodesByTakers;
}

std::optional<Image> PictureJob::decode() const
{
    return Image::decode(m_bytes, m_name);
}

} // namespace yb
