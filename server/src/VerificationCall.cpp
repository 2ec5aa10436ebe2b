#include "VerificationCall.h"

#include "FormDecoder.h"
#include "ServerLog.h"

#include <boost/asio/post.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>

#include <rapidjson/document.h>

namespace rankd {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

/// An introspection answer is a small JSON object; anything longer is no answer.
constexpr std::size_t maxAnswerBytes = 16 * 1024;

} // namespace

template <class Stream>
VerificationCall<Stream>::VerificationCall(Stream stream, net::any_io_executor workers,
    const VerifierEndpoint& endpoint, std::chrono::milliseconds timeout, std::string token, std::string id, Done done)
    : m_stream(std::move(stream))
    , m_workers(std::move(workers))
    , m_endpoint(endpoint)
    , m_deadline(std::chrono::steady_clock::now() + timeout)
    , m_id(std::move(id))
    , m_resolver(m_stream.get_executor())
    , m_resolveTimer(m_stream.get_executor())
    , m_done(std::move(done))
{
    m_request.method(http::verb::post);
    m_request.target(endpoint.target);
    m_request.version(11);
    m_request.set(http::field::host, endpoint.host);
    m_request.set(http::field::user_agent, "yarrowbit-rankd");
    m_request.set(http::field::content_type, "application/x-www-form-urlencoded");
    m_request.body() = "token=" + FormDecoder::encodeComponent(token) + "&id=" + FormDecoder::encodeComponent(m_id);
    m_request.prepare_payload();
    m_response.body_limit(maxAnswerBytes);
}

template <class Stream> beast::tcp_stream& VerificationCall<Stream>::transport()
{
    return beast::get_lowest_layer(m_stream);
}

template <class Stream> void VerificationCall<Stream>::start()
{
    auto self = this->shared_from_this();
    // The resolver has no time-out of its own: the deadline cancels it.
    m_resolveTimer.expires_at(m_deadline);
    m_resolveTimer.async_wait([self](const beast::error_code& error) {
        if (!error) {
            self->m_resolver.cancel();
        }
    });
    m_resolver.async_resolve(m_endpoint.host, m_endpoint.port,
        [self](const beast::error_code& error, const net::ip::tcp::resolver::results_type& results) {
            self->onResolved(error, results);
        });
}

template <class Stream>
void VerificationCall<Stream>::onResolved(
    const beast::error_code& error, const net::ip::tcp::resolver::results_type& results)
{
    m_resolveTimer.cancel();
    if (error) {
        finish(TokenVerdict::Unavailable, "cannot resolve the address");
        return;
    }
    transport().expires_at(m_deadline);
    transport().async_connect(
        results, [self = this->shared_from_this()](const beast::error_code& connected, const net::ip::tcp::endpoint&) {
            self->onConnected(connected);
        });
}

template <class Stream> void VerificationCall<Stream>::onConnected(const beast::error_code& error)
{
    if (error) {
        finish(TokenVerdict::Unavailable, "cannot connect");
        return;
    }
    if constexpr (isTlsStream<Stream>) {
        // The name is sent for the server to pick its certificate, and checked against that certificate.
        if (!SSL_set_tlsext_host_name(m_stream.native_handle(), m_endpoint.host.c_str())) {
            finish(TokenVerdict::Unavailable, "cannot set the host name");
            return;
        }
        m_stream.set_verify_callback(net::ssl::host_name_verification(m_endpoint.host));
        transport().expires_at(m_deadline);
        m_stream.async_handshake(
            net::ssl::stream_base::client, [self = this->shared_from_this()](const beast::error_code& shaken) {
                if (shaken) {
                    self->finish(TokenVerdict::Unavailable, "the TLS handshake failed");
                    return;
                }
                self->send();
            });
    } else {
        send();
    }
}

template <class Stream> void VerificationCall<Stream>::send()
{
    transport().expires_at(m_deadline);
    http::async_write(
        m_stream, m_request, [self = this->shared_from_this()](const beast::error_code& error, std::size_t) {
            if (error) {
                self->finish(TokenVerdict::Unavailable, "cannot send the check");
                return;
            }
            self->transport().expires_at(self->m_deadline);
            http::async_read(self->m_stream, self->m_buffer, self->m_response,
                [self](const beast::error_code& read, std::size_t) { self->onRead(read); });
        });
}

template <class Stream> void VerificationCall<Stream>::onRead(const beast::error_code& error)
{
    if (error) {
        finish(TokenVerdict::Unavailable, error == beast::error::timeout ? "no answer in time" : "no answer");
        return;
    }
    const TokenVerdict verdict = verdictOfAnswer();
    finish(verdict, verdict == TokenVerdict::Unavailable ? "no usable answer" : nullptr);
}

template <class Stream> TokenVerdict VerificationCall<Stream>::verdictOfAnswer() const
{
    const auto& answer = m_response.get();
    const unsigned status = answer.result_int();
    if (status >= 400 && status < 500) {
        // The network knows the token and will not vouch for it.
        return TokenVerdict::Refused;
    }
    if (status != 200) {
        return TokenVerdict::Unavailable;
    }
    rapidjson::Document json;
    json.Parse<rapidjson::kParseIterativeFlag>(answer.body().data(), answer.body().size());
    if (json.HasParseError() || !json.IsObject() || !json.HasMember("id") || !json["id"].IsString()) {
        return TokenVerdict::Unavailable;
    }
    return std::string_view(json["id"].GetString(), json["id"].GetStringLength()) == m_id ? TokenVerdict::Belongs
                                                                                          : TokenVerdict::Refused;
}

template <class Stream> void VerificationCall<Stream>::finish(TokenVerdict verdict, const char* why)
{
    if (why != nullptr) {
        // Never the token: only that the check could not be made, and why.
        logLine("login: the token of player %s could not be checked: %s", m_id.c_str(), why);
    }
    beast::error_code ignored;
    transport().socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    transport().close();
    net::post(m_workers, [done = std::move(m_done), verdict] { done(verdict); });
}

template class VerificationCall<beast::tcp_stream>;
template class VerificationCall<TlsStream>;

} // namespace rankd
