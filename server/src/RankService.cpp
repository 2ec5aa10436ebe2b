#include "RankService.h"

#include "LoginForm.h"
#include "ServerLog.h"
#include "SessionTokens.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <limits>

namespace rankd {
namespace {

constexpr std::int64_t microsPerDay = 86'400'000'000;

std::string_view trimmed(std::string_view text)
{
    // Text of blanks alone must return early, as substr would throw on npos.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// A score as the client writes it: decimal digits, nothing else, within an int.
std::optional<std::int64_t> parseScore(std::string_view text)
{
    std::int64_t score = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, score);
    // from_chars accepts a minus sign, so "-0" would pass as 0 without the test for it. "12x"
    // stops before the end and is refused; 2147483647 is the highest score taken.
    if (text.empty() || text.front() == '-' || error != std::errc() || stop != end
        || score > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return score;
}

/// What one client controls of its address: an IPv4 address, or the /64
/// network of an IPv6 one (a host gets a whole /64 to pick from).
std::string clientNetwork(std::string_view peer)
{
    const std::string text(peer);
    in6_addr v6 {};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) {
        return text;
    }
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        char v4[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, v6.s6_addr + 12, v4, sizeof v4);
        return v4;
    }
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    char network[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, network, sizeof network);
    return std::string(network) + "/64";
}

Reply tooMany(int retryAfterSeconds)
{
    Reply reply = Answers::failure(Answers::Failure::TooMany);
    reply.retryAfterSeconds = retryAfterSeconds;
    return reply;
}

} // namespace

RankService::RankService(RankStore& store, const Clock& clock, ServiceSettings settings)
    : m_store(store)
    , m_clock(clock)
    , m_settings(std::move(settings))
    , m_loginsPerAddress(m_settings.limits.loginsPerAddress)
    , m_reportsPerSession(m_settings.limits.reportsPerSession)
    , m_reportsPerAddress(m_settings.limits.reportsPerAddress)
    , m_top([this] { return m_store.topPlayers(m_settings.listSize); }, m_settings.topListMaxAge)
    , m_sessions(m_settings.sessionCacheMaxAge)
    , m_snapshot(store,
          [this] {
              m_top.invalidate();
              // Once a day is often enough to clear out the sessions that open nothing any more.
              static_cast<void>(m_store.dropExpiredSessions(oldestSessionMicros()));
          })
    , m_committer([&store](std::span<const ScoreReport> reports) { return store.recordScores(reports); })
{
}

std::int64_t RankService::oldestSessionMicros() const
{
    return m_clock.nowMicros()
        - std::chrono::duration_cast<std::chrono::microseconds>(m_settings.sessionLifetime).count();
}

// Three outcomes: nothing when no cookie has the name, an empty view when the first one that has
// it holds a malformed token, else the token. caller() answers the first two differently. The view
// points into `cookies` and must not outlive it.
std::optional<std::string_view> RankService::sessionToken(std::string_view cookies)
{
    std::size_t start = 0;
    while (start < cookies.size()) {
        // The last pair has no semicolon; min turns npos into the text's end, and the next start
        // then ends the loop.
        const std::size_t end = std::min(cookies.find(';', start), cookies.size());
        const std::string_view pair = trimmed(cookies.substr(start, end - start));
        start = end + 1;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || trimmed(pair.substr(0, equals)) != cookieName) {
            continue;
        }
        const std::string_view token = trimmed(pair.substr(equals + 1));
        if (SessionTokens::isWellFormed(token)) {
            return token;
        }
        return std::string_view();
    }
    return std::nullopt;
}

void RankService::snapshotIfDue()
{
    const std::int64_t micros = m_clock.nowMicros();
    m_snapshot.due(micros >= 0 ? micros / microsPerDay : (micros - microsPerDay + 1) / microsPerDay);
}

void RankService::settleSnapshot()
{
    snapshotIfDue();
    m_snapshot.settle();
}

RankService::Caller RankService::caller(std::string_view cookies)
{
    snapshotIfDue();
    const std::optional<std::string_view> token = sessionToken(cookies);
    if (!token) {
        return { {}, Answers::Failure::NoSession, {} };
    }
    if (token->empty()) {
        return { {}, Answers::Failure::UnknownSession, {} };
    }
    const std::string hash = SessionTokens::hash(*token);
    const std::int64_t oldest = oldestSessionMicros();
    if (std::optional<std::string> kept = m_sessions.find(hash, oldest)) {
        return { std::move(*kept), std::nullopt, hash };
    }
    std::optional<SessionOwner> owner = m_store.ownerOfSession(hash, oldest);
    if (!owner) {
        return { {}, Answers::Failure::StoreFailed, {} };
    }
    if (owner->playerId.empty()) {
        return { {}, Answers::Failure::UnknownSession, {} };
    }
    m_sessions.keep(hash, owner->playerId, owner->createdMicros);
    return { std::move(owner->playerId), std::nullopt, hash };
}

std::string RankService::sessionCookie(const std::string& token) const
{
    std::string cookie = std::string(cookieName) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict";
    // Set only for HTTPS, as clients may not send a Secure cookie back over plain HTTP.
    if (m_settings.secureCookie) {
        cookie += "; Secure";
    }
    return cookie;
}

std::variant<Reply, LoginForm> RankService::beginLogin(
    std::string_view channel, std::string_view body, std::string_view peer)
{
    snapshotIfDue();
    if (const std::optional<int> wait = m_loginsPerAddress.admit(clientNetwork(peer), m_clock.nowMicros())) {
        return tooMany(*wait);
    }
    std::optional<LoginForm> form = LoginForm::read(body);
    if (channel != "facebook" || !form) {
        return Answers::failure(Answers::Failure::Malformed);
    }
    if (m_settings.allowedIds && !m_settings.allowedIds->contains(form->player.id)) {
        return Answers::failure(Answers::Failure::Refused);
    }
    return std::move(*form);
}

Reply RankService::finishLogin(const LoginForm& login)
{
    std::optional<std::string> token = SessionTokens::generate();
    const LoginOutcome outcome = token ? m_store.recordLogin(login.player, login.friends, SessionTokens::hash(*token),
                                     m_clock.nowMicros(), oldestSessionMicros())
                                       : LoginOutcome::Failed;
    if (outcome != LoginOutcome::Recorded) {
        return Answers::failure(
            outcome == LoginOutcome::Banned ? Answers::Failure::Refused : Answers::Failure::StoreFailed);
    }
    logLine("login: player %s", login.player.id.c_str());
    m_top.invalidate();
    Reply reply = Answers::ok();
    reply.setCookie = sessionCookie(*token);
    return reply;
}

void RankService::reportScore(
    std::string_view cookies, const std::optional<std::string>& score, std::string_view peer, Responder respond)
{
    // The address pays before the session is even looked up, so guessing sessions is limited too.
    if (const std::optional<int> wait = m_reportsPerAddress.admit(clientNetwork(peer), m_clock.nowMicros())) {
        respond(tooMany(*wait));
        return;
    }
    const Caller who = caller(cookies);
    if (who.failure) {
        respond(Answers::failure(*who.failure));
        return;
    }
    if (const std::optional<int> wait = m_reportsPerSession.admit(who.sessionHash, m_clock.nowMicros())) {
        respond(tooMany(*wait));
        return;
    }
    const std::optional<std::int64_t> points = score ? parseScore(*score) : std::nullopt;
    if (!points) {
        respond(Answers::failure(Answers::Failure::BadScore));
        return;
    }
    m_committer.submit({ who.playerId, *points, m_clock.nowMicros() },
        [this, respond = std::move(respond)](std::optional<bool> counted) {
            m_top.invalidate();
            respond(counted.value_or(false) ? Answers::ok() : Answers::failure(Answers::Failure::StoreFailed));
        });
}

Reply RankService::bestScore(std::string_view cookies)
{
    const Caller who = caller(cookies);
    if (who.failure) {
        return Answers::failure(*who.failure);
    }
    const std::optional<std::int64_t> best = m_store.bestScore(who.playerId);
    // Tests for a value, not for zero: 0 is the proper answer before the first game.
    return best ? Answers::bestScore(*best) : Answers::failure(Answers::Failure::StoreFailed);
}

Reply RankService::friendRank(std::string_view cookies)
{
    const Caller who = caller(cookies);
    if (who.failure) {
        return Answers::failure(*who.failure);
    }
    if (m_settings.friends == FriendRule::Named) {
        const std::optional<std::vector<RankEntry>> entries = m_store.friendsOf(who.playerId);
        return entries ? Answers::friends(*entries) : Answers::failure(Answers::Failure::StoreFailed);
    }
    const TopListCache::Entries top = m_top.get();
    if (!top) {
        return Answers::failure(Answers::Failure::StoreFailed);
    }
    if (std::any_of(top->begin(), top->end(), [&who](const RankEntry& entry) { return entry.id == who.playerId; })) {
        return Answers::friends(*top);
    }
    const std::optional<Standing> own = m_store.standing(who.playerId);
    if (!own) {
        return Answers::failure(Answers::Failure::StoreFailed);
    }
    std::vector<RankEntry> entries = *top;
    if (own->rank > 0) {
        // Below the top, the caller's own row carries their place among all players.
        entries.push_back({ who.playerId, own->profile.name, own->profile.picture, own->score, own->rank, 0 });
    }
    return Answers::friends(entries);
}

Reply RankService::globalRank(std::string_view cookies)
{
    const Caller who = caller(cookies);
    if (who.failure) {
        return Answers::failure(*who.failure);
    }
    const TopListCache::Entries top = m_top.get();
    const std::optional<Standing> own = top ? m_store.standing(who.playerId) : std::nullopt;
    return own ? Answers::global(*top, *own) : Answers::failure(Answers::Failure::StoreFailed);
}

} // namespace rankd
