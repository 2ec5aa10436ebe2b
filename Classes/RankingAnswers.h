#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Reads the ranking server's answers from their texts; no I/O, no state.
class RankingAnswers {
public:
    /// The cookie name the server's session goes under.
    static constexpr std::string_view sessionCookieName = "quorrel:session=";
    /// The longest session cookie ("name=value") the client keeps: the size a
    /// cookie may have everywhere. A login whose cookie is longer fails, since
    /// the cookie would go out with every later request.
    static constexpr std::size_t maxSessionCookieBytes = 4096;

    /// The session cookie in a login response's header block: from the first
    /// "quorrel:session=" up to, not including, the first ";" after it or the
    /// end of its header line, whichever comes first. Nothing when the name
    /// is absent.
    [[nodiscard]] static std::optional<std::string> sessionCookie(std::string_view headerBlock);

    /// A best-score body, read.
    struct BestScore {
        /// The body is a JSON object; anything else is a failed request.
        bool isObject = false;
        /// The server's best score, when "code" is "00" and "score" an integer.
        std::optional<int> score;
    };
    [[nodiscard]] static BestScore readBestScore(std::string_view body);

    /// A rank-list body is passed on when it is a JSON object whose "code" is "00".
    [[nodiscard]] static bool isAcceptedRankList(std::string_view body);
};
