/*
 * Begins a write on construction and ends it once, by commit or by rollback.
 */
#include "SqlTransaction.h"

#include "SqlConnection.h"

namespace rankd {

SqlTransaction::SqlTransaction(SqlConnection& connection)
    : m_connection(connection)
    , m_open(connection.beginWrite())
{
}

SqlTransaction::~SqlTransaction()
{
    if (m_open) {
        m_connection.rollback();
    }
}

bool SqlTransaction::commit()
{
    if (!m_open) {
        return false;
    }
    // Cleared before the attempt, so the destructor does not roll back again after a failed
    // commit.
    m_open = false;
    if (m_connection.commit()) {
        return true;
    }
    m_connection.rollback();
    return false;
}

} // namespace rankd
