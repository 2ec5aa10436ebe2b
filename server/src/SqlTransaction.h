#pragma once

namespace rankd {

class SqlConnection;

/// A write transaction that rolls back unless committed.
class SqlTransaction {
public:
    /// `connection` is not owned and must outlive the transaction.
    explicit SqlTransaction(SqlConnection& connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    /// The transaction began.
    [[nodiscard]] bool started() const { return m_open; }
    /// Commits; false (and rolled back) on failure.
    [[nodiscard]] bool commit();

private:
    SqlConnection& m_connection;
    bool m_open = false;
};

} // namespace rankd
