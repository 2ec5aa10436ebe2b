/*
 * Builds sprites from files, cached names, frames or textures and passes their picture to the
 * renderer. Each route to a visible sprite ends in a SpriteFrame held by m_frame: a bare texture
 * is first wrapped in a frame covering it, and a name is looked up in SpriteFrameCache. Setting a
 * frame also resets the content size, which draw uses to mirror the picture. A null m_frame is a
 * valid state with zero size that draws nothing.
 */
#include "render/Sprite.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace yb {

Sprite::Sprite(SpriteFrame* frame) : m_frame(frame) {}

bool Sprite::init()
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Reads the frame the constructor stored, so m_frame has to be set before init runs.
    setContentSize(m_frame ? m_frame->getOriginalSize() : Size());
    return true;
}

Sprite* Sprite::create(std::string_view file)
{
    // The cache logs the missing or broken file by name.
    Texture* texture = TextureCache::instance().addImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view name)
{
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        logTagged("sprite", "no sprite frame given");
        return nullptr;
    }
    return createWith<Sprite>(frame);
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    if (!texture) {
        logTagged("sprite", "no texture given");
        return nullptr;
    }
    return createWith<Sprite>(SpriteFrame::create(texture));
}

Sprite* Sprite::createEmpty()
{
    return createWith<Sprite>(nullptr);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    m_frame = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

bool Sprite::setSpriteFrame(std::string_view name)
{
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    // Leaves before touching m_frame, so the old picture stays; the lookup has already logged the
    // name.
    if (!frame) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture* texture)
{
    // A null texture yields a null frame, which empties the sprite.
    setSpriteFrame(SpriteFrame::create(texture));
}

Texture* Sprite::getTexture() const
{
    return m_frame ? m_frame->getTexture() : nullptr;
}

void Sprite::draw(const DrawContext& context)
{
    if (!m_frame) {
        return;
    }
    const Size size = getContentSize();
    Affine transform = context.transform;
    if (m_flippedX) {
        // Maps x to width - x: in a box 100 wide, 0 lands on 100 and 30 on 70, so the mirrored
        // picture stays inside the box.
        transform = transform * Affine{-1, 0, 0, 1, size.width, 0};
    }
    if (m_flippedY) {
        transform = transform * Affine{1, 0, 0, -1, 0, size.height};
    }
    const TextureQuad quad{m_frame->getTexture(), m_frame->getRect(),        m_frame->isRotated(),
                           m_frame->quadInOriginal(), Color4B(context.color, context.opacity), m_blend};
    context.renderer.drawTexture(quad, transform);
}

} // namespace yb
