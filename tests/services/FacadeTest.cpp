#include "JavaBridge.h"
#include "ServicesTest.h"

#include <functional>
#include <string>

namespace yb::test {
namespace {

struct CommandCase {
    // Also used as the test's name, so it has to be unique and hold only letters, digits and
    // underscores.
    const char* what;
    std::function<void()> call;
    std::string command;
    std::string argument;
};

// Google Test finds this function by the argument's type and prints the row's name instead of the
// raw bytes of the struct.
void PrintTo(const CommandCase& row, std::ostream* out)
{
    *out << row.what;
}

class FacadeCommandTest : public ServicesTest, public ::testing::WithParamInterface<CommandCase> { };

TEST_P(FacadeCommandTest, SendsOneCommandWithItsArgument)
{
    GetParam().call();
    // Has to stop the test on failure, because the next lines read the first element.
    ASSERT_EQ(host().commands().size(), 1u);
    EXPECT_EQ(host().commands()[0].name, GetParam().command);
    EXPECT_EQ(host().commands()[0].argument, GetParam().argument);
    const std::string line = GetParam().argument.empty() ? "host: " + GetParam().command
                                                         : "host: " + GetParam().command + " " + GetParam().argument;
    EXPECT_EQ(m_log.count(line), 1);
}

INSTANTIATE_TEST_SUITE_P(Operations, FacadeCommandTest,
    ::testing::Values(CommandCase { "VidRequest", [] { SDKManager::VidRequest(); }, "vidRequest", "" },
        CommandCase { "PlayVid", [] { SDKManager::PlayVid({}); }, "javaPlayVid", "" },
        CommandCase { "FBShare", [] { SDKManager::FBShare("Title", "Text", "http://x/p.png"); }, "fbShare",
            "Title|Text|http://x/p.png" },
        // A "|" inside the title or the text would shift the pieces the host cuts the argument into.
        CommandCase { "FBShareWithBars", [] { SDKManager::FBShare("T|i", "a||b", "http://x/p.png"); }, "fbShare",
            "T¦i|a¦¦b|http://x/p.png" },
        CommandCase { "FBLogin", [] { SDKManager::FBLogin({}); }, "FacebookLogin", "" },
        CommandCase { "FBAppInvite", [] { SDKManager::FBAppInvite({}); }, "fbInviteFriends", "" },
        CommandCase { "FBFunPage", [] { SDKManager::FBFunPage(); }, "reviewUs", "" },
        CommandCase { "GetIsPraise", [] { SDKManager::GetIsPraise(); }, "reviewUsGooglestore", "" },
        CommandCase { "TDinitAndroid", [] { SDKManager::TDinitAndroid(); }, "initTD", "" },
        CommandCase { "SetEvent", [] { SDKManager::SetEvent(11, "3"); }, "traceSimpleEvent", "拥有了3个皮肤" },
        CommandCase { "SetEventEmpty", [] { SDKManager::SetEvent(18, ""); }, "traceSimpleEvent", "" },
        CommandCase { "preloadMiniGame", [] { SDKManager::preloadMiniGame({}); }, "preloadMiniGame", "" },
        CommandCase { "showMiniGame", [] { SDKManager::showMiniGame({}, 2); }, "miniGame", "2" }),
    [](const auto& row) { return std::string(row.param.what); });

TEST_F(ServicesTest, GameCenterOperationsSendNothing)
{
    SDKManager::ShowGameCenter();
    SDKManager::ReportScoreToGameCenter(12);
    EXPECT_TRUE(host().commands().empty());
}

TEST_F(ServicesTest, PlayVidClearsTheReadyFlagBeforeTheHostAnswers)
{
    JavaBridge::getInstance().SDKCallBack("vidRequestcb", "1");
    ASSERT_TRUE(SDKManager::isHaveVideo);
    SDKManager::PlayVid({});
    // The flag drops with the request itself, so the same video does not count as ready while its
    // answer is on the way.
    EXPECT_FALSE(SDKManager::isHaveVideo);
    JavaBridge::getInstance().SDKCallBack("playVidcb", "1");
    // A watched video says nothing about the next one; it takes another vidRequestcb to raise the
    // flag.
    EXPECT_FALSE(SDKManager::isHaveVideo);
    JavaBridge::getInstance().SDKCallBack("vidRequestcb", "1");
    EXPECT_TRUE(SDKManager::isHaveVideo);
}

TEST_F(ServicesTest, PromotionAndPreloadLogThatTheyWereCalled)
{
    SDKManager::preloadMiniGame({});
    SDKManager::showMiniGame({}, 1);
    EXPECT_EQ(m_log.countGameLine("javaPreloadMiniGame is called 1"), 1);
    EXPECT_EQ(m_log.countGameLine("javaMiniGame is called 1"), 1);
}

struct IconAddressCase {
    const char* contentServer;
    const char* answer;
    /// What the caller's callback gets.
    const char* text;
};

class PromotionIconAddressTest : public ServicesTest, public ::testing::WithParamInterface<IconAddressCase> { };

TEST_P(PromotionIconAddressTest, IsTheIconOnTheContentServerWhenTheHostHasAPromotion)
{
    RuntimeConfig config = RuntimeConfig::current();
    config.contentServer = GetParam().contentServer;
    engine().replaceRuntimeConfig(std::move(config));
    std::vector<std::string> got;
    SDKManager::preloadMiniGame([&got](const std::string& text) { got.push_back(text); });
    JavaBridge::getInstance().SDKCallBack("showMiniIconCallback", GetParam().answer);
    EXPECT_EQ(got, std::vector<std::string> { GetParam().text });
}

INSTANTIATE_TEST_SUITE_P(Answers, PromotionIconAddressTest,
    ::testing::Values(IconAddressCase { "https://content.example", "1",
                          "https://content.example/vantu/YarrowbitFB/img/sistergame.png" },
        IconAddressCase { "http://127.0.0.1:8080/", "1", "http://127.0.0.1:8080/vantu/YarrowbitFB/img/sistergame.png" },
        IconAddressCase { "https://content.example", "0", "" }, IconAddressCase { "https://content.example", "", "" },
        // Without a content server there is no icon to fetch.
        IconAddressCase { "", "1", "" }));

struct LabelCase {
    int id;
    const char* text;
    const char* label;
};

class EventLabelTest : public ::testing::TestWithParam<LabelCase> { };

TEST_P(EventLabelTest, IsTheFixedTextOrBuiltFromTheCallersText)
{
    EXPECT_EQ(SDKManager::eventLabel(GetParam().id, GetParam().text), GetParam().label);
}

// Events 11 and 12 place the caller's text inside the label, so 11 with an empty text still gives
// the sentence, just without a number. Events 1 and 13 ignore the text they are given. Ids without
// a label, here 0, 2, 18 and -1, give an empty string.
INSTANTIATE_TEST_SUITE_P(Ids, EventLabelTest,
    ::testing::Values(LabelCase { 1, "x", "试玩游戏按钮点击" }, LabelCase { 11, "3", "拥有了3个皮肤" },
        LabelCase { 11, "", "拥有了个皮肤" }, LabelCase { 12, "5", "购买了第5个皮肤" },
        LabelCase { 13, "x", "成功观看激励视频领取金币" }, LabelCase { 14, "", "成功观看激励视频复活" },
        LabelCase { 15, "", "成功领取邀请好友奖励" }, LabelCase { 16, "", "30关观看激励视频领取金币成功" },
        LabelCase { 17, "", "30关观看激励视频领取金币失败" }, LabelCase { 0, "", "" }, LabelCase { 18, "", "" },
        LabelCase { 2, "x", "" }, LabelCase { -1, "x", "" }));

} // namespace
} // namespace yb::test
