#include "RawConnection.h"

#include <arpa/inet.h>
#include <charconv>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rankd::test {

RawConnection::RawConnection(int port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (descriptor >= 0 && ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        m_socket = descriptor;
    } else if (descriptor >= 0) {
        ::close(descriptor);
    }
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

bool RawConnection::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (m_socket >= 0 && sent < bytes.size()) {
        const ssize_t written = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return m_socket >= 0;
}

bool RawConnection::receive(std::chrono::milliseconds timeout)
{
    if (m_socket < 0 || m_ended) {
        return false;
    }
    pollfd waiting { m_socket, POLLIN, 0 };
    if (::poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    char chunk[4096];
    const ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
    if (got <= 0) {
        m_ended = true;
        return false;
    }
    m_received.append(chunk, static_cast<std::size_t>(got));
    return true;
}

std::optional<std::string> RawConnection::readAnswer(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::size_t headerEnd = m_received.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            std::size_t length = 0;
            const std::size_t field = m_received.find("Content-Length: ");
            if (field != std::string::npos && field < headerEnd) {
                const char* digits = m_received.data() + field + 16;
                std::from_chars(digits, m_received.data() + headerEnd, length);
            }
            const std::size_t total = headerEnd + 4 + length;
            if (m_received.size() >= total) {
                std::string answer = m_received.substr(0, total);
                m_received.erase(0, total);
                return answer;
            }
        }
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !receive(left)) {
            return std::nullopt;
        }
    }
}

bool RawConnection::closedByPeer(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_ended) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        receive(left);
    }
    return true;
}

int statusOf(const std::string& answer)
{
    int status = 0;
    if (answer.size() >= 12 && answer.starts_with("HTTP/1.")) {
        std::from_chars(answer.data() + 9, answer.data() + 12, status);
    }
    return status;
}

} // namespace rankd::test
