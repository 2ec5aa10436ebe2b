#include "RawSql.h"

#include "RankStore.h"

#include <libpq-fe.h>
#include <sqlite3.h>

namespace rankd::test {

bool runRawSql(const std::string& location, const std::string& script, std::string& problem)
{
    if (RankStore::isPostgres(location)) {
        PGconn* connection = PQconnectdb(location.c_str());
        PGresult* result = PQexec(connection, script.c_str());
        const ExecStatusType status = PQresultStatus(result);
        const bool ran = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ran) {
            problem = PQerrorMessage(connection);
        }
        PQclear(result);
        PQfinish(connection);
        return ran;
    }
    sqlite3* database = nullptr;
    const bool ran = sqlite3_open(location.c_str(), &database) == SQLITE_OK
        && sqlite3_exec(database, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ran) {
        problem = sqlite3_errmsg(database);
    }
    sqlite3_close(database);
    return ran;
}

} // namespace rankd::test
