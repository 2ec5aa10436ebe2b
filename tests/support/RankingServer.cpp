#include "support/RankingServer.h"

#include <chrono>

namespace yb::test {

RankingServer::RankingServer()
{
    const auto handler
        = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    m_server.Get(".*", handler);
    m_server.Post(".*", handler);
    m_server.set_keep_alive_timeout(1);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so wait for it.
    while (!m_server.is_running()) {
        std::this_thread::yield();
    }
}

RankingServer::~RankingServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_stopping.notify_all();
    m_server.stop();
    m_thread.join();
}

std::string RankingServer::base() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void RankingServer::reply(const std::string& path, Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(reply);
}

std::vector<RankingServer::Seen> RankingServer::seen() const
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

std::vector<RankingServer::Seen> RankingServer::seenAt(const std::string& path) const
{
    std::vector<Seen> matching;
    for (Seen& request : seen()) {
        if (request.path == path) {
            matching.push_back(std::move(request));
        }
    }
    return matching;
}

void RankingServer::handle(const httplib::Request& request, httplib::Response& response)
{
    Seen seen { request.method, request.path, { request.params.begin(), request.params.end() }, request.body,
        request.get_header_value("Content-Type"), {} };
    const auto cookies = request.headers.equal_range("Cookie");
    for (auto header = cookies.first; header != cookies.second; ++header) {
        seen.cookies.push_back(header->second);
    }
    std::unique_lock lock(m_mutex);
    m_seen.push_back(std::move(seen));
    const auto found = m_replies.find(request.path);
    if (found == m_replies.end()) {
        response.status = 404;
        return;
    }
    const Reply reply = found->second;
    if (reply.hold) {
        m_stopping.wait_for(lock, std::chrono::seconds(30), [this] { return m_stopped; });
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        response.set_header(name.c_str(), value);
    }
    response.set_content(reply.body, reply.contentType.c_str());
}

} // namespace yb::test
