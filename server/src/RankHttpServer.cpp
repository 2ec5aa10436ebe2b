#include "RankHttpServer.h"

namespace rankd {

RankHttpServer::RankHttpServer(RankService& service, HttpSettings settings)
    : m_http(std::move(settings))
    , m_router(service)
{
}

bool RankHttpServer::isValid() const
{
    return m_http.isValid();
}

std::optional<int> RankHttpServer::bind()
{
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
