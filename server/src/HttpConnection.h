#pragma once

#include "TlsStream.h"

#include "HttpSession.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <optional>

namespace rankd {

/// One connection, read and written without holding a thread: it waits for
/// a request on the I/O threads, hands a whole request to a worker, and
/// writes the worker's answer. Beast's parser reads the requests; this class
/// keeps the time limits, refuses the request shapes that let a proxy in
/// front read a different request than ours, and keeps the connection alive
/// between requests with no buffer to speak of.
///
/// `Stream` is a plain beast::tcp_stream or a beast::ssl_stream over one.
template <class Stream>
class HttpConnection final : public HttpSession, public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    /// `host` is not owned and must outlive the connection.
    HttpConnection(Stream stream, ConnectionHost& host, std::string peer);
    ~HttpConnection() override;
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void start(ConnectionHost::Entry entry) override;
    void closeIfIdle() override;

private:
    using Clock = std::chrono::steady_clock;
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    [[nodiscard]] boost::beast::tcp_stream& transport();
    void handshake();
    /// Waits for the first byte of the next request, or goes on with bytes already read.
    void awaitRequest();
    void beginRequest();
    void readMore();
    void onRead(boost::beast::error_code error, std::size_t bytes);
    /// Feeds what was read to the parser; hands the request on, refuses it, or reads on.
    void parse();
    /// The request's framing is one that every reader agrees on.
    [[nodiscard]] bool hasPlainFraming() const;
    void refuse(Answers::Failure failure);
    void hand();
    void write(Reply reply);
    void onWritten(boost::beast::error_code error);
    void close();

    Stream m_stream;
    ConnectionHost& m_host;
    const std::string m_peer;
    std::optional<ConnectionHost::Entry> m_entry;
    boost::beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    std::optional<Response> m_response;
    Clock::time_point m_deadline;
    unsigned m_version = 11;
    bool m_keepAlive = false;
    bool m_idle = false;
    bool m_headerChecked = false;
};

extern template class HttpConnection<boost::beast::tcp_stream>;
extern template class HttpConnection<TlsStream>;

} // namespace rankd
