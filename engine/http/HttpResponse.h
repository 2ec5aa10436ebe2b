#pragma once

#include <optional>
#include <string>

namespace yb {

/// Why a request got no HTTP answer. Carried in HttpResponse::status as a
/// negative value, so one field says both "which HTTP code" and "what broke".
enum class HttpFailure : long {
    InvalidRequest = -1, ///< refused: bad URL, a scheme other than http/https (also on redirect), a malformed header
    Connect = -2, ///< the host could not be resolved or did not accept the connection
    TimedOut = -3, ///< the connect or the total time-out ran out
    Tls = -4, ///< the certificate did not verify or the TLS handshake failed
    TooManyRedirects = -5, ///< more redirects than the client follows
    TooLarge = -6, ///< the body or the header block went over the client's cap
    Transport = -7, ///< the connection broke or the answer was not valid HTTP
    RedirectRefused = -8, ///< a redirect the request does not allow (off its origin, or of a POST)
};

/// The answer to one request, delivered once on the main thread.
struct HttpResponse {
    /// The final HTTP status code (after redirects) when an answer arrived,
    /// otherwise a negative HttpFailure value.
    long status = 0;
    /// The final answer's raw header lines, status line first, as received.
    std::string headerBlock;
    /// The final answer's body; empty on a transport failure.
    std::string body;
    /// What went wrong, for logs; empty when an answer arrived.
    std::string error;
    /// The request's tag.
    std::string tag;

    /// An answer arrived and its status is 2xx.
    [[nodiscard]] bool succeeded() const { return status >= 200 && status <= 299; }
    /// An HTTP answer arrived, whatever its status.
    [[nodiscard]] bool answered() const { return status > 0; }
    /// Why no answer arrived, or nothing when one did.
    [[nodiscard]] std::optional<HttpFailure> failure() const
    {
        return status < 0 ? std::optional(static_cast<HttpFailure>(status)) : std::nullopt;
    }
};

} // namespace yb
