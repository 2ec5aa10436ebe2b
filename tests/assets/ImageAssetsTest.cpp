#include "AssetLoaders.h"
#include "AssetTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace yb::test {
namespace {

using assetgen::EntryKind;
using assetgen::ManifestEntry;

std::string nameOf(const ::testing::TestParamInfo<const ManifestEntry*>& info)
{
    return paramName(info.param->name);
}

class PictureFile : public ::testing::TestWithParam<const ManifestEntry*> {
protected:
    void SetUp() override { ASSERT_TRUE(openMedia()); }
};

TEST_P(PictureFile, DecodesAtItsSize)
{
    const ManifestEntry& entry = *GetParam();
    std::optional<PictureInfo> picture = decodePicture(resDir() / entry.name);
    ASSERT_TRUE(picture) << entry.name << " does not decode";
    EXPECT_EQ(picture->width, entry.width) << entry.name;
    EXPECT_EQ(picture->height, entry.height) << entry.name;
}

// gtest builds the parameter list before tests run, so this already loads the manifest.
INSTANTIATE_TEST_SUITE_P(Manifest, PictureFile, ::testing::ValuesIn(entriesOf(EntryKind::Picture)), nameOf);

// Reads the sheet anew for each test; if that fails, the body does not run and m_atlas is not
// used.
class Atlas : public ::testing::TestWithParam<const ManifestEntry*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openMedia());
        std::optional<AtlasInfo> atlas = readAtlas(resDir() / GetParam()->name);
        ASSERT_TRUE(atlas) << GetParam()->name << " is not a sprite-sheet plist";
        m_atlas = *atlas;
    }

    AtlasInfo m_atlas;
};

TEST_P(Atlas, NamesItsPageWhichDecodesAtTheStatedSize)
{
    const ManifestEntry& entry = *GetParam();
    // The sheet names its page relative to its own folder: ui/a.plist with texture a.png gives
    // ui/a.png, the form the manifest uses.
    std::filesystem::path page = std::filesystem::path(entry.name).parent_path() / m_atlas.textureFileName;
    EXPECT_EQ(page.generic_string(), entry.atlas);
    std::optional<PictureInfo> decoded = decodePicture(resDir() / page);
    ASSERT_TRUE(decoded) << page << " does not decode";
    // An unreadable size is an empty optional, which equals no pair, so it fails here too.
    EXPECT_EQ(parsePair(m_atlas.size), std::pair(decoded->width, decoded->height));
}

TEST_P(Atlas, HoldsExactlyTheManifestFramesAtTheirSizes)
{
    // The comparison runs both ways: this loop finds frames missing from the sheet, and the last
    // one finds frames the manifest does not know.
    std::set<std::string> expected;
    for (const ManifestEntry* frame : manifest().framesOf(GetParam()->name)) {
        expected.insert(frame->name);
        auto it = m_atlas.frames.find(frame->name);
        // This must be fatal, because the iterator is dereferenced next.
        ASSERT_NE(it, m_atlas.frames.end()) << frame->name << " missing";
        const AtlasFrameInfo& info = it->second;
        EXPECT_EQ(info.frame.width, frame->width) << frame->name;
        EXPECT_EQ(info.frame.height, frame->height) << frame->name;
        // No offset, no rotation and a source size equal to the frame size together mean that the
        // frame is stored whole, without trimmed borders.
        EXPECT_EQ(info.offset, "{0,0}") << frame->name;
        EXPECT_FALSE(info.rotated) << frame->name;
        EXPECT_EQ(parsePair(info.sourceSize), std::pair(frame->width, frame->height)) << frame->name;
    }
    for (const auto& [name, info] : m_atlas.frames)
        EXPECT_TRUE(expected.count(name)) << name << " is in the atlas but not in the manifest";
}

TEST_P(Atlas, FramesLieInsideThePageWithoutOverlapping)
{
    std::optional<std::pair<int, int>> size = parsePair(m_atlas.size);
    ASSERT_TRUE(size);
    std::vector<std::pair<std::string, AtlasRect>> rects;
    for (const auto& [name, info] : m_atlas.frames) {
        const AtlasRect& r = info.frame;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= size->first && r.y + r.height <= size->second)
            << name << " leaves the page";
        // Each frame is compared with those accepted before it, so a pair is tested once. The
        // strict comparisons let frames touch: one spanning x 0 to 10 and one starting at x 10 do
        // not overlap.
        for (const auto& [other, o] : rects)
            EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height)
                << name << " overlaps " << other;
        rects.emplace_back(name, r);
    }
}

INSTANTIATE_TEST_SUITE_P(Manifest, Atlas, ::testing::ValuesIn(entriesOf(EntryKind::Atlas)), nameOf);

/// The size of a picture or frame as the layout sees it.
PictureInfo sizeOf(const std::string& name)
{
    const ManifestEntry* entry = manifest().findImage(name);
    EXPECT_NE(entry, nullptr) << name << " is not in the manifest";
    // An unknown name gives a size of 0 by 0 and the test goes on. It has already failed by then,
    // even if a later upper limit is met.
    return entry ? PictureInfo{entry->width, entry->height} : PictureInfo{};
}

// The screens place things at fixed positions around these pictures; the
// files themselves are held to the manifest sizes by the tests above.
TEST(LayoutSizes, BricksAreOneCell)
{
    for (const char* name : {"ui/brick.png", "ui/goldblock.png"}) {
        EXPECT_EQ(sizeOf(name).width, 162) << name;
        EXPECT_EQ(sizeOf(name).height, 162) << name;
    }
}

TEST(LayoutSizes, BallsInPlayHaveARadiusOfAboutTwenty)
{
    for (int n = 1; n <= 21; ++n) {
        PictureInfo ball = sizeOf("ballskin_" + std::to_string(n) + "_small.png");
        EXPECT_EQ(ball.width, ball.height) << n;
        // A width of 36 to 44 means a radius of 18 to 22.
        EXPECT_GE(ball.width, 36) << n;
        EXPECT_LE(ball.width, 44) << n;
    }
    EXPECT_EQ(sizeOf("balls/ball_2.png").width, sizeOf("ballskin_1_small.png").width);
}

TEST(LayoutSizes, SkinGridFillsItsContainer)
{
    PictureInfo cell = sizeOf("bs_ballsbc_normal.png");
    EXPECT_EQ(sizeOf("bs_ballsbc_selected.png").width, cell.width);
    EXPECT_EQ(sizeOf("bs_ballsbc_selected.png").height, cell.height);
    // Rows at i (h + 30) + 30 in a 2709-high container, columns at j (w + 30) + 30 in 1242 - 60.
    EXPECT_LE(6 * (cell.height + 30) + 30 + cell.height, 2709);
    // Seven rows of three make room for the 21 skins. The row limit works out as 7h + 210 <= 2709,
    // so a cell may be at most 357 high; this one as 3w + 90 <= 1182, so at most 364 wide.
    EXPECT_LE(2 * (cell.width + 30) + 30 + cell.width, 1242 - 60);
    for (int n = 1; n <= 21; ++n) {
        PictureInfo skin = sizeOf("ballskin_" + std::to_string(n) + ".png");
        EXPECT_LT(skin.width, cell.width) << n;
        EXPECT_LT(skin.height, cell.height) << n;
    }
    // Lock at centre + 50 and price row at centre - 85 stay inside the cell.
    EXPECT_LE(50 + sizeOf("bs_lock.png").height / 2, cell.height / 2);
    // Offset plus half the picture must not pass half the cell. In a cell 357 high, half is 178,
    // which leaves the coin a half height of 93.
    EXPECT_LE(85 + sizeOf("bs_ballscoin.png").height / 2, cell.height / 2);
}

TEST(LayoutSizes, LeaderboardRowsHoldTheirItems)
{
    for (const char* row : {"m_rankframe.png", "m_myframe.png"}) {
        PictureInfo size = sizeOf(row);
        EXPECT_EQ(size.height, 162) << row << ": items sit at y 81, the middle";
        // m_up.png is centred at x 900, so the row must reach half its width further.
        EXPECT_GE(size.width, 900 + sizeOf("m_up.png").width / 2) << row;
        // The row starts at x 7, which limits its width to 1015.
        EXPECT_LE(7 + size.width, 1022) << row << ": the list is 1022 wide";
    }
    EXPECT_EQ(sizeOf("m_head114x114.png").width, 114);
    EXPECT_LE(850 + sizeOf("m_btn_invite.png").width / 2, 7 + sizeOf("m_myframe.png").width);
    PictureInfo panel = sizeOf("listbg.png");
    EXPECT_GE(panel.width, 5 + 1022);
    EXPECT_GE(panel.height, 10 + 1162);
}

TEST(LayoutSizes, LeaderboardBackgroundHoldsTitleTabsPanelAndOwnRow)
{
    PictureInfo bg = sizeOf("rankbg.png");
    PictureInfo panel = sizeOf("listbg.png");
    // Heights count upwards from the bottom edge. With a background 2208 high, the tabs are
    // centred at 1104 + 600 = 1704, and their top must stay below the title's lower edge.
    int tabTop = bg.height / 2 + 600 + sizeOf("m_btn_friends.png").height / 2;
    EXPECT_LE(tabTop, bg.height - 100 - sizeOf("m_rankinglist.png").height / 2);
    PictureInfo tab = sizeOf("m_btn_friends.png");
    EXPECT_GE(bg.width / 2 - 258 - tab.width / 2, 0) << "tabs sit at W / 2 - 258 and W / 2 + 258";
    // The tab centres are 516 apart, so wider tabs would overlap.
    EXPECT_LE(tab.width, 2 * 258);
    int panelBottom = bg.height / 2 - 59 - panel.height / 2;
    // The share button is centred 80 below the panel, and its lower edge must not fall off the
    // background.
    EXPECT_GE(panelBottom - 80 - sizeOf("m_btn_share.png").height / 2, 0);
    // The panel's top must not reach the bottom of the tabs.
    EXPECT_LE(bg.height / 2 - 59 + panel.height / 2, bg.height / 2 + 600 - sizeOf("m_btn_friends.png").height / 2);
    EXPECT_LE(panel.width, bg.width);
}

TEST(LayoutSizes, DialogButtonColumnsDoNotOverlap)
{
    // Truncation makes this limit 220, and the 0.15 one below 331. Two equal buttons whose centres
    // are that far apart stay clear when each is lower than the distance.
    for (const char* name : {"ui/p_continue.png", "ui/p_replay.png", "ui/p_menu.png"})
        EXPECT_LT(sizeOf(name).height, int(0.1 * 2208)) << name;
    for (const char* name : {"ui/t_replay.png", "ui/t_mainmenu.png", "ui/t_share.png"})
        EXPECT_LT(sizeOf(name).height, 250) << name;
    // Two centred pictures stay apart when their half heights add up to less than the distance
    // between their centres.
    EXPECT_LT(sizeOf("ui/pauselogo.png").height / 2 + sizeOf("ui/p_continue.png").height / 2, int(0.15 * 2208));
    // Revive: ring at 0.5 h above the button at 0.4 h.
    EXPECT_LT(sizeOf("ui/countdown.png").height / 2 + sizeOf("ui/btn_revive.png").height / 2, int(0.1 * 2208));
    // Main menu: four round buttons 240 apart.
    for (const char* name : {"c_ballshop.png", "c_share.png", "c_zan.png", "c_rank.png"})
        EXPECT_LE(sizeOf(name).width, 240) << name;
    // Cross-multiplying compares the aspect ratio with 1242:2208 exactly, without rounding; 621 by
    // 1104 would pass as well.
    EXPECT_EQ(sizeOf("ui/menu_bg.jpg").width * 2208, sizeOf("ui/menu_bg.jpg").height * 1242);
}

TEST(LayoutSizes, PressedLooksMatchTheirNormalLook)
{
    // This pair does not follow the _pressed suffix, so the loop below would not find it.
    std::vector<std::pair<std::string, std::string>> pairs = {{"rankconnect.png", "rankpressed.png"}};
    for (const ManifestEntry& entry : manifest().entries()) {
        const std::string suffix = "_pressed.png";
        // The length test comes first so that the subtraction cannot wrap below zero.
        // ui/p_menu_pressed.png loses its 12-character suffix and is paired with ui/p_menu.png.
        if (entry.name.size() > suffix.size() &&
            entry.name.compare(entry.name.size() - suffix.size(), suffix.size(), suffix) == 0)
            pairs.emplace_back(entry.name.substr(0, entry.name.size() - suffix.size()) + ".png", entry.name);
    }
    // Guards against a suffix search that finds next to nothing and lets the loop below pass.
    EXPECT_GT(pairs.size(), 20u);
    for (const auto& [normal, pressed] : pairs) {
        EXPECT_EQ(sizeOf(normal).width, sizeOf(pressed).width) << pressed;
        EXPECT_EQ(sizeOf(normal).height, sizeOf(pressed).height) << pressed;
    }
}

/// A pressed look must differ visibly from its normal look (darker, lower).
TEST(PressedLooks, DifferFromTheNormalLook)
{
    ASSERT_TRUE(openMedia());
    for (const char* base : {"ui/p_continue", "ui/t_replay", "ui/btn_revive", "ui/btn_rate", "ui/btn_getcoins"}) {
        PictureInfo a, b;
        auto normal = decodeRgba(resDir() / (std::string(base) + ".png"), a);
        auto pressed = decodeRgba(resDir() / (std::string(base) + "_pressed.png"), b);
        ASSERT_TRUE(normal && pressed) << base;
        size_t differing = 0;
        // Pixels are compared by position, which makes sense because both looks share one size;
        // the shorter length bounds the loop if they do not.
        for (size_t i = 0; i < normal->size() && i < pressed->size(); ++i)
            differing += (*normal)[i] != (*pressed)[i];
        // More than a quarter must differ: for a 200 by 100 button, over 5000 of 20000 pixels.
        EXPECT_GT(differing, normal->size() / 4) << base;
    }
}

} // namespace
} // namespace yb::test
