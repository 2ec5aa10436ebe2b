#include "support/RenderTestSupport.h"

#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"

namespace yb::test {
namespace {

// Wraps two ready-made XML fragments in a property list. They are inserted as they are, so the
// caller must supply well-formed key and value pairs, except where a broken file is the point.
std::string plist(std::string_view frames, std::string_view metadata)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)") +
           std::string(frames) + "</dict><key>metadata</key><dict>" + std::string(metadata) + "</dict></dict></plist>";
}

// Builds one frame entry with the format 2 key names. An empty sourceSize leaves the key out
// altogether, and the loader then has to take the original size from the frame itself.
std::string frame(std::string_view name, std::string_view rect, bool rotated = false,
                  std::string_view offset = "{0,0}", std::string_view sourceSize = "")
{
    std::string size = sourceSize.empty() ? "" : "<key>sourceSize</key><string>" + std::string(sourceSize) + "</string>";
    return "<key>" + std::string(name) + "</key><dict><key>frame</key><string>" + std::string(rect) +
           "</string><key>offset</key><string>" + std::string(offset) + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + size + "</dict>";
}

const std::string pageMetadata = "<key>format</key><integer>2</integer><key>textureFileName</key><string>rank.png</string>";

/// A 64 x 32 page: red square at the left; at x 32..64, y 0..16, a 16 x 32
/// picture (top half green, bottom half yellow) stored turned clockwise.
Color4B pagePixel(int x, int y)
{
    if (x < 32) {
        return red;
    }
    // A clockwise turn moves the top of the picture to the right, so green, its top half, is
    // stored at x 48..64 and yellow at 32..48.
    if (y < 16) {
        return x < 48 ? yellow : green;
    }
    return blue;
}

class AtlasTest : public RenderFixture {
protected:
    AtlasTest() { writePicture("ui/rank.png", 64, 32, pagePixel); }
    [[nodiscard]] EngineConfig engineConfig() const override
    {
        EngineConfig config;
        config.searchPaths.push_back(folder().string());
        return config;
    }

    [[nodiscard]] static SpriteFrameCache& cache() { return SpriteFrameCache::instance(); }
};

TEST_F(AtlasTest, LoadsFramesNamedInThePlistFromThePageBesideIt)
{
    writeText("ui/rank.plist", plist(frame("red.png", "{{0,0},{32,32}}") + frame("blue.png", "{{32,16},{32,16}}"),
                                     pageMetadata));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("ui/rank.plist"));
    SpriteFrame* redFrame = cache().getSpriteFrameByName("red.png");
    ASSERT_NE(redFrame, nullptr);
    EXPECT_EQ(redFrame->getRect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(redFrame->getOriginalSize(), Size(32, 32));
    SpriteFrame* blueFrame = cache().getSpriteFrameByName("blue.png");
    ASSERT_NE(blueFrame, nullptr);
    EXPECT_EQ(blueFrame->getTexture(), redFrame->getTexture());

    Sprite* sprite = Sprite::createWithSpriteFrameName("blue.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(50, 50);
    OffscreenCanvas canvas(100, 100);
    canvas.drawFrame(*sprite);
    EXPECT_TRUE(colorNear(canvas.pixel(50, 50), blue));
    EXPECT_TRUE(colorNear(canvas.pixel(50, 40), black));
}

TEST_F(AtlasTest, RotatedFramesDrawUpright)
{
    writeText("ui/rank.plist", plist(frame("turned.png", "{{32,0},{16,32}}", true), pageMetadata));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("ui/rank.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 32));
    sprite->setPosition(50, 50);
    OffscreenCanvas canvas(100, 100);
    canvas.drawFrame(*sprite);
    EXPECT_TRUE(colorNear(canvas.pixel(50, 40), green));
    EXPECT_TRUE(colorNear(canvas.pixel(50, 60), yellow));
    EXPECT_TRUE(colorNear(canvas.pixel(40, 50), black));
}

TEST_F(AtlasTest, TrimmedFramesKeepTheirPlaceInTheOriginalBox)
{
    writeText("ui/rank.plist", plist(frame("trim.png", "{{0,0},{8,8}}", false, "{2,-2}", "{16,16}"), pageMetadata));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("ui/rank.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_EQ(sprite->getSpriteFrame()->quadInOriginal(), Rect(6, 2, 8, 8));
    sprite->setAnchorPoint(Vec2());
    OffscreenCanvas canvas(100, 100);
    canvas.drawFrame(*sprite);
    EXPECT_TRUE(colorNear(canvas.pixel(10, 94), red));
    EXPECT_TRUE(colorNear(canvas.pixel(4, 94), black));
    EXPECT_TRUE(colorNear(canvas.pixel(10, 99), black));
}

TEST_F(AtlasTest, AFrameOutsideItsPageIsRefusedAndTheRestLoad)
{
    writeText("ui/rank.plist",
              plist(frame("inside.png", "{{0,0},{32,32}}") + frame("wide.png", "{{48,0},{32,32}}") +
                        frame("turnedOut.png", "{{0,0},{40,8}}", true) + frame("turnedIn.png", "{{48,0},{32,16}}", true) + frame("noRect.png", "{{1,2}}"),
                    pageMetadata));
    LogCapture log;
    ASSERT_TRUE(cache().addSpriteFramesWithFile("ui/rank.plist"));
    EXPECT_TRUE(cache().hasSpriteFrame("inside.png"));
    EXPECT_FALSE(cache().hasSpriteFrame("wide.png"));
    EXPECT_FALSE(cache().hasSpriteFrame("turnedOut.png"));
    EXPECT_TRUE(cache().hasSpriteFrame("turnedIn.png"));
    EXPECT_FALSE(cache().hasSpriteFrame("noRect.png"));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.count("wide.png"), 1);
    EXPECT_EQ(log.count("turnedOut.png"), 1);
    EXPECT_EQ(log.count("noRect.png"), 1);
}

TEST_F(AtlasTest, ReadsTheNewerKeyNames)
{
    writeText("ui/coinshop.plist", plist(R"(<key>10coins.png</key><dict>
        <key>textureRect</key><string>{{32,0},{16,32}}</string>
        <key>spriteOffset</key><string>{0,0}</string>
        <key>spriteSourceSize</key><string>{16,32}</string>
        <key>textureRotated</key><true/></dict>)",
                                         "<key>format</key><integer>3</integer><key>textureFileName</key>"
                                         "<string>rank.png</string>"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("ui/coinshop.plist"));
    SpriteFrame* coins = cache().getSpriteFrameByName("10coins.png");
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->isRotated());
    EXPECT_EQ(coins->getOriginalSize(), Size(16, 32));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BrokenAtlas {
    const char* name;
    std::string text;
};

// Adds only the parameter interface, because AtlasTest already brings the gtest Test base and
// TestWithParam would add a second one.
class BrokenAtlasTest : public AtlasTest, public ::testing::WithParamInterface<BrokenAtlas> {};

TEST_P(BrokenAtlasTest, LoadsNothingAndSaysWhy)
{
    writeText("ui/broken.plist", GetParam().text);
    LogCapture log;
    EXPECT_FALSE(cache().addSpriteFramesWithFile("ui/broken.plist"));
    EXPECT_EQ(cache().size(), 0u);
    EXPECT_GE(log.lines().size(), 1u);
}

// The first three cases fail on the text or its structure, the others on the page name.
// "../ui/rank.png" leads back to the picture the fixture wrote, so that case is refused for the
// form of its path and not for a missing file.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenAtlasTest,
    ::testing::Values(
        BrokenAtlas{"NotXml", "{{0,0},{32,32}}"},
        BrokenAtlas{"Unclosed", "<plist><dict><key>frames</key><dict>"},
        BrokenAtlas{"NoFrames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        BrokenAtlas{"MissingPage",
                    plist(frame("a.png", "{{0,0},{8,8}}"), "<key>textureFileName</key><string>nope.png</string>")},
        BrokenAtlas{"PageOutsideTheFolder",
                    plist(frame("a.png", "{{0,0},{8,8}}"), "<key>textureFileName</key><string>../ui/rank.png</string>")},
        BrokenAtlas{"AbsolutePage",
                    plist(frame("a.png", "{{0,0},{8,8}}"), "<key>textureFileName</key><string>/etc/hostname</string>")}),
    [](const ::testing::TestParamInfo<BrokenAtlas>& test) { return std::string(test.param.name); });

TEST_F(AtlasTest, MissingAtlasAndMissingFrameNameAreLoggedOnce)
{
    LogCapture log;
    EXPECT_FALSE(cache().addSpriteFramesWithFile("ui/none.plist"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("sistergame_22.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count("none.plist"), 1);
    EXPECT_EQ(log.count("sistergame_22.png"), 1);
}

TEST_F(AtlasTest, RemovingFramesLeavesSpritesShowingThem)
{
    writeText("ui/rank.plist", plist(frame("red.png", "{{0,0},{32,32}}"), pageMetadata));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("ui/rank.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
    ASSERT_NE(sprite, nullptr);
    cache().removeAll();
    EXPECT_FALSE(cache().hasSpriteFrame("red.png"));
    sprite->setPosition(50, 50);
    OffscreenCanvas canvas(100, 100);
    canvas.drawFrame(*sprite);
    EXPECT_TRUE(colorNear(canvas.pixel(50, 50), red));
}

} // namespace
} // namespace yb::test
