#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "render/Image.h"
#include "render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Texture;

namespace yb {

class PictureJob;
class Renderer;

/// A picture ready to draw. Its size is known from the start; its pixels
/// live in memory until the renderer that first draws it has made its
/// device texture, then only there (a device texture that cannot be read
/// back keeps the memory copy, unless the compressed bytes can make it
/// again). Drawing it with another renderer moves it there.
///
/// A texture made from compressed bytes decodes them when it is first drawn,
/// or earlier on the background decoder after preload().
///
/// Ownership: reference counted. Sprites, frames and the texture cache each
/// hold a reference.
class Texture : public Ref {
public:
    /// A texture of `image`, held by the frame's pool until retained.
    [[nodiscard]] static Texture* create(Image image);
    /// A texture of PNG or JPEG `bytes`, sized from their header and decoded
    /// later; held by the frame's pool until retained. Null (and one
    /// "image:" log line naming `name`) when the header is no usable picture.
    [[nodiscard]] static Texture* createDeferred(std::vector<std::uint8_t> bytes, std::string name);

    [[nodiscard]] int pixelsWide() const { return m_width; }
    [[nodiscard]] int pixelsHigh() const { return m_height; }
    /// The size in design units (one pixel is one unit).
    [[nodiscard]] Size getContentSize() const;

    /// Hands the decoding of a deferred picture to the background decoder;
    /// nothing to do once it is decoded.
    void preload();
    /// Decodes a deferred picture now (taking the background decoder's work
    /// when it is done or under way). False when its bytes are no usable
    /// picture (logged once); such a texture draws nothing.
    [[nodiscard]] bool decode();
    /// Every pixel is opaque. Known once decoded; false before.
    [[nodiscard]] bool isOpaque() const { return m_opaque; }
    /// The pixels were decoded: they are in memory or on a device.
    [[nodiscard]] bool isDecoded() const { return m_image || m_device; }
    /// The decoded pixels are held in memory: before the first draw, or
    /// beside a device texture that cannot be read back.
    [[nodiscard]] bool holdsPixelsInMemory() const { return m_image.has_value(); }
    /// Counts up over the textures of the process, never reused: tells a
    /// texture from one made later at the same address.
    [[nodiscard]] std::uint64_t serial() const { return m_serial; }

protected:
    ~Texture() override;

private:
    friend class Renderer;
    friend class DrawReplay;
    Texture(int width, int height);
    /// The pixels in memory: decoded first if needed, or read back from the
    /// device texture, or decoded again. Null for a broken picture.
    [[nodiscard]] const Image* pixelsInMemory();
    /// The device texture of m_owner now holds the pixels: forgets the memory
    /// copy when they can be had again.
    void releasePixels();
    /// The device texture goes; the pixels stay to be had.
    void dropDeviceTexture();
    void destroyDeviceTexture();

    int m_width;
    int m_height;
    std::uint64_t m_serial;
    std::optional<Image> m_image;
    /// The compressed bytes, for textures made from them.
    std::shared_ptr<PictureJob> m_job;
    bool m_opaque = false;
    bool m_broken = false;
    /// Owned; made by and valid for m_owner.
    SDL_Texture* m_device = nullptr;
    /// Non-owning; the renderer that made m_device (it tells us when it goes).
    Renderer* m_owner = nullptr;
    /// m_device can be locked to read its pixels (SDL's software renderer).
    bool m_deviceReadable = false;
    /// The device texture's current modulation, so unchanged state is not re-sent.
    Color4B m_deviceTint;
    BlendMode m_deviceBlend = BlendMode::Alpha;
};

} // namespace yb
