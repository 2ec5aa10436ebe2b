#include "AssetLoaders.h"
#include "AssetTestSupport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <set>

namespace yb::test {
namespace {

/// Every value of the English text table, with its %d filled in as a label shows it.
std::vector<std::string> gameTexts()
{
    std::vector<std::string> texts;
    std::optional<std::string> json = readText(resDir() / "GameText_en.json");
    rapidjson::Document doc;
    // The test for missing text comes first, so json is not dereferenced when empty. A failure
    // returns an empty list, which the caller asserts against.
    if (!json || doc.Parse(json->c_str()).HasParseError() || !doc.IsObject() || !doc.HasMember("UserList"))
        return texts;
    for (const auto& item : doc["UserList"].GetArray()) {
        if (!item.IsObject() || !item.HasMember("value") || !item["value"].IsString())
            continue;
        std::string value = item["value"].GetString();
        if (value.find("%d") != std::string::npos) {
            // The data test holds this to exactly one integer conversion.
            char line[256];
            // This number contains all ten digits, so a font must have each of them to show the
            // line, whatever the score.
            std::snprintf(line, sizeof line, value.c_str(), 1234567890);
            value = line;
        }
        texts.push_back(value);
    }
    return texts;
}

// One font with the demands placed on it. The two flags are independent: a white font need not
// hold the game texts.
struct FontCase {
    const char* file;
    /// Texts the game sets in this font besides the text table (HUD, counts).
    std::vector<std::string> texts;
    bool holdsGameTexts;
    /// The font is tinted at run time, so its glyphs must be white.
    bool white;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FontCase.
void PrintTo(const FontCase& font, std::ostream* out)
{
    *out << font.file;
}

class BitmapFont : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // m_font being filled.
        ASSERT_TRUE(openMedia());
        std::optional<FontInfo> font = readBitmapFont(resDir() / GetParam().file);
        ASSERT_TRUE(font) << GetParam().file << " is not a BMFont text file";
        m_font = *font;
    }

    // The page name is relative to the folder of the font file, so fonts/white.fnt looks for its
    // page in fonts.
    std::filesystem::path page() const { return (resDir() / GetParam().file).parent_path() / m_font.pageFile; }

    FontInfo m_font;
};

TEST_P(BitmapFont, PageDecodesAndHoldsEveryGlyph)
{
    EXPECT_EQ(m_font.pages, 1);
    EXPECT_GT(m_font.lineHeight, 0);
    EXPECT_GT(m_font.base, 0);
    EXPECT_LE(m_font.base, m_font.lineHeight);
    std::optional<PictureInfo> decoded = decodePicture(page());
    // An undecodable page ends the test here, before its size is read.
    ASSERT_TRUE(decoded) << page();
    // Glyph positions are in pixels of a scaleW by scaleH page, so a picture of another size would
    // shift them.
    EXPECT_EQ(decoded->width, m_font.scaleW);
    EXPECT_EQ(decoded->height, m_font.scaleH);
    for (const auto& [id, c] : m_font.chars) {
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= m_font.scaleW && c.y + c.height <= m_font.scaleH)
            << "char " << id << " leaves the page";
        // A missing xadvance is read as -1 and fails here as well.
        EXPECT_GT(c.xadvance, 0) << "char " << id;
    }
}

TEST_P(BitmapFont, CoversEveryTextItShows)
{
    std::vector<std::string> texts = GetParam().texts;
    if (GetParam().holdsGameTexts) {
        std::vector<std::string> table = gameTexts();
        ASSERT_FALSE(table.empty());
        texts.insert(texts.end(), table.begin(), table.end());
    }
    for (const std::string& text : texts)
        for (unsigned char c : text)
            EXPECT_TRUE(m_font.chars.count(c)) << GetParam().file << " lacks '" << c << "' of \"" << text << "\"";
}

TEST_P(BitmapFont, GlyphsHaveInkInTheirColours)
{
    PictureInfo info;
    std::optional<std::vector<uint32_t>> pixels = decodeRgba(page(), info);
    ASSERT_TRUE(pixels);
    bool dark = false;
    bool light = false;
    for (const auto& [id, c] : m_font.chars) {
        // Glyphs without area, as a space may be, have no pixels to check.
        if (c.width == 0 || c.height == 0)
            continue;
        int inked = 0;
        int offWhite = 0;
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x) {
                uint32_t p = (*pixels)[size_t(y) * size_t(info.width) + size_t(x)];
                // Faint pixels, such as soft edges, count neither as ink nor towards the colour
                // checks.
                if ((p >> 24) < 160)
                    continue;
                ++inked;
                int r = int(p >> 16 & 0xff), g = int(p >> 8 & 0xff), b = int(p & 0xff);
                offWhite += r < 250 || g < 250 || b < 250;
                // The sums stand for an average channel below 100 or above 200: (40,30,20) adds up
                // to 90 and is dark, pure white to 765 and is light. Both flags gather over the
                // whole font, not per glyph.
                dark = dark || r + g + b < 3 * 100;
                light = light || r + g + b > 3 * 200;
            }
        EXPECT_GT(inked, 0) << "char " << id << " has no ink";
        if (GetParam().white) {
            EXPECT_EQ(offWhite, 0) << "char " << id << " is not white, so tinting would shift its colour";
        }
    }
    if (!GetParam().white) {
        EXPECT_TRUE(dark && light) << "digits should be dark with a light outline";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Package, BitmapFont,
    ::testing::Values(FontCase{"fonts/zibbo_zh.fnt",
                               {"0123456789", "1,234,567", "x50", "+3", "+1", "100%", "23:05", "YOU"},
                               true,
                               true},
                      FontCase{"fonts/white.fnt", {"0123456789", "1,234", "x5", "+2"}, false, true},
                      FontCase{"fonts/goldblocknumber.fnt", {"0123456789"}, false, false}),
    [](const ::testing::TestParamInfo<FontCase>& param) { return paramName(param.param.file); });

} // namespace
} // namespace yb::test
