#include "support/RenderTestSupport.h"

#include "base/RefPtr.h"
#include "files/FileLookup.h"
#include "render/PictureDecoder.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

namespace yb::test {
namespace {

class TextureTest : public RenderFixture {
protected:
    /// A 16 x 8 PNG whose header is whole and whose pixel data is cut short.
    void writeCutPicture(std::string_view name) const
    {
        std::vector<std::uint8_t> bytes = pictureBytes(name, 16, 8, [](int x, int y) {
            return Color4B(static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 32), 7, 255);
        });
        bytes.resize(40);
        writeBytes(name, bytes);
    }

    /// Draws `texture` whole at the bottom-left of the canvas.
    void draw(Texture& texture)
    {
        canvas.begin();
        canvas.renderer().drawTexture(texture, Rect(0, 0, static_cast<float>(texture.pixelsWide()),
                                                    static_cast<float>(texture.pixelsHigh())),
                                      texture.getContentSize(), Affine::identity(), white);
        canvas.end();
    }

    OffscreenCanvas canvas{20, 20};
    TextureCache& cache = TextureCache::instance();
};

TEST_F(TextureTest, ADeferredPictureIsSizedByItsHeaderAndDecodedWhenFirstDrawn)
{
    writeCutPicture("cut.png");
    LogCapture log;
    Texture* texture = cache.addImageDeferred(file("cut.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelsWide(), 16);
    EXPECT_EQ(texture->pixelsHigh(), 8);
    EXPECT_TRUE(log.lines().empty()) << "nothing is decoded yet";

    draw(*texture);
    draw(*texture);
    EXPECT_EQ(log.count("image: cannot decode"), 1);
    EXPECT_TRUE(colorNear(canvas.pixel(2, 18), black)) << "a broken picture draws nothing";
    EXPECT_EQ(cache.addImage(file("cut.png")), nullptr);
}

TEST_F(TextureTest, APreloadedPictureIsDecodedOnceInTheBackground)
{
    writePicture("good.png", 4, 4, solid(green));
    writeCutPicture("cut.png");
    LogCapture log;
    ASSERT_TRUE(cache.preload(file("good.png")));
    ASSERT_TRUE(cache.preload(file("cut.png")));
    EXPECT_FALSE(cache.preload(file("absent.png")));
    PictureDecoder::instance().waitUntilIdle();
    EXPECT_EQ(log.count("image: cannot decode"), 1) << "the decoder found the fault";

    draw(*cache.addImageDeferred(file("cut.png")));
    EXPECT_EQ(log.count("image: cannot decode"), 1) << "and nobody decodes it again";
    Texture* good = cache.addImage(file("good.png"));
    ASSERT_NE(good, nullptr);
    draw(*good);
    EXPECT_TRUE(colorNear(canvas.pixel(2, 18), green));
}

TEST_F(TextureTest, ADrawnTextureKeepsItsPixelsOnlyOnTheDevice)
{
    writePicture("deferred.png", 4, 4, solid(blue));
    const RefPtr<Texture> painted(makeTexture(4, 4, solid(red)));
    const RefPtr<Texture> deferred(cache.addImage(file("deferred.png")));
    for (const RefPtr<Texture>& texture : {painted, deferred}) {
        EXPECT_TRUE(texture->holdsPixelsInMemory());
        draw(*texture);
        EXPECT_FALSE(texture->holdsPixelsInMemory());
        const Color4B shown = canvas.pixel(2, 18);
        draw(*texture);
        EXPECT_TRUE(colorNear(canvas.pixel(2, 18), shown, 0));
    }
    EXPECT_TRUE(colorNear(canvas.pixel(2, 18), blue, 0));
}

} // namespace
} // namespace yb::test
