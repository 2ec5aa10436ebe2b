#pragma once

#include "ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rankd::test {

/// The real yarrowbit-rankd program, started on a free loopback port.
class ServerProcess {
public:
    /// Starts the program with `--db database`, `--port 0`, a port file in
    /// `directory` and `extra` arguments; its log goes to `directory`/rankd.log.
    ServerProcess(const std::filesystem::path& directory, const std::string& database,
        const std::vector<std::string>& extra = {});

    /// It came up and said its port.
    [[nodiscard]] bool running() const { return m_port > 0; }
    [[nodiscard]] int port() const { return m_port; }
    /// The program's process id, 0 when it did not start.
    [[nodiscard]] pid_t pid() const { return m_child ? m_child->pid() : 0; }
    [[nodiscard]] std::string base(const char* scheme = "http") const;
    /// SIGTERM, then its exit code (nothing if it did not end within 30 s).
    [[nodiscard]] std::optional<int> stop();
    /// What it logged so far.
    [[nodiscard]] std::string log() const;

private:
    std::filesystem::path m_log;
    std::unique_ptr<ChildProcess> m_child;
    int m_port = 0;
};

} // namespace rankd::test
