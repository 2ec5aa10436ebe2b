#pragma once

#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace yb::test {

/// A cpp-httplib server on 127.0.0.1 with the routes the HTTP tests ask
/// for, running on its own thread for the life of the object.
class LoopbackServer {
public:
    /// Plain HTTP.
    LoopbackServer();
    /// HTTPS with a self-signed certificate, which no client may trust.
    struct SelfSignedTls { };
    explicit LoopbackServer(SelfSignedTls);
    ~LoopbackServer();

    [[nodiscard]] std::string url(const std::string& path) const;

    /// /gate answers only once this many requests wait there together.
    static constexpr int gateWidth = 6;

    /// What the last POST to /echo carried; its answer is the body's length.
    /// A POST to /post-redirect is sent on to /echo with a 307.
    struct Seen {
        std::string body;
        std::string token;
        std::string contentType;
    };
    [[nodiscard]] Seen lastPost() const;
    [[nodiscard]] int requestCount() const;

private:
    void addRoutes();
    void start();
    void waitAtGate(httplib::Response& response);

    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_releasing = false;
    int m_gateArrivals = 0;
    int m_requests = 0;
    Seen m_lastPost;
    std::thread m_thread;
};

} // namespace yb::test
