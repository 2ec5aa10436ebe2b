#include "JavaBridge.h"
#include "ServicesTest.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace yb::test {
namespace {

/// Every kind of waiting callback, each writing what it got into one record.
class BridgeDispatchTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        SDKManager::PlayVid([this](int watched) { m_got.push_back("video " + std::to_string(watched)); });
        SDKManager::FBAppInvite([this](bool invited) { m_got.push_back(invited ? "invite true" : "invite false"); });
        JavaBridge::getInstance().javaPreloadMiniGame(
            [this](const std::string& shown) { m_got.push_back("preload " + shown); });
        SDKManager::showMiniGame(
            [this](bool closed) { m_got.push_back(closed ? "promotion true" : "promotion false"); }, 1);
        JavaBridge::getInstance().javaFBLogin([this](const std::string& token, const std::string& profile, bool ok) {
            m_got.push_back("login " + token + " " + profile + (ok ? " true" : " false"));
        });
    }

    static void answer(const std::string& name, const std::string& payload)
    {
        JavaBridge::getInstance().SDKCallBack(name, payload);
    }

    std::vector<std::string> m_got;
};

struct AnswerCase {
    const char* name;
    const char* payload;
    /// What the waiting callbacks record; empty when none is called.
    std::vector<std::string> got;
};

// Google Test builds a new fixture for each row, so no row sees a slot that another one has used
// up.
class BridgeAnswerTest : public BridgeDispatchTest, public ::testing::WithParamInterface<AnswerCase> { };

TEST_P(BridgeAnswerTest, ReachesTheRightCallbackWithTheRightValue)
{
    answer(GetParam().name, GetParam().payload);
    // Comparing the whole record also catches a second callback or a double call.
    EXPECT_EQ(m_got, GetParam().got);
    // The name is logged even when no slot answers to it.
    EXPECT_EQ(m_log.countGameLine(std::string("SDKCallBack return ") + GetParam().name), 1);
}

// A video payload is read as a leading number: spaces and a sign are accepted, trailing text is
// ignored, text without a number gives 0 and a number out of range is held at INT_MAX or INT_MIN.
// An invitation is true for any number but 0, so "-1" counts while "none" does not. For the
// mini-game flags "1" is true and the word "true" is not. A login with status 2 fails but still
// passes on its token and profile.
INSTANTIATE_TEST_SUITE_P(Answers, BridgeAnswerTest,
    ::testing::Values(AnswerCase { "playVidcb", "1", { "video 1" } }, AnswerCase { "playVidcb", "0", { "video 0" } },
        AnswerCase { "playVidcb", "watched", { "video 0" } }, AnswerCase { "playVidcb", "", { "video 0" } },
        AnswerCase { "playVidcb", "  -3 frames", { "video -3" } }, AnswerCase { "playVidcb", "+7", { "video 7" } },
        AnswerCase { "playVidcb", "99999999999999999999", { "video " + std::to_string(INT_MAX) } },
        AnswerCase { "playVidcb", "-99999999999999999999", { "video " + std::to_string(INT_MIN) } },
        AnswerCase { "invitecb", "0", { "invite false" } }, AnswerCase { "invitecb", "2", { "invite true" } },
        AnswerCase { "invitecb", "none", { "invite false" } }, AnswerCase { "invitecb", "-1", { "invite true" } },
        AnswerCase { "showMiniIconCallback", "1", { "preload true" } },
        AnswerCase { "showMiniIconCallback", "0", { "preload false" } },
        AnswerCase { "showMiniIconCallback", "true", { "preload false" } },
        AnswerCase { "closeMiniIconCallback", "1", { "promotion true" } },
        AnswerCase { "closeMiniIconCallback", "", { "promotion false" } },
        AnswerCase { "fbLogincb", "1|tok|{\"id\":\"7\"}", { "login tok {\"id\":\"7\"} true" } },
        AnswerCase { "fbLogincb", "0", { "login   false" } }, AnswerCase { "fbLogincb", "", { "login   false" } },
        AnswerCase { "fbLogincb", "1|tok", { "login tok  true" } },
        // A "|" inside the profile (a player's name) stays in the profile.
        AnswerCase { "fbLogincb", "1|tok|{\"name\":\"a|b\"}", { "login tok {\"name\":\"a|b\"} true" } },
        AnswerCase { "fbLogincb", "2|tok|{}", { "login tok {} false" } },
        // Answer names are exact and case-sensitive.
        AnswerCase { "PlayVidcb", "1", {} }, AnswerCase { "playVidcb ", "1", {} }, AnswerCase { "vidRequest", "1", {} },
        AnswerCase { "", "", {} }));

struct VideoReadyCase {
    const char* payload;
    bool ready;
};

class VideoReadyTest : public ServicesTest, public ::testing::WithParamInterface<VideoReadyCase> { };

TEST_P(VideoReadyTest, OnlyTheTextOneMeansReady)
{
    // Starting from the opposite value makes the row fail if the answer leaves the flag as it was.
    SDKManager::isHaveVideo = !GetParam().ready;
    // This answer needs no waiting request: it sets the static flag without a callback.
    JavaBridge::getInstance().SDKCallBack("vidRequestcb", GetParam().payload);
    EXPECT_EQ(SDKManager::isHaveVideo, GetParam().ready);
    EXPECT_EQ(m_log.countGameLine(std::string("vidRequestcb return ") + GetParam().payload), 1);
}

// The payload is compared as text, unlike the number in playVidcb: "1 " and "01" would both read
// as 1, yet neither means ready.
INSTANTIATE_TEST_SUITE_P(Payloads, VideoReadyTest,
    ::testing::Values(VideoReadyCase { "1", true }, VideoReadyCase { "0", false }, VideoReadyCase { "", false },
        VideoReadyCase { "true", false }, VideoReadyCase { "1 ", false }, VideoReadyCase { "01", false }));

TEST_F(BridgeDispatchTest, VideoAndInvitationPayAtMostOncePerRequest)
{
    // The first answer empties the slot, so the repeat finds nothing to call and one request
    // cannot pay twice.
    answer("playVidcb", "1");
    answer("playVidcb", "1");
    answer("invitecb", "3");
    answer("invitecb", "3");
    EXPECT_EQ(m_got, (std::vector<std::string> { "video 1", "invite true" }));
    EXPECT_EQ(m_log.countLine("bridge: playVidcb without a video waiting, ignored"), 1);
    EXPECT_EQ(m_log.countLine("bridge: invitecb without an invitation waiting, ignored"), 1);
    // The repeated answer is still logged like any other.
    EXPECT_EQ(m_log.countGameLine("playVidcb return 1"), 2);

    // A new request fills the slot again; the ignored repeat has not blocked it.
    SDKManager::PlayVid([this](int watched) { m_got.push_back("second video " + std::to_string(watched)); });
    answer("playVidcb", "0");
    EXPECT_EQ(m_got.back(), "second video 0");
}

TEST_F(BridgeDispatchTest, ALoginActsOnItsFirstAnswerOnly)
{
    answer("fbLogincb", "1|first|{}");
    answer("fbLogincb", "0");
    answer("fbLogincb", "1|third|{}");
    EXPECT_EQ(m_got, (std::vector<std::string> { "login first {} true" }));
    EXPECT_EQ(m_log.countLine("bridge: fbLogincb without a login waiting, ignored"), 2);

    JavaBridge::getInstance().javaFBLogin([this](const std::string& token, const std::string&, bool ok) {
        m_got.push_back("next " + token + (ok ? " true" : " false"));
    });
    answer("fbLogincb", "0");
    EXPECT_EQ(m_got.back(), "next  false");
}

TEST_F(BridgeDispatchTest, OverlappingVideoRequestsPayTheLatestOnce)
{
    // SetUp has already left a video callback waiting. This request replaces it and does not queue
    // behind it, so the first answer goes to the latest callback and the second to none.
    SDKManager::PlayVid([this](int watched) { m_got.push_back("latest " + std::to_string(watched)); });
    answer("playVidcb", "1");
    answer("playVidcb", "1");
    EXPECT_EQ(m_got, (std::vector<std::string> { "latest 1" }));
}

TEST_F(BridgeDispatchTest, OtherSlotsKeepTheirCallbackForRepeatedAnswers)
{
    answer("showMiniIconCallback", "1");
    answer("showMiniIconCallback", "0");
    answer("closeMiniIconCallback", "1");
    answer("closeMiniIconCallback", "1");
    EXPECT_EQ(
        m_got, (std::vector<std::string> { "preload true", "preload false", "promotion true", "promotion true" }));
    // This line carries the payload, so just one of the two preload answers matches it. The
    // promotion text checked next has no payload and counts both.
    EXPECT_EQ(m_log.countGameLine("showIconMini return 1"), 1);
    EXPECT_EQ(m_log.countGameLine("closeMiniIconCallback in game is called,"), 2);
}

TEST_F(BridgeDispatchTest, EmptySlotsCallNothing)
{
    // An empty function replaces the one from SetUp. The bridge has to test for it, because
    // calling an empty std::function throws.
    SDKManager::preloadMiniGame({});
    answer("showMiniIconCallback", "1");
    EXPECT_TRUE(m_got.empty());
    // The line belongs to the call itself, so an empty slot logs nothing here.
    EXPECT_EQ(m_log.countGameLine("showIconMini return 1"), 0);
}

TEST_F(BridgeDispatchTest, ACallbackMayPlaceTheNextRequestOfItsKind)
{
    int calls = 0;
    SDKManager::showMiniGame(
        [&calls](bool) {
            // The count goes up before the nested request. That request replaces the function in
            // the slot, and a callback run straight from the slot would lose its captures while
            // still running.
            ++calls;
            // Replaces the slot this callback runs from.
            SDKManager::showMiniGame([&calls](bool) { calls += 10; }, 2);
        },
        1);
    answer("closeMiniIconCallback", "1");
    answer("closeMiniIconCallback", "1");
    // The first answer adds 1 and places the second callback; the second answer runs that one and
    // adds 10.
    EXPECT_EQ(calls, 11);

    // The outer callback only places the inner request. The slot has to be emptied before the
    // callback runs: emptied afterwards, it would lose the inner request and the second answer
    // would find nothing. With it kept, 100 is added to 11.
    SDKManager::PlayVid([&calls](int) { SDKManager::PlayVid([&calls](int) { calls += 100; }); });
    answer("playVidcb", "1");
    answer("playVidcb", "1");
    EXPECT_EQ(calls, 111);
}

TEST_F(ServicesTest, PictureAnswersAreMatchedByIndex)
{
    std::vector<std::string> got;
    const int first = JavaBridge::getInstance().nextPictureIndex();
    SDKManager::FBRealPic("alice", [&got](Sprite* sprite) { got.push_back(sprite ? "alice sprite" : "alice null"); });
    SDKManager::FBRealPic("bob", [&got](Sprite* sprite) { got.push_back(sprite ? "bob sprite" : "bob null"); });
    ASSERT_EQ(host().commands().size(), 2u);
    EXPECT_EQ(host().commands()[0].argument, std::to_string(first) + "|alice");
    EXPECT_EQ(host().commands()[1].argument, std::to_string(first + 1) + "|bob");
    EXPECT_EQ(m_log.countGameLine("realPicCallbackIndex is " + std::to_string(first + 1)), 1);

    EXPECT_EQ(JavaBridge::getInstance().waitingPictureCount(), 2u);

    // No HTTP client: the download fails, and only the matching request hears of it.
    JavaBridge::getInstance().SDKCallBack(
        "picRealcb", std::to_string(first + 1) + R"(|{"picture":{"data":{"url":"http://127.0.0.1:1/bob.png"}}})");
    EXPECT_EQ(m_log.countGameLine("picRealcb return " + std::to_string(first + 1)), 1);
    EXPECT_EQ(JavaBridge::getInstance().waitingPictureCount(), 1u) << "an answered request keeps no slot";
    ASSERT_TRUE(pumpUntil([&got] { return !got.empty(); }));
    pumpFrames(3);
    EXPECT_EQ(got, (std::vector<std::string> { "bob null" }));
}

TEST_F(ServicesTest, APictureRequestActsOnItsFirstAnswerOnly)
{
    int calls = 0;
    const int index = JavaBridge::getInstance().nextPictureIndex();
    SDKManager::FBRealPic("dan", [&calls](Sprite*) { ++calls; });
    const std::string answer = std::to_string(index) + R"(|{"picture":{"data":{"url":"http://127.0.0.1:1/d.png"}}})";
    for (int repeat = 0; repeat < 3; ++repeat) {
        JavaBridge::getInstance().SDKCallBack("picRealcb", answer);
    }
    ASSERT_TRUE(pumpUntil([&calls] { return calls > 0; }));
    pumpFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_log.count("GetPicFromNetWork not sent"), 1) << "downloaded more than once";
    EXPECT_EQ(
        m_log.countLine("bridge: picRealcb for " + std::to_string(index) + " without a request waiting, ignored"), 2);
}

struct PictureAnswerCase {
    const char* json;
};

class PictureWithoutAddressTest : public ServicesTest, public ::testing::WithParamInterface<PictureAnswerCase> { };

TEST_P(PictureWithoutAddressTest, NeitherDownloadsNorCallsBack)
{
    bool called = false;
    const int index = JavaBridge::getInstance().nextPictureIndex();
    SDKManager::FBRealPic("carol", [&called](Sprite*) { called = true; });
    const std::size_t waiting = JavaBridge::getInstance().waitingPictureCount();
    JavaBridge::getInstance().SDKCallBack("picRealcb", std::to_string(index) + "|" + GetParam().json);
    pumpFrames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(m_log.count("GetPicFromNetWork"), 0);
    EXPECT_EQ(JavaBridge::getInstance().waitingPictureCount(), waiting - 1);
}

// None of these holds a usable address: JSON null, the word "null" as a string, a number, data
// that is no object, no data, an array, broken JSON and an empty text.
INSTANTIATE_TEST_SUITE_P(Answers, PictureWithoutAddressTest,
    ::testing::Values(PictureAnswerCase { "null" }, PictureAnswerCase { R"({"picture":{"data":{"url":"null"}}})" },
        PictureAnswerCase { R"({"picture":{"data":{"url":42}}})" }, PictureAnswerCase { R"({"picture":{"data":"x"}})" },
        PictureAnswerCase { R"({"picture":{}})" }, PictureAnswerCase { "[1,2]" }, PictureAnswerCase { "{broken" },
        PictureAnswerCase { "" }));

/// The host stand-in of a process that ends in a death test.
DesktopHost& exitingHost()
{
    static DesktopHost host(RuntimeConfig::HostMode::Scripted);
    return host;
}

/// Runs at exit: delivers an answer, and ends the process with 1 if it reached the bridge.
void answerAtExit()
{
    exitingHost().answer("vidRequestcb", "1");
    std::_Exit(SDKManager::isHaveVideo ? 1 : 0);
}

TEST(BridgeLifetimeDeathTest, AnAnswerDuringExitReachesNoDestroyedBridge)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The host and the holder of the common callback are made before the
            // handler is registered and the bridge after it, so at exit the bridge
            // goes first, then the handler runs, then the holder goes.
            exitingHost().answer("none", "");
            std::atexit(answerAtExit);
            static_cast<void>(JavaBridge::getInstance());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> { };

TEST_P(SplitTest, CutsAtEverySeparatorKeepingEmptyPieces)
{
    EXPECT_EQ(SDKManager::split(GetParam().text, "|"), GetParam().pieces);
}

// The number of pieces is one more than the number of separators: "a||b|" has three and gives four
// pieces, and an empty text gives one empty piece.
INSTANTIATE_TEST_SUITE_P(Texts, SplitTest,
    ::testing::Values(SplitCase { "a||b|", { "a", "", "b", "" } }, SplitCase { "", { "" } },
        SplitCase { "|", { "", "" } }, SplitCase { "abc", { "abc" } }, SplitCase { "1|tok|{}", { "1", "tok", "{}" } },
        SplitCase { "||", { "", "", "" } }, SplitCase { "|x", { "", "x" } }));

TEST(SplitSeparatorTest, LongerSeparatorsCutWhole)
{
    // Both colons have to match together, so the single one in "b:c" does not cut.
    EXPECT_EQ(SDKManager::split("a::b:c", "::"), (std::vector<std::string> { "a", "b:c" }));
}

} // namespace
} // namespace yb::test
