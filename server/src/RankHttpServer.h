#pragma once

#include "HttpServer.h"
#include "RankRouter.h"
#include "RankService.h"
#include "TokenVerifier.h"

#include <optional>

namespace rankd {

/// The ranking protocol over HTTP(S): the service's exchanges at their
/// fixed paths, served by the event-driven front.
class RankHttpServer {
public:
    /// `service` is not owned and must outlive the server. Logins' tokens
    /// are checked when `verifier` names an address.
    RankHttpServer(RankService& service, HttpSettings settings, const VerifierSettings& verifier = {});

    /// The certificate and key loaded (always true for plain HTTP), and the
    /// token check ready when one was asked for.
    [[nodiscard]] bool isValid() const;
    /// Binds the listening socket; the port it got, or nothing (logged).
    [[nodiscard]] std::optional<int> bind();
    /// Serves until stop(), then answers the requests in hand. False when serving failed.
    [[nodiscard]] bool serve();
    /// Ends serve(); from any thread, also before serve() has begun.
    void stop();

private:
    HttpServer m_http;
    std::unique_ptr<TokenVerifier> m_verifier;
    const bool m_verifierWanted;
    RankRouter m_router;
};

} // namespace rankd
