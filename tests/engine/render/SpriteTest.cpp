#include "support/RenderTestSupport.h"

#include "render/ColorLayer.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace yb::test {
namespace {

class SpriteTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        root = Node::create();
    }

    OffscreenCanvas canvas{100, 100};
    /// Made on the test's engine, whose pool it starts in.
    RefPtr<Node> root;

    Sprite* addSprite(int width, int height, const Painter& paint, Vec2 position)
    {
        Sprite* sprite = Sprite::createWithTexture(makeTexture(width, height, paint));
        sprite->setPosition(position);
        // From here on the tree keeps the sprite alive, which is why the tests can work with the
        // plain pointer.
        root->addChild(sprite);
        return sprite;
    }
};

TEST_F(SpriteTest, TakesThePictureSizeAndCentresOnItsPosition)
{
    Sprite* sprite = addSprite(10, 6, solid(red), Vec2(30, 40));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 6));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    canvas.drawFrame(*root);
    // x 25..35, y 37..43 in world units.
    EXPECT_TRUE(colorNear(canvas.pixel(25, 57), red));
    // The top edge at y 43 is where row 57 starts and the bottom edge at y 37 is where row 62
    // ends, so rows 56 and 63 are the first ones outside.
    EXPECT_TRUE(colorNear(canvas.pixel(34, 62), red));
    EXPECT_TRUE(colorNear(canvas.pixel(24, 60), black));
    EXPECT_TRUE(colorNear(canvas.pixel(30, 56), black));
    EXPECT_TRUE(colorNear(canvas.pixel(30, 63), black));
}

TEST_F(SpriteTest, ColourTintsAndOpacityFades)
{
    Sprite* tinted = addSprite(10, 10, solid(white), Vec2(20, 50));
    tinted->setColor(Color3B{67, 103, 166});
    Sprite* faded = addSprite(10, 10, solid(white), Vec2(60, 50));
    faded->setOpacity(64);
    canvas.drawFrame(*root);
    EXPECT_TRUE(colorNear(canvas.pixel(20, 50), Color4B(67, 103, 166, 255)));
    // White at opacity 64 over the black background gives 255 * 64 / 255 = 64 in each channel.
    EXPECT_TRUE(colorNear(canvas.pixel(60, 50), Color4B(64, 64, 64, 255)));
}

TEST_F(SpriteTest, RotatesClockwiseAboutItsAnchor)
{
    Sprite* sprite = addSprite(20, 10, [](int x, int) { return x < 10 ? red : blue; }, Vec2(50, 50));
    sprite->setRotation(90);
    canvas.drawFrame(*root);
    // A clockwise quarter turn carries the left half to the top. The box becomes 10 wide and 20
    // high, x 45..55, so column 43 is now outside although the unturned picture would cover it.
    EXPECT_TRUE(colorNear(canvas.pixel(50, 44), red));
    EXPECT_TRUE(colorNear(canvas.pixel(50, 56), blue));
    EXPECT_TRUE(colorNear(canvas.pixel(43, 50), black));
    // The counters tell which copy path ran, which the pixels alone cannot show.
    EXPECT_EQ(canvas.renderer().stats().rotatedCopies, 1u);
    EXPECT_EQ(canvas.renderer().stats().plainCopies, 0u);
}

TEST_F(SpriteTest, ScaleAndFitKeepThePlainCopy)
{
    Sprite* sprite = addSprite(10, 10, solid(green), Vec2(20, 20));
    sprite->setScale(2, 1.5f);
    canvas.drawFrame(*root, 2);
    // World x 10..30, y 12.5..27.5; two pixels a unit.
    EXPECT_TRUE(colorNear(canvas.pixel(21, 55), green));
    EXPECT_TRUE(colorNear(canvas.pixel(58, 55), green));
    EXPECT_TRUE(colorNear(canvas.pixel(18, 55), black));
    // The top edge lies 27.5 * 2 = 55 pixels above the bottom, which is row 45, so row 42 is just
    // outside the box.
    EXPECT_TRUE(colorNear(canvas.pixel(40, 42), black));
    EXPECT_EQ(canvas.renderer().stats().plainCopies, 1u);
}

TEST_F(SpriteTest, FlippingMirrorsInsideTheSameBox)
{
    Sprite* sprite = addSprite(20, 10, [](int x, int) { return x < 10 ? red : blue; }, Vec2(50, 50));
    sprite->setFlippedX(true);
    canvas.drawFrame(*root);
    EXPECT_TRUE(colorNear(canvas.pixel(45, 50), blue));
    EXPECT_TRUE(colorNear(canvas.pixel(55, 50), red));
    // Mirroring leaves the geometry alone: 50 - 10 = 40 and 50 - 5 = 45, the same as without the
    // flip.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(40, 45, 20, 10));
}

TEST_F(SpriteTest, MissingPictureGivesNullAndLogsItsName)
{
    LogCapture log;
    EXPECT_EQ(Sprite::create(file("ui/gone.png")), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(log.count("gone.png"), 1);
    writeText("ui/broken.png", "not a picture");
    EXPECT_EQ(Sprite::create(file("ui/broken.png")), nullptr);
    EXPECT_EQ(log.count("broken.png"), 1);
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingUntilItGetsAPicture)
{
    Sprite* sprite = Sprite::createEmpty();
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(50, 50);
    root->addChild(sprite);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    canvas.drawFrame(*root);
    EXPECT_EQ(canvas.renderer().stats().drawCalls, 0u);

    sprite->setTexture(makeTexture(4, 4, solid(yellow)));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    canvas.drawFrame(*root);
    EXPECT_TRUE(colorNear(canvas.pixel(50, 50), yellow));
    // The cast gives the null the type of a frame pointer. The sprite is empty again afterwards,
    // and a count of 0 right after a frame that did draw shows that the counter does not add up
    // over frames.
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    canvas.drawFrame(*root);
    EXPECT_EQ(canvas.renderer().stats().drawCalls, 0u);
}

TEST_F(SpriteTest, SpriteFromAFileSharesTheCachedTexture)
{
    writePicture("ui/p_coin.png", 8, 8, solid(yellow));
    Sprite* first = Sprite::create(file("ui/p_coin.png"));
    Sprite* second = Sprite::create(file("ui/p_coin.png"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(first->getContentSize(), Size(8, 8));
}

TEST_F(SpriteTest, AdditiveBlendAddsLight)
{
    root->addChild(ColorLayer::create(Color4B(100, 0, 0, 255), 100, 100));
    Sprite* glow = addSprite(10, 10, solid(Color4B(0, 0, 200, 255)), Vec2(50, 50));
    glow->setBlendMode(BlendMode::Additive);
    canvas.drawFrame(*root);
    // Red is 100 + 0 and blue is 0 + 200; normal blending of the opaque glow would leave (0, 0,
    // 200).
    EXPECT_TRUE(colorNear(canvas.pixel(50, 50), Color4B(100, 0, 200, 255)));
}

TEST_F(SpriteTest, ColourLayerFillsItsBoxWithItsAlphaAsOpacity)
{
    ColorLayer* layer = ColorLayer::create(Color4B(30, 35, 44, 128), 40, 20);
    layer->setPosition(10, 10);
    root->addChild(layer);
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_EQ(layer->getColor(), (Color3B{30, 35, 44}));
    EXPECT_EQ(layer->getContentSize(), Size(40, 20));
    canvas.drawFrame(*root, 1, white);
    // Alpha 128 over white makes red 30 * 128 / 255 + 255 * 127 / 255, about 142. The box covers x
    // 10..50 and y 10..30, that is rows 70..89, so the next two probes miss it above and to the
    // right.
    EXPECT_TRUE(colorNear(canvas.pixel(30, 80), Color4B(142, 145, 149, 255)));
    EXPECT_TRUE(colorNear(canvas.pixel(30, 65), white));
    EXPECT_TRUE(colorNear(canvas.pixel(55, 80), white));

    layer->setOpacity(255);
    canvas.drawFrame(*root, 1, white);
    EXPECT_TRUE(colorNear(canvas.pixel(30, 80), Color4B(30, 35, 44, 255)));
}

TEST_F(SpriteTest, ColourLayerWithoutSizeCoversTheVisibleArea)
{
    ColorLayer* layer = ColorLayer::create(Color4B(0, 0, 0, 255));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Director::instance().getVisibleSize());
    EXPECT_EQ(layer->getAnchorPoint(), Vec2());
}

} // namespace
} // namespace yb::test
