#pragma once

#include "platform/PlatformView.h"

#include <memory>
#include <optional>

namespace yb {

class OffscreenSurface;

/// A view with no window and no display: frames are drawn into an
/// offscreen surface through the same Renderer a window uses, so its pixels
/// are what a player would see.
class HeadlessView final : public PlatformView {
public:
    /// The largest side accepted, to keep a typo from allocating gigabytes.
    static constexpr int maxSide = 8192;

    /// A view of `width` × `height` pixels; null (and one log line) when the
    /// size is out of range or the surface cannot be made. Caller owns it.
    [[nodiscard]] static std::unique_ptr<HeadlessView> create(int width, int height);

    /// Only create() can name the key, so only it constructs.
    class Key {
        friend class HeadlessView;
        Key() = default;
    };
    HeadlessView(Key, std::unique_ptr<OffscreenSurface> surface);
    ~HeadlessView() override;

    [[nodiscard]] Size frameSize() const override;
    [[nodiscard]] std::string name() const override { return "headless"; }
    void pumpEvents(InputRouter&) override { }
    [[nodiscard]] Renderer& renderer() override;

    /// The colour of pixel (x, y) of the last frame, origin top-left; nothing
    /// outside the surface.
    [[nodiscard]] std::optional<Color4B> pixelAt(int x, int y) const;

protected:
    void present() override { }

private:
    std::unique_ptr<OffscreenSurface> m_surface;
};

} // namespace yb
