#pragma once

#include "ContentFiles.h"
#include "HttpServer.h"
#include "RankRouter.h"
#include "RankService.h"
#include "TokenVerifier.h"

#include <optional>

namespace rankd {

/// What the front does beside the protocol.
struct FrontSettings {
    /// Logins' tokens are checked when this names an address.
    VerifierSettings verifier;
    /// The content server's pictures are served from here; empty for none.
    std::filesystem::path content;
};

/// The ranking protocol over HTTP(S): the service's exchanges at their
/// fixed paths, served by the event-driven front.
class RankHttpServer {
public:
    /// `service` is not owned and must outlive the server.
    RankHttpServer(RankService& service, HttpSettings settings, const FrontSettings& front = {});

    /// The certificate and key loaded (always true for plain HTTP), and the
    /// token check and the content directory ready when they were asked for.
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
    std::optional<ContentFiles> m_content;
    RankRouter m_router;
};

} // namespace rankd
