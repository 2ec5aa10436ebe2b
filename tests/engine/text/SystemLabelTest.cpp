#include "support/RenderTestSupport.h"

#include "render/Texture.h"
#include "text/SystemLabel.h"

#include "SystemFont.h"

#include <SDL_ttf.h>

namespace yb::test {
namespace {

using SystemLabelTest = RenderFixture;

/// Counts pixels near `color` in columns 0..width and rows top..bottom (exclusive).
int countNear(const OffscreenCanvas& canvas, int width, int top, int bottom, Color4B color)
{
    // The tolerance of 40 admits the solid cores of glyphs but not edges blended far into the
    // background. An empty range gives 0.
    int found = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            found += colorNear(canvas.pixel(x, y), color, 40) ? 1 : 0;
        }
    }
    return found;
}

TEST_F(SystemLabelTest, MissingFamilyFallsBackToAFontWithChineseGlyphs)
{
    // The result need not be SimHei itself, so this also holds on machines without that family.
    const auto face = SystemFont::resolve("SimHei");
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->path.empty());
    SystemFont* font = SystemFont::get("SimHei", 24);
    ASSERT_NE(font, nullptr);
    // Asking again for the same family and size must return the same object, not a second copy of
    // the font.
    EXPECT_EQ(SystemFont::get("SimHei", 24), font);
    // 0x4f60 is 你. One font has to cover both Chinese and accented Latin, as mixed names need.
    EXPECT_TRUE(TTF_GlyphIsProvided32(font->ttf(), 0x4f60));
    EXPECT_TRUE(TTF_GlyphIsProvided32(font->ttf(), U'ë'));
}

TEST_F(SystemLabelTest, RendersUtf8TextInTheLabelColour)
{
    SystemLabel* label = SystemLabel::create("Zoë 你好", "SimHei", 24);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 60);
    EXPECT_GE(size.height, 24);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    label->setColor(Color3B{50, 87, 152});
    label->setPosition(100, 25);
    OffscreenCanvas canvas(200, 50);
    canvas.drawFrame(*label);
    EXPECT_GT(countNear(canvas, 200, 0, 50, Color4B(50, 87, 152, 255)), 40);
    // White is 205 away from the label's red of 50, far beyond the tolerance, so white pixels
    // would mean the tint was missed.
    EXPECT_EQ(countNear(canvas, 200, 0, 50, white), 0);
}

TEST_F(SystemLabelTest, DimensionsFixTheBoxAndWrapAtItsWidth)
{
    SystemLabel* oneLine = SystemLabel::create("nickname nickname nickname", "SimHei", 46);
    ASSERT_NE(oneLine, nullptr);
    // The height of one line is the yardstick below: text over 1.5 times as high must have
    // wrapped.
    const float lineHeight = oneLine->getContentSize().height;

    SystemLabel* boxed = SystemLabel::create("nickname nickname nickname", "SimHei", 46, Size(300, 60),
                                             TextHAlignment::Center, TextVAlignment::Center);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getContentSize(), Size(300, 60));
    ASSERT_NE(boxed->getTexture(), nullptr);
    EXPECT_LE(boxed->getTexture()->pixelsWide(), 300);
    EXPECT_GT(boxed->getTexture()->pixelsHigh(), lineHeight * 1.5f);

    // Text taller than the box is cut at the box (rows 20..80 of the canvas).
    boxed->setPosition(150, 50);
    OffscreenCanvas canvas(300, 100);
    canvas.drawFrame(*boxed);
    EXPECT_EQ(countNear(canvas, 300, 0, 20, white), 0);
    EXPECT_EQ(countNear(canvas, 300, 80, 100, white), 0);
    EXPECT_GT(countNear(canvas, 300, 20, 80, white), 0);

    // A height of 0 leaves the height open: the width stays 300 and the label grows with its
    // wrapped lines.
    SystemLabel* wrapOnly = SystemLabel::create("nickname nickname nickname", "SimHei", 46, Size(300, 0));
    ASSERT_NE(wrapOnly, nullptr);
    EXPECT_EQ(wrapOnly->getContentSize().width, 300);
    EXPECT_GT(wrapOnly->getContentSize().height, lineHeight * 1.5f);
}

TEST_F(SystemLabelTest, ChangesRerenderAndEmptyTextShowsNothing)
{
    SystemLabel* label = SystemLabel::create("", "SimHei", 24, Size(), TextHAlignment::Left, TextVAlignment::Top);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size());

    label->setString("23:59:59");
    ASSERT_NE(label->getTexture(), nullptr);
    const float width = label->getContentSize().width;
    label->setFontSize(48);
    // Doubling the font size should about double the width; 1.5 leaves room for rounding of glyph
    // widths.
    EXPECT_GT(label->getContentSize().width, width * 1.5f);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    OffscreenCanvas canvas(50, 50);
    canvas.drawFrame(*label);
    EXPECT_EQ(canvas.renderer().stats().drawCalls, 0u);
}

TEST_F(SystemLabelTest, AMissingFontFileLeavesAnEmptyLabel)
{
    LogCapture log;
    SystemLabel* label = SystemLabel::create("text", file("fonts/none.ttf"), 24, Size(100, 30));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(100, 30));
    EXPECT_EQ(log.count("none.ttf"), 1);
}

} // namespace
} // namespace yb::test
