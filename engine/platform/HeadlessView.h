#pragma once

#include "platform/PlatformView.h"
#include "platform/SdlHandles.h"

#include <memory>
#include <optional>

namespace yb {

/// A view with no window and no display: frames are drawn by SDL's software
/// renderer into an offscreen surface, through the same Renderer a window
/// uses, so its pixels are what a player would see.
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
    HeadlessView(Key, SdlSurfacePtr surface, SdlRendererPtr sdlRenderer);
    ~HeadlessView() override;

    [[nodiscard]] Size frameSize() const override;
    [[nodiscard]] std::string name() const override { return "headless"; }
    void pumpEvents(InputRouter&) override { }
    [[nodiscard]] Renderer& renderer() override { return *m_renderer; }

    /// The colour of pixel (x, y) of the last frame, origin top-left; nothing
    /// outside the surface.
    [[nodiscard]] std::optional<Color4B> pixelAt(int x, int y) const;

protected:
    void present() override { }

private:
    // Declared in the order they depend on each other; destroyed in reverse.
    SdlSurfacePtr m_surface;
    SdlRendererPtr m_sdlRenderer;
    std::unique_ptr<Renderer> m_renderer;
};

} // namespace yb
