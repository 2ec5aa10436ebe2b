#pragma once

#include <string>

namespace rankd::test {

/// Runs `script` (statements of the test's own, no parameters) on the
/// database at `location` past the store: an SQLite file or a
/// "postgresql://" address. False, with the database's message in
/// `problem`, when it fails.
[[nodiscard]] bool runRawSql(const std::string& location, const std::string& script, std::string& problem);

} // namespace rankd::test
