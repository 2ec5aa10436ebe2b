#pragma once

#include "RankService.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace rankd {

struct HttpSettings {
    std::string listenAddress = "127.0.0.1";
    /// 0 picks a free port.
    int port = 0;
    /// HTTPS when both are set: PEM files of the certificate (chain) and its key.
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
    /// Requests served at once.
    int threads = 8;
    /// Longer bodies are refused with 413 and "code" "06".
    std::size_t maxBodyBytes = 64 * 1024;
};

/// The ranking protocol over HTTP(S) with cpp-httplib: the five exchanges at
/// their fixed paths, every other request answered 404 with "code" "07".
class RankHttpServer {
public:
    /// `service` is not owned and must outlive the server.
    RankHttpServer(RankService& service, HttpSettings settings);
    ~RankHttpServer();
    RankHttpServer(const RankHttpServer&) = delete;
    RankHttpServer& operator=(const RankHttpServer&) = delete;

    /// The certificate and key loaded (always true for plain HTTP).
    [[nodiscard]] bool isValid() const;
    /// Binds the listening socket; the port it got, or nothing (logged).
    [[nodiscard]] std::optional<int> bind();
    /// Serves until stop(), then lets the requests in hand finish. False when serving failed.
    [[nodiscard]] bool serve();
    /// Ends serve(); from any thread, also before serve() has begun.
    void stop();

private:
    void route();
    void answer(httplib::Response& response, const Reply& reply) const;

    RankService& m_service;
    const HttpSettings m_settings;
    std::unique_ptr<httplib::Server> m_server;
    std::atomic<bool> m_serving { false };
    std::atomic<bool> m_stopRequested { false };
};

} // namespace rankd
