#pragma once

#include "Answers.h"

#include <functional>
#include <string>

namespace rankd {

/// A whole request as the front read it, for the handler.
struct HttpExchange {
    std::string method;
    /// The request target: path and query as sent.
    std::string target;
    std::string body;
    /// Every Cookie header, joined by "; ".
    std::string cookies;
    /// The peer's IP address in text.
    std::string peer;
};

/// Sends the reply of one exchange. Called exactly once, from any thread.
using Responder = std::function<void(Reply)>;

/// Answers the requests the front reads.
class RequestHandler {
public:
    virtual ~RequestHandler() = default;
    /// Runs on a worker thread; may answer later from another thread.
    virtual void handle(HttpExchange exchange, Responder respond) = 0;
};

} // namespace rankd
