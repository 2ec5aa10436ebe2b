#pragma once

#include "render/Image.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace yb {

/// The compressed bytes of one picture on their way to pixels, decoded by
/// whoever gets there first: the background decoder, or the main thread
/// when it needs the pixels before the decoder got to them. The bytes stay,
/// so the picture can be decoded again later.
///
/// Ownership: shared between the texture it belongs to and the decoder's queue.
class PictureJob {
public:
    /// `name` labels log lines.
    PictureJob(std::vector<std::uint8_t> bytes, std::string name);
    PictureJob(const PictureJob&) = delete;
    PictureJob& operator=(const PictureJob&) = delete;

    /// Marks the job for the background decoder; false when it is queued,
    /// decoding or decoded already (nothing to queue).
    [[nodiscard]] bool markQueued();
    /// The decoder's side: decodes unless someone else did or does.
    void runQueued();
    /// The pixels: what the decoder made, or decoded now on this thread, or
    /// waited for while the decoder is at it. Nothing (with the decoder's one
    /// log line) when the bytes are no usable picture. Each call after a
    /// successful one decodes again.
    [[nodiscard]] std::optional<Image> take();
    [[nodiscard]] const std::string& name() const { return m_name; }
    /// How many pictures take() has decoded itself so far, in the whole
    /// process: the decodes that a frame waited for.
    [[nodiscard]] static std::uint64_t decodesByTakers();

private:
    enum class State { Idle, Queued, Decoding, Decoded };

    [[nodiscard]] std::optional<Image> decode() const;

    const std::vector<std::uint8_t> m_bytes;
    const std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_decoded;
    State m_state = State::Idle;
    std::optional<Image> m_result;
};

} // namespace yb
