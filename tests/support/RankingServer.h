#pragma once

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace yb::test {

/// A cpp-httplib server on 127.0.0.1 standing in for the ranking, the
/// attribution and the picture servers: it answers every path as told and
/// records every request it gets.
class RankingServer {
public:
    struct Reply {
        int status = 200;
        std::string body = "{}";
        std::string contentType = "application/json";
        /// Extra response header lines (name, value).
        std::vector<std::pair<std::string, std::string>> headers;
        /// Holds the answer until the server stops: slower than any client time-out.
        bool hold = false;
    };

    /// One request as it arrived.
    struct Seen {
        std::string method;
        std::string path;
        /// Query (and form body) parameters, decoded.
        std::multimap<std::string, std::string> params;
        std::string body;
        std::string contentType;
        /// Every "cookie" header line's value.
        std::vector<std::string> cookies;
    };

    RankingServer();
    ~RankingServer();
    RankingServer(const RankingServer&) = delete;
    RankingServer& operator=(const RankingServer&) = delete;

    /// "http://127.0.0.1:PORT", no trailing slash.
    [[nodiscard]] std::string base() const;
    /// How `path` is answered from now on; unknown paths get 404.
    void reply(const std::string& path, Reply reply);
    [[nodiscard]] std::vector<Seen> seen() const;
    /// The requests to `path`.
    [[nodiscard]] std::vector<Seen> seenAt(const std::string& path) const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
    std::map<std::string, Reply> m_replies;
    std::vector<Seen> m_seen;
    std::thread m_thread;
};

} // namespace yb::test
