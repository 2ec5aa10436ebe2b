// The protocol against the server in this process on a real database: the
// answers the game reads, the session, the order of the lists, the daily
// trends, the friend rules, refusals, restarts and concurrent reports.
#include "InProcessServer.h"
#include "ProtocolSuite.h"
#include "RankdClient.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <numeric>
#include <thread>
#include <tuple>

namespace rankd::test {
namespace {

// One server and one client per test, on a clock that moves only when the test says so. The clock
// is declared first and so destroyed last, as the server keeps using it until it has stopped.
class ProtocolTest : public BackendTest {
protected:
    /// (Re)starts the server on the test's database.
    [[nodiscard]] bool start(ServiceSettings settings = {})
    {
        // The old server must be gone before the new one opens the same database. Assigning alone
        // would not do: the new server would be built first and the old one destroyed afterwards.
        m_client.reset();
        m_server.reset();
        m_server = std::make_unique<InProcessServer>(m_database, m_clock, std::move(settings));
        if (!m_server->running()) {
            return false;
        }
        // Made only now because base() needs the bound port, which can differ after each start.
        // References from client() do not survive a restart, but session strings do.
        m_client = std::make_unique<RankdClient>(base());
        return true;
    }

    [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(m_server->port()); }
    [[nodiscard]] RankdClient& client() const { return *m_client; }

    /// Logs `id` in and reports `score`; the session.
    std::string playerWith(const std::string& id, int score)
    {
        // The "Name " prefix is what the expected list rows below refer to.
        const std::string session = client().login(id, "Name " + id);
        EXPECT_EQ(client().report(session, std::to_string(score)).code, "00") << id;
        return session;
    }

    ManualClock m_clock;
    std::unique_ptr<InProcessServer> m_server;
    std::unique_ptr<RankdClient> m_client;
};

/// The global list's own rank and score.
using Place = std::pair<std::int64_t, std::int64_t>;

std::vector<std::string> idsOf(const std::vector<ListRow>& rows)
{
    std::vector<std::string> ids;
    for (const ListRow& row : rows) {
        ids.push_back(row.uuid1);
    }
    return ids;
}

TEST_P(ProtocolTest, LoginGivesASessionThatOpensEveryExchange)
{
    ASSERT_TRUE(start());
    const Answer login = client().loginAnswer("ann", "Ann");
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.code, "00");
    EXPECT_THAT(login.setCookie, ::testing::MatchesRegex("quorrel:session=[0-9a-f]{64}; Path=/; HttpOnly; .*"));
    // The tests speak plain HTTP, over which a Secure cookie would not be sent back.
    EXPECT_EQ(login.setCookie.find("Secure"), std::string::npos);

    // A second login of the same player, so that two sessions exist side by side.
    const std::string session = client().login("ann", "Ann");
    const Answer best = client().bestScore(session);
    EXPECT_EQ(best.code, "00");
    EXPECT_EQ(best.json["score"].GetInt(), 0);
    const Answer global = client().global(session);
    EXPECT_EQ(global.code, "00");
    EXPECT_TRUE(RankdClient::rows(global).empty()) << "no game reported, so not ranked";
    EXPECT_EQ(RankdClient::own(global), Place(0, 0));
    EXPECT_EQ(client().friends(session).code, "00");
    EXPECT_EQ(client().report(session, "12").code, "00");
    EXPECT_EQ(client().bestScore(session).json["score"].GetInt(), 12);
    // Both logins' sessions stay open.
    const std::string first = login.setCookie.substr(0, login.setCookie.find(';'));
    // `first` is the cookie cut before its attributes, the same "name=value" form that login()
    // returns. Each login must get a token of its own.
    EXPECT_NE(first, session);
    EXPECT_EQ(client().bestScore(first).code, "00");
}

TEST_P(ProtocolTest, ReportsRaiseTheBestScoreAndCountEveryGame)
{
    ASSERT_TRUE(start());
    const std::string session = client().login("ann");
    for (const char* score : { "40", "90", "70", "0" }) {
        EXPECT_EQ(client().report(session, score).code, "00") << score;
    }
    // Neither the lower 70 nor the 0 after it brings the 90 down, yet both count as games, which
    // makes four.
    EXPECT_EQ(client().bestScore(session).json["score"].GetInt(), 90);
    EXPECT_EQ(m_server->store().gamesPlayed("ann"), 4);
}

TEST_P(ProtocolTest, GlobalListIsBestFirstWithTheCallersOwnPlace)
{
    ServiceSettings settings;
    // Shorter than the five players, so p5 and p3 fall off the list and their own rank has to be
    // found some other way than from its rows.
    settings.listSize = 3;
    ASSERT_TRUE(start(settings));
    std::map<std::string, std::string> sessions;
    for (const auto& [id, score] : std::vector<std::pair<std::string, int>> {
             { "p1", 30 }, { "p2", 50 }, { "p3", 10 }, { "p4", 40 }, { "p5", 20 } }) {
        sessions[id] = playerWith(id, score);
    }
    const Answer global = client().global(sessions["p5"]);
    ASSERT_EQ(global.code, "00");
    EXPECT_EQ(RankdClient::rows(global),
        (std::vector<ListRow> { { "Name p2", "p2", 50, 0 }, { "Name p4", "p4", 40, 0 }, { "Name p1", "p1", 30, 0 } }));
    // By score the order is p2, p4, p1, p5, p3, so p5 is 4th with 20 and p3 is 5th with 10, though
    // neither is in the list.
    const std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> places
        = { { "p5", 4, 20 }, { "p3", 5, 10 }, { "p2", 1, 50 }, { "p1", 3, 30 } };
    for (const auto& [id, rank, score] : places) {
        EXPECT_EQ(RankdClient::own(client().global(sessions[id])), std::pair(rank, score)) << id;
    }
    const std::string newcomer = client().login("p6");
    EXPECT_EQ(RankdClient::own(client().global(newcomer)), Place(0, 0));
}

TEST_P(ProtocolTest, AReportShowsInBothListsAtOnce)
{
    ASSERT_TRUE(start());
    const std::string ann = playerWith("ann", 10);
    playerWith("bob", 20);
    EXPECT_EQ(idsOf(RankdClient::rows(client().global(ann))), (std::vector<std::string> { "bob", "ann" }));
    EXPECT_EQ(idsOf(RankdClient::rows(client().friends(ann))), (std::vector<std::string> { "bob", "ann" }));
    EXPECT_EQ(client().report(ann, "30").code, "00");
    EXPECT_EQ(idsOf(RankdClient::rows(client().global(ann))), (std::vector<std::string> { "ann", "bob" }));
    EXPECT_EQ(idsOf(RankdClient::rows(client().friends(ann))), (std::vector<std::string> { "ann", "bob" }));
}

TEST_P(ProtocolTest, EqualScoresGoToWhoReachedThemFirst)
{
    ASSERT_TRUE(start());
    const std::string early = playerWith("early", 50);
    // Without this step both players would reach 50 at the same microsecond and the tie would have
    // no first.
    m_clock.advanceMicros(1'000'000);
    const std::string late = playerWith("late", 50);
    // Reports last but leads with 60: time decides only between equal scores.
    playerWith("top", 60);
    // Equalling one's best later does not move the time it was reached.
    m_clock.advanceMicros(1'000'000);
    // Were the time moved by this report, early would drop behind late and the order below would
    // turn.
    EXPECT_EQ(client().report(early, "50").code, "00");
    EXPECT_EQ(idsOf(RankdClient::rows(client().global(late))), (std::vector<std::string> { "top", "early", "late" }));
    EXPECT_EQ(RankdClient::own(client().global(late)), Place(3, 50));
}

TEST_P(ProtocolTest, TrendsCompareWithTheRanksAtTheStartOfTheDay)
{
    ASSERT_TRUE(start());
    const std::string a = playerWith("a", 100);
    playerWith("b", 50);
    const std::string c = playerWith("c", 10);
    for (const ListRow& row : RankdClient::rows(client().global(a))) {
        EXPECT_EQ(row.status, 0) << row.uuid1 << ": no snapshot holds anyone yet";
    }

    // The day's first request starts the snapshot; the ranks it copies are those as the day began.
    m_clock.advanceDays(1);
    m_server->service().settleSnapshot();
    EXPECT_EQ(client().report(c, "200").code, "00");
    playerWith("d", 70);
    EXPECT_EQ(RankdClient::rows(client().global(a)),
        (std::vector<ListRow> { { "Name c", "c", 200, +2 }, { "Name a", "a", 100, -1 }, { "Name d", "d", 70, 0 },
            { "Name b", "b", 50, -2 } }));

    // A clock set back takes no older snapshot; the next day takes a new one.
    m_clock.advanceDays(-3);
    m_server->service().settleSnapshot();
    EXPECT_EQ(RankdClient::rows(client().global(a)).front().status, +2);
    m_clock.advanceDays(4);
    m_server->service().settleSnapshot();
    for (const ListRow& row : RankdClient::rows(client().global(a))) {
        EXPECT_EQ(row.status, 0) << row.uuid1 << ": nobody moved since the day began";
    }
}

TEST_P(ProtocolTest, FriendsAreWhomTheLoginNamed)
{
    ServiceSettings settings;
    settings.friends = FriendRule::Named;
    ASSERT_TRUE(start(settings));
    // The list holds a repeat, ann herself, an empty entry and an id that never logs in. The
    // answer must show bob, cid and ann once each.
    std::string ann = client().login("ann", "Ann", "bob,cid,ann,bob,,nobody-yet");
    ASSERT_FALSE(ann.empty());
    // bob first logs in after ann named him, so a friend's id has to be kept before that player
    // exists.
    const std::string bob = playerWith("bob", 30);
    playerWith("cid", 20);
    // dan has the best score of all but was not named, so he must stay out of ann's list.
    playerWith("dan", 50);
    EXPECT_EQ(client().report(ann, "10").code, "00");
    EXPECT_EQ(RankdClient::rows(client().friends(ann)),
        (std::vector<ListRow> { { "Name bob", "bob", 30, 0 }, { "Name cid", "cid", 20, 0 }, { "Ann", "ann", 10, 0 } }));
    EXPECT_EQ(idsOf(RankdClient::rows(client().friends(bob))), std::vector<std::string> { "bob" })
        << "friends are as each login names them, not both ways";

    // The rows build on each other and their order matters: the first must still find the list
    // from ann's first login, and "dan" then replaces that list whole, dropping bob and cid. ann
    // is in every answer although these lists do not name her.
    const std::vector<std::pair<std::optional<std::string>, std::vector<std::string>>> logins = {
        { std::nullopt, { "bob", "cid", "ann" } }, // no field keeps the list
        { "dan", { "dan", "ann" } },
        { "", { "ann" } },
    };
    for (const auto& [friends, expected] : logins) {
        ann = client().login("ann", "Ann", friends);
        EXPECT_EQ(idsOf(RankdClient::rows(client().friends(ann))), expected) << friends.value_or("(no field)");
    }
}

TEST_P(ProtocolTest, EveryoneIsAFriendOnASingleMachineServer)
{
    // Default settings: no login names a friend here, and still bob appears in ann's list.
    ASSERT_TRUE(start());
    const std::string ann = playerWith("ann", 10);
    playerWith("bob", 30);
    EXPECT_EQ(idsOf(RankdClient::rows(client().friends(ann))), (std::vector<std::string> { "bob", "ann" }));
}

TEST_P(ProtocolTest, BelowTheTopTheCallersOwnRowCarriesTheirPlace)
{
    ServiceSettings settings;
    settings.listSize = 2;
    ASSERT_TRUE(start(settings));
    for (const auto& [id, score] : std::vector<std::pair<std::string, int>> { { "a", 50 }, { "b", 40 }, { "c", 30 } }) {
        playerWith(id, score);
    }
    const std::string low = playerWith("low", 5);
    const Answer friends = client().friends(low);
    EXPECT_EQ(RankdClient::rows(friends),
        (std::vector<ListRow> { { "Name a", "a", 50, 0 }, { "Name b", "b", 40, 0 }, { "Name low", "low", 5, 0 } }));
    const rapidjson::Value& data = friends.json["data"];
    ASSERT_EQ(data.Size(), 3u);
    EXPECT_EQ(data[1]["rank"].GetInt(), 2);
    EXPECT_EQ(data[2]["rank"].GetInt(), 4) << "the caller's place among everyone";
    // Inside the top the list is the top alone; before a first game there is no own row.
    EXPECT_EQ(idsOf(RankdClient::rows(client().friends(client().login("a")))), (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(
        idsOf(RankdClient::rows(client().friends(client().login("new")))), (std::vector<std::string> { "a", "b" }));
}

TEST_P(ProtocolTest, SessionsExpireAtTheirAge)
{
    ServiceSettings settings;
    settings.sessionLifetime = std::chrono::days(30);
    ASSERT_TRUE(start(settings));
    const std::string old = playerWith("ann", 10);
    m_clock.advanceDays(29);
    const std::string fresh = client().login("ann");
    EXPECT_EQ(client().bestScore(old).code, "00") << "29 days old";
    m_clock.advanceDays(2);
    EXPECT_EQ(client().report(old, "20").code, "02") << "31 days old";
    EXPECT_EQ(client().bestScore(fresh).json["score"].GetInt(), 10) << "2 days old";
    EXPECT_EQ(m_server->store().gamesPlayed("ann"), 1);
}

TEST_P(ProtocolTest, LoginsAndReportsBeyondTheirLimitsAreRefusedUntilTheAllowanceGrows)
{
    ServiceSettings settings;
    settings.limits = RateLimits { 3, 2, 5 };
    ASSERT_TRUE(start(settings));
    std::vector<std::string> sessions;
    for (const char* id : { "a", "b", "c" }) {
        sessions.push_back(client().login(id));
        ASSERT_FALSE(sessions.back().empty()) << id;
    }
    const Answer refused = client().loginAnswer("d", "D");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.code, "08");
    EXPECT_EQ(refused.retryAfter, "20");
    EXPECT_TRUE(refused.setCookie.empty());
    // Three a minute: one more every 20 s.
    m_clock.advanceMicros(20'000'000);
    EXPECT_FALSE(client().login("d").empty());
    EXPECT_EQ(client().loginAnswer("e", "E").code, "08");

    // Two reports a minute for each session, five for the address.
    const std::vector<std::pair<int, std::string>> reports
        = { { 0, "00" }, { 0, "00" }, { 0, "08" }, { 1, "00" }, { 1, "00" }, { 2, "08" } };
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const auto& [who, code] = reports[i];
        EXPECT_EQ(client().report(sessions[who], std::to_string(10 + i)).code, code) << "report " << i;
    }
    EXPECT_EQ(m_server->store().gamesPlayed("a"), 2) << "a refused report counts no game";
    m_clock.advanceMicros(60'000'000);
    EXPECT_EQ(client().report(sessions[0], "99").code, "00");
    EXPECT_EQ(client().bestScore(sessions[0]).json["score"].GetInt(), 99);
}

TEST_P(ProtocolTest, AnUnfitNameIsCleanedNotRefused)
{
    ASSERT_TRUE(start());
    const std::string session
        = client().login("ann", "Ann\nthe\x01" + std::string(300, 'n') + "\xFF", std::string(1200, 'f'));
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(client().report(session, "3").code, "00");
    const std::vector<ListRow> rows = RankdClient::rows(client().global(session));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().nickname, ("Ann the " + std::string(300, 'n')).substr(0, 256));
}

TEST_P(ProtocolTest, BadRequestsAreRefusedAndChangeNothing)
{
    ASSERT_TRUE(start());
    const std::string ann = playerWith("ann", 44);
    const std::string forged = "quorrel:session=" + std::string(64, 'a');
    using Request = std::function<Answer(RankdClient&)>;
    const auto report = [](std::string session, std::string score) {
        return Request([=](RankdClient& c) { return c.report(session, score); });
    };
    const auto login = [](std::string target, std::string body) {
        return Request([=](RankdClient& c) { return c.post(target, body); });
    };
    const std::string loginTarget = "/vantu/Zephrix?ch=facebook";
    const std::vector<std::tuple<std::string, Request, int, std::string>> cases = {
        { "report without a cookie", report("", "5"), 401, "01" },
        { "a cookie of another name", report("other=1", "5"), 401, "01" },
        { "a forged session", report(forged, "5"), 401, "02" },
        { "a session of the wrong shape", report("quorrel:session=xyz", "5"), 401, "02" },
        { "best score without a cookie", [](RankdClient& c) { return c.bestScore(""); }, 401, "01" },
        { "global list, forged", [&](RankdClient& c) { return c.global(forged); }, 401, "02" },
        { "friends list without a cookie", [](RankdClient& c) { return c.friends(""); }, 401, "01" },
        { "score not a number", report(ann, "abc"), 400, "04" },
        { "score empty", report(ann, ""), 400, "04" },
        { "score with a tail", report(ann, "12abc"), 400, "04" },
        { "score negative", report(ann, "-5"), 400, "04" },
        { "score past an int", report(ann, "2147483648"), 400, "04" },
        { "score in exponent form", report(ann, "1e3"), 400, "04" },
        { "score with a plus", report(ann, "%2B5"), 400, "04" },
        { "score twice", report(ann, "5&score=6"), 400, "03" },
        { "score missing", [&](RankdClient& c) { return c.get("/gamescore/vantu/Zephrix/facebook", ann); }, 400, "04" },
        { "login without a body", login(loginTarget, ""), 400, "03" },
        { "login pair without =", login(loginTarget, "id"), 400, "03" },
        { "login broken escape", login(loginTarget, "id=%zz"), 400, "03" },
        { "login empty name", login(loginTarget, "=x&id=a"), 400, "03" },
        { "login id twice", login(loginTarget, "id=a&id=b"), 400, "03" },
        { "login without an id", login(loginTarget, "token=t&name=x"), 400, "03" },
        { "login id too long", login(loginTarget, "id=" + std::string(129, 'x')), 400, "03" },
        { "login control character", login(loginTarget, "id=a%01b"), 400, "03" },
        { "login of another channel", login("/vantu/Zephrix?ch=other", "id=a"), 400, "03" },
        { "login without a channel", login("/vantu/Zephrix", "id=a"), 400, "03" },
        { "a body over 64 KiB", login(loginTarget, "id=a&name=" + std::string(70 * 1024, 'x')), 413, "06" },
        { "an unknown path", [&](RankdClient& c) { return c.get("/vantu/other", ann); }, 404, "07" },
        { "a POST to a GET path", [](RankdClient& c) { return c.post("/bestscore/vantu/Zephrix/facebook", "x=1"); },
            404, "07" },
    };
    for (const auto& [what, request, status, code] : cases) {
        const Answer answer = request(client());
        EXPECT_EQ(answer.status, status) << what;
        EXPECT_EQ(answer.code, code) << what << ": " << answer.body;
    }
    EXPECT_EQ(client().bestScore(ann).json["score"].GetInt(), 44);
    EXPECT_EQ(m_server->store().gamesPlayed("ann"), 1);
    EXPECT_EQ(idsOf(RankdClient::rows(client().global(ann))), std::vector<std::string> { "ann" });
}

TEST_P(ProtocolTest, ALoginRefreshesTheProfileAndKeepsTheNewestSessions)
{
    ASSERT_TRUE(start());
    std::vector<std::string> sessions;
    // The "<=" makes one login more than the limit, so exactly one session has to go.
    for (int i = 0; i <= RankStore::maxSessionsPerPlayer; ++i) {
        sessions.push_back(client().login("ann", "Ann " + std::to_string(i)));
        // Gives each session a different time, so that which one is oldest is beyond doubt.
        m_clock.advanceMicros(1'000'000);
    }
    EXPECT_EQ(client().report(sessions.back(), "7").code, "00");
    // A session pushed out gets the same code as a forged one.
    EXPECT_EQ(client().bestScore(sessions.front()).code, "02") << "the oldest session was pushed out";
    for (std::size_t i = 1; i < sessions.size(); ++i) {
        EXPECT_EQ(client().bestScore(sessions[i]).code, "00") << i;
    }
    // The last login's number equals maxSessionsPerPlayer, so this line also holds that limit to
    // 8: nine logins, "Ann 0" to "Ann 8".
    EXPECT_EQ(RankdClient::rows(client().global(sessions.back())).front().nickname, "Ann 8");
    // A new login changes the name but must not reset the score.
    EXPECT_EQ(client().bestScore(client().login("ann", "Ann again")).json["score"].GetInt(), 7);
}

TEST_P(ProtocolTest, ARestartLosesNothing)
{
    ServiceSettings settings;
    settings.friends = FriendRule::Named;
    ASSERT_TRUE(start(settings));
    const std::string ann = client().login("ann", "Ann", "bob");
    EXPECT_EQ(client().report(ann, "75").code, "00");
    playerWith("bob", 80);
    // Kept as raw text, so that the comparison after the restart covers every field and the order
    // of the rows.
    const std::string friendsBefore = client().friends(ann).body;
    const std::string globalBefore = client().global(ann).body;

    // Stops the first server and opens its database again in a new one. The session from before
    // must still work, so it has to be in the database and not just in memory. The clock has not
    // moved, so the trends cannot differ either.
    ASSERT_TRUE(start(settings));
    EXPECT_EQ(client().bestScore(ann).json["score"].GetInt(), 75);
    EXPECT_EQ(client().friends(ann).body, friendsBefore);
    EXPECT_EQ(client().global(ann).body, globalBefore);
    EXPECT_EQ(m_server->store().gamesPlayed("ann"), 1);
}

TEST_P(ProtocolTest, ConcurrentReportsAllCount)
{
    ASSERT_TRUE(start());
    constexpr int players = 4;
    constexpr int clients = 12;
    constexpr int reportsEach = 15;
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed.
    std::vector<int> refused(clients, 0);
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            // Each thread has its own client, so the requests really overlap.
            RankdClient own(base());
            // Three clients share each player, p1 being t = 1, 5 and 9, so reports for the same
            // player compete. Three sessions stay within the limit, so none is pushed out.
            const std::string session = own.login("p" + std::to_string(t % players));
            for (int i = 0; i < reportsEach; ++i) {
                // Client t reports t * 100 to t * 100 + 14, so no two clients share a score.
                refused[t] += own.report(session, std::to_string(t * 100 + i)).code == "00" ? 0 : 1;
            }
        });
    }
    // The counts may be read only after every thread has ended, and the threads use this test's
    // locals by reference.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::accumulate(refused.begin(), refused.end(), 0), 0);
    const std::string session = client().login("p0");
    for (int p = 0; p < players; ++p) {
        // 15 reports from each of 3 clients make 45 games; a lost update would show as fewer.
        EXPECT_EQ(m_server->store().gamesPlayed("p" + std::to_string(p)), reportsEach * clients / players) << p;
    }
    // Player p's best came from its last client, t = clients - players + p.
    const std::vector<ListRow> rows = RankdClient::rows(client().global(session));
    ASSERT_EQ(rows.size(), std::size_t { players });
    for (int p = 0; p < players; ++p) {
        // The list runs best first, so the highest player number comes first: p3 with 1114 from
        // client 11 is row 0, and p0 with 814 from client 8 is row 3.
        EXPECT_EQ(rows[players - 1 - p].score, (clients - players + p) * 100 + reportsEach - 1) << p;
    }
}

TEST_P(ProtocolTest, AnAllowListRefusesOtherIds)
{
    ServiceSettings settings;
    settings.allowedIds = std::set<std::string, std::less<>> { "ann" };
    ASSERT_TRUE(start(settings));
    // Shows that the list lets its own ids in and does not simply refuse everybody.
    EXPECT_FALSE(client().login("ann").empty());
    const Answer refused = client().loginAnswer("bob", "Bob");
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.code, "05");
    // A refused login must not hand out a session.
    EXPECT_TRUE(refused.setCookie.empty());
}

} // namespace

// The macro names the function that gives the backend, so the same tests can be built for
// different databases. The backend's name ends each test's name, as in
// "Store/ProtocolTest.ARestartLosesNothing/PostgreSQL".
INSTANTIATE_TEST_SUITE_P(Store, ProtocolTest, ::testing::Values(RANKD_TEST_BACKEND), BackendName());

} // namespace rankd::test
