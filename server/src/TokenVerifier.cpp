#include "TokenVerifier.h"

#include "ServerLog.h"
#include "VerificationCall.h"

#include <boost/asio/strand.hpp>

namespace rankd {
namespace {

namespace beast = boost::beast;
namespace net = boost::asio;

std::optional<net::ssl::context> clientTls(const VerifierSettings& settings)
{
    net::ssl::context tls(net::ssl::context::tls_client);
    boost::system::error_code error;
    tls.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 | net::ssl::context::no_sslv3
            | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1,
        error);
    tls.set_verify_mode(net::ssl::verify_peer, error);
    if (settings.caFile.empty()) {
        tls.set_default_verify_paths(error);
    } else {
        tls.load_verify_file(settings.caFile.string(), error);
    }
    if (error) {
        logLine("verify: cannot load the certificates to trust: %s", error.message().c_str());
        return std::nullopt;
    }
    return tls;
}

} // namespace

std::optional<VerifierEndpoint> TokenVerifier::endpointOf(std::string_view url)
{
    VerifierEndpoint endpoint;
    std::string_view rest;
    if (url.starts_with("https://")) {
        endpoint.tls = true;
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        return std::nullopt;
    }
    const std::size_t pathStart = std::min(rest.find_first_of("/?"), rest.size());
    const std::string_view authority = rest.substr(0, pathStart);
    endpoint.target = pathStart < rest.size() ? std::string(rest.substr(pathStart)) : "/";
    if (endpoint.target.front() == '?') {
        endpoint.target.insert(0, "/");
    }
    // A bracketed IPv6 address keeps its colons; a port follows the last colon after it.
    const std::size_t closing = authority.starts_with('[') ? authority.find(']') : 0;
    if (closing == std::string_view::npos || authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t colon = authority.find(':', closing);
    std::string_view host = authority.substr(0, colon);
    if (host.starts_with('[')) {
        host = host.substr(1, host.size() - 2);
    }
    endpoint.host = std::string(host);
    endpoint.port
        = colon == std::string_view::npos ? (endpoint.tls ? "443" : "80") : std::string(authority.substr(colon + 1));
    const bool numericPort = !endpoint.port.empty()
        && endpoint.port.find_first_not_of("0123456789") == std::string::npos && endpoint.port.size() <= 5;
    if (endpoint.host.empty() || !numericPort) {
        return std::nullopt;
    }
    return endpoint;
}

std::unique_ptr<TokenVerifier> TokenVerifier::create(
    const VerifierSettings& settings, net::any_io_executor io, net::any_io_executor workers)
{
    std::optional<VerifierEndpoint> endpoint = endpointOf(settings.url);
    if (!endpoint) {
        logLine("verify: %s is no http:// or https:// address", settings.url.c_str());
        return nullptr;
    }
    std::optional<net::ssl::context> tls;
    if (endpoint->tls) {
        tls = clientTls(settings);
        if (!tls) {
            return nullptr;
        }
    }
    return std::make_unique<TokenVerifier>(
        std::move(*endpoint), settings.timeout, std::move(tls), std::move(io), std::move(workers));
}

TokenVerifier::TokenVerifier(VerifierEndpoint endpoint, std::chrono::milliseconds timeout,
    std::optional<net::ssl::context> tls, net::any_io_executor io, net::any_io_executor workers)
    : m_endpoint(std::move(endpoint))
    , m_timeout(timeout)
    , m_tls(std::move(tls))
    , m_io(std::move(io))
    , m_workers(std::move(workers))
{
}

void TokenVerifier::check(std::string token, std::string id, Done done)
{
    // Each check on a strand of its own, so its time-out and its steps never run at once.
    beast::tcp_stream transport(net::make_strand(m_io));
    if (m_tls) {
        std::make_shared<VerificationCall<TlsStream>>(TlsStream(std::move(transport), *m_tls), m_workers, m_endpoint,
            m_timeout, std::move(token), std::move(id), std::move(done))
            ->start();
    } else {
        std::make_shared<VerificationCall<beast::tcp_stream>>(
            std::move(transport), m_workers, m_endpoint, m_timeout, std::move(token), std::move(id), std::move(done))
            ->start();
    }
}

} // namespace rankd
