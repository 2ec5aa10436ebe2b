#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace yb {

/// A pixel buffer that the host owns and that each frame is copied into
/// (on a phone, a Java int array handed to the frame call).
class HostFrameBuffer {
public:
    virtual ~HostFrameBuffer() = default;
    /// The pixels it holds; nothing when the host passed no buffer at all.
    [[nodiscard]] virtual std::optional<std::size_t> capacity() const = 0;
    /// Calls `write` with the buffer's pixels, which may be reached only
    /// during the call; false when they cannot be reached or `write` fails.
    virtual bool fill(const std::function<bool(std::span<std::uint32_t>)>& write) = 0;
};

} // namespace yb
