#pragma once

#include <string>
#include <vector>

namespace yb {

enum class HttpMethod { Get, Post };

/// Where a GET may be redirected. A POST is never redirected, whatever its
/// request says: its body goes only to the address its caller named.
enum class HttpRedirects {
    /// Only within the request's own origin (scheme, host and port): what a
    /// request that carries a session or any other secret needs.
    SameOrigin,
    /// To any http or https address, for requests that carry nothing secret.
    AnyOrigin,
};

/// One request for HttpClient::send.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    /// An http:// or https:// address; any other scheme is refused.
    std::string url;
    /// Extra header lines, each "Name: value". A line holding CR, LF or NUL,
    /// or one without a name before its colon, makes the whole request refused.
    std::vector<std::string> headers;
    /// Sent as the body of a POST; ignored for GET.
    std::string body;
    HttpRedirects redirects = HttpRedirects::SameOrigin;
    /// The caller's label, handed back in the response and named in log lines.
    std::string tag;
};

} // namespace yb
