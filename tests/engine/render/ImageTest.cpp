#include "support/RenderTestSupport.h"

#include "base/RefPtr.h"
#include "render/Image.h"
#include "render/TextureCache.h"

#include <png.h>

#include <random>

namespace yb::test {
namespace {

/// Noise, so the compressed stream is long enough to cut.
Painter noise()
{
    // The casts keep the low eight bits, so colours jump from pixel to pixel yet are the same on
    // every run: (1, 1) gives v = 73 + 151 + 17 = 241 and the colour (241, 14, 171).
    return [](int x, int y) {
        const auto v = static_cast<std::uint8_t>((x * 73 + y * 151 + x * y * 17) & 0xff);
        return Color4B(v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v ^ 0x5a), 255);
    };
}

std::vector<std::uint8_t> pngHeaderClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height}) {
        // PNG stores sizes with the high byte first: 100000 becomes 0, 1, 0x86, 0xa0.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

// A JPEG frame header names the height before the width, both with the high byte first, so 60000
// gives 0xea, 0x60. No scan data follows it.
std::vector<std::uint8_t> jpegHeaderClaiming(std::uint16_t width, std::uint16_t height)
{
    return {0xff, 0xd8, 0xff, 0xe0, 0, 4, 'J', 'F', 0xff, 0xc0, 0, 11, 8, static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(width), 1, 1, 0x11, 0};
}

/// How a test picture is stored in a PNG.
struct PngLayout {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
};

/// The same 5 x 3 picture in every layout: grey levels, the last column fully
/// transparent where the layout has alpha (a transparent colour for palettes).
std::vector<std::uint8_t> pngBytesIn(const PngLayout& layout)
{
    struct Sink {
        static void write(png_structp png, png_bytep data, std::size_t count)
        {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
            out->insert(out->end(), data, data + count);
        }
        static void flush(png_structp) {}
    };
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, Sink::write, Sink::flush);
    png_set_IHDR(png, info, 5, 3, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const bool palette = layout.colorType == PNG_COLOR_TYPE_PALETTE;
    std::vector<png_color> colours;
    for (int level = 0; level < 16; ++level) {
        const auto v = static_cast<png_byte>(level * 17);
        colours.push_back({v, v, v});
    }
    if (palette) {
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        png_byte alphas[16];
        std::fill(std::begin(alphas), std::end(alphas), png_byte{255});
        alphas[15] = 0;
        png_set_tRNS(png, info, alphas, 16, nullptr);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const int sampleBytes = layout.bitDepth == 16 ? 2 : 1;
    const auto rowBytes = static_cast<std::size_t>(5 * channels * sampleBytes);
    std::vector<std::vector<png_byte>> rows(3, std::vector<png_byte>(rowBytes));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Levels 0..14 a step of 17 apart; the last column is level 15 or transparent.
            const int level = x == 4 ? 15 : y * 4 + x;
            for (int c = 0; c < channels; ++c) {
                const bool alphaChannel = (layout.colorType & PNG_COLOR_MASK_ALPHA) != 0 && c == channels - 1;
                const int value = palette ? level : alphaChannel ? (x == 4 ? 0 : 255) : level * 17;
                const auto offset = static_cast<std::size_t>((x * channels + c) * sampleBytes);
                png_byte* sample = &rows[static_cast<std::size_t>(y)][offset];
                sample[0] = static_cast<png_byte>(value);
                if (sampleBytes == 2) {
                    sample[1] = static_cast<png_byte>(value);
                }
            }
        }
    }
    if (palette && layout.bitDepth < 8) {
        png_set_packing(png);
    }
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass) {
        for (auto& row : rows) {
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

using ImageTest = RenderFixture;

class PngLayoutTest : public ImageTest, public ::testing::WithParamInterface<PngLayout> {};

TEST_P(PngLayoutTest, DecodesToTheSamePixels)
{
    const PngLayout& layout = GetParam();
    const auto image = Image::decode(pngBytesIn(layout), layout.name);
    ASSERT_TRUE(image);
    const bool hasAlpha = (layout.colorType & PNG_COLOR_MASK_ALPHA) != 0 || layout.colorType == PNG_COLOR_TYPE_PALETTE;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const auto v = static_cast<std::uint8_t>((y * 4 + x) * 17);
            ASSERT_TRUE(colorNear(image->pixel(x, y), Color4B(v, v, v, 255), 0)) << x << ", " << y;
        }
        const Color4B last = hasAlpha ? Color4B(255, 255, 255, 0) : white;
        EXPECT_EQ(image->pixel(4, y).a, last.a) << "row " << y;
    }
    EXPECT_EQ(image->isOpaque(), !hasAlpha);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PngLayoutTest,
    ::testing::Values(PngLayout{"Rgba8", PNG_COLOR_TYPE_RGBA, 8, false}, PngLayout{"Rgb8", PNG_COLOR_TYPE_RGB, 8, false},
                      PngLayout{"Grey8", PNG_COLOR_TYPE_GRAY, 8, false},
                      PngLayout{"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
                      PngLayout{"Palette4WithTransparency", PNG_COLOR_TYPE_PALETTE, 4, false},
                      PngLayout{"Rgba16", PNG_COLOR_TYPE_RGBA, 16, false},
                      PngLayout{"Rgba8Interlaced", PNG_COLOR_TYPE_RGBA, 8, true}),
    [](const ::testing::TestParamInfo<PngLayout>& test) { return std::string(test.param.name); });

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
    // x = 6 is one past the last column; such a read is expected to give transparent black.
    EXPECT_TRUE(colorNear(png->pixel(6, 0), Color4B(0, 0, 0, 0), 0));
    EXPECT_FALSE(png->isOpaque());

    const auto jpeg = Image::decode(pictureBytes("b.jpg", 16, 8, solid(green)), "b.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width(), 16);
    // JPEG is lossy, so a channel may drift by up to 8, where the PNG above must match exactly.
    EXPECT_TRUE(colorNear(jpeg->pixel(8, 4), green, 8));
    EXPECT_TRUE(jpeg->isOpaque());
}

struct BadPicture {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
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
                       // The fixed seed gives the same bytes on every run, so a failure can be
                       // repeated.
                       std::mt19937 random(7);
                       std::vector<std::uint8_t> bytes(4096);
                       for (auto& b : bytes) {
                           b = static_cast<std::uint8_t>(random());
                       }
                       return bytes;
                   }},
        BadPicture{"TruncatedPng",
                   [](std::vector<std::uint8_t> bytes) {
                       // Cuts inside the compressed stream and leaves the header whole: 1000 bytes
                       // would become 600.
                       bytes.resize(bytes.size() * 6 / 10);
                       return bytes;
                   }},
        BadPicture{"PngHeaderOnly",
                   [](std::vector<std::uint8_t> bytes) {
                       // The signature takes 8 bytes and the header chunk 25: length 4, type 4,
                       // data 13, checksum 4.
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
    OffscreenCanvas canvas(2, 2);
    canvas.begin();
    canvas.renderer().drawTexture(*held, Rect(0, 0, 2, 2), Size(2, 2), Affine::identity(), white);
    canvas.end();
    EXPECT_TRUE(colorNear(canvas.pixel(1, 1), red, 0));
}

} // namespace
} // namespace yb::test
