#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace rankd {

/// How the HTTP front listens, what it admits and how long it waits.
struct HttpSettings {
    std::string listenAddress = "127.0.0.1";
    /// 0 picks a free port.
    int port = 0;
    /// HTTPS when both are set: PEM files of the certificate (chain) and its key.
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
    /// Threads that run the database work; each holds one store connection.
    int threads = 8;
    /// Threads that move bytes for every open connection.
    int ioThreads = 2;
    /// Open connections held at once; further ones wait in the kernel's backlog.
    int maxConnections = 16384;
    /// Longer bodies are refused with 413 and "code" "06".
    std::size_t maxBodyBytes = 64 * 1024;
    /// A longer request line and header block is refused with 431.
    std::size_t maxHeaderBytes = 8 * 1024;
    /// A kept-alive connection that sends no new request for this long is closed.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(60);
    /// Longest silence between two reads of one request.
    std::chrono::milliseconds readTimeout = std::chrono::seconds(5);
    /// The whole request (TLS handshake, request line, headers and body) must
    /// arrive within this time of its first byte, however it is dripped.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
    /// An answer must be taken by the client within this time.
    std::chrono::milliseconds writeTimeout = std::chrono::seconds(5);
};

} // namespace rankd
