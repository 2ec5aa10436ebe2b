#pragma once

#include <httplib.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rankd::test {

/// One answer of the server, read.
struct Answer {
    /// 0 when no HTTP answer came.
    int status = 0;
    std::string body;
    /// The "code" of the JSON body, empty when there is none.
    std::string code;
    rapidjson::Document json;
    /// The Set-Cookie header, empty when there is none.
    std::string setCookie;
    /// The Retry-After header, empty when there is none.
    std::string retryAfter;
};

/// A list entry as the leaderboard reads it.
struct ListRow {
    std::string nickname;
    std::string uuid1;
    std::int64_t score = 0;
    /// The global list's trend; 0 in the friends list.
    std::int64_t status = 0;

    bool operator==(const ListRow&) const = default;
};

/// Speaks the ranking protocol the way the game's client does: the login
/// body form-encoded by the game's own encoder, the session kept as the
/// text "quorrel:session=VALUE" and sent back in a "cookie" header.
class RankdClient {
public:
    /// `base` is "http://127.0.0.1:PORT" or "https://...".
    explicit RankdClient(const std::string& base);
    /// Trusts the certificate in this PEM file (for HTTPS).
    void trustCertificate(const std::string& pemFile);
    /// How long a request may wait for its answer (30 s unless set).
    void setTimeout(std::chrono::milliseconds timeout);

    /// A login as `id`; the session as the game stores it, or empty when refused.
    [[nodiscard]] std::string login(const std::string& id, const std::string& name = "Player",
        const std::optional<std::string>& friends = std::nullopt);
    /// The login's whole answer, for checking its header.
    [[nodiscard]] Answer loginAnswer(
        const std::string& id, const std::string& name, const std::optional<std::string>& friends = std::nullopt);

    [[nodiscard]] Answer post(const std::string& target, const std::string& body);
    /// A GET with the session, sent as one "cookie" header when not empty.
    [[nodiscard]] Answer get(const std::string& target, const std::string& session);

    [[nodiscard]] Answer report(const std::string& session, const std::string& score);
    [[nodiscard]] Answer bestScore(const std::string& session);
    [[nodiscard]] Answer friends(const std::string& session);
    [[nodiscard]] Answer global(const std::string& session);

    /// The entries of a list answer: the friends list's "data" or the global list's "data"[0].
    [[nodiscard]] static std::vector<ListRow> rows(const Answer& answer);
    /// The global list's own object: rank and score.
    [[nodiscard]] static std::pair<std::int64_t, std::int64_t> own(const Answer& answer);

private:
    [[nodiscard]] static Answer read(const httplib::Result& result);

    httplib::Client m_client;
};

} // namespace rankd::test
