#pragma once

#include "RankQueries.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rankd {

/// A bound parameter: a number or a text that must outlive the call.
using SqlParam = std::variant<std::int64_t, std::string_view>;

/// What a statement gave back: its rows (every value as text, null as
/// nothing) and the rows it changed.
struct SqlResult {
    std::vector<std::vector<std::optional<std::string>>> rows;
    std::int64_t changed = 0;
};

/// One database connection with the store's statements prepared. Used by one
/// thread at a time (the pool sees to it).
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    [[nodiscard]] virtual Dialect dialect() const = 0;
    /// Runs a prepared statement with `params` bound as $1, $2 ... Nothing on failure (logged).
    [[nodiscard]] virtual std::optional<SqlResult> run(Query query, std::span<const SqlParam> params) = 0;
    /// Runs statements of our own without parameters (the schema, say); false on failure (logged).
    [[nodiscard]] virtual bool executeScript(std::string_view sql) = 0;
    /// Runs one statement of our own without parameters and gives its rows; nothing on failure (logged).
    [[nodiscard]] virtual std::optional<SqlResult> query(std::string_view sql) = 0;
    /// Starts a transaction that will write: it takes the write lock at once where the database has one.
    [[nodiscard]] virtual bool beginWrite() = 0;
    [[nodiscard]] virtual bool commit() = 0;
    virtual void rollback() = 0;
};

} // namespace rankd
