#include "support/RenderTestSupport.h"

#include "text/BitmapFont.h"
#include "text/BitmapLabel.h"

#include <cmath>

namespace yb::test {
namespace {

/// A tiny font: glyphs are white boxes on a 64 x 64 page. 'A' and 'B' are
/// 10 x 12 advancing 11 ('A' then 'B' kerns by -2), the space advances 5,
/// U+4F60 is 12 x 12 advancing 13.
constexpr std::string_view tinyFont = R"(info face="Tiny" size=16 bold=0 italic=0 charset="" unicode=1 padding=0,0,0,0 spacing=1,1
common lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="tiny.png"
chars count=4
char id=65   x=0  y=0  width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15
char id=66   x=12 y=0  width=10 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15
char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0 chnl=15
char id=20320 x=24 y=0 width=12 height=12 xoffset=0 yoffset=2 xadvance=13 page=0 chnl=15
kernings count=1
kerning first=65 second=66 amount=-2
)";

class BitmapFontTest : public RenderFixture {
protected:
    BitmapFontTest()
    {
        // A white page lets a label's colour come through the multiplication unchanged.
        writePicture("fonts/tiny.png", 64, 64, solid(white));
        writeText("fonts/tiny.fnt", tinyFont);
    }
    // Loaded fonts are cached, so the cache is emptied to keep one test's font from reaching the
    // next.
    ~BitmapFontTest() override { BitmapFont::purgeCache(); }

    BitmapLabel* label(std::string_view text, Size dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                       TextVAlignment v = TextVAlignment::Top)
    {
        BitmapLabel* made = BitmapLabel::create(text, file("fonts/tiny.fnt"), dimensions, h, v);
        // ASSERT_NE cannot be used here because it returns without a value.
        EXPECT_NE(made, nullptr);
        return made;
    }

    /// x of each placed glyph.
    static std::vector<float> lefts(const BitmapLabel& l)
    {
        std::vector<float> xs;
        for (const auto& glyph : l.glyphs()) {
            xs.push_back(glyph.quad.minX());
        }
        return xs;
    }
};

TEST_F(BitmapFontTest, ParsesCommonPagesGlyphsAndKerning)
{
    BitmapFont* font = BitmapFont::load(file("fonts/tiny.fnt"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeight(), 16);
    EXPECT_EQ(font->base(), 12);
    EXPECT_EQ(font->glyphCount(), 4u);
    ASSERT_NE(font->glyph(U'B'), nullptr);
    EXPECT_EQ(font->glyph(U'B')->source, Rect(12, 0, 10, 12));
    EXPECT_EQ(font->glyph(U'B')->yOffset, 2);
    EXPECT_EQ(font->glyph(U'Z'), nullptr);
    EXPECT_EQ(font->kerning(U'A', U'B'), -2);
    // Kerning depends on the order of the pair, and a pair that is not listed gives 0.
    EXPECT_EQ(font->kerning(U'B', U'A'), 0);
    ASSERT_NE(font->page(0), nullptr);
    EXPECT_EQ(font->page(0)->pixelsWide(), 64);
    EXPECT_EQ(font->page(1), nullptr);
    // A second load of the same file returns the cached object, not an equal copy.
    EXPECT_EQ(BitmapFont::load(file("fonts/tiny.fnt")), font);
}

TEST_F(BitmapFontTest, DropsBadGlyphsWithOneLineAndKeepsTheRest)
{
    const std::string text = std::string(tinyFont) +
                             "char id=67 x=60 y=0 width=10 height=12 xadvance=11 page=0\n"
                             "char id=68 x=0 y=0 width=10 height=12 xadvance=11 page=3\n"
                             "char id=oops x=0 y=0 width=10 height=12\n";
    LogCapture log;
    BitmapFont* font = BitmapFont::parse(text, file("fonts/tiny.fnt"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyphCount(), 4u);
    EXPECT_EQ(font->glyph(U'C'), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("3 malformed glyphs"), 1);
}

// A test name and the whole text of a font file that must be refused.
struct BrokenFont {
    const char* name;
    std::string text;
};

class BrokenFontTest : public BitmapFontTest, public ::testing::WithParamInterface<BrokenFont> {};

TEST_P(BrokenFontTest, GivesNullWithALogLineAndLabelsStayUsable)
{
    writeText("fonts/broken.fnt", GetParam().text);
    LogCapture log;
    EXPECT_EQ(BitmapFont::load(file("fonts/broken.fnt")), nullptr);
    EXPECT_GE(log.count("broken.fnt"), 1);
    BitmapLabel* empty = BitmapLabel::create("123", file("fonts/broken.fnt"), Size(40, 10), TextHAlignment::Center,
                                             TextVAlignment::Center);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getFont(), nullptr);
    EXPECT_TRUE(empty->glyphs().empty());
    EXPECT_EQ(empty->getContentSize(), Size(40, 10));
    empty->setString("456");
    OffscreenCanvas canvas(50, 50);
    canvas.drawFrame(*empty);
    EXPECT_EQ(canvas.renderer().stats().drawCalls, 0u);
}

// PageClimbsOut points at a picture that does exist, so it is the path leaving the font's folder
// that gets it refused, not a missing file. GapInPages has pages 0 and 2 but no page 1.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFontTest,
    ::testing::Values(BrokenFont{"Empty", ""}, BrokenFont{"Garbage", "\x89PNG\r\n\x1a\n\x00\x00\x00"},
                      BrokenFont{"NoCommon", "page id=0 file=\"tiny.png\"\nchar id=65 x=0 y=0 width=1 height=1\n"},
                      BrokenFont{"NoPage", "common lineHeight=16 base=12\nchar id=65 x=0 y=0 width=1 height=1\n"},
                      BrokenFont{"MissingPicture", "common lineHeight=16 base=12\npage id=0 file=\"gone.png\"\n"},
                      BrokenFont{"PageClimbsOut", "common lineHeight=16 base=12\npage id=0 file=\"../fonts/tiny.png\"\n"},
                      BrokenFont{"HugePageId", "common lineHeight=16 base=12\npage id=900000 file=\"tiny.png\"\n"},
                      BrokenFont{"GapInPages",
                                 "common lineHeight=16 base=12\npage id=0 file=\"tiny.png\"\npage id=2 file=\"tiny.png\"\n"}),
    [](const ::testing::TestParamInfo<BrokenFont>& test) { return std::string(test.param.name); });

TEST_F(BitmapFontTest, MeasuresWithAdvancesAndKerningAndSkipsUnknownCharacters)
{
    BitmapLabel* ab = label("AB");
    // 'A' advances 11 and the kerning takes 2 back, so 'B' starts at 9 and ends its advance at 20.
    // The height is one line of 16.
    EXPECT_EQ(ab->getContentSize(), Size(20, 16));
    EXPECT_EQ(lefts(*ab), (std::vector<float>{0, 9}));
    // Glyph 'A' has y offset 2 and height 12 in a 16 high line: 2 from the bottom.
    EXPECT_EQ(ab->glyphs()[0].quad, Rect(0, 2, 10, 12));
    EXPECT_EQ(ab->getAnchorPoint(), Vec2(0.5f, 0.5f));

    BitmapLabel* unknown = label("A?A");
    // The unknown '?' gives neither a glyph nor an advance, leaving 2 x 11 = 22.
    EXPECT_EQ(unknown->glyphs().size(), 2u);
    EXPECT_EQ(unknown->getContentSize().width, 22);

    BitmapLabel* empty = label("");
    EXPECT_EQ(empty->getContentSize(), Size());
    empty->setString("A\nB");
    EXPECT_EQ(empty->lineCount(), 2u);
    // The width is that of the widest line, 11, and the height is two lines of 16.
    EXPECT_EQ(empty->getContentSize(), Size(11, 32));
    // The first line stands on y = 16 and its glyph 2 above that; the second line stands on 0.
    EXPECT_EQ(empty->glyphs()[0].quad.minY(), 18);
    EXPECT_EQ(empty->glyphs()[1].quad.minY(), 2);
}

// An alignment pair and the expected lower left corner of the first glyph.
struct AlignmentCase {
    TextHAlignment h;
    TextVAlignment v;
    float firstX;
    float firstY;
};

class BitmapLabelAlignmentTest : public BitmapFontTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(BitmapLabelAlignmentTest, PlacesTheTextInsideItsBox)
{
    // "AB" is 20 wide and one 16 high line, in a 60 x 40 box.
    BitmapLabel* l = label("AB", Size(60, 40), GetParam().h, GetParam().v);
    EXPECT_EQ(l->getContentSize(), Size(60, 40));
    ASSERT_EQ(l->glyphs().size(), 2u);
    EXPECT_EQ(l->glyphs()[0].quad.origin, Vec2(GetParam().firstX, GetParam().firstY));
}

// The box leaves 60 - 20 = 40 free across, so x is 0, 20 or 40. It leaves 40 - 16 = 24 free
// upwards, and with the glyph 2 above the line's bottom y is 26, 14 or 2.
INSTANTIATE_TEST_SUITE_P(Cases, BitmapLabelAlignmentTest,
                         ::testing::Values(AlignmentCase{TextHAlignment::Left, TextVAlignment::Top, 0, 26},
                                           AlignmentCase{TextHAlignment::Center, TextVAlignment::Top, 20, 26},
                                           AlignmentCase{TextHAlignment::Right, TextVAlignment::Top, 40, 26},
                                           AlignmentCase{TextHAlignment::Center, TextVAlignment::Center, 20, 14},
                                           AlignmentCase{TextHAlignment::Right, TextVAlignment::Bottom, 40, 2}));

TEST_F(BitmapFontTest, WrapsAtSpacesAndInsideLongWordsAndChinese)
{
    // One "AA" is 22 wide, and a space plus another would reach 49, past 25. The second line
    // starts at x = 0, so the space at the break takes no room there. The box keeps its width of
    // 25, while a height of 0 grows to fit both lines.
    BitmapLabel* words = label("AA AA", Size(25, 0));
    EXPECT_EQ(words->lineCount(), 2u);
    EXPECT_EQ(words->getContentSize(), Size(25, 32));
    EXPECT_EQ(lefts(*words), (std::vector<float>{0, 11, 0, 11}));

    // Without a space the word is cut where it overflows: two glyphs make 22 and a third would
    // make 33, so the lines hold 2, 2 and 1.
    BitmapLabel* longWord = label("AAAAA", Size(25, 0));
    EXPECT_EQ(longWord->lineCount(), 3u);

    BitmapLabel* chinese = label("你你你", Size(30, 0), TextHAlignment::Center);
    EXPECT_EQ(chinese->lineCount(), 2u);
    // Two characters of 13 fit in 30 and may be split without a space. Centred, the first line
    // starts at (30 - 26) / 2 = 2 and the single character at (30 - 13) / 2 = 8.5.
    EXPECT_EQ(lefts(*chinese), (std::vector<float>{2, 15, 8.5f}));

    BitmapLabel* unlimited = label("AA AA AA");
    EXPECT_EQ(unlimited->lineCount(), 1u);
    // Setting a width lays out the existing text again; 22 + 5 + 11 = 38 is over 30, so each word
    // gets its own line.
    unlimited->setMaxLineWidth(30);
    EXPECT_EQ(unlimited->lineCount(), 3u);
}

TEST_F(BitmapFontTest, ColourMultipliesTheGlyphs)
{
    BitmapLabel* l = label("A");
    l->setColor(Color3B{255, 212, 24});
    // The anchor is the label's centre, so its 11 x 16 box spans x 19.5..30.5 and y 17..33.
    l->setPosition(25, 25);
    OffscreenCanvas canvas(50, 50);
    canvas.drawFrame(*l);
    // The glyph covers x 19.5..29.5, y 19..31 of the canvas.
    EXPECT_TRUE(colorNear(canvas.pixel(24, 25), Color4B(255, 212, 24, 255)));
    // Row 17 is inside the label's box but outside the glyph, so the background shows.
    EXPECT_TRUE(colorNear(canvas.pixel(24, 17), black));
    EXPECT_EQ(canvas.renderer().stats().plainCopies, 1u);
}

} // namespace
} // namespace yb::test
