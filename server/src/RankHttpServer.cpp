#include "RankHttpServer.h"

namespace rankd {

RankHttpServer::RankHttpServer(RankService& service, HttpSettings settings, const FrontSettings& front)
    : m_http(std::move(settings))
    , m_verifier(front.verifier.url.empty()
              ? nullptr
              : TokenVerifier::create(front.verifier, m_http.ioExecutor(), m_http.workerExecutor()))
    , m_verifierWanted(!front.verifier.url.empty())
    , m_content(front.content.empty() ? std::nullopt : std::optional<ContentFiles>(std::in_place, front.content))
    , m_router(service, m_verifier.get(), m_content ? &*m_content : nullptr)
{
}

bool RankHttpServer::isValid() const
{
    return m_http.isValid() && (m_verifier || !m_verifierWanted) && (!m_content || m_content->isValid());
}

std::optional<int> RankHttpServer::bind()
{
    if (!isValid()) {
        return std::nullopt;
    }
    return m_http.bind();
}

bool RankHttpServer::serve()
{
    return m_http.serve(m_router);
}

void RankHttpServer::stop()
{
    m_http.stop();
}

} // namespace rankd
