#pragma once

#include "HttpExchange.h"
#include "RankService.h"

namespace rankd {

/// The ranking protocol's paths: each request to the service's exchange
/// for its path and method; anything else 404 with "code" "07".
class RankRouter final : public RequestHandler {
public:
    /// `service` is not owned and must outlive the router.
    explicit RankRouter(RankService& service);

    void handle(HttpExchange exchange, Responder respond) override;

private:
    [[nodiscard]] Reply answer(const HttpExchange& exchange);

    RankService& m_service;
};

} // namespace rankd
