#pragma once

#include "HttpServer.h"
#include "RankRouter.h"
#include "RankService.h"

#include <optional>

namespace rankd {

/// The ranking protocol over HTTP(S): the service's exchanges at their
/// fixed paths, served by the event-driven front.
class RankHttpServer {
public:
    /// `service` is not owned and must outlive the server.
    RankHttpServer(RankService& service, HttpSettings settings);

    /// The certificate and key loaded (always true for plain HTTP).
    [[nodiscard]] bool isValid() const;
    /// Binds the listening socket; the port it got, or nothing (logged).
    [[nodiscard]] std::optional<int> bind();
    /// Serves until stop(), then answers the requests in hand. False when serving failed.
    [[nodiscard]] bool serve();
    /// Ends serve(); from any thread, also before serve() has begun.
    void stop();

private:
    HttpServer m_http;
    RankRouter m_router;
};

} // namespace rankd
