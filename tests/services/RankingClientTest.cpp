#include "JavaBridge.h"
#include "ServicesTest.h"
#include "http/HttpClient.h"
#include "render/Sprite.h"
#include "settings/SettingsStore.h"
#include "support/RankingServer.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace yb::test {
namespace {

using namespace std::chrono_literals;

// RankingServer looks replies up by the exact path without the query, so a report of score 37 is
// found under reportPath while "score=37" ends up in the recorded params.
const std::string loginPath = "/vantu/Zephrix";
const std::string reportPath = "/gamescore/vantu/Zephrix/facebook";
const std::string bestPath = "/bestscore/vantu/Zephrix/facebook";
const std::string globalPath = "/globalrank/vantu/Zephrix/facebook";
const std::string friendPath = "/friendrank/vantu/Zephrix/facebook";

// The default profile of logIn; the failed login test relies on its id being "1001".
const char* const profileJson = R"({"id":"1001","name":"Ann","picture":{"data":{"url":"https://pics/1001.jpg"}}})";

/// PNG bytes of a `width` × `height` picture.
std::string pngBytes(int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    const TempDir dir;
    const std::filesystem::path file = dir.path() / "picture.png";
    const int saved = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    EXPECT_EQ(saved, 0) << IMG_GetError();
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

/// The facade against a loopback server, with the game's HTTP client.
class RankingClientTest : public ServicesTest {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so that one runs only because it is called here.
        ServicesTest::SetUp();
        useServers(m_server.base(), m_server.base());
        startHttp();
    }

    /// Counts the calls of a callback and keeps the last value.
    template <typename T> struct Result {
        // Value-initialised, so a bool starts as false and a string as empty. A test that expects
        // a failure value therefore also needs the call count to know that the callback ran.
        int calls = 0;
        T value {};
        auto callback()
        {
            // The lambda keeps a pointer to this Result, so the Result must neither move nor go
            // out of scope while the request is open. Tests hold it in a local variable and wait
            // on it before they return.
            return [this](T got) {
                ++calls;
                value = std::move(got);
            };
        }
    };

    /// Pumps until `result` is called, then a few frames more so that a second call would show.
    template <typename T> void waitFor(const Result<T>& result)
    {
        // A fatal failure leaves only waitFor, not the calling test, which then goes on with the
        // initial value.
        ASSERT_TRUE(pumpUntil([&result] { return result.calls > 0; })) << "the callback was never called";
        pumpFrames(5);
        EXPECT_EQ(result.calls, 1);
    }

    /// Starts FBLogin and answers the host's login with `token` and `profile`.
    void logIn(Result<bool>& result, const std::string& token, const std::string& profile = profileJson)
    {
        // No frame is pumped in this helper, so the caller has to follow it with waitFor to see
        // the outcome of the login request.
        SDKManager::FBLogin(result.callback());
        ASSERT_NE(lastCommand(), nullptr);
        ASSERT_EQ(lastCommand()->name, "FacebookLogin");
        // The answer has three fields divided by bars: the success flag, the token and the
        // profile. The profile comes last and may contain a bar itself.
        host().answer("fbLogincb", "1|" + token + "|" + profile);
    }

    // Puts the session where a login leaves it, as the bare name=value pair without attributes
    // such as Path.
    static void storeSession(const std::string& session) { SettingsStore::current().setText("Session", session); }

    // The body is deliberately not JSON: logins answered this way are still expected to succeed,
    // so only the status and the header matter.
    static RankingServer::Reply loginReply(const std::string& setCookie)
    {
        RankingServer::Reply reply;
        reply.body = "welcome";
        reply.headers.emplace_back("Set-Cookie", setCookie);
        return reply;
    }

    // With the default status this is a normal answer; passing 500 or 404 keeps the body but makes
    // the request a failure.
    static RankingServer::Reply bodyReply(std::string body, int status = 200)
    {
        RankingServer::Reply reply;
        reply.body = std::move(body);
        reply.status = status;
        return reply;
    }

    // Constructed together with the fixture, so it already listens when SetUp asks for its
    // address. GoogleTest creates a new fixture for each test, so replies and recorded requests do
    // not carry over.
    RankingServer m_server;
};

// An absent parameter gives "<missing>", which tells it apart from one that was sent with an empty
// value.
std::string param(const RankingServer::Seen& seen, const std::string& name)
{
    const auto found = seen.params.find(name);
    return found == seen.params.end() ? "<missing>" : found->second;
}

// Follows the whole login chain with values that break if any step forgets to encode, decodes
// twice or splits at the wrong character.
TEST_F(RankingClientTest, LoginPostsTheProfileAsAFormAndStoresTheSession)
{
    m_server.reply(loginPath, loginReply("quorrel:session=abc123; Path=/; HttpOnly"));
    m_server.reply(bestPath, bodyReply(R"({"code":"00","score":5})"));
    // Holds the separators of a form body, a percent sign, a space, a non-ASCII letter and a final
    // bar. The bar shows that the host's answer is not split again inside the profile.
    const std::string name = "A&B=C+D%E F ü|";
    const std::string profile
        = R"({"id":"id&1","name":")" + name + R"(","picture":{"data":{"url":"https://p/x.jpg?a=1&b=2"}}})";
    Result<bool> result;
    logIn(result, "tok&=+% é", profile);
    waitFor(result);
    EXPECT_TRUE(result.value);
    EXPECT_TRUE(SDKManager::isFBLogin);

    const std::vector<RankingServer::Seen> logins = m_server.seenAt(loginPath);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].method, "POST");
    EXPECT_EQ(param(logins[0], "ch"), "facebook");
    EXPECT_EQ(param(logins[0], "token"), "tok&=+% é");
    EXPECT_EQ(param(logins[0], "id"), "id&1");
    EXPECT_EQ(param(logins[0], "name"), name);
    EXPECT_EQ(param(logins[0], "picture"), "https://p/x.jpg?a=1&b=2");
    // rfind with start position 0 can only match at the beginning, so this is a prefix test: the
    // token must be the first field.
    EXPECT_EQ(logins[0].body.rfind("token=", 0), 0u) << logins[0].body;
    // Checks the raw bytes, since the decoded params would not show how they were sent: the "&" of
    // "id&1" has to travel as %26, giving "id%261".
    EXPECT_NE(logins[0].body.find("&id=id%261&name="), std::string::npos) << logins[0].body;
    EXPECT_EQ(logins[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(logins[0].cookies.empty());

    // Only the part before the first semicolon is kept, so "; Path=/; HttpOnly" is gone.
    EXPECT_EQ(SettingsStore::current().getText("Session", ""), "quorrel:session=abc123");
    // The new session must already be written out, not just changed in memory.
    EXPECT_FALSE(SettingsStore::current().hasPendingWrites());
    const std::vector<RankingServer::Seen> best = m_server.seenAt(bestPath);
    ASSERT_EQ(best.size(), 1u);
    // The best score request has to carry the cookie that the login reply has just set, which
    // proves that the session is stored before this request is built.
    EXPECT_EQ(best[0].cookies, std::vector<std::string> { "quorrel:session=abc123" });
    EXPECT_EQ(SettingsStore::current().getInt("top_point", 0), 5);
    EXPECT_EQ(SDKManager::MyFBData->getName(), name);
    EXPECT_EQ(m_log.countGameLine("POST SUCCESS"), 1);
}

// A reply that sets some other cookie is no login failure. The stored session stays as it was and
// is sent with the best score request.
TEST_F(RankingClientTest, LoginWithoutTheCookieNameKeepsTheOldSessionAndGoesOn)
{
    storeSession("quorrel:session=old");
    m_server.reply(loginPath, loginReply("other=1; Path=/"));
    m_server.reply(bestPath, bodyReply(R"({"code":"00","score":0})"));
    Result<bool> result;
    logIn(result, "tok");
    waitFor(result);
    EXPECT_TRUE(result.value);
    EXPECT_TRUE(SDKManager::isFBLogin);
    EXPECT_EQ(SettingsStore::current().getText("Session", ""), "quorrel:session=old");
    ASSERT_EQ(m_server.seenAt(bestPath).size(), 1u);
    EXPECT_EQ(m_server.seenAt(bestPath)[0].cookies, std::vector<std::string> { "quorrel:session=old" });
}

struct CookieSizeCase {
    /// The length of "quorrel:session=VALUE".
    std::size_t length;
    bool accepted;
};

class SessionCookieSizeTest : public RankingClientTest, public ::testing::WithParamInterface<CookieSizeCase> { };

TEST_P(SessionCookieSizeTest, ACookieOverFourKibibytesIsAFailedLogin)
{
    storeSession("quorrel:session=old");
    const std::string name = "quorrel:session=";
    const std::string cookie = name + std::string(GetParam().length - name.size(), 'v');
    m_server.reply(loginPath, loginReply(cookie + "; Path=/"));
    m_server.reply(bestPath, bodyReply(R"({"code":"00","score":1})"));
    Result<bool> result;
    logIn(result, "tok");
    waitFor(result);
    EXPECT_EQ(result.value, GetParam().accepted);
    EXPECT_EQ(SDKManager::isFBLogin, GetParam().accepted);
    EXPECT_EQ(SettingsStore::current().getText("Session", ""), GetParam().accepted ? cookie : "quorrel:session=old");
    EXPECT_EQ(m_server.seenAt(bestPath).size(), GetParam().accepted ? 1u : 0u);
    EXPECT_EQ(m_log.countLine("services: the login's session cookie is over 4096 bytes, login refused"),
        GetParam().accepted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SessionCookieSizeTest,
    ::testing::Values(CookieSizeCase { 4096, true }, CookieSizeCase { 4097, false }, CookieSizeCase { 60'000, false }));

TEST_F(RankingClientTest, FailedLoginRequestKeepsTheNewProfileButNotTheLogin)
{
    // No reply is set for bestPath, and none is needed: the chain must end at the failed POST, as
    // the last check confirms.
    m_server.reply(loginPath, bodyReply("down", 500));
    Result<bool> result;
    logIn(result, "tok");
    waitFor(result);
    EXPECT_FALSE(result.value);
    EXPECT_FALSE(SDKManager::isFBLogin);
    EXPECT_EQ(m_log.countGameLine("POST FAIL"), 1);
    // Token and user id are taken over from the host's answer before the POST, so they remain
    // although isFBLogin is false.
    EXPECT_EQ(SDKManager::MyFBData->getToken(), "tok");
    EXPECT_EQ(SDKManager::MyFBData->getUserID(), "1001");
    EXPECT_TRUE(m_server.seenAt(bestPath).empty());
}

TEST_F(RankingClientTest, RefusedHostLoginSendsNothing)
{
    Result<bool> result;
    SDKManager::FBLogin(result.callback());
    host().answer("fbLogincb", "0");
    // Checked before any frame is pumped: a refusal is reported from within the host's answer,
    // with no request to wait for.
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.value);
    // Gives a request sent by mistake the time to reach the server before the record is checked.
    pumpFrames(5);
    EXPECT_TRUE(m_server.seen().empty());
    EXPECT_EQ(SDKManager::MyFBData->getUserID(), "");
}

// The score handed to FBReportScore and the decimal text expected in the query.
struct ScoreCase {
    int score;
    const char* sent;
};

// Adds the parameter interface to the fixture, so that TEST_P bodies get both the server helpers
// and GetParam().
class ScoreReportTest : public RankingClientTest, public ::testing::WithParamInterface<ScoreCase> { };

TEST_P(ScoreReportTest, AppendsTheScoreAndCarriesTheSessionOnlyWhenStored)
{
    m_server.reply(reportPath, bodyReply("ignored"));
    Result<bool> first;
    SDKManager::FBReportScore(GetParam().score, first.callback());
    waitFor(first);
    EXPECT_TRUE(first.value);
    // The value contains a second "=", so a client that cut the pair at the last one or rebuilt it
    // would send something else.
    storeSession("quorrel:session=v=1");
    Result<bool> second;
    SDKManager::FBReportScore(GetParam().score, second.callback());
    waitFor(second);

    const std::vector<RankingServer::Seen> reports = m_server.seenAt(reportPath);
    ASSERT_EQ(reports.size(), 2u);
    for (const RankingServer::Seen& report : reports) {
        EXPECT_EQ(report.method, "GET");
        EXPECT_EQ(param(report, "score"), GetParam().sent);
        // The score is the only parameter; the session belongs in the cookie header and not in the
        // query.
        EXPECT_EQ(report.params.size(), 1u);
    }
    // Without a stored session there must be no cookie header at all, not even an empty one.
    EXPECT_TRUE(reports[0].cookies.empty());
    EXPECT_EQ(reports[1].cookies, std::vector<std::string> { "quorrel:session=v=1" });
    EXPECT_EQ(m_log.countGameLine(std::string("FBReportScore: ") + GetParam().sent), 2);
}

// Zero and negative scores are sent like others, and the last row is the largest 32-bit signed
// value, which must not wrap.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreReportTest,
    ::testing::Values(
        ScoreCase { 37, "37" }, ScoreCase { 0, "0" }, ScoreCase { -5, "-5" }, ScoreCase { 2147483647, "2147483647" }));

// The server's body and what must follow from it: the value of top_point afterwards, the
// callback's argument, and whether the "less than local" line is logged.
struct BestScoreRuleCase {
    const char* body;
    int stored;
    bool result;
    bool logsLess;
};

class BestScoreRuleTest : public RankingClientTest, public ::testing::WithParamInterface<BestScoreRuleCase> { };

TEST_P(BestScoreRuleTest, OnlyEverRaisesTheStoredBestScore)
{
    // The local best from which each row starts: an answer of 150 raises it to 150, while 90
    // leaves it at 120 and is logged.
    SettingsStore::current().setInt("top_point", 120);
    m_server.reply(bestPath, bodyReply(GetParam().body));
    Result<bool> result;
    SDKManager::FBBestScore(result.callback());
    waitFor(result);
    EXPECT_EQ(result.value, GetParam().result);
    EXPECT_EQ(SettingsStore::current().getInt("top_point", 0), GetParam().stored);
    EXPECT_EQ(m_log.countGameLine("best score is less than local"), GetParam().logsLess ? 1 : 0);
    EXPECT_EQ(m_log.countGameLine("FBBestScore!"), 1);
    EXPECT_EQ(m_log.countGameLine(std::string("FBBestScore: ") + GetParam().body), 1);
    ASSERT_EQ(m_server.seenAt(bestPath).size(), 1u);
    EXPECT_EQ(m_server.seenAt(bestPath)[0].method, "GET");
}

// The callback value tells whether the answer was a JSON object, not whether the score rose. A
// wrong code, a missing code or a score given as text leaves 120 in place and still reports true.
// An equal score neither changes the store nor logs the "less" line.
INSTANTIATE_TEST_SUITE_P(Answers, BestScoreRuleTest,
    ::testing::Values(BestScoreRuleCase { R"({"code":"00","score":150})", 150, true, false },
        BestScoreRuleCase { R"({"code":"00","score":90})", 120, true, true },
        BestScoreRuleCase { R"({"code":"00","score":120})", 120, true, false },
        BestScoreRuleCase { R"({"code":"01","score":150})", 120, true, false },
        BestScoreRuleCase { R"({"code":"00","score":"150"})", 120, true, false },
        BestScoreRuleCase { R"({"score":150})", 120, true, false },
        // Not an object: a failure, so that the login does not wait for ever.
        BestScoreRuleCase { R"([{"code":"00","score":150}])", 120, false, false },
        BestScoreRuleCase { "<html>busy</html>", 120, false, false }));

// Nothing is stored beforehand, so 77 counts as a raise and must be written out by the time the
// callback has been waited for.
TEST_F(RankingClientTest, RaisedBestScoreIsFlushed)
{
    m_server.reply(bestPath, bodyReply(R"({"code":"00","score":77})"));
    Result<bool> result;
    SDKManager::FBBestScore(result.callback());
    waitFor(result);
    EXPECT_FALSE(SettingsStore::current().hasPendingWrites());
}

enum class RankList { Global, Friends };

// A body for one of the two lists, and whether the caller should get it; when it is withheld the
// callback receives an empty string.
struct RankCase {
    RankList list;
    const char* body;
    bool passed;
};

class RankListTest : public RankingClientTest, public ::testing::WithParamInterface<RankCase> { };

TEST_P(RankListTest, PassesTheWholeBodyOnlyForCodeZeroZero)
{
    const bool global = GetParam().list == RankList::Global;
    const std::string& path = global ? globalPath : friendPath;
    const std::string name = global ? "FBGlobalRank" : "FBFriendsRank";
    m_server.reply(path, bodyReply(GetParam().body));
    storeSession("quorrel:session=s");
    Result<std::string> result;
    (global ? SDKManager::FBGlobalRank : SDKManager::FBFriendsRank)(result.callback());
    waitFor(result);
    // The body is compared as a whole, so the client must hand it on unchanged and not as
    // re-serialised JSON.
    EXPECT_EQ(result.value, GetParam().passed ? GetParam().body : "");
    ASSERT_EQ(m_server.seenAt(path).size(), 1u);
    EXPECT_EQ(m_server.seenAt(path)[0].method, "GET");
    // The lists take no parameters; the session cookie is the only thing that identifies the
    // player beyond the path.
    EXPECT_TRUE(m_server.seenAt(path)[0].params.empty());
    EXPECT_EQ(m_server.seenAt(path)[0].cookies, std::vector<std::string> { "quorrel:session=s" });
    EXPECT_EQ(m_log.countGameLine(name + " !"), 1);
    EXPECT_EQ(m_log.countGameLine(name + ": " + GetParam().body), 1);
}

// The data array mixes an inner list with a plain object, whereas friendBody has a flat list. Both
// must pass through as they are.
const char* const globalBody
    = R"({"code":"00","data":[[{"nickname":"A","uuid1":"1","score":9,"status":1}],{"rank":3,"score":4}]})";
const char* const friendBody = R"({"code":"00","data":[{"nickname":"B","uuid1":"2","score":8}]})";

// Rejected bodies cover another code, no code, an array around the object, text that is no JSON
// and an empty body. They are spread over both lists, not repeated for each.
INSTANTIATE_TEST_SUITE_P(Bodies, RankListTest,
    ::testing::Values(RankCase { RankList::Global, globalBody, true }, RankCase { RankList::Friends, friendBody, true },
        RankCase { RankList::Global, R"({"code":"02","data":[]})", false },
        RankCase { RankList::Friends, R"({"code":"02"})", false },
        RankCase { RankList::Friends, R"({"data":[]})", false },
        RankCase { RankList::Global, R"([{"code":"00"}])", false }, RankCase { RankList::Friends, "not json", false },
        RankCase { RankList::Global, "", false }));

/// How a request can fail without an answer the client can use.
enum class Failure { Refused, ServerError, Slow };

/// Each operation, started with callbacks that record into one Result<std::string>.
struct Operation {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Where the test server must place its reply for this operation.
    std::string path;
    std::function<void(std::function<void(std::string)>)> start;
    // The text that the Result must hold after a failure: "false" for a bool callback, "" for a
    // list and "null" for a picture.
    const char* failed;
};

std::vector<Operation> operations()
{
    const auto asText
        = [](std::function<void(std::string)> done) { return [done](bool ok) { done(ok ? "true" : "false"); }; };
    return {
        { "FBLogin", loginPath,
            [asText](auto done) {
                SDKManager::FBLogin(asText(done));
                JavaBridge::getInstance().SDKCallBack("fbLogincb", std::string("1|tok|") + profileJson);
            },
            "false" },
        { "FBReportScore", reportPath, [asText](auto done) { SDKManager::FBReportScore(3, asText(done)); }, "false" },
        { "FBBestScore", bestPath, [asText](auto done) { SDKManager::FBBestScore(asText(done)); }, "false" },
        { "FBGlobalRank", globalPath, [](auto done) { SDKManager::FBGlobalRank(done); }, "" },
        { "FBFriendsRank", friendPath, [](auto done) { SDKManager::FBFriendsRank(done); }, "" },
        { "GetPicFromNetWork", "/pic.png",
            [](auto done) {
                SDKManager::GetPicFromNetWork(RuntimeConfig::current().rankingServer + "/pic.png",
                    [done](Sprite* sprite) { done(sprite ? "sprite" : "null"); });
            },
            "null" },
    };
}

class FailedRequestTest : public RankingClientTest, public ::testing::WithParamInterface<std::tuple<Failure, int>> { };

TEST_P(FailedRequestTest, CallsBackOnceWithTheFailureValue)
{
    const auto [failure, index] = GetParam();
    const Operation operation = operations()[static_cast<std::size_t>(index)];
    if (failure == Failure::Refused) {
        // Nothing listens on port 1 of the loopback interface.
        useServers("http://127.0.0.1:1");
    } else {
        // The body would be a valid answer with status 200, so for the JSON operations it is the
        // status that has to cause the failure.
        RankingServer::Reply reply = bodyReply(R"({"code":"00","score":1,"data":[]})", 500);
        reply.hold = failure == Failure::Slow;
        m_server.reply(operation.path, reply);
    }
    if (failure == Failure::Slow) {
        // Starts the client again with 300 ms, so that it gives up long before the server lets go
        // of the held answer.
        startHttp(300ms);
    }
    Result<std::string> result;
    operation.start(result.callback());
    waitFor(result);
    EXPECT_EQ(result.value, operation.failed);
}

// Builds names such as "Slow_FBBestScore" for the pair (Slow, 1).
std::string failureCaseName(const ::testing::TestParamInfo<std::tuple<Failure, int>>& row)
{
    // Indexed by the value of Failure, so the order must match the enum.
    static const char* const kinds[] = { "Refused", "ServerError", "Slow" };
    return std::string(kinds[static_cast<int>(std::get<0>(row.param))]) + "_"
        + operations()[static_cast<std::size_t>(std::get<1>(row.param))].name;
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedRequestTest,
    ::testing::Combine(::testing::Values(Failure::Refused, Failure::ServerError, Failure::Slow),
        ::testing::Range(0, static_cast<int>(operations().size()))),
    failureCaseName);

RankingServer::Reply redirectTo(const std::string& address, int status)
{
    RankingServer::Reply reply;
    reply.status = status;
    reply.headers.emplace_back("Location", address);
    return reply;
}

/// Every request that carries the token or the session (all operations but
/// the last, the picture download), sent elsewhere by the ranking server.
class RedirectedAwayTest : public RankingClientTest, public ::testing::WithParamInterface<std::tuple<int, int>> { };

TEST_P(RedirectedAwayTest, NeitherTheTokenNorTheSessionLeavesTheServer)
{
    const auto [index, status] = GetParam();
    const Operation operation = operations()[static_cast<std::size_t>(index)];
    RankingServer elsewhere;
    RankingServer::Reply welcome = loginReply("quorrel:session=elsewhere; Path=/");
    welcome.body = R"({"code":"00","score":9,"data":[]})";
    elsewhere.reply(operation.path, welcome);
    elsewhere.reply(bestPath, welcome);
    m_server.reply(operation.path, redirectTo(elsewhere.base() + operation.path, status));
    storeSession("quorrel:session=mine");
    Result<std::string> result;
    operation.start(result.callback());
    waitFor(result);
    EXPECT_EQ(result.value, operation.failed);
    EXPECT_TRUE(elsewhere.seen().empty()) << "followed to another origin";
    EXPECT_EQ(SettingsStore::current().getText("Session", ""), "quorrel:session=mine");
    EXPECT_FALSE(SDKManager::isFBLogin);
    EXPECT_EQ(SettingsStore::current().getInt("top_point", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, RedirectedAwayTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(operations().size()) - 1), ::testing::Values(302, 307)),
    [](const ::testing::TestParamInfo<std::tuple<int, int>>& row) {
        return std::string(operations()[static_cast<std::size_t>(std::get<0>(row.param))].name) + "_"
            + std::to_string(std::get<1>(row.param));
    });

TEST_F(RankingClientTest, LoginBodyIsNotSentAgainEvenToItsOwnServer)
{
    m_server.reply(loginPath, redirectTo(m_server.base() + "/moved", 307));
    m_server.reply("/moved", loginReply("quorrel:session=moved; Path=/"));
    Result<bool> result;
    logIn(result, "tok");
    waitFor(result);
    EXPECT_FALSE(result.value);
    EXPECT_TRUE(m_server.seenAt("/moved").empty());
    EXPECT_EQ(m_log.countGameLine("POST FAIL"), 1);
}

TEST_F(RankingClientTest, SessionRequestsFollowRedirectsWithinTheirServer)
{
    storeSession("quorrel:session=s");
    m_server.reply(bestPath, redirectTo(m_server.base() + "/best-moved", 302));
    m_server.reply("/best-moved", bodyReply(R"({"code":"00","score":40})"));
    Result<bool> result;
    SDKManager::FBBestScore(result.callback());
    waitFor(result);
    EXPECT_TRUE(result.value);
    EXPECT_EQ(SettingsStore::current().getInt("top_point", 0), 40);
    ASSERT_EQ(m_server.seenAt("/best-moved").size(), 1u);
    EXPECT_EQ(m_server.seenAt("/best-moved")[0].cookies, std::vector<std::string> { "quorrel:session=s" });
}

TEST_F(RankingClientTest, PictureDownloadsFollowRedirectsToAnyServer)
{
    RankingServer pictures;
    pictures.reply("/pic.png", bodyReply(pngBytes(2, 2)));
    m_server.reply("/moved.png", redirectTo(pictures.base() + "/pic.png", 302));
    Result<Sprite*> result;
    SDKManager::GetPicFromNetWork(m_server.base() + "/moved.png", result.callback());
    waitFor(result);
    EXPECT_NE(result.value, nullptr);
}

struct EmptyCallbackCase {
    const char* name;
    std::function<void()> start;
    /// The path of the operation's last request.
    std::string path;
};

class EmptyCallbackTest : public RankingClientTest, public ::testing::WithParamInterface<EmptyCallbackCase> { };

TEST_P(EmptyCallbackTest, IsAcceptedAndTheAnswerStillHandled)
{
    const std::string list = R"({"code":"00","data":[]})";
    m_server.reply(loginPath, loginReply("quorrel:session=e; Path=/"));
    m_server.reply(bestPath, bodyReply(R"({"code":"00","score":8})"));
    m_server.reply(reportPath, bodyReply("ok"));
    m_server.reply(globalPath, bodyReply(list));
    m_server.reply(friendPath, bodyReply(list));
    GetParam().start();
    ASSERT_TRUE(pumpUntil(
        [this] { return HttpClient::instance()->pendingCount() == 0 && !m_server.seenAt(GetParam().path).empty(); }));
    pumpFrames(3);
    EXPECT_EQ(m_server.seenAt(GetParam().path).size(), 1u);
    const bool bestScoreRead = GetParam().path == bestPath;
    EXPECT_EQ(SettingsStore::current().getInt("top_point", 0), bestScoreRead ? 8 : 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, EmptyCallbackTest,
    ::testing::Values(EmptyCallbackCase { "FBLogin",
                          [] {
                              SDKManager::FBLogin({});
                              JavaBridge::getInstance().SDKCallBack("fbLogincb", std::string("1|tok|") + profileJson);
                          },
                          bestPath },
        EmptyCallbackCase { "FBReportScore", [] { SDKManager::FBReportScore(5, {}); }, reportPath },
        EmptyCallbackCase { "FBBestScore", [] { SDKManager::FBBestScore({}); }, bestPath },
        EmptyCallbackCase { "FBGlobalRank", [] { SDKManager::FBGlobalRank({}); }, globalPath },
        EmptyCallbackCase { "FBFriendsRank", [] { SDKManager::FBFriendsRank({}); }, friendPath }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RankingClientTest, RefusedHostLoginWithAnEmptyCallbackSendsNothing)
{
    SDKManager::FBLogin({});
    host().answer("fbLogincb", "0");
    pumpFrames(3);
    EXPECT_TRUE(m_server.seen().empty());
}

// The POST is never answered in time; the client's own limit has to end the login, with one log
// line and one callback.
TEST_F(RankingClientTest, SlowLoginFailsOnce)
{
    RankingServer::Reply reply;
    reply.hold = true;
    m_server.reply(loginPath, reply);
    startHttp(300ms);
    Result<bool> result;
    logIn(result, "tok");
    waitFor(result);
    EXPECT_FALSE(result.value);
    EXPECT_EQ(m_log.countGameLine("POST FAIL"), 1);
}

TEST_F(RankingClientTest, WithoutARankingServerNothingIsSentAndEveryCallbackFails)
{
    useServers({});
    Result<bool> report;
    Result<std::string> global;
    Result<bool> login;
    // All three operations are started before any frame is pumped, so their failures are also
    // handled side by side.
    SDKManager::FBReportScore(9, report.callback());
    SDKManager::FBGlobalRank(global.callback());
    // The host still answers the login here; it is the POST after it that cannot be sent.
    logIn(login, "tok");
    waitFor(report);
    waitFor(global);
    waitFor(login);
    EXPECT_FALSE(report.value);
    EXPECT_EQ(global.value, "");
    EXPECT_FALSE(login.value);
    EXPECT_TRUE(m_server.seen().empty());
    EXPECT_EQ(m_log.countLine("services: no server address set, FBReportScore not sent"), 1);
}

TEST_F(RankingClientTest, WithoutAnHttpClientEveryCallbackStillRunsOnce)
{
    engine().replaceHttp(nullptr);
    Result<bool> report;
    SDKManager::FBReportScore(9, report.callback());
    EXPECT_EQ(report.calls, 0) << "called inside the request";
    waitFor(report);
    EXPECT_FALSE(report.value);
}

// The answer to give and whether a sprite is expected. The field what names the test, and png
// chooses between real PNG bytes and text.
struct PictureCase {
    const char* what;
    int status;
    bool png;
    bool sprite;
};

class PictureDownloadTest : public RankingClientTest, public ::testing::WithParamInterface<PictureCase> { };

TEST_P(PictureDownloadTest, MakesASpriteOnlyOfAPicture)
{
    RankingServer::Reply reply
        = bodyReply(GetParam().png ? pngBytes(6, 4) : std::string("GIF89a not really"), GetParam().status);
    // Sent with each row, so the text body is rejected for its content and not for its declared
    // type.
    reply.contentType = "image/png";
    m_server.reply("/pic.png", reply);
    std::optional<Size> size;
    int calls = 0;
    SDKManager::GetPicFromNetWork(m_server.base() + "/pic.png", [&](Sprite* sprite) {
        ++calls;
        if (sprite) {
            // The size is copied out inside the callback, so the checks below do not touch the
            // sprite later on.
            size = sprite->getContentSize();
        }
    });
    ASSERT_TRUE(pumpUntil([&calls] { return calls > 0; }));
    pumpFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(size.has_value(), GetParam().sprite);
    if (size) {
        // Width and height differ, so swapping them would be noticed.
        EXPECT_EQ(size->width, 6);
        EXPECT_EQ(size->height, 4);
    }
    ASSERT_EQ(m_server.seenAt("/pic.png").size(), 1u);
    EXPECT_TRUE(m_server.seenAt("/pic.png")[0].cookies.empty());
}

// The "Missing" row sends a valid PNG with status 404: the status wins and no sprite is made.
INSTANTIATE_TEST_SUITE_P(Answers, PictureDownloadTest,
    ::testing::Values(PictureCase { "Png", 200, true, true }, PictureCase { "NotAPicture", 200, false, false },
        PictureCase { "Missing", 404, true, false }),
    [](const auto& row) { return std::string(row.param.what); });

TEST_F(RankingClientTest, EmptyPictureCallbackIsNotCalled)
{
    m_server.reply("/pic.png", bodyReply(pngBytes(2, 2)));
    SDKManager::GetPicFromNetWork(m_server.base() + "/pic.png", {});
    // With no callback to wait for, the server's record shows that the download was requested. The
    // frames after it let the answer arrive, and the test passes if handling it does not try to
    // call the empty callback.
    ASSERT_TRUE(pumpUntil([this] { return !m_server.seenAt("/pic.png").empty(); }));
    pumpFrames(10);
}

TEST_F(RankingClientTest, PictureAnswerDownloadsForTheRequestOfItsIndexOnly)
{
    m_server.reply("/bob.png", bodyReply(pngBytes(3, 3)));
    std::vector<std::string> got;
    const int first = JavaBridge::getInstance().nextPictureIndex();
    SDKManager::FBRealPic("alice", [&got](Sprite* sprite) { got.push_back(sprite ? "alice sprite" : "alice null"); });
    SDKManager::FBRealPic("bob", [&got](Sprite* sprite) { got.push_back(sprite ? "bob sprite" : "bob null"); });
    JavaBridge::getInstance().SDKCallBack("picRealcb",
        std::to_string(first + 1) + R"(|{"picture":{"data":{"url":")" + m_server.base() + R"(/bob.png"}}})");
    ASSERT_TRUE(pumpUntil([&got] { return !got.empty(); }));
    pumpFrames(5);
    EXPECT_EQ(got, std::vector<std::string> { "bob sprite" });
    // The request is answered: a second answer for its index downloads nothing.
    JavaBridge::getInstance().SDKCallBack("picRealcb",
        std::to_string(first + 1) + R"(|{"picture":{"data":{"url":")" + m_server.base() + R"(/bob.png"}}})");
    ASSERT_TRUE(pumpUntil([] { return HttpClient::instance()->pendingCount() == 0; }));
    pumpFrames(3);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(m_server.seenAt("/bob.png").size(), 1u);
}

TEST_F(RankingClientTest, RepeatedHostLoginAnswersPostOnce)
{
    m_server.reply(loginPath, loginReply("quorrel:session=once; Path=/"));
    m_server.reply(bestPath, bodyReply(R"({"code":"00","score":1})"));
    Result<bool> result;
    logIn(result, "tok");
    host().answer("fbLogincb", "0");
    host().answer("fbLogincb", std::string("1|tok2|") + profileJson);
    waitFor(result);
    EXPECT_TRUE(result.value);
    EXPECT_EQ(m_server.seenAt(loginPath).size(), 1u);
    EXPECT_EQ(SDKManager::MyFBData->getToken(), "tok");
}

// The path that a report type maps to, and whether its query includes destid.
struct AttributionCase {
    int type;
    const char* path;
    bool hasDestination;
};

class AttributionTest : public RankingClientTest, public ::testing::WithParamInterface<AttributionCase> { };

TEST_P(AttributionTest, ReportsWithTheTypesQueryFormEncoded)
{
    m_server.reply(GetParam().path, bodyReply("ok"));
    // The device text holds "&", "=", "+" and a space, each of which would change the query if it
    // were sent unencoded.
    SDKManager::ADAttribution(GetParam().type, "35-&=+ 9", "src id", "dest&1", "android");
    // ADAttribution takes no callback, so the log line is the sign that the answer has been
    // handled.
    ASSERT_TRUE(pumpUntil([this] { return m_log.countGameLine("ADAttribution succ") == 1; }));
    const std::vector<RankingServer::Seen> reports = m_server.seenAt(GetParam().path);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].method, "GET");
    EXPECT_EQ(param(reports[0], "srcid"), "src id");
    EXPECT_EQ(param(reports[0], "imei"), "35-&=+ 9");
    EXPECT_EQ(param(reports[0], "plat"), "android");
    EXPECT_EQ(param(reports[0], "destid"), GetParam().hasDestination ? "dest&1" : "<missing>");
    // The count rules out extra parameters: srcid, imei and plat make three, and destid is the
    // fourth for types 1 to 3.
    EXPECT_EQ(reports[0].params.size(), GetParam().hasDestination ? 4u : 3u);
    EXPECT_EQ(m_log.countGameLine(std::string("ADAttribution ") + std::to_string(GetParam().type) + "---35-&=+ 9"), 1);
}

INSTANTIATE_TEST_SUITE_P(Types, AttributionTest,
    ::testing::Values(AttributionCase { 0, "/open", false }, AttributionCase { 1, "/click", true },
        AttributionCase { 2, "/download", true }, AttributionCase { 3, "/display", true },
        AttributionCase { 4, "/close", false }));

TEST_F(RankingClientTest, AttributionFailureAndUnknownTypesAreLogged)
{
    m_server.reply("/open", bodyReply("no", 500));
    SDKManager::ADAttribution(0, "i", "s", "d", "p");
    // Type 5 is just past the last known type; it must be logged and not sent, so the server sees
    // only the request for type 0.
    SDKManager::ADAttribution(5, "i", "s", "d", "p");
    ASSERT_TRUE(pumpUntil([this] { return m_log.countGameLine("ADAttribution fail") == 1; }));
    EXPECT_EQ(m_log.countLine("services: unknown attribution report type 5, not sent"), 1);
    EXPECT_EQ(m_server.seen().size(), 1u);
}

/// Whether any log line so far contains `secret`.
testing::AssertionResult neverLogged(const LogCapture& log, const std::string& secret)
{
    // Looks only at the lines captured up to now, so it has to be called after the exchange has
    // finished.
    for (const std::string& line : log.lines()) {
        if (line.find(secret) != std::string::npos) {
            return testing::AssertionFailure() << "logged: " << line;
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(RankingClientTest, LoginExchangeNeverLogsTheTokenTheCookieOrTheLoginHeaders)
{
    RankingServer::Reply login = loginReply("quorrel:session=cookieSECRET456; Path=/");
    login.headers.emplace_back("X-Login-Secret", "headerSECRET789");
    m_server.reply(loginPath, login);
    m_server.reply(bestPath, bodyReply(R"({"code":"00","score":3})"));
    m_server.reply(reportPath, bodyReply("ok"));
    Result<bool> result;
    logIn(result, "tokenSECRET123");
    waitFor(result);
    ASSERT_TRUE(result.value);
    Result<bool> report;
    SDKManager::FBReportScore(4, report.callback());
    waitFor(report);
    // Proves that the cookie really was in use, since its absence from the log would otherwise
    // mean nothing.
    ASSERT_EQ(m_server.seenAt(reportPath).at(0).cookies.at(0), "quorrel:session=cookieSECRET456");
    EXPECT_TRUE(neverLogged(m_log, "tokenSECRET123"));
    EXPECT_TRUE(neverLogged(m_log, "cookieSECRET456"));
    EXPECT_TRUE(neverLogged(m_log, "headerSECRET789"));
    EXPECT_TRUE(neverLogged(m_log, "Set-Cookie"));
    // Guards against a log that captured next to nothing, in which case the checks above would
    // pass without testing anything.
    EXPECT_GT(m_log.lines().size(), 5u);
}

TEST_F(RankingClientTest, CooperativeHostLoginNeverLogsItsToken)
{
    // In this mode the test gives no answer itself; the host answers the login on its own with a
    // token the test does not know beforehand.
    useHost(RuntimeConfig::HostMode::Cooperative);
    m_server.reply(loginPath, loginReply("quorrel:session=c1; Path=/"));
    m_server.reply(bestPath, bodyReply(R"({"code":"00","score":3})"));
    Result<bool> result;
    SDKManager::FBLogin(result.callback());
    waitFor(result);
    ASSERT_TRUE(result.value);
    const std::string token = param(m_server.seenAt(loginPath).at(0), "token");
    // An empty token would be found in any line, and "<missing>" has only 9 characters, so this
    // stops the test before a useless search.
    ASSERT_GE(token.size(), 16u);
    EXPECT_TRUE(neverLogged(m_log, token));
    EXPECT_EQ(SDKManager::MyFBData->getName(), "Player");
    EXPECT_EQ(m_log.count("host: FacebookLogin"), 1);
    EXPECT_EQ(m_log.count("host: answer fbLogincb"), 1);
}

} // namespace
} // namespace yb::test
