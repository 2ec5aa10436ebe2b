#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace rankd::test {

/// A bare TCP connection to the server on loopback, for requests no HTTP
/// client would send: cut short, dripped, or framed twice.
class RawConnection {
public:
    /// Connects to 127.0.0.1:`port`; see connected().
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    [[nodiscard]] bool connected() const { return m_socket >= 0; }
    /// Sends all of `bytes`; false when the connection refused them.
    bool send(const std::string& bytes);
    /// Reads one answer (headers and a Content-Length body) within `timeout`;
    /// the whole answer text, nothing when none came whole.
    [[nodiscard]] std::optional<std::string> readAnswer(std::chrono::milliseconds timeout);
    /// The server closed the connection: it is at its end, or ends within `timeout`.
    [[nodiscard]] bool closedByPeer(std::chrono::milliseconds timeout);

private:
    /// Waits up to `timeout` for bytes and appends them; false on the end, an error or the time-out.
    bool receive(std::chrono::milliseconds timeout);

    int m_socket = -1;
    std::string m_received;
    bool m_ended = false;
};

/// The status of an answer text ("HTTP/1.1 400 ..." gives 400), 0 when it has none.
[[nodiscard]] int statusOf(const std::string& answer);

} // namespace rankd::test
