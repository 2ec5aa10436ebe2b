#pragma once

#include <string>
#include <vector>

namespace yb {

enum class HttpMethod { Get, Post };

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
    /// The caller's label, handed back in the response and named in log lines.
    std::string tag;
};

} // namespace yb
