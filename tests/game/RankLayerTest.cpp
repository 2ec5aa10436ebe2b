// The leaderboard as the menu opens it: the frame, the tabs and panels, the
// login offer, the spinners, both list layouts with their rows and own rows,
// the share buttons and the on-stage flag.
#include "RankLayer.h"
#include "LoadingLayer.h"
#include "MainScene.h"
#include "RankTestSupport.h"
#include "SDKManager.h"
#include "render/ColorLayer.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "text/BitmapLabel.h"
#include "text/SystemLabel.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace yb::test {
namespace {

// The expected label colours. Rank numbers are rankBlue; names and scores off the friends podium
// and in the own row are deepBlue; podium scores are scoreGold.
constexpr Color3B rankBlue { 67, 103, 166 };
constexpr Color3B deepBlue { 50, 87, 152 };
constexpr Color3B white { 255, 255, 255 };
constexpr Color3B scoreGold { 255, 212, 24 };
/// The shipped row frames' height plus the gap between rows.
constexpr float rowPitch = 166;

// The tests open the leaderboard logged out or logged in, hand it server answers as JSON text
// through showFriendsScrollview and showGlobalScrollview, and then read the resulting nodes. No
// network is needed, since the answers go straight to the methods that build the lists. The two
// parameterized fixtures below derive from this one to share its helpers.
class RankLayerTest : public RankTest {
protected:
    /// The tab button `tab` tapped, then whether each panel shows.
    static void expectTabShown(const RankLayer& rank, bool friends)
    {
        // Both panels are checked, because they lie on the same spot: showing both or neither
        // would be as wrong as showing the other one.
        EXPECT_EQ(rank.getFriendsPanel()->isVisible(), friends);
        EXPECT_EQ(rank.getGlobalPanel()->isVisible(), !friends);
    }

    /// The argument of the one "fbShare" command sent, or "<none>".
    std::string sharedArgument()
    {
        // Stays when nothing was shared, so the caller's comparison fails with a readable text.
        // The check on the count lets zero pass for that reason and objects only to a second
        // share.
        std::string argument = "<none>";
        int count = 0;
        for (const DesktopHost::Command& command : host().commands()) {
            if (command.name == "fbShare") {
                argument = command.argument;
                ++count;
            }
        }
        EXPECT_LE(count, 1);
        return argument;
    }
};

TEST_F(RankLayerTest, TheFrameHalfCoversTheMenuWithTitleTabsAndTheFriendsPanelShown)
{
    RankLayer* rank = openLeaderboard();
    ASSERT_NE(rank, nullptr);
    // 128 of 255 is about half opaque.
    EXPECT_EQ(rank->getBlackLayer()->getOpacity(), 128);
    EXPECT_TRUE(RankLayer::isOnStage());

    // The background is reached as the title's parent. Its own position is the middle of a 1242 by
    // 2208 screen, (621, 1104).
    const Node* background = rank->getTitle()->getParent();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), Vec2(1242 / 2.0f, 2208 / 2.0f));
    const Size box = background->getContentSize();
    // The places inside the frame are worked out from the background's own size, so they hold
    // whatever size the picture has.
    EXPECT_EQ(rank->getTitle()->getPosition(), Vec2(box.width / 2, box.height - 100));
    EXPECT_EQ(rank->getFriendsTab()->getPosition(), Vec2(box.width / 2 - 258, box.height / 2 + 600));
    EXPECT_EQ(rank->getGlobalTab()->getPosition(), Vec2(box.width / 2 + 258, box.height / 2 + 600));
    for (const Sprite* panel : { rank->getFriendsPanel(), rank->getGlobalPanel() }) {
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(shows(*panel, "listbg.png"));
        EXPECT_EQ(panel->getPosition(), Vec2(box.width / 2, box.height / 2 - 59));
    }
    expectTabShown(*rank, true);
}

TEST_F(RankLayerTest, LoggedOutTheFriendsPanelOffersTheLoginAndTheGlobalPanelStaysEmpty)
{
    RankLayer* rank = openLeaderboard();
    ASSERT_NE(rank, nullptr);
    const Sprite& friends = *rank->getFriendsPanel();
    const Size box = friends.getContentSize();
    ASSERT_NE(rank->getLoginPicture(), nullptr);
    ASSERT_NE(rank->getLoginButton(), nullptr);
    EXPECT_TRUE(shows(*rank->getLoginPicture(), "loginfacebook.png"));
    EXPECT_EQ(rank->getLoginPicture()->getPosition(), Vec2(box.width / 2, box.height / 2 + 100));
    EXPECT_EQ(rank->getLoginButton()->getPosition(), Vec2(box.width / 2, box.height / 2 - 100));
    // As a child of the friends panel, the button is hidden along with it when the tabs switch.
    EXPECT_EQ(rank->getLoginButton()->getParent(), &friends);
    EXPECT_EQ(rank->getGlobalPanel()->getChildrenCount(), 0u);
    // Opening the leaderboard must not start a login by itself; that takes a tap on the button.
    EXPECT_EQ(countCommands("FacebookLogin", ""), 0);
}

TEST_F(RankLayerTest, WithoutALoginTheTabsDoNothing)
{
    RankLayer* rank = openLeaderboard();
    ASSERT_NE(rank, nullptr);
    // The global tab is tapped because the friends panel already shows: only this tap could change
    // anything.
    tap(*rank->getGlobalTab());
    expectTabShown(*rank, true);
}

TEST_F(RankLayerTest, LoggedInTheTabsSwitchThePanels)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    tap(*rank->getGlobalTab());
    expectTabShown(*rank, false);
    tap(*rank->getFriendsTab());
    expectTabShown(*rank, true);
    // A tab number without a button of its own ends on the global panel. The friends panel is
    // shown just before, so the change must come from this call.
    rank->switchTab(7);
    expectTabShown(*rank, false);
}

TEST_F(RankLayerTest, LoggedInBothPanelsSpinUntilAnAnswerComesAndNoLoginIsOffered)
{
    startServer();
    // The answers are kept back: the panels wait.
    holdAnswers();
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->getLoginButton(), nullptr);
    ASSERT_TRUE(waitForHeldAnswers(2));
    EXPECT_EQ(countGameLine("FBFriendsRank !"), 1);
    EXPECT_EQ(countGameLine("FBGlobalRank !"), 1);
    for (const Sprite* panel : { rank->getFriendsPanel(), rank->getGlobalPanel() }) {
        const std::vector<Sprite*> spinners = spritesShowing(*panel, "loading.png");
        ASSERT_EQ(spinners.size(), 1u);
        const Size box = panel->getContentSize();
        EXPECT_EQ(spinners[0]->getPosition(), Vec2(box.width / 2, box.height / 2));
        expectSpinsClockwise(*spinners[0], 130);
        EXPECT_EQ(listOf(*panel), nullptr);
    }
    EXPECT_EQ(countGameLine("downloadRankData data is "), 0);
}

/// One friends answer: the entries' slots, the invite row's slot and the inner height.
struct FriendsLayoutCase {
    // How many players the answer holds, the invite row not counted.
    int entries;
    // The slot of each entry in order, counted from 0 at the top, with one value for each entry.
    std::vector<int> slots;
    // The invite row follows the last entry up to four entries, and stays at slot 4 with six or
    // eight, where later entries move down by one.
    int inviteSlot;
    // Never less than the list's own 1162. Seven rows need 7 * 162 + 6 * 4 = 1158 and still fit;
    // nine need 9 * 162 + 8 * 4 = 1490 and make the list scroll.
    float innerHeight;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter,
// instead of dumping its bytes.
void PrintTo(const FriendsLayoutCase& layout, std::ostream* out)
{
    *out << layout.entries << " entries";
}

class FriendsLayoutTest : public RankLayerTest, public ::testing::WithParamInterface<FriendsLayoutCase> { };

TEST_P(FriendsLayoutTest, EntriesTakeTheirSlotsAroundTheInviteRow)
{
    const FriendsLayoutCase& layout = GetParam();
    // The table's heights are for the shipped rows, 162 high.
    ASSERT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("m_rankframe.png")->getOriginalSize().height, 162);
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    rank->showFriendsScrollview(friendsAnswer(players(layout.entries)));

    const ScrollView* list = listOf(*rank->getFriendsPanel());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContentSize(), Size(1022, 1162));
    // The inner container is what scrolls; it equals the visible size until the rows outgrow it.
    EXPECT_EQ(list->getInnerContainerSize(), Size(1022, layout.innerHeight));
    EXPECT_EQ(list->getPosition(), Vec2(5, 10));
    EXPECT_TRUE(list->isBounceEnabled());

    // The rows come in the order they were added, not from top to bottom: the invite row is last
    // here even where it sits in the middle. With six entries rows[4] is an entry at slot 5 and
    // rows[6] is the invite row at slot 4.
    const std::vector<Sprite*> rows = rowsOf(*list);
    ASSERT_EQ(rows.size(), layout.slots.size() + 1) << "the entries, then the invite row";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool invite = i == layout.slots.size();
        const int slot = invite ? layout.inviteSlot : layout.slots[i];
        EXPECT_EQ(rows[i]->getAnchorPoint(), Vec2(0, 1));
        // Rows are anchored at their top left corner and y grows upwards, so slot 0 touches the
        // top edge. Slot 4 in a height of 1162 lies at 1162 - 4 * 166 = 498.
        EXPECT_EQ(rows[i]->getPosition(), Vec2(7, layout.innerHeight - static_cast<float>(slot) * rowPitch))
            << (invite ? "invite row" : "entry " + std::to_string(i));
        // The first three entries get the podium frame. Without any entries the invite row has
        // index 0, so the index alone would not do.
        EXPECT_TRUE(shows(*rows[i], i < 3 && !invite ? "m_rankframe.png" : "m_myframe.png")) << "row " << i;
    }
    const Sprite& inviteRow = *rows.back();
    EXPECT_EQ(rank->getInvitePicture()->getParent(), &inviteRow);
    // 81 is half the row's height of 162, which centres the row's contents vertically.
    EXPECT_EQ(rank->getInvitePicture()->getPosition(), Vec2(450, 81));
    EXPECT_EQ(rank->getInviteButton()->getParent(), &inviteRow);
    EXPECT_EQ(rank->getInviteButton()->getPosition(), Vec2(850, 81));
    EXPECT_EQ(spritesShowing(inviteRow, "m_head114x114.png").size(), 1u);
    EXPECT_EQ(countLogContaining("showFriendsScrollview data is {"), 1);
}

// No entries leave the invite row alone at the top; two and four put it last; six is the first
// case here with entries below it; eight also outgrows the visible height.
INSTANTIATE_TEST_SUITE_P(Answers, FriendsLayoutTest,
    ::testing::Values(FriendsLayoutCase { 0, {}, 0, 1162 }, FriendsLayoutCase { 2, { 0, 1 }, 2, 1162 },
        FriendsLayoutCase { 4, { 0, 1, 2, 3 }, 4, 1162 }, FriendsLayoutCase { 6, { 0, 1, 2, 3, 5, 6 }, 4, 1162 },
        FriendsLayoutCase { 8, { 0, 1, 2, 3, 5, 6, 7, 8 }, 4, 9 * 162 + 4 * 8 }));

TEST_F(RankLayerTest, FriendsRowsShowMedalsOrRanksNamesAvatarsAndScoresInTheirColours)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    // Five entries cover both looks, three on the podium and two off it. The invite row makes the
    // sixth row and is left out of the loop.
    rank->showFriendsScrollview(friendsAnswer(players(5)));
    const std::vector<Sprite*> rows = rowsOf(*listOf(*rank->getFriendsPanel()));
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const Sprite& row = *rows[i];
        const bool podium = i < 3;
        // Medals are numbered from 1. For the fourth and fifth entries the lookup must come back
        // empty.
        const std::vector<Sprite*> medals = spritesShowing(row, "m_jiangpai_" + std::to_string(i + 1) + ".png");
        const std::vector<BitmapLabel*> numbers = childrenOf<BitmapLabel>(row);
        ASSERT_EQ(medals.size(), podium ? 1u : 0u);
        // The rank number is added before the score, so the first label is the rank off the podium
        // and the last label is the score in either case.
        ASSERT_EQ(numbers.size(), podium ? 1u : 2u) << "the rank number off the podium, the score";
        if (podium) {
            EXPECT_EQ(medals[0]->getPosition(), Vec2(80, 81));
        } else {
            EXPECT_EQ(numbers[0]->getString(), std::to_string(i + 1));
            EXPECT_EQ(numbers[0]->getPosition(), Vec2(80, 81));
            EXPECT_EQ(numbers[0]->getColor(), rankBlue);
        }
        const BitmapLabel& score = *numbers.back();
        // The players helper hands out falling scores: 1000 for the first entry, 990 for the
        // second, 960 for the fifth.
        EXPECT_EQ(score.getString(), std::to_string(1000 - 10 * i));
        EXPECT_EQ(score.getPosition(), Vec2(700, 81));
        EXPECT_EQ(score.getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(score.getColor(), podium ? scoreGold : deepBlue);

        const std::vector<SystemLabel*> names = childrenOf<SystemLabel>(row);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0]->getString(), "Player " + std::to_string(i));
        EXPECT_EQ(names[0]->getFontSize(), 46);
        EXPECT_EQ(names[0]->getDimensions(), Size(300, 60));
        EXPECT_EQ(names[0]->getPosition(), Vec2(300, 81));
        EXPECT_EQ(names[0]->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(names[0]->getColor(), podium ? white : deepBlue);

        const std::vector<Sprite*> avatars = spritesShowing(row, "m_head114x114.png");
        ASSERT_EQ(avatars.size(), 1u);
        EXPECT_EQ(avatars[0]->getPosition(), Vec2(220, 81));
        EXPECT_FLOAT_EQ(avatars[0]->getScale(), 1.0f);
        for (const char* trend : { "m_up.png", "m_level.png", "m_down.png" }) {
            EXPECT_TRUE(spritesShowing(row, trend).empty()) << "no trend in the friends list";
        }
    }
}

TEST_F(RankLayerTest, GlobalRowsShowTheTrendAndWhiteNamesAndTheOwnRowTheServersRank)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    // Each entry is a name, an id, a score and a trend. Only the trend's sign picks the picture: 7
    // and 1 both show up, 0 level and -2 down. The fourth entry also shows that names stay white
    // off the podium, unlike in the friends list.
    const std::vector<ListedPlayer> listed
        = { { "Up", "u", 30, 7 }, { "Level", "l", 20, 0 }, { "Down", "d", 10, -2 }, { "Fourth", "f", 5, 1 } };
    // The own rank 1234 and score 88 come with the answer and match no listed entry, so they can't
    // have been taken from the list.
    rank->showGlobalScrollview(globalAnswer(listed, 1234, 88));
    const ScrollView* list = listOf(*rank->getGlobalPanel());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getInnerContainerSize(), Size(1022, 1162));
    const std::vector<Sprite*> rows = rowsOf(*list);
    ASSERT_EQ(rows.size(), 4u) << "no invite row";
    const char* trends[] = { "m_up.png", "m_level.png", "m_down.png", "m_up.png" };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        // Without an invite row the entry's index is its slot, including past the fourth.
        EXPECT_EQ(rows[i]->getPosition(), Vec2(7, 1162 - static_cast<float>(i) * rowPitch));
        const std::vector<Sprite*> trend = spritesShowing(*rows[i], trends[i]);
        ASSERT_EQ(trend.size(), 1u);
        EXPECT_EQ(trend[0]->getPosition(), Vec2(900, 81));
        EXPECT_EQ(childrenOf<SystemLabel>(*rows[i]).front()->getColor(), white);
    }
    EXPECT_EQ(countGameLine("uuid is u"), 1);

    // Only the panel's direct children are collected. The labels inside the rows belong to the
    // list, which leaves the own row's two: rank first, then score.
    const std::vector<BitmapLabel*> own = childrenOf<BitmapLabel>(*rank->getGlobalPanel());
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->getString(), "1234");
    // The four-digit rank is drawn smaller; a one-digit rank in the friends list keeps its full
    // size.
    EXPECT_FLOAT_EQ(own[0]->getScale(), 0.8f);
    EXPECT_EQ(own[1]->getString(), "88");
    EXPECT_FLOAT_EQ(own[1]->getScale(), 1.1f);
}

TEST_F(RankLayerTest, TheOwnEntryAsTheSixthGivesTheOwnRowItsRankAndScore)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    // Two entries carry the player's id to show that the first one wins: the sixth has 1000 - 50 =
    // 950 points, while the seventh would give rank 7 and 940.
    std::vector<ListedPlayer> listed = players(7);
    listed[5].uuid = playerId;
    listed[6].uuid = playerId;
    rank->showFriendsScrollview(friendsAnswer(listed));

    const Sprite& panel = *rank->getFriendsPanel();
    const std::vector<BitmapLabel*> own = childrenOf<BitmapLabel>(panel);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->getString(), "6") << "the first entry with the player's id";
    // The negative y puts the own row below the panel's bottom edge, outside the scrolling list,
    // so it stays in place while the list moves.
    EXPECT_EQ(own[0]->getPosition(), Vec2(65, -80));
    EXPECT_EQ(own[0]->getColor(), rankBlue);
    EXPECT_FLOAT_EQ(own[0]->getScale(), 1.0f);
    EXPECT_EQ(own[1]->getString(), "950");
    EXPECT_EQ(own[1]->getPosition(), Vec2(550, -80));
    EXPECT_EQ(own[1]->getColor(), deepBlue);
    EXPECT_FLOAT_EQ(own[1]->getScale(), 1.1f);

    const std::vector<SystemLabel*> you = childrenOf<SystemLabel>(panel);
    ASSERT_EQ(you.size(), 1u);
    EXPECT_EQ(you[0]->getString(), "YOU");
    EXPECT_EQ(you[0]->getPosition(), Vec2(305, -80));
    EXPECT_EQ(you[0]->getColor(), deepBlue);
    const std::vector<Sprite*> placeholder = spritesShowing(panel, "m_head114x114.png");
    ASSERT_EQ(placeholder.size(), 1u);
    EXPECT_EQ(placeholder[0]->getPosition(), Vec2(205, -80));
    // Scales the picture from 114 to 120 pixels, a little larger than the avatars in the rows.
    EXPECT_FLOAT_EQ(placeholder[0]->getScale(), 120.0f / 114.0f);
    ASSERT_NE(rank->getShareButton(), nullptr);
    EXPECT_EQ(rank->getShareButton()->getParent(), &panel);
    EXPECT_EQ(rank->getShareButton()->getPosition(), Vec2(920, -80));
}

TEST_F(RankLayerTest, WithoutThePlayerInTheListOrWithoutDataTheOwnRowReadsZero)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    // The friends answer lacks "data" altogether, while the global one has a list but no second
    // element with the player's own rank and score. Both must still build a list and an own row.
    rank->showFriendsScrollview(R"({"code":"00"})");
    rank->showGlobalScrollview(R"({"code":"00","data":[[{"nickname":"x"}]]})");
    const std::vector<Sprite*> rows = rowsOf(*listOf(*rank->getFriendsPanel()));
    ASSERT_EQ(rows.size(), 1u) << "only the invite row";
    // With no entries the invite row moves up to slot 0.
    EXPECT_EQ(rows[0]->getPosition(), Vec2(7, 1162));
    for (const Sprite* panel : { rank->getFriendsPanel(), rank->getGlobalPanel() }) {
        const std::vector<BitmapLabel*> own = childrenOf<BitmapLabel>(*panel);
        ASSERT_EQ(own.size(), 2u);
        EXPECT_EQ(own[0]->getString(), "0");
        EXPECT_EQ(own[1]->getString(), "0");
    }
}

TEST_F(RankLayerTest, AnEntryWithoutFieldsShowsAnEmptyNameAndZero)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    // The first entry has no fields and the second has fields of the wrong type: a number as the
    // name, strings as score and status. A wrong type counts like a missing field, so both rows
    // must look the same.
    rank->showGlobalScrollview(R"({"code":"00","data":[[{},{"nickname":7,"score":"9","status":"up"}],{}]})");
    const std::vector<Sprite*> rows = rowsOf(*listOf(*rank->getGlobalPanel()));
    ASSERT_EQ(rows.size(), 2u);
    for (const Sprite* row : rows) {
        EXPECT_EQ(childrenOf<SystemLabel>(*row).front()->getString(), "");
        EXPECT_EQ(childrenOf<BitmapLabel>(*row).back()->getString(), "0");
        // A missing trend is shown as level, the same as 0.
        EXPECT_EQ(spritesShowing(*row, "m_level.png").size(), 1u);
    }
    EXPECT_EQ(countLogContaining("host: FacebookRealPic "), 2) << "an avatar asked for each entry";
}

TEST_F(RankLayerTest, AnAnswerThatIsNoObjectBuildsNothing)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    for (const char* answer : { "", "not json", "[1,2]", R"({"data":[)" }) {
        EXPECT_FALSE(rank->showFriendsScrollview(answer)) << answer;
        EXPECT_FALSE(rank->showGlobalScrollview(answer)) << answer;
    }
    EXPECT_EQ(listOf(*rank->getFriendsPanel()), nullptr);
    EXPECT_EQ(listOf(*rank->getGlobalPanel()), nullptr);
    EXPECT_EQ(rank->getShareButton(), nullptr);
    EXPECT_EQ(countGameLine("Parsing to document failed"), 6);
}

/// One share: the player's profile, the tab the share button is on and what the host is asked to share.
struct ShareCase {
    // Also becomes the end of the test's name through the generator at the instantiation, so it
    // must be unique and made of letters, digits or underscores.
    const char* name;
    /// The player's profile, or null for the fixture's ("Ann").
    const char* profile;
    // True to share from the global tab, false for the friends tab.
    bool global;
    // The whole command argument: title, text and picture address, separated by "|".
    const char* shared;
};

// Shows the case's name in messages, where the default would print the bytes of a struct of
// pointers.
void PrintTo(const ShareCase& share, std::ostream* out)
{
    *out << share.name;
}

class RankShareTest : public RankLayerTest, public ::testing::WithParamInterface<ShareCase> { };

TEST_P(RankShareTest, TheShareTextFollowsTheTabAndTheName)
{
    // A profile replaces the fixture's before the leaderboard opens; null leaves "Ann" in place.
    if (GetParam().profile != nullptr) {
        SDKManager::MyFBData->setFBData(GetParam().profile);
    }
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    // Only the list under test is built, so the share button tapped below is the one on its panel.
    // The global case also switches the tab, since the friends panel is the one shown at the
    // start.
    if (GetParam().global) {
        rank->showGlobalScrollview(globalAnswer(players(1), 3, 40));
        rank->switchTab(1);
    } else {
        rank->showFriendsScrollview(friendsAnswer(players(2)));
    }
    tap(*rank->getShareButton());
    EXPECT_EQ(sharedArgument(), GetParam().shared);
}

INSTANTIATE_TEST_SUITE_P(Tabs, RankShareTest,
    ::testing::Values(ShareCase { "GlobalPutsTheNameBeforeTheTitle", nullptr, true,
                          "Ann,Perfect job you did!|Let's see how well people did!|"
                          "https://content.example/vantu/YarrowbitFB/img/share3.png" },
        ShareCase { "GlobalWithoutANameUsesTheTitleAlone", R"({"name":""})", true,
            "Perfect job you did!|Let's see how well people did!|"
            "https://content.example/vantu/YarrowbitFB/img/share3.png" },
        // A "|" in the name would shift the pieces the host cuts the share into.
        ShareCase { "GlobalNameWithABarKeepsThePiecesApart", R"({"name":"A|B"})", true,
            "A¦B,Perfect job you did!|Let's see how well people did!|"
            "https://content.example/vantu/YarrowbitFB/img/share3.png" },
        ShareCase { "FriendsAsksAboutTheRanking", nullptr, false,
            "Are you got high Ranking?|Curious to see how well you did compared to the friends?|"
            "https://content.example/vantu/YarrowbitFB/img/share2.png" }),
    [](const ::testing::TestParamInfo<ShareCase>& param) { return std::string(param.param.name); });

TEST_F(RankLayerTest, ClosingRemovesTheDialogAndClearsTheFlagAndThePanels)
{
    RankLayer* rank = openLeaderboard();
    ASSERT_NE(rank, nullptr);
    // The layer is read only before the next frames are stepped; after them the test goes through
    // the menu alone.
    closeLeaderboard(*rank);
    EXPECT_FALSE(RankLayer::isOnStage());
    EXPECT_EQ(rank->getFriendsPanel(), nullptr);
    EXPECT_EQ(rank->getGlobalPanel(), nullptr);
    // The dialog has already left the menu here, without waiting for a frame.
    EXPECT_EQ(childOf<RankLayer>(*runningMenu()), nullptr);
    stepFrames(2);
    // The menu below takes touches again.
    tap(*runningMenu()->getRankButton());
    // A new dialog proves that the tap got through and that the closed one doesn't stop the menu
    // from opening another.
    EXPECT_NE(childOf<RankLayer>(*runningMenu()), nullptr);
}

TEST_F(RankLayerTest, AFailedLoginShowsTheFailureAndKeepsTheOffer)
{
    RankLayer* rank = openLeaderboard();
    ASSERT_NE(rank, nullptr);
    // The tap puts a busy layer over the dialog and sends the login command; the result comes
    // later as the host's answer.
    tap(*rank->getLoginButton());
    LoadingLayer* busy = childOf<LoadingLayer>(*rank);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->getLocalZOrder(), 100);
    EXPECT_EQ(countCommands("FacebookLogin", ""), 1);

    // "0" is the failed login. The busy layer stays for now to show the failure.
    host().answer("fbLogincb", "0");
    EXPECT_EQ(countGameLine("fbLCallback: 0"), 1);
    stepFrames(20);
    // The picture has dropped below 2208, the screen's top edge, after 20 frames.
    EXPECT_LT(busy->getFailurePicture()->getPositionY(), 2208.0f) << "the failure slides in";
    EXPECT_NE(rank->getLoginButton(), nullptr);
    // The offer must survive in its place, so that the player can try again.
    EXPECT_EQ(rank->getLoginButton()->getParent(), rank->getFriendsPanel());
    EXPECT_TRUE(runningMenu()->getConnectButton()->isVisible()) << "no FBLoginSucc";
    // A second answer from the host reaches nothing.
    host().answer("fbLogincb", "1|token|{}");
    // Long enough for the busy layer to remove itself, so its pointer is no longer used and the
    // layer is looked up again. Had the late success been taken, the login button would be gone,
    // as it is when the leaderboard opens logged in.
    stepFrames(100);
    EXPECT_EQ(childOf<LoadingLayer>(*rank), nullptr);
    EXPECT_NE(rank->getLoginButton(), nullptr);
}

} // namespace
} // namespace yb::test
