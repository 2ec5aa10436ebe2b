/*
 * Lends connections through leases: acquire takes an idle one out, and the lease's destructor puts
 * it back and wakes one waiter.
 */
#include "ConnectionPool.h"

#include <utility>

namespace rankd {

ConnectionPool::ConnectionPool(std::vector<std::unique_ptr<SqlConnection>> connections)
    : m_idle(std::move(connections))
{
}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
    : m_pool(pool)
    , m_connection(std::move(connection))
{
}

ConnectionPool::Lease::~Lease()
{
    m_pool.giveBack(std::move(m_connection));
}

ConnectionPool::Lease ConnectionPool::acquire()
{
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_idle.empty(); });
    std::unique_ptr<SqlConnection> connection = std::move(m_idle.back());
    m_idle.pop_back();
    // Built directly in the caller's variable, so the uncopyable lease gives back just once. It
    // must not outlive the pool.
    return Lease(*this, std::move(connection));
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection)
{
    {
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(connection));
    }
    m_returned.notify_one();
}

} // namespace rankd
