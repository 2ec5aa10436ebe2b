#include "support/RenderTestSupport.h"

#include "base/RefPtr.h"
#include "render/Image.h"
#include "render/TextureCache.h"

#include <random>

namespace yb::test {
namespace {

/// Noise, so the compressed stream is long enough to cut.
Painter noise()
{
    return [](int x, int y) {
        const auto v = static_cast<std::uint8_t>((x * 73 + y * 151 + x * y * 17) & 0xff);
        return Color4B(v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v ^ 0x5a), 255);
    };
}

std::vector<std::uint8_t> pngHeaderClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

std::vector<std::uint8_t> jpegHeaderClaiming(std::uint16_t width, std::uint16_t height)
{
    return {0xff, 0xd8, 0xff, 0xe0, 0, 4, 'J', 'F', 0xff, 0xc0, 0, 11, 8, static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(width), 1, 1, 0x11, 0};
}

using ImageTest = RenderFixture;

TEST_F(ImageTest, DecodesPngWithAlphaAndOpaqueJpeg)
{
    const auto png = Image::decode(pictureBytes("a.png", 6, 4, [](int x, int) {
        return x < 3 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 100);
    }), "a.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 6);
    EXPECT_EQ(png->height(), 4);
    EXPECT_TRUE(colorNear(png->pixel(1, 1), red, 0));
    EXPECT_TRUE(colorNear(png->pixel(4, 3), Color4B(0, 0, 255, 100), 0));
    EXPECT_TRUE(colorNear(png->pixel(6, 0), Color4B(0, 0, 0, 0), 0));
    EXPECT_FALSE(png->isOpaque());

    const auto jpeg = Image::decode(pictureBytes("b.jpg", 16, 8, solid(green)), "b.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width(), 16);
    EXPECT_TRUE(colorNear(jpeg->pixel(8, 4), green, 8));
    EXPECT_TRUE(jpeg->isOpaque());
}

struct BadPicture {
    const char* name;
    /// Made from a good 64 x 64 PNG's bytes.
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t> goodPng)> bytes;
};

class BadImageTest : public ImageTest, public ::testing::WithParamInterface<BadPicture> {};

TEST_P(BadImageTest, GivesNothingAndOneLogLine)
{
    const std::vector<std::uint8_t> bytes = GetParam().bytes(pictureBytes("good.png", 64, 64, noise()));
    LogCapture log;
    EXPECT_FALSE(Image::decode(bytes, "bad picture"));
    EXPECT_EQ(TextureCache::instance().addImageFromBytes("bad picture", bytes), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count("image: "), 2);
    EXPECT_EQ(log.count("bad picture"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadImageTest,
    ::testing::Values(
        BadPicture{"Empty", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>(); }},
        BadPicture{"Garbage",
                   [](std::vector<std::uint8_t>) {
                       std::mt19937 random(7);
                       std::vector<std::uint8_t> bytes(4096);
                       for (auto& b : bytes) {
                           b = static_cast<std::uint8_t>(random());
                       }
                       return bytes;
                   }},
        BadPicture{"TruncatedPng",
                   [](std::vector<std::uint8_t> bytes) {
                       bytes.resize(bytes.size() * 6 / 10);
                       return bytes;
                   }},
        BadPicture{"PngHeaderOnly",
                   [](std::vector<std::uint8_t> bytes) {
                       bytes.resize(33);
                       return bytes;
                   }},
        BadPicture{"PngClaimingHugeSize", [](std::vector<std::uint8_t>) { return pngHeaderClaiming(100000, 100000); }},
        BadPicture{"PngOneSideTooLong", [](std::vector<std::uint8_t>) { return pngHeaderClaiming(Image::maxSide + 1, 1); }},
        BadPicture{"PngOfZeroWidth", [](std::vector<std::uint8_t>) { return pngHeaderClaiming(0, 10); }},
        BadPicture{"JpegClaimingHugeSize", [](std::vector<std::uint8_t>) { return jpegHeaderClaiming(60000, 60000); }},
        BadPicture{"JpegWithoutFrame",
                   [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{0xff, 0xd8, 0xff, 0xd9, 0, 0}; }},
        BadPicture{"Gif",
                   [](std::vector<std::uint8_t>) {
                       return std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
                   }}),
    [](const ::testing::TestParamInfo<BadPicture>& test) { return std::string(test.param.name); });

TEST_F(ImageTest, CacheLoadsAFileOnceAndLogsAMissingOneByName)
{
    writePicture("ui/brick.png", 4, 4, solid(red));
    TextureCache& cache = TextureCache::instance();
    Texture* first = cache.addImage(file("ui/brick.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(file("ui/brick.png")), first);
    EXPECT_EQ(cache.find(file("ui/brick.png")), first);

    LogCapture log;
    EXPECT_EQ(cache.addImage(file("ui/nothing.png")), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("nothing.png"), 1);
}

TEST_F(ImageTest, BytesReplaceTheirKeyAndPurgeSparesTexturesInUse)
{
    TextureCache& cache = TextureCache::instance();
    RefPtr<Texture> held(cache.addImageFromBytes("icon", pictureBytes("a.png", 2, 2, solid(red))));
    ASSERT_TRUE(held);
    Texture* replacement = cache.addImageFromBytes("icon", pictureBytes("b.png", 3, 3, solid(blue)));
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(cache.find("icon"), replacement);
    cache.purge();
    EXPECT_EQ(cache.find("icon"), nullptr);
    EXPECT_EQ(held->pixelsWide(), 2);
    EXPECT_TRUE(colorNear(held->image().pixel(1, 1), red, 0));
}

} // namespace
} // namespace yb::test
