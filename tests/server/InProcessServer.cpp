#include "InProcessServer.h"

namespace rankd::test {

InProcessServer::InProcessServer(const std::string& location, const Clock& clock, ServiceSettings settings,
    HttpSettings http, const FrontSettings& front)
    : m_store(RankStore::open(location, http.threads + 2))
{
    if (!m_store) {
        return;
    }
    m_service = std::make_unique<RankService>(*m_store, clock, std::move(settings));
    // The day's snapshot is in place before the first request, as it is for
    // a server started on a day it already ran.
    m_service->settleSnapshot();
    http.port = 0;
    m_http = std::make_unique<RankHttpServer>(*m_service, http, front);
    if (const std::optional<int> port = m_http->bind()) {
        m_port = *port;
        m_thread = std::thread([this] { static_cast<void>(m_http->serve()); });
    }
}

InProcessServer::~InProcessServer()
{
    // The join waits for serve() to return, so the stop comes first.
    if (m_thread.joinable()) {
        m_http->stop();
        m_thread.join();
    }
}

} // namespace rankd::test
