#pragma once

#include "TokenCheck.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ssl/context.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace rankd {

/// Checks logins' social tokens with the operator's social network: each
/// check posts "token" and "id" as a form to the introspection address and
/// expects a JSON object whose "id" is the id the token belongs to. A check
/// runs on the I/O threads and never holds a worker; whatever happens, its
/// verdict comes within the time-out.
class TokenVerifier {
public:
    using Done = std::function<void(TokenVerdict)>;

    /// The address taken apart, or nothing when it is no http(s) address.
    [[nodiscard]] static std::optional<VerifierEndpoint> endpointOf(std::string_view url);
    /// Null (logged) when the address or the trusted certificates cannot be used.
    [[nodiscard]] static std::unique_ptr<TokenVerifier> create(
        const VerifierSettings& settings, boost::asio::any_io_executor io, boost::asio::any_io_executor workers);

    TokenVerifier(VerifierEndpoint endpoint, std::chrono::milliseconds timeout,
        std::optional<boost::asio::ssl::context> tls, boost::asio::any_io_executor io,
        boost::asio::any_io_executor workers);

    /// Checks that `token` belongs to `id`; `done` runs on a worker.
    void check(std::string token, std::string id, Done done);

private:
    const VerifierEndpoint m_endpoint;
    const std::chrono::milliseconds m_timeout;
    std::optional<boost::asio::ssl::context> m_tls;
    boost::asio::any_io_executor m_io;
    boost::asio::any_io_executor m_workers;
};

} // namespace rankd
