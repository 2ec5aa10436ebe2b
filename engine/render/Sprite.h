#pragma once

#include "base/RefPtr.h"
#include "render/RenderTypes.h"
#include "render/SpriteFrame.h"
#include "scene/Node.h"

#include <string_view>

namespace yb {

/// A node that shows a sprite frame: a picture file, an atlas frame or a
/// texture. Its content size is the frame's untrimmed size (one pixel is one
/// design unit) and its anchor (0.5, 0.5). The displayed colour tints the
/// picture and the displayed opacity fades it.
///
/// The create functions return a sprite held by the frame's pool, or null
/// (and one log line naming the picture) when the picture is missing or
/// broken.
class Sprite : public Node {
public:
    /// A sprite of the picture file `file` (through the texture cache).
    [[nodiscard]] static Sprite* create(std::string_view file);
    /// A sprite of the cached atlas frame `name`.
    [[nodiscard]] static Sprite* createWithSpriteFrameName(std::string_view name);
    /// A sprite of `frame` (retained).
    [[nodiscard]] static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A sprite of the whole of `texture` (retained).
    [[nodiscard]] static Sprite* createWithTexture(Texture* texture);
    /// A sprite that shows nothing and has no size, for callers that must not
    /// hold a null sprite; setSpriteFrame / setTexture give it a picture later.
    [[nodiscard]] static Sprite* createEmpty();

    /// Shows `frame` (retained; null empties the sprite) and takes its size.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the cached atlas frame `name`; false (sprite unchanged) if missing.
    [[nodiscard]] bool setSpriteFrame(std::string_view name);
    /// Shows the whole of `texture` (retained; null empties the sprite).
    void setTexture(Texture* texture);
    /// Non-owning; null for an empty sprite.
    [[nodiscard]] Texture* getTexture() const;
    /// Non-owning; null for an empty sprite.
    [[nodiscard]] SpriteFrame* getSpriteFrame() const { return m_frame.get(); }

    void setBlendMode(BlendMode blend) { m_blend = blend; }
    [[nodiscard]] BlendMode getBlendMode() const { return m_blend; }
    /// Mirrors the picture inside the content box; the size is unchanged.
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }

    void draw(const DrawContext& context) override;

protected:
    friend class Node;
    explicit Sprite(SpriteFrame* frame);
    bool init() override;

private:
    RefPtr<SpriteFrame> m_frame;
    BlendMode m_blend = BlendMode::Alpha;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

} // namespace yb
