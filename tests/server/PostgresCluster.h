#pragma once

#include "ChildProcess.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rankd::test {

/// A throw-away PostgreSQL cluster: initdb in a scratch directory, the
/// server on a free loopback port, trust authentication for the loopback
/// only. As root its programs run as the "postgres" user (through runuser),
/// since PostgreSQL refuses to run as root.
class PostgresCluster {
public:
    /// Starts a cluster. Null, with `problem` saying why (PostgreSQL's
    /// programs not installed, initdb failing ...), when it cannot.
    /// `durable` keeps fsync on, for figures worth reporting; tests go without.
    [[nodiscard]] static std::unique_ptr<PostgresCluster> start(bool durable, std::string& problem);
    /// Nothing runs yet; use start().
    PostgresCluster() = default;
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    /// Makes the database `name`; its connection string, or nothing with `problem` set.
    [[nodiscard]] std::optional<std::string> createDatabase(const std::string& name, std::string& problem);

private:
    [[nodiscard]] std::string connectionString(const std::string& database) const;
    [[nodiscard]] bool waitUntilReady(std::string& problem);

    yb::test::TempDir m_root;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_server;
};

} // namespace rankd::test
