#include "HostChannel.h"
#include "JavaBridge.h"
#include "MyFaceBookData.h"
#include "ServicesTest.h"
#include "scene/Director.h"

#include <string>

namespace yb::test {
namespace {

// Large enough to tell an early answer from a punctual one: three frames pass without an answer
// and the fourth brings it.
constexpr int delay = 4;

// All but the delay keeps its default, which the expected answers below rely on.
DesktopHostAnswers quickAnswers()
{
    DesktopHostAnswers answers;
    answers.delayFrames = delay;
    return answers;
}

struct CooperativeCase {
    const char* command;
    const char* argument;
    /// The answer's log line; empty when the host answers nothing.
    std::string answer;
};

class CooperativeHostTest : public ServicesTest, public ::testing::WithParamInterface<CooperativeCase> {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The host from the base set-up does not answer by itself, so it is swapped once that
        // set-up is done.
        useHost(RuntimeConfig::HostMode::Cooperative, quickAnswers());
    }
};

TEST_P(CooperativeHostTest, AnswersOnTheMainThreadAfterTheDelay)
{
    // The return value is dropped because the answer under test arrives some frames later.
    static_cast<void>(JAVA_Call_Common(GetParam().command, GetParam().argument));
    // A command without an argument is logged without a trailing space.
    const std::string received = *GetParam().argument
        ? std::string("host: ") + GetParam().command + " " + GetParam().argument
        : std::string("host: ") + GetParam().command;
    EXPECT_EQ(m_log.count(received), 1);
    ASSERT_EQ(host().commands().size(), 1u);
    EXPECT_EQ(host().commands()[0].argument, GetParam().argument);

    pumpFrames(delay - 1);
    EXPECT_EQ(m_log.count("host: answer"), 0) << "answered early";
    pumpFrames(1);
    if (GetParam().answer.empty()) {
        // Twelve more frames rule out a late answer to a command that should have none.
        pumpFrames(delay * 3);
        EXPECT_EQ(m_log.count("host: answer"), 0);
        return;
    }
    const std::vector<std::string> lines = m_log.lines();
    // The exact line is counted first and then answers of any kind, so an extra answer under
    // another name fails the row too.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), GetParam().answer), 1) << GetParam().answer;
    EXPECT_EQ(m_log.count("host: answer"), 1);
}

// A picture answer repeats the index in front of the separator: "5|bob" comes back as "5|null", as
// no picture address is set by default. Sharing, event and review commands get no answer, and
// neither does an unknown name.
INSTANTIATE_TEST_SUITE_P(Commands, CooperativeHostTest,
    ::testing::Values(CooperativeCase { "vidRequest", "", "host: answer vidRequestcb 1" },
        CooperativeCase { "javaPlayVid", "", "host: answer playVidcb 1" },
        // The login answer carries the token: its payload is never logged.
        CooperativeCase { "FacebookLogin", "", "host: answer fbLogincb" },
        CooperativeCase { "FacebookRealPic", "5|bob", "host: answer picRealcb 5|null" },
        CooperativeCase { "fbInviteFriends", "", "host: answer invitecb 3" },
        CooperativeCase { "preloadMiniGame", "", "host: answer showMiniIconCallback 1" },
        CooperativeCase { "miniGame", "2", "host: answer closeMiniIconCallback 1" },
        CooperativeCase { "fbShare", "t|x|p", "" }, CooperativeCase { "initTD", "", "" },
        CooperativeCase { "traceSimpleEvent", "label", "" }, CooperativeCase { "reviewUs", "", "" },
        CooperativeCase { "reviewUsGooglestore", "", "" }, CooperativeCase { "somethingElse", "x", "" }));

TEST_F(ServicesTest, CooperativeDefaultsLetAPersonPlay)
{
    useHost(RuntimeConfig::HostMode::Cooperative, quickAnswers());
    int watched = 0;
    bool invited = false;
    std::string token;
    bool loggedIn = false;
    SDKManager::VidRequest();
    SDKManager::PlayVid([&watched](int value) { watched = value; });
    SDKManager::FBAppInvite([&invited](bool value) { invited = value; });
    JavaBridge::getInstance().javaFBLogin([&](const std::string& got, const std::string& profile, bool ok) {
        token = got;
        loggedIn = ok;
        SDKManager::MyFBData->setFBData(profile);
    });
    // All four requests went out in the same frame, and a single delay covers them: their waits
    // run side by side.
    pumpFrames(delay);
    EXPECT_TRUE(SDKManager::isHaveVideo);
    EXPECT_EQ(watched, 1);
    EXPECT_TRUE(invited);
    EXPECT_TRUE(loggedIn);
    // Only a minimum length is checked, so the token's text is free to change.
    EXPECT_GE(token.size(), 16u);
    EXPECT_EQ(SDKManager::MyFBData->getUserID(), "desktop-player");
    EXPECT_EQ(SDKManager::MyFBData->getName(), "Player");
    // Without a configured address the picture is the word "null" and not an empty string.
    EXPECT_EQ(SDKManager::MyFBData->getPicture(), "null");
}

TEST_F(ServicesTest, CooperativeAnswersFollowTheConfiguration)
{
    DesktopHostAnswers answers = quickAnswers();
    answers.videoReady = false;
    answers.videoWatched = false;
    answers.loginAccepted = false;
    answers.invitedFriends = 0;
    answers.promotionShown = false;
    answers.pictureAddress = "http://127.0.0.1:1/p.png";
    answers.playerName = "unused";
    useHost(RuntimeConfig::HostMode::Cooperative, answers);
    SDKManager::isHaveVideo = true;
    std::vector<std::string> got;
    SDKManager::VidRequest();
    SDKManager::PlayVid([&got](int value) { got.push_back("video " + std::to_string(value)); });
    SDKManager::FBAppInvite([&got](bool value) { got.push_back(value ? "invite true" : "invite false"); });
    JavaBridge::getInstance().javaPreloadMiniGame(
        [&got](const std::string& shown) { got.push_back("preload " + shown); });
    JavaBridge::getInstance().javaFBLogin([&got](const std::string& token, const std::string&, bool ok) {
        got.push_back("login " + token + (ok ? " true" : " false"));
    });
    SDKManager::FBRealPic("x", {});
    pumpFrames(delay);
    EXPECT_FALSE(SDKManager::isHaveVideo);
    EXPECT_EQ(got, (std::vector<std::string> { "video 0", "invite false", "preload false", "login  false" }));
    EXPECT_EQ(m_log.count(R"(|{"picture":{"data":{"url":"http://127.0.0.1:1/p.png"}}})"), 1);
}

TEST_F(ServicesTest, ProfileOfTheCooperativeHostIsValidJsonForAnyName)
{
    DesktopHostAnswers answers = quickAnswers();
    // The quote and the backslash need escaping in JSON, the bar also separates the parts of a
    // login answer, and the last character takes four bytes in UTF-8.
    answers.playerName = R"(Zoë "Z" \ | & 🎈)";
    answers.playerId = "id|1";
    useHost(RuntimeConfig::HostMode::Cooperative, answers);
    JavaBridge::getInstance().javaFBLogin(
        [](const std::string&, const std::string& profile, bool) { SDKManager::MyFBData->setFBData(profile); });
    pumpFrames(delay);
    EXPECT_EQ(SDKManager::MyFBData->getName(), answers.playerName);
    EXPECT_EQ(SDKManager::MyFBData->getUserID(), answers.playerId);
}

TEST_F(ServicesTest, AnswersArriveWhileTheSceneDriverIsPaused)
{
    useHost(RuntimeConfig::HostMode::Cooperative, quickAnswers());
    // Host answers must not hang on the scene driver, or a game that pauses while it waits for one
    // would never get it.
    Director::instance().pause();
    SDKManager::VidRequest();
    pumpFrames(delay);
    EXPECT_TRUE(SDKManager::isHaveVideo);
}

TEST_F(ServicesTest, ScriptedHostAnswersNothingByItself)
{
    bool called = false;
    SDKManager::VidRequest();
    SDKManager::PlayVid([&called](int) { called = true; });
    SDKManager::FBLogin([&called](bool) { called = true; });
    // Fifteen times the delay the cooperative tests use.
    pumpFrames(60);
    EXPECT_FALSE(called);
    // Commands are still recorded, although none is answered.
    EXPECT_EQ(host().commands().size(), 3u);
    EXPECT_EQ(m_log.count("host: answer"), 0);
    EXPECT_EQ(m_log.count("host: javaPlayVid"), 1);
}

TEST_F(ServicesTest, ScriptAnswersReachTheGameWithTheirPayload)
{
    std::vector<std::string> got;
    SDKManager::PlayVid([&got](int value) { got.push_back("video " + std::to_string(value)); });
    JavaBridge::getInstance().javaFBLogin([&got](const std::string&, const std::string& profile, bool ok) {
        MyFaceBookData data;
        data.setFBData(profile);
        got.push_back("login " + data.getName() + (ok ? " true" : " false"));
    });
    host().deliverAnswer("playVidcb", "1");
    host().deliverAnswer("fbLogincb", R"(1|t|{"name":"Ann Lee"})");
    EXPECT_EQ(got, (std::vector<std::string> { "video 1", "login Ann Lee true" }));
    EXPECT_EQ(m_log.count("host: answer playVidcb 1"), 1);
    EXPECT_EQ(m_log.count("host: answer fbLogincb"), 1);
    EXPECT_EQ(m_log.count("1|t|"), 0) << "the login payload was logged";
}

TEST_F(ServicesTest, GoneHostDropsTheAnswersOnTheirWay)
{
    useHost(RuntimeConfig::HostMode::Cooperative, quickAnswers());
    SDKManager::VidRequest();
    // The request is still within its delay when the host is replaced, so its answer has to vanish
    // with the old host.
    useHost(RuntimeConfig::HostMode::Scripted);
    pumpFrames(delay * 3);
    EXPECT_FALSE(SDKManager::isHaveVideo);
    EXPECT_EQ(m_log.count("host: answer"), 0);
}

TEST_F(ServicesTest, WithoutAHostCommandsAreLoggedAndNotAnswered)
{
    dropHost();
    // The command does not fail without a host: it returns an empty text and logs which one went
    // unanswered.
    EXPECT_EQ(JAVA_Call_Common("vidRequest", ""), "");
    EXPECT_EQ(m_log.count("host: no stand-in installed, vidRequest not answered"), 1);
}

} // namespace
} // namespace yb::test
