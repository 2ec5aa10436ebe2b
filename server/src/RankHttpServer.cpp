#include "RankHttpServer.h"

namespace rankd {

RankHttpServer::RankHttpServer(RankService& service, HttpSettings settings, const VerifierSettings& verifier)
    : m_http(std::move(settings))
    , m_verifier(verifier.url.empty() ? nullptr
                                      : TokenVerifier::create(verifier, m_http.ioExecutor(), m_http.workerExecutor()))
    , m_verifierWanted(!verifier.url.empty())
    , m_router(service, m_verifier.get())
{
}

bool RankHttpServer::isValid() const
{
    return m_http.isValid() && (m_verifier || !m_verifierWanted);
}

std::optional<int> RankHttpServer::bind()
{
    if (m_verifierWanted && !m_verifier) {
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
