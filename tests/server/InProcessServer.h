#pragma once

#include "ManualClock.h"
#include "RankHttpServer.h"
#include "RankService.h"
#include "RankStore.h"

#include <memory>
#include <string>
#include <thread>

namespace rankd::test {

/// The whole server in the test process: the store at `location`, the
/// service on a test clock, HTTP on a free loopback port.
class InProcessServer {
public:
    /// `clock` is not owned and must outlive the server. The front is as
    /// `http` says, except that it always listens on a free loopback port.
    InProcessServer(const std::string& location, const Clock& clock, ServiceSettings settings = {},
        HttpSettings http = {}, const FrontSettings& front = {});
    ~InProcessServer();
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    /// It serves.
    [[nodiscard]] bool running() const { return m_port > 0; }
    [[nodiscard]] int port() const { return m_port; }
    /// The store under it, for looking behind the answers. Owned by the server.
    [[nodiscard]] RankStore& store() const { return *m_store; }
    /// Owned by the server.
    [[nodiscard]] RankService& service() const { return *m_service; }

private:
    std::unique_ptr<RankStore> m_store;
    std::unique_ptr<RankService> m_service;
    std::unique_ptr<RankHttpServer> m_http;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace rankd::test
