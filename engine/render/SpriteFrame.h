#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/RefPtr.h"
#include "render/Texture.h"

namespace yb {

/// A rectangle of a texture that a sprite shows: a whole picture or one
/// picture packed in an atlas, possibly trimmed of transparent borders and
/// possibly stored turned 90 degrees clockwise.
///
/// Ownership: reference counted; holds a reference to its texture.
class SpriteFrame : public Ref {
public:
    /// The whole of `texture` (retained). Null for a null texture.
    [[nodiscard]] static SpriteFrame* create(Texture* texture);
    /// `rect` of `texture` in pixels (origin top-left; for a rotated frame the
    /// unrotated size). `offset` moves the trimmed picture's centre from the
    /// centre of `originalSize` (y up). Null (and one "sprite frame:" log line)
    /// when the rectangle does not lie inside the texture or is empty.
    [[nodiscard]] static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                             Size originalSize);

    /// Whether `rect` (unrotated size) is non-empty and lies inside `texture`.
    [[nodiscard]] static bool fits(const Texture& texture, const Rect& rect, bool rotated);

    /// Non-owning; valid while the frame lives.
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }
    [[nodiscard]] bool isRotated() const { return m_rotated; }
    [[nodiscard]] Vec2 getOffset() const { return m_offset; }
    /// The untrimmed size: a sprite's content size.
    [[nodiscard]] Size getOriginalSize() const { return m_originalSize; }
    /// Where the trimmed picture sits inside the untrimmed box (y up).
    [[nodiscard]] Rect quadInOriginal() const;

private:
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace yb
