#pragma once

#include "TlsStream.h"

#include "TokenCheck.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <functional>
#include <memory>

namespace rankd {

/// One check of a login's token with the social network: resolve, connect,
/// (TLS with the certificate and the host name verified,) post the token
/// and the id as a form, read a JSON answer whose "id" names the token's
/// owner. Everything within one deadline, on the I/O threads; the verdict
/// goes to `done` on the workers. `Stream` is a beast::tcp_stream or a
/// beast::ssl_stream over one.
template <class Stream> class VerificationCall final : public std::enable_shared_from_this<VerificationCall<Stream>> {
public:
    using Done = std::function<void(TokenVerdict)>;

    VerificationCall(Stream stream, boost::asio::any_io_executor workers, const VerifierEndpoint& endpoint,
        std::chrono::milliseconds timeout, std::string token, std::string id, Done done);

    void start();

private:
    [[nodiscard]] boost::beast::tcp_stream& transport();
    void onResolved(const boost::beast::error_code& error, const boost::asio::ip::tcp::resolver::results_type& results);
    void onConnected(const boost::beast::error_code& error);
    void send();
    void onRead(const boost::beast::error_code& error);
    [[nodiscard]] TokenVerdict verdictOfAnswer() const;
    /// Hands the verdict on once, closes the connection.
    void finish(TokenVerdict verdict, const char* why);

    Stream m_stream;
    boost::asio::any_io_executor m_workers;
    const VerifierEndpoint& m_endpoint;
    const std::chrono::steady_clock::time_point m_deadline;
    const std::string m_id;
    boost::asio::ip::tcp::resolver m_resolver;
    boost::asio::steady_timer m_resolveTimer;
    boost::beast::http::request<boost::beast::http::string_body> m_request;
    boost::beast::flat_buffer m_buffer;
    boost::beast::http::response_parser<boost::beast::http::string_body> m_response;
    Done m_done;
};

extern template class VerificationCall<boost::beast::tcp_stream>;
extern template class VerificationCall<TlsStream>;

} // namespace rankd
