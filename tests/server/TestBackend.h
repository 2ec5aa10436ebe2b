#pragma once

#include <optional>
#include <string>

namespace rankd::test {

/// The database a suite runs against: every call gives a new, empty one.
class TestBackend {
public:
    virtual ~TestBackend() = default;
    /// Printed in test names.
    [[nodiscard]] virtual const char* name() const = 0;
    /// A location for RankStore::open and --db, or nothing with the reason in problem().
    [[nodiscard]] virtual std::optional<std::string> freshDatabase() = 0;
    [[nodiscard]] virtual const std::string& problem() const = 0;
};

/// SQLite files in a scratch directory of the test process. Owned by the process.
TestBackend& sqliteBackend();
/// Databases on a PostgreSQL cluster the test process starts on a loopback
/// port and stops at its end. Owned by the process.
TestBackend& postgresBackend();

} // namespace rankd::test
