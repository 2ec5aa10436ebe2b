#pragma once

#include "ContentFiles.h"
#include "FormDecoder.h"
#include "HttpExchange.h"
#include "RankService.h"
#include "TokenVerifier.h"

namespace rankd {

/// The ranking protocol's paths: each request to the service's exchange
/// for its path and method; other GETs to the content server's pictures
/// when there are any; anything else 404 with "code" "07".
class RankRouter final : public RequestHandler {
public:
    /// `service`, `verifier` and `content` are not owned and must outlive
    /// the router; without a verifier, logins are taken at their word;
    /// with content, other GETs are looked up there.
    RankRouter(RankService& service, TokenVerifier* verifier, const ContentFiles* content);

    void handle(HttpExchange exchange, Responder respond) override;

private:
    void login(const HttpExchange& exchange, const std::optional<FormDecoder::Fields>& query, Responder respond);
    /// The answer of the exchanges that answer at once (all but the login and the score report).
    [[nodiscard]] Reply answer(
        const HttpExchange& exchange, std::string_view path, const std::optional<FormDecoder::Fields>& query);

    RankService& m_service;
    TokenVerifier* m_verifier;
    const ContentFiles* m_content;
};

} // namespace rankd
