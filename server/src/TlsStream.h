#pragma once

#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

#include <type_traits>

namespace rankd {

/// TLS over Beast's TCP stream: how both the server's connections and its
/// calls to the social network speak HTTPS.
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

template <class Stream> constexpr bool isTlsStream = std::is_same_v<Stream, TlsStream>;

} // namespace rankd
