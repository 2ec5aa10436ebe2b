#pragma once

#include "platform/PlatformView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace yb {

class OffscreenSurface;

/// The view of a host that owns the screen (a phone's activity): frames
/// are drawn into an offscreen surface, exactly as the headless view draws
/// them, and handed to the host as pixels. Its input comes through the host
/// session's calls, not from the view; keeping the screen on is the host's
/// to do.
class HostView final : public PlatformView {
public:
    /// Told whether the screen is to stay on; may be empty.
    using KeepScreenOn = std::function<void(bool)>;

    /// A view of `width` × `height` pixels; null (and one log line) when the
    /// size is out of range or the surface cannot be made. Caller owns it.
    [[nodiscard]] static std::unique_ptr<HostView> create(int width, int height, KeepScreenOn keepScreenOn);

    /// Only create() can name the key, so only it constructs.
    class Key {
        friend class HostView;
        Key() = default;
    };
    HostView(Key, std::unique_ptr<OffscreenSurface> surface, KeepScreenOn keepScreenOn);
    ~HostView() override;

    [[nodiscard]] Size frameSize() const override;
    [[nodiscard]] std::string name() const override { return "host"; }
    void pumpEvents(InputRouter&) override { }
    [[nodiscard]] Renderer& renderer() override;
    void setKeepScreenOn(bool on) override;

    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    /// Copies the last frame drawn into `argb`, row after row from the
    /// top-left, each pixel as 0xAARRGGBB with alpha 255: Java's int colour.
    /// False, with `argb` untouched, when it holds fewer than width × height.
    [[nodiscard]] bool copyFrame(std::span<std::uint32_t> argb) const;

protected:
    void present() override { }

private:
    std::unique_ptr<OffscreenSurface> m_surface;
    KeepScreenOn m_keepScreenOn;
};

} // namespace yb
