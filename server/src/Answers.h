#pragma once

#include "RankStore.h"

#include <string>
#include <vector>

namespace rankd {

/// What the server answers: an HTTP status, a JSON body whose "code" is
/// "00" on success, and for a login the session cookie.
struct Reply {
    int status = 200;
    std::string body;
    /// The value of a Set-Cookie header, empty for none.
    std::string setCookie;
    /// The body's media type.
    std::string contentType = "application/json";
    /// Seconds before the client should try again (a Retry-After header); 0 for none.
    int retryAfterSeconds = 0;
    /// Seconds that caches may keep the answer; 0 forbids keeping it.
    int cacheSeconds = 0;
};

/// Builds the answers' JSON texts.
class Answers {
public:
    /// Why a request was refused; each has its own "code" and HTTP status.
    enum class Failure {
        NoSession, ///< "01", 401: no session cookie
        UnknownSession, ///< "02", 401: a cookie that opens no session (forged, pruned, or its player gone)
        Malformed, ///< "03", 400: a body or query that cannot be read, a field missing or out of bounds
        BadScore, ///< "04", 400: a score that is not a whole number from 0 to 2^31-1
        Refused, ///< "05", 403: the login's id is not on the allow-list
        TooLarge, ///< "06", 413: a body over the limit
        HeadersTooLarge, ///< "03", 431: a request line and headers over the limit
        NotFound, ///< "07", 404: no such path (or not with this method)
        TooMany, ///< "08", 429: too many logins or reports from this address or session
        NotVerified, ///< "09", 403: the social network says the login's token is not of its id
        VerifierDown, ///< "10", 503: the social network could not be asked in time
        StoreFailed, ///< "99", 500: the database failed
    };

    [[nodiscard]] static Reply failure(Failure failure);
    /// `{"code":"00"}`.
    [[nodiscard]] static Reply ok();
    [[nodiscard]] static Reply bestScore(std::int64_t score);
    /// `{"code":"00","data":[entries]}`, entries with "nickname", "uuid1",
    /// "score", "picture" and "rank" (the entry's own place, which the last
    /// entry keeps when it is the caller's row below the list).
    [[nodiscard]] static Reply friends(const std::vector<RankEntry>& entries);
    /// `{"code":"00","data":[[entries], {"rank","score"}]}`, entries as for
    /// the friends list plus "status": how many places the player rose since
    /// the last snapshot (negative when they fell, 0 when new).
    [[nodiscard]] static Reply global(const std::vector<RankEntry>& entries, const Standing& own);
};

} // namespace rankd
