#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/Image.h"
#include "render/RenderTypes.h"

struct SDL_Texture;

namespace yb {

class Renderer;

/// A picture ready to draw. It keeps its decoded image (for its size and
/// pixels) and makes the device texture lazily, for the renderer that first
/// draws it; drawing it with another renderer moves it there.
///
/// Ownership: reference counted. Sprites, frames and the texture cache each
/// hold a reference.
class Texture : public Ref {
public:
    /// A texture of `image`, held by the frame's pool until retained.
    [[nodiscard]] static Texture* create(Image image);

    [[nodiscard]] int pixelsWide() const { return m_image.width(); }
    [[nodiscard]] int pixelsHigh() const { return m_image.height(); }
    /// The size in design units (one pixel is one unit).
    [[nodiscard]] Size getContentSize() const;
    [[nodiscard]] const Image& image() const { return m_image; }

protected:
    ~Texture() override;

private:
    friend class Renderer;
    explicit Texture(Image image) : m_image(std::move(image)) {}
    void dropDeviceTexture();

    Image m_image;
    /// Owned; made by and valid for m_owner.
    SDL_Texture* m_device = nullptr;
    /// Non-owning; the renderer that made m_device (it tells us when it goes).
    Renderer* m_owner = nullptr;
    /// The device texture's current modulation, so unchanged state is not re-sent.
    Color4B m_deviceTint;
    BlendMode m_deviceBlend = BlendMode::Alpha;
};

} // namespace yb
