#include "HttpConnection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>

namespace rankd {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

/// Bytes asked of the socket per read; an idle connection asks for fewer.
constexpr std::size_t readChunk = 4096;
constexpr std::size_t idleChunk = 512;

Answers::Failure failureOfParse(const beast::error_code& error)
{
    if (error == http::error::body_limit) {
        return Answers::Failure::TooLarge;
    }
    if (error == http::error::header_limit) {
        return Answers::Failure::HeadersTooLarge;
    }
    return Answers::Failure::Malformed;
}

} // namespace

template <class Stream>
HttpConnection<Stream>::HttpConnection(Stream stream, ConnectionHost& host, std::string peer)
    : m_stream(std::move(stream))
    , m_host(host)
    , m_peer(std::move(peer))
{
}

template <class Stream> HttpConnection<Stream>::~HttpConnection()
{
    if (m_entry) {
        m_host.release(*m_entry);
    }
}

template <class Stream> beast::tcp_stream& HttpConnection<Stream>::transport()
{
    return beast::get_lowest_layer(m_stream);
}

template <class Stream> void HttpConnection<Stream>::start(ConnectionHost::Entry entry)
{
    m_entry = entry;
    // Everything of this connection runs on its strand, whichever I/O thread runs it.
    net::dispatch(m_stream.get_executor(), [self = this->shared_from_this()] {
        if constexpr (isTlsStream<Stream>) {
            self->handshake();
        } else {
            self->awaitRequest();
        }
    });
}

template <class Stream> void HttpConnection<Stream>::handshake()
{
    if constexpr (isTlsStream<Stream>) {
        transport().expires_after(m_host.settings().requestDeadline);
        m_stream.async_handshake(
            net::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code error) {
                if (error) {
                    self->close();
                    return;
                }
                self->awaitRequest();
            });
    }
}

template <class Stream> void HttpConnection<Stream>::closeIfIdle()
{
    net::post(m_stream.get_executor(), [self = this->shared_from_this()] {
        if (self->m_idle) {
            self->close();
        }
    });
}

template <class Stream> void HttpConnection<Stream>::awaitRequest()
{
    if (m_buffer.size() > 0) {
        // The client sent its next request right behind the last one.
        beginRequest();
        parse();
        return;
    }
    if (m_host.stopping()) {
        close();
        return;
    }
    // Between requests the connection keeps no buffer: the next read makes a small one.
    m_buffer.shrink_to_fit();
    m_idle = true;
    transport().expires_after(m_host.settings().idleTimeout);
    m_stream.async_read_some(
        m_buffer.prepare(idleChunk), [self = this->shared_from_this()](beast::error_code error, std::size_t bytes) {
            self->m_idle = false;
            if (error) {
                self->close();
                return;
            }
            self->m_buffer.commit(bytes);
            self->beginRequest();
            self->parse();
        });
}

template <class Stream> void HttpConnection<Stream>::beginRequest()
{
    const HttpSettings& settings = m_host.settings();
    m_deadline = Clock::now() + settings.requestDeadline;
    m_headerChecked = false;
    m_parser.emplace();
    m_parser->header_limit(static_cast<std::uint32_t>(settings.maxHeaderBytes));
    m_parser->body_limit(settings.maxBodyBytes);
    m_parser->eager(true);
}

template <class Stream> void HttpConnection<Stream>::readMore()
{
    // Each read may wait the read time-out, but never past the request's deadline.
    transport().expires_at(std::min(m_deadline, Clock::now() + m_host.settings().readTimeout));
    m_stream.async_read_some(m_buffer.prepare(readChunk),
        [self = this->shared_from_this()](beast::error_code error, std::size_t bytes) { self->onRead(error, bytes); });
}

template <class Stream> void HttpConnection<Stream>::onRead(beast::error_code error, std::size_t bytes)
{
    if (error) {
        // Closed, broken or timed out before the request was whole: nobody waits for an answer.
        close();
        return;
    }
    m_buffer.commit(bytes);
    parse();
}

template <class Stream> void HttpConnection<Stream>::parse()
{
    while (m_buffer.size() > 0) {
        beast::error_code error;
        const std::size_t used = m_parser->put(m_buffer.data(), error);
        m_buffer.consume(used);
        if (error == http::error::need_more) {
            break;
        }
        if (error) {
            refuse(failureOfParse(error));
            return;
        }
        if (m_parser->is_header_done() && !m_headerChecked) {
            m_headerChecked = true;
            if (!hasPlainFraming()) {
                refuse(Answers::Failure::Malformed);
                return;
            }
        }
        if (m_parser->is_done()) {
            m_keepAlive = m_parser->get().keep_alive();
            hand();
            return;
        }
        if (used == 0) {
            break;
        }
    }
    readMore();
}

template <class Stream> bool HttpConnection<Stream>::hasPlainFraming() const
{
    // Two lengths (even equal ones, even in one list), a length beside a
    // transfer coding, or a coding that does not end in chunked: a proxy may
    // frame such a request differently than we do and slip a second request
    // past itself.
    const auto& header = m_parser->get();
    const std::size_t lengths = header.count(http::field::content_length);
    const bool coded = header.count(http::field::transfer_encoding) > 0;
    if (lengths == 1) {
        const beast::string_view length = header[http::field::content_length];
        return !coded && std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return lengths == 0 && (!coded || m_parser->chunked());
}

template <class Stream> void HttpConnection<Stream>::refuse(Answers::Failure failure)
{
    // After a broken request nothing on the connection can be trusted to line up.
    m_keepAlive = false;
    m_parser.reset();
    m_buffer.consume(m_buffer.size());
    write(Answers::failure(failure));
}

template <class Stream> void HttpConnection<Stream>::hand()
{
    http::request<http::string_body> request = m_parser->release();
    m_parser.reset();
    m_version = request.version();
    HttpExchange exchange;
    exchange.method = std::string(request.method_string());
    exchange.target = std::string(request.target());
    exchange.body = std::move(request.body());
    const auto [first, last] = request.equal_range(http::field::cookie);
    for (auto field = first; field != last; ++field) {
        if (!exchange.cookies.empty()) {
            exchange.cookies += "; ";
        }
        exchange.cookies += std::string(field->value());
    }
    exchange.peer = m_peer;
    // The answer comes from a worker; the guard keeps the I/O threads running for it.
    auto work = net::make_work_guard(m_stream.get_executor());
    m_host.dispatch(std::move(exchange), [self = this->shared_from_this(), work](Reply reply) mutable {
        net::post(self->m_stream.get_executor(),
            [self, reply = std::move(reply)]() mutable { self->write(std::move(reply)); });
        work.reset();
    });
}

template <class Stream> void HttpConnection<Stream>::write(Reply reply)
{
    Response& response = m_response.emplace(static_cast<http::status>(reply.status), m_version);
    response.set(http::field::content_type, reply.contentType);
    response.set(http::field::cache_control,
        reply.cacheSeconds > 0 ? "public, max-age=" + std::to_string(reply.cacheSeconds) : std::string("no-store"));
    if (!reply.setCookie.empty()) {
        response.set(http::field::set_cookie, reply.setCookie);
    }
    if (reply.retryAfterSeconds > 0) {
        response.set(http::field::retry_after, std::to_string(reply.retryAfterSeconds));
    }
    response.keep_alive(m_keepAlive && !m_host.stopping());
    response.body() = std::move(reply.body);
    response.prepare_payload();
    transport().expires_after(m_host.settings().writeTimeout);
    http::async_write(m_stream, response,
        [self = this->shared_from_this()](beast::error_code error, std::size_t) { self->onWritten(error); });
}

template <class Stream> void HttpConnection<Stream>::onWritten(beast::error_code error)
{
    const bool again = !error && m_response->keep_alive();
    m_response.reset();
    if (!again) {
        close();
        return;
    }
    awaitRequest();
}

template <class Stream> void HttpConnection<Stream>::close()
{
    m_idle = false;
    beast::error_code ignored;
    transport().socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    transport().close();
}

template class HttpConnection<beast::tcp_stream>;
template class HttpConnection<TlsStream>;

} // namespace rankd
