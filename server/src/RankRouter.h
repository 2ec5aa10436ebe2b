#pragma once

#include "FormDecoder.h"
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
    /// The answer of every exchange but the score report, which answers once committed.
    [[nodiscard]] Reply answer(
        const HttpExchange& exchange, std::string_view path, const std::optional<FormDecoder::Fields>& query);

    RankService& m_service;
};

} // namespace rankd
