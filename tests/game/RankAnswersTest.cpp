// What the leaderboard makes of its answers: the rank-list reader on good and
// bad answers, the lists and avatars from a loopback server, the login from
// the leaderboard, and answers that come after the dialog closed.
#include "LoadingLayer.h"
#include "MainScene.h"
#include "RankLayer.h"
#include "RankListAnswer.h"
#include "RankTestSupport.h"
#include "base/RefPtr.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

#include <optional>

namespace yb::test {
namespace {

/// One answer and what the reader must make of it; no expectation means
/// the answer is refused as no JSON object.
struct ReadCase {
    const char* name;
    // Picks the reader: readGlobal if true, otherwise readFriends with "me" as the player's own
    // id.
    bool global;
    const char* text;
    std::optional<RankListAnswer> expected;
};

// GoogleTest finds this by the argument's namespace and uses it to show the parameter; without it
// a case would be printed as raw bytes.
void PrintTo(const ReadCase& read, std::ostream* out)
{
    *out << read.name;
}

// Keeps the table below short. An own rank and score of 0 mean that the player has no place in the
// list.
RankListAnswer listed(std::vector<RankEntry> entries, int ownRank, int ownScore)
{
    return RankListAnswer { std::move(entries), ownRank, ownScore };
}

class RankListReadTest : public ::testing::TestWithParam<ReadCase> { };

TEST_P(RankListReadTest, ReadsEntriesAndTheOwnPlace)
{
    const ReadCase& read = GetParam();
    const std::optional<RankListAnswer> got
        = read.global ? RankListAnswer::readGlobal(read.text) : RankListAnswer::readFriends(read.text, "me");
    // Has to be fatal, since the checks below read both optionals. A case that expects a refusal
    // passes this line and then returns.
    ASSERT_EQ(got.has_value(), read.expected.has_value());
    if (!got) {
        return;
    }
    // Fatal too, because the loop indexes the expected entries by the size of the list that was
    // read.
    ASSERT_EQ(got->entries.size(), read.expected->entries.size());
    for (std::size_t i = 0; i < got->entries.size(); ++i) {
        const RankEntry& entry = got->entries[i];
        const RankEntry& wanted = read.expected->entries[i];
        EXPECT_EQ(entry.nickname, wanted.nickname) << "entry " << i;
        EXPECT_EQ(entry.uuid, wanted.uuid) << "entry " << i;
        EXPECT_EQ(entry.score, wanted.score) << "entry " << i;
        EXPECT_EQ(entry.status, wanted.status) << "entry " << i;
    }
    EXPECT_EQ(got->ownRank, read.expected->ownRank);
    EXPECT_EQ(got->ownScore, read.expected->ownScore);
}

// Entries are written as nickname, uuid, score, status. Among friends the own rank is the place,
// counted from 1, of the first entry with the own id: "me" in second place gives rank 2 and score
// 3. A global answer keeps its entries in data[0] and the own place in data[1]. Fields of the
// wrong type fall back to empty or 0 without dropping the entry; so does a bare 7, and a score of
// 4294967296, which is 2^32 and does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Answers, RankListReadTest,
    ::testing::Values(
        ReadCase { "friends, own second", false,
            R"({"code":"00","data":[{"nickname":"A","uuid1":"a","score":5},{"nickname":"B","uuid1":"me","score":3}]})",
            listed({ { "A", "a", 5, 0 }, { "B", "me", 3, 0 } }, 2, 3) },
        ReadCase { "friends, own twice: the first counts", false,
            R"({"data":[{"uuid1":"me","score":9},{"uuid1":"me","score":4}]})",
            listed({ { "", "me", 9, 0 }, { "", "me", 4, 0 } }, 1, 9) },
        ReadCase { "friends, no data", false, R"({"code":"00"})", listed({}, 0, 0) },
        ReadCase { "friends, data no array", false, R"({"data":{"uuid1":"me"}})", listed({}, 0, 0) },
        ReadCase { "friends, fields of the wrong type", false,
            R"({"data":[{"nickname":1,"uuid1":null,"score":"5"},7,{"score":4294967296}]})",
            listed({ { "", "", 0, 0 }, { "", "", 0, 0 }, { "", "", 0, 0 } }, 0, 0) },
        ReadCase { "global, own object", true,
            R"({"data":[[{"nickname":"A","uuid1":"a","score":9,"status":-1}],{"rank":1234,"score":88}]})",
            listed({ { "A", "a", 9, -1 } }, 1234, 88) },
        ReadCase { "global, own object missing", true, R"({"data":[[{"nickname":"A","status":2}]]})",
            listed({ { "A", "", 0, 2 } }, 0, 0) },
        ReadCase { "global, entries no array", true, R"({"data":[{},{"rank":3,"score":1}]})", listed({}, 3, 1) },
        ReadCase { "global, no data", true, R"({"code":"00"})", listed({}, 0, 0) },
        ReadCase { "global, the own id means nothing", true, R"({"data":[[{"uuid1":"me","score":5}],7]})",
            listed({ { "", "me", 5, 0 } }, 0, 0) },
        ReadCase { "an array", false, "[1]", std::nullopt }, ReadCase { "not JSON", true, "{\"data\":", std::nullopt },
        ReadCase { "empty", false, "", std::nullopt }));

TEST(RankListRead, AnEmptyPlayerIdMatchesNoEntryWithoutAnId)
{
    // The entry has no id and reads as an empty one, which would equal the empty player id passed
    // here. It must not count as the player's own, so rank and score stay 0 rather than 1 and 5.
    const std::optional<RankListAnswer> got = RankListAnswer::readFriends(R"({"data":[{"score":5}]})", "");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->ownRank, 0);
    EXPECT_EQ(got->ownScore, 0);
}

/// The leaderboard against a loopback ranking server.
class RankNetworkTest : public RankTest {
protected:
    void SetUp() override
    {
        RankTest::SetUp();
        m_server = &startServer();
    }

    // Call this before the leaderboard asks for its lists, or the server has nothing to answer
    // with.
    void serveLists()
    {
        serve(friendsPath, friendsAnswer(players(3)));
        serve(globalPath, globalAnswer(players(2), 40, 7));
    }

    static bool bothListsShown(const RankLayer& rank)
    {
        // A panel has its list only after its answer was handled, which makes this a condition to
        // pump for.
        return listOf(*rank.getFriendsPanel()) != nullptr && listOf(*rank.getGlobalPanel()) != nullptr;
    }

    /// The index of the picture request for `userId`, or -1.
    int pictureRequestFor(const std::string& userId)
    {
        for (const DesktopHost::Command& command : host().commands()) {
            // The argument reads "index|user id": for "5|me" the bar is at 1, the rest is "me" and
            // the result is 5. If an id was asked for more than once, the first request wins.
            const std::size_t bar = command.argument.find('|');
            if (command.name == "FacebookRealPic" && command.argument.substr(bar + 1) == userId) {
                return std::stoi(command.argument.substr(0, bar));
            }
        }
        return -1;
    }

    /// The user ids of the picture requests, in order.
    std::vector<std::string> pictureRequests()
    {
        std::vector<std::string> ids;
        for (const DesktopHost::Command& command : host().commands()) {
            if (command.name == "FacebookRealPic") {
                // Repeated ids are kept, so the size is the number of requests and not of players.
                ids.push_back(command.argument.substr(command.argument.find('|') + 1));
            }
        }
        return ids;
    }

    /// The message of a list that could not be loaded, in `panel`, or null.
    static BitmapLabel* listFailureIn(const Node& panel)
    {
        for (const Node* child : panel.getChildren()) {
            for (BitmapLabel* label : childrenOf<BitmapLabel>(*child)) {
                if (label->getString() == "The list could not be loaded.") {
                    return label;
                }
            }
        }
        return nullptr;
    }

    // Non-owning; set by SetUp from the server that startServer returns.
    RankingServer* m_server = nullptr;
};

TEST_F(RankNetworkTest, BothListsArriveAndTakeThePlaceOfTheSpinners)
{
    serveLists();
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(pumpUntil([rank] { return bothListsShown(*rank); }));
    // One row more than the three friends served. The extra row asks for no avatar, as the count
    // of 5 below is 3 friends plus 2 global entries.
    EXPECT_EQ(rowsOf(*listOf(*rank->getFriendsPanel())).size(), 4u);
    EXPECT_EQ(rowsOf(*listOf(*rank->getGlobalPanel())).size(), 2u);
    for (const Sprite* panel : { rank->getFriendsPanel(), rank->getGlobalPanel() }) {
        EXPECT_TRUE(spritesShowing(*panel, "loading.png").empty());
    }
    EXPECT_EQ(countLogContaining("downloadRankData data is {"), 1) << "the friends list only";
    EXPECT_EQ(pictureRequests().size(), 5u) << "an avatar for each entry of both lists";
}

/// A list that cannot be loaded, and how the server fails it.
struct ListFailureCase {
    const char* name;
    bool global;
    RankingServer::Reply reply;
};

void PrintTo(const ListFailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

RankingServer::Reply replyWith(int status, const char* body, bool hold = false)
{
    RankingServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.hold = hold;
    return reply;
}

class RankListFailureTest : public RankNetworkTest, public ::testing::WithParamInterface<ListFailureCase> {
protected:
    void SetUp() override
    {
        RankTest::SetUp();
        // Short, so that the time-out comes soon.
        HttpClientSettings settings;
        settings.totalTimeout = std::chrono::milliseconds(300);
        m_server = &startServer(settings);
    }
};

TEST_P(RankListFailureTest, StopsTheSpinnerSaysSoInThePanelAndTheOtherListStillShows)
{
    const ListFailureCase& failure = GetParam();
    const char* failing = failure.global ? globalPath : friendsPath;
    serveLists();
    m_server->reply(failing, failure.reply);
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    const Sprite& failed = *(failure.global ? rank->getGlobalPanel() : rank->getFriendsPanel());
    const Sprite& loaded = *(failure.global ? rank->getFriendsPanel() : rank->getGlobalPanel());
    ASSERT_TRUE(pumpUntil([&failed] { return listFailureIn(failed) != nullptr; }));
    ASSERT_TRUE(pumpUntil([&loaded] { return listOf(loaded) != nullptr; }));

    EXPECT_TRUE(spritesShowing(failed, "loading.png").empty()) << "the spinner is gone";
    EXPECT_EQ(listOf(failed), nullptr);
    const BitmapLabel* message = listFailureIn(failed);
    EXPECT_EQ(message->getString(), "The list could not be loaded.");
    const Vec2 centre = failed.convertToNodeSpace(centreOf(*message));
    EXPECT_TRUE(Rect(Vec2(), failed.getContentSize()).contains(centre)) << "in the panel";
    EXPECT_EQ(listFailureIn(loaded), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Failures, RankListFailureTest,
    ::testing::Values(ListFailureCase { "ServerError", false, replyWith(500, "{}") },
        ListFailureCase { "TimeOut", true, replyWith(200, "{}", true) },
        ListFailureCase { "NoJson", false, replyWith(200, "<html>") },
        ListFailureCase { "Refused", true, replyWith(200, R"({"code":"02"})") }),
    [](const ::testing::TestParamInfo<ListFailureCase>& param) { return std::string(param.param.name); });

TEST_F(RankNetworkTest, ATapOnAFailedPanelAsksForTheListAgain)
{
    serve(friendsPath, R"({"code":"02"})");
    serve(globalPath, R"({"code":"02"})");
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    const Sprite& friends = *rank->getFriendsPanel();
    const Sprite& global = *rank->getGlobalPanel();
    ASSERT_TRUE(pumpUntil([&] { return listFailureIn(friends) && listFailureIn(global); }));

    serveLists();
    tap(friends);
    EXPECT_EQ(listFailureIn(friends), nullptr);
    EXPECT_EQ(spritesShowing(friends, "loading.png").size(), 1u) << "waiting again";
    ASSERT_TRUE(pumpUntil([&friends] { return listOf(friends) != nullptr; }));
    EXPECT_TRUE(spritesShowing(friends, "loading.png").empty());
    EXPECT_EQ(countGameLine("FBFriendsRank !"), 2);
    EXPECT_EQ(countGameLine("FBGlobalRank !"), 1) << "the hidden panel takes no tap";
    EXPECT_NE(listFailureIn(global), nullptr);

    rank->switchTab(1);
    tap(global);
    ASSERT_TRUE(pumpUntil([&global] { return listOf(global) != nullptr; }));
    EXPECT_EQ(countGameLine("FBGlobalRank !"), 2);
    EXPECT_EQ(childrenOf<ScrollView>(friends).size(), 1u) << "one friends list";
}

/// The answers of a closed leaderboard: its lists, or their failure.
class ClosedLeaderboardTest : public RankNetworkTest, public ::testing::WithParamInterface<bool> { };

TEST_P(ClosedLeaderboardTest, ListAnswersForAClosedLeaderboardTouchNeitherItNorTheNextOne)
{
    const bool failing = GetParam();
    if (failing) {
        serve(friendsPath, R"({"code":"02"})");
        serve(globalPath, R"({"code":"02"})");
    } else {
        serveLists();
    }
    holdAnswers();
    // Held here, the closed one is still there when its answers come.
    const RefPtr<RankLayer> first = openLoggedIn();
    ASSERT_NE(first, nullptr);
    closeLeaderboard(*first);
    stepFrames(1);
    ASSERT_TRUE(waitForHeldAnswers(2));

    // The second leaderboard is on stage when the first one's answers come.
    serveLists();
    tap(*runningMenu()->getRankButton());
    RankLayer* second = childOf<RankLayer>(*runningMenu());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(waitForHeldAnswers(4));
    releaseAnswers();
    ASSERT_TRUE(pumpUntil([second] { return bothListsShown(*second); }));
    stepFrames(5);
    for (const Sprite* panel : { second->getFriendsPanel(), second->getGlobalPanel() }) {
        EXPECT_EQ(childrenOf<ScrollView>(*panel).size(), 1u);
        EXPECT_EQ(listFailureIn(*panel), nullptr);
    }
    EXPECT_EQ(countLogContaining("downloadRankData data is {"), 1);
    EXPECT_EQ(countLogContaining("showFriendsScrollview data is {"), 1);
    EXPECT_EQ(countLogContaining("FBFriendsRank: {"), 2) << "both answers did arrive";
    EXPECT_EQ(countLogContaining("list could not be loaded"), 0) << "the closed one's failures reach nothing";
    for (const Sprite* panel : spritesShowing(*first->getTitle()->getParent(), "listbg.png")) {
        EXPECT_EQ(listOf(*panel), nullptr) << "the closed one is left as it was";
        EXPECT_EQ(spritesShowing(*panel, "loading.png").size(), 1u);
        EXPECT_EQ(listFailureIn(*panel), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosedLeaderboardTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Failed" : "Lists"; });

TEST_F(RankNetworkTest, AvatarsComeInEntryOrderAndTheOwnOneAlsoFillsTheOwnRow)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    std::vector<ListedPlayer> listed = players(7);
    // Makes the sixth entry the player's own, so one avatar belongs in two places: that row and
    // the own row of the panel.
    listed[5].uuid = playerId;
    // Hands the list over directly, so this test depends on the server for the pictures alone.
    rank->showFriendsScrollview(friendsAnswer(listed));
    EXPECT_EQ(pictureRequests(), (std::vector<std::string> { "p0", "p1", "p2", "p3", "p4", "me", "p6" }));

    const std::vector<Sprite*> rows = rowsOf(*listOf(*rank->getFriendsPanel()));
    const Sprite& panel = *rank->getFriendsPanel();
    // Answered ahead of the five requests before it, so the picture must be placed by its index
    // and not by order of arrival.
    answerAvatar(pictureRequestFor(playerId));
    // This point on the panel is the avatar's place in the own row; (220, 81) is its place inside
    // a list row.
    ASSERT_TRUE(pumpUntil([&panel] { return !picturesAt(panel, Vec2(205, -80)).empty(); }));
    const std::vector<Sprite*> inRow = picturesAt(*rows[5], Vec2(220, 81));
    ASSERT_EQ(inRow.size(), 1u);
    EXPECT_FLOAT_EQ(inRow[0]->getScale(), 114 / avatarSize);
    EXPECT_EQ(rows[5]->getChildren().back(), inRow[0]) << "over the placeholder";
    const std::vector<Sprite*> own = picturesAt(panel, Vec2(205, -80));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_FLOAT_EQ(own[0]->getScale(), 120 / avatarSize);
    // The same sprite frame in both places shows that a single download filled them.
    EXPECT_EQ(own[0]->getSpriteFrame(), inRow[0]->getSpriteFrame());

    answerAvatar(pictureRequestFor("p0"));
    ASSERT_TRUE(pumpUntil([&rows] { return !picturesAt(*rows[0], Vec2(220, 81)).empty(); }));
    EXPECT_EQ(picturesAt(panel, Vec2(205, -80)).size(), 1u) << "another player's avatar stays in its row";
    // Two downloads, although three pictures are now shown.
    EXPECT_EQ(countGameLine("get pic url!"), 2);
}

TEST_F(RankNetworkTest, AnAvatarThatCannotBeFetchedLeavesThePlaceholder)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    rank->showFriendsScrollview(friendsAnswer(players(1)));
    // Index 0 is the single entry's request, and the address leads to a path for which this test
    // sets no reply.
    host().answer("picRealcb", "0|{\"picture\":{\"data\":{\"url\":\"" + m_server->base() + "/missing.png\"}}}");
    // The line is logged for a failed download too, so waiting for it makes sure the failure was
    // handled before the row is checked.
    ASSERT_TRUE(pumpUntil([this] { return countGameLine("get pic url!") == 1; }));
    const Sprite& row = *rowsOf(*listOf(*rank->getFriendsPanel())).front();
    EXPECT_TRUE(picturesAt(row, Vec2(220, 81)).empty());
    EXPECT_EQ(spritesShowing(row, "m_head114x114.png").size(), 1u);
}

TEST_F(RankNetworkTest, AnAvatarForAClosedLeaderboardTouchesNeitherItNorTheNextOne)
{
    // Held here, the closed one is still there when its answers come.
    const RefPtr<RankLayer> first = openLoggedIn();
    ASSERT_NE(first, nullptr);
    std::vector<ListedPlayer> listed = players(2);
    listed[1].uuid = playerId;
    first->showFriendsScrollview(friendsAnswer(listed));
    const int ownRequest = pictureRequestFor(playerId);
    const Sprite& firstPanel = *first->getFriendsPanel();
    const std::vector<Sprite*> firstRows = rowsOf(*listOf(firstPanel));
    closeLeaderboard(*first);
    stepFrames(1);

    // Closed: the answer finds no leaderboard on stage.
    answerAvatar(pictureRequestFor("p0"));
    ASSERT_TRUE(pumpUntil([this] { return countGameLine("get pic url!") == 1; }));

    // Reopened: the old dialog's answer must not reach into the new one.
    tap(*runningMenu()->getRankButton());
    RankLayer* second = childOf<RankLayer>(*runningMenu());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(RankLayer::isOnStage());
    answerAvatar(ownRequest);
    ASSERT_TRUE(pumpUntil([this] { return countGameLine("get pic url!") == 2; }));
    stepFrames(2);
    EXPECT_TRUE(picturesAt(*second->getFriendsPanel(), Vec2(205, -80)).empty());
    EXPECT_TRUE(picturesAt(firstPanel, Vec2(205, -80)).empty()) << "nor into the closed one";
    for (const Sprite* row : firstRows) {
        EXPECT_TRUE(picturesAt(*row, Vec2(220, 81)).empty());
    }
}

TEST_F(RankNetworkTest, ALoginFromTheLeaderboardTellsTheMenuAndFetchesBothLists)
{
    // The login takes several replies, all set before the tap: the login with its session cookie,
    // the best score of 12, and the two lists.
    RankingServer::Reply login;
    login.headers.emplace_back("Set-Cookie", "quorrel:session=s1; Path=/");
    m_server->reply("/vantu/Zephrix", login);
    serve("/bestscore/vantu/Zephrix/facebook", R"({"code":"00","score":12})");
    serveLists();
    RankLayer* rank = openLeaderboard();
    ASSERT_NE(rank, nullptr);
    ASSERT_NE(runningMenu()->getConnectButton(), nullptr);
    tap(*rank->getLoginButton());
    // Looked up before the host answers, since the indicator must appear with the tap itself.
    LoadingLayer* busy = childOf<LoadingLayer>(*rank);
    ASSERT_NE(busy, nullptr);
    // Three parts divided by bars: the result, the token, and the user as JSON. The id in it is
    // the one the friends list is searched for.
    host().answer("fbLogincb", R"(1|token|{"id":"me","name":"Ann"})");

    ASSERT_TRUE(pumpUntil([this] { return countGameLine("fbLCallback: 1") == 1; }));
    EXPECT_EQ(rank->getLoginButton(), nullptr);
    EXPECT_EQ(rank->getLoginPicture(), nullptr);
    EXPECT_TRUE(spritesShowing(*rank->getFriendsPanel(), "loginfacebook.png").empty());
    EXPECT_FALSE(runningMenu()->getConnectButton()->isVisible()) << "the menu heard FBLoginSucc";
    // The 12 comes from the best-score reply above, so the menu took over the server's score.
    EXPECT_EQ(runningMenu()->getBestLabel()->getString(), "BEST: 12");
    // Checked before more frames run, while the global list is still on its way: the spinner has
    // taken the place of the login picture.
    EXPECT_EQ(spritesShowing(*rank->getGlobalPanel(), "loading.png").size(), 1u);
    ASSERT_TRUE(pumpUntil([rank] { return bothListsShown(*rank); }));
    // The indicator shows its success for a while before it removes itself, so it needs these
    // frames to finish.
    stepFrames(90);
    EXPECT_EQ(childOf<LoadingLayer>(*rank), nullptr) << "the indicator showed its success and left";
    tap(*rank->getGlobalTab());
    EXPECT_TRUE(rank->getGlobalPanel()->isVisible()) << "logged in now, the tabs work";
}

} // namespace
} // namespace yb::test
