#pragma once

#include "Answers.h"
#include "Clock.h"
#include "DailySnapshot.h"
#include "HttpExchange.h"
#include "LoginForm.h"
#include "RankStore.h"
#include "RateLimiter.h"
#include "ScoreCommitter.h"
#include "SessionCache.h"
#include "TopListCache.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace rankd {

/// Who is in a player's friends list.
enum class FriendRule {
    /// Everyone on this server: the list is the global top. For a server on
    /// one machine, where the game names no friends.
    Everyone,
    /// The player and the user ids their last login named in "friends".
    Named,
};

/// Requests a minute that one session or one address may make; 0 for no limit.
struct RateLimits {
    int loginsPerAddress = 0;
    int reportsPerSession = 0;
    int reportsPerAddress = 0;
};

struct ServiceSettings {
    FriendRule friends = FriendRule::Everyone;
    /// Entries in the global list (and in the friends list under Everyone).
    std::int64_t listSize = 50;
    /// When set, only these user ids may log in.
    std::optional<std::set<std::string, std::less<>>> allowedIds;
    /// The session cookie is marked Secure (the server speaks HTTPS).
    bool secureCookie = false;
    /// A session opens nothing once it is this old; the player logs in again.
    std::chrono::seconds sessionLifetime = std::chrono::days(30);
    RateLimits limits;
    /// How long the top list may be kept for other servers' changes to show; 0 keeps nothing.
    std::chrono::milliseconds topListMaxAge = std::chrono::milliseconds(500);
    /// How long a looked-up session is trusted before the store is asked again; 0 asks every time.
    std::chrono::milliseconds sessionCacheMaxAge = std::chrono::seconds(5);
};

/// The ranking protocol without the HTTP: each exchange takes what the
/// request carried and gives the reply (a score report once its group has
/// committed). Safe from any thread.
class RankService {
public:
    /// The cookie the session goes under.
    static constexpr std::string_view cookieName = "quorrel:session";

    /// `store` and `clock` are not owned and must outlive the service.
    RankService(RankStore& store, const Clock& clock, ServiceSettings settings);

    /// The first step of the login POST: `channel` is the "ch" query value,
    /// `body` the form, `peer` the client's address. The refusal, or the
    /// login to finish once its token is checked (when the server checks tokens).
    [[nodiscard]] std::variant<Reply, LoginForm> beginLogin(
        std::string_view channel, std::string_view body, std::string_view peer);
    /// Records the login: a new session, or the refusal of a banned id.
    [[nodiscard]] Reply finishLogin(const LoginForm& login);
    /// `cookies` is the request's Cookie header, `score` the "score" query
    /// value if there is one. Answers through `respond`, from the thread
    /// that committed the report.
    void reportScore(
        std::string_view cookies, const std::optional<std::string>& score, std::string_view peer, Responder respond);
    [[nodiscard]] Reply bestScore(std::string_view cookies);
    [[nodiscard]] Reply friendRank(std::string_view cookies);
    [[nodiscard]] Reply globalRank(std::string_view cookies);

    /// Starts the day's rank snapshot if no request started it yet (see
    /// DailySnapshot); every exchange calls it and none waits for it.
    void snapshotIfDue();
    /// Starts the day's rank snapshot if due, and waits until it is settled.
    void settleSnapshot();

    /// The session token in a Cookie header, if it carries one of the right shape.
    [[nodiscard]] static std::optional<std::string_view> sessionToken(std::string_view cookies);

private:
    /// The player whose session `cookies` carries, or the failure to answer.
    struct Caller {
        std::string playerId;
        std::optional<Answers::Failure> failure;
        std::string sessionHash;
    };
    [[nodiscard]] Caller caller(std::string_view cookies);
    [[nodiscard]] std::string sessionCookie(const std::string& token) const;
    /// Sessions made before this moment open nothing.
    [[nodiscard]] std::int64_t oldestSessionMicros() const;

    RankStore& m_store;
    const Clock& m_clock;
    const ServiceSettings m_settings;
    RateLimiter m_loginsPerAddress;
    RateLimiter m_reportsPerSession;
    RateLimiter m_reportsPerAddress;
    TopListCache m_top;
    SessionCache m_sessions;
    DailySnapshot m_snapshot;
    /// Last, so that it commits what is queued while everything its answers touch is still there.
    ScoreCommitter m_committer;
};

} // namespace rankd
