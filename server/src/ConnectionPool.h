#pragma once

#include "SqlConnection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace rankd {

/// A fixed set of connections lent to one thread at a time; a borrower
/// waits while all are out.
class ConnectionPool {
public:
    /// Takes ownership of `connections`; there must be at least one.
    explicit ConnectionPool(std::vector<std::unique_ptr<SqlConnection>> connections);

    /// A borrowed connection, given back when the lease ends.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        SqlConnection& operator*() const { return *m_connection; }
        SqlConnection* operator->() const { return m_connection.get(); }

    private:
        ConnectionPool& m_pool;
        std::unique_ptr<SqlConnection> m_connection;
    };

    [[nodiscard]] Lease acquire();

private:
    void giveBack(std::unique_ptr<SqlConnection> connection);

    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<SqlConnection>> m_idle;
};

} // namespace rankd
