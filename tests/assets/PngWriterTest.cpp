// The generator's PNG writer: the pixels Cairo's own writer gives, no alpha
// channel for an opaque picture, and rows stored without a filter.
#include "PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace yb::test {
namespace {

struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
    std::vector<std::uint8_t> rgba;
};

Decoded decode(const std::filesystem::path& file)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0)
        return decoded;
    decoded.width = image.width;
    decoded.height = image.height;
    decoded.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr);
    return decoded;
}

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

/// The filter byte that starts each row of the picture's data.
std::vector<int> rowFilters(const std::filesystem::path& file, std::size_t rowBytes, std::size_t rows)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::vector<std::uint8_t> compressed;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = bigEndian32(&bytes[at]);
        if (std::equal(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8, "IDAT"))
            compressed.insert(compressed.end(), bytes.begin() + long(at) + 8, bytes.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    std::vector<std::uint8_t> raw((rowBytes + 1) * rows);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, compressed.data(), compressed.size()) != Z_OK || size != raw.size())
        return {};
    std::vector<int> filters;
    for (std::size_t row = 0; row < rows; ++row)
        filters.push_back(raw[row * (rowBytes + 1)]);
    return filters;
}

class PngWriterTest : public ::testing::Test {
protected:
    PngWriterTest()
        : m_dir(std::filesystem::temp_directory_path() / ("yb-png-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~PngWriterTest() override { std::filesystem::remove_all(m_dir); }

    /// A 64 x 8 surface painted with a gradient, premultiplied by `alpha`.
    static cairo_surface_t* gradient(std::uint8_t alpha)
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 8);
        auto* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < 8; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < 64; ++x) {
                const std::uint32_t a = alpha == 255 ? 255 : std::uint32_t(alpha + x) % 256;
                const auto pre = [a](std::uint32_t c) { return c * a / 255; };
                row[x] = (a << 24) | (pre(x * 4) << 16) | (pre(255 - x * 4) << 8) | pre(y * 30);
            }
        }
        cairo_surface_mark_dirty(surface);
        return surface;
    }

    /// Writes the gradient of `alpha` with our writer and with Cairo's;
    /// ours is "ours.png".
    void writeBoth(std::uint8_t alpha, Decoded& ours, Decoded& cairo) const
    {
        cairo_surface_t* surface = gradient(alpha);
        ASSERT_TRUE(assetgen::writePng(surface, m_dir / "ours.png"));
        ASSERT_EQ(cairo_surface_write_to_png(surface, (m_dir / "cairo.png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        ours = decode(m_dir / "ours.png");
        cairo = decode(m_dir / "cairo.png");
        ASSERT_EQ(ours.width, 64u);
    }

    std::filesystem::path m_dir;
};

struct PngCase {
    const char* name;
    std::uint8_t alpha;
    bool hasAlpha;
    std::size_t rowBytes;
};

class PngLayoutTest : public PngWriterTest, public ::testing::WithParamInterface<PngCase> { };

TEST_P(PngLayoutTest, WritesCairosPixelsUnfilteredWithAlphaOnlyWhenSomeShows)
{
    Decoded ours;
    Decoded cairo;
    writeBoth(GetParam().alpha, ours, cairo);
    EXPECT_EQ(ours.hasAlpha, GetParam().hasAlpha);
    EXPECT_EQ(ours.rgba, cairo.rgba);
    EXPECT_EQ(rowFilters(m_dir / "ours.png", GetParam().rowBytes, 8), std::vector<int>(8, PNG_FILTER_VALUE_NONE));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngLayoutTest,
    ::testing::Values(PngCase { "Translucent", 3, true, 64 * 4 }, PngCase { "Opaque", 255, false, 64 * 3 }),
    [](const ::testing::TestParamInfo<PngCase>& test) { return std::string(test.param.name); });

TEST_F(PngWriterTest, AnUnwritablePathFails)
{
    cairo_surface_t* surface = gradient(255);
    EXPECT_FALSE(assetgen::writePng(surface, m_dir / "no-such-folder" / "x.png"));
    cairo_surface_destroy(surface);
}

} // namespace
} // namespace yb::test
