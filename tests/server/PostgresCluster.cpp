#include "PostgresCluster.h"

#include "TestBackend.h"

#include <libpq-fe.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace rankd::test {
namespace {

namespace fs = std::filesystem;

/// The directory of initdb and postgres: $RANKD_PG_BINDIR, else the newest
/// Debian PostgreSQL, else the PATH.
std::optional<fs::path> postgresPrograms()
{
    // A directory without initdb is passed over, and the search goes on below.
    if (const char* chosen = std::getenv("RANKD_PG_BINDIR"); chosen && fs::exists(fs::path(chosen) / "initdb")) {
        return fs::path(chosen);
    }
    std::vector<fs::path> installed;
    std::error_code error;
    // With the error code, a missing directory gives an empty loop instead of an exception.
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", error)) {
        if (fs::exists(version.path() / "bin" / "initdb")) {
            installed.push_back(version.path() / "bin");
        }
    }
    if (!installed.empty()) {
        // Versions are whole numbers: the longest name, then the greatest, is the newest.
        return *std::max_element(installed.begin(), installed.end(), [](const fs::path& a, const fs::path& b) {
            // The parent of "bin" is the version: ".../16/bin" gives "16". By length "9" ranks
            // below "16", which plain text order would get wrong; "15" and "16" are then told
            // apart as text.
            const std::string left = a.parent_path().filename().string();
            const std::string right = b.parent_path().filename().string();
            return left.size() != right.size() ? left.size() < right.size() : left < right;
        });
    }
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "";
    for (std::size_t start = 0; start <= directories.size();) {
        // The last entry has no colon after it, so the end is capped at the string's size; start
        // then becomes size + 1 and the loop ends.
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const fs::path directory = directories.substr(start, end - start);
        if (!directory.empty() && fs::exists(directory / "initdb")) {
            return directory;
        }
        start = end + 1;
    }
    return std::nullopt;
}

/// A port nobody listens on now.
int freeLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The address asks for port 0, so the kernel picks a free one and getsockname reads it back.
    // The probe is closed before returning so that the server can bind the port itself.
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port;
}

/// `program` with its arguments, as the postgres user when we are root.
std::vector<std::string> asPostgres(const fs::path& program, std::vector<std::string> args)
{
    std::vector<std::string> argv;
    if (::geteuid() == 0) {
        // The "--" ends runuser's own options, so that "-D" and the like reach the program.
        argv = { fs::exists("/usr/sbin/runuser") ? "/usr/sbin/runuser" : "/sbin/runuser", "-u", "postgres", "--" };
    }
    argv.push_back(program.string());
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

std::string tail(const fs::path& log)
{
    std::ifstream file(log);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.size() > 1500 ? text.substr(text.size() - 1500) : text;
}

} // namespace

std::unique_ptr<PostgresCluster> PostgresCluster::start(bool durable, std::string& problem)
{
    const std::optional<fs::path> programs = postgresPrograms();
    if (!programs) {
        problem = "PostgreSQL's server programs (initdb, postgres) are not installed: "
                  "apt-get install -y postgresql (scripts/install-deps.sh does)";
        return nullptr;
    }
    auto cluster = std::make_unique<PostgresCluster>();
    const fs::path root = cluster->m_root.path();
    if (root.empty()) {
        problem = "cannot make a scratch directory";
        return nullptr;
    }
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam("postgres");
        if (user == nullptr || ::chown(root.c_str(), user->pw_uid, user->pw_gid) != 0) {
            problem = "running as root, but there is no \"postgres\" user to run PostgreSQL as";
            return nullptr;
        }
    }
    const fs::path log = root / "postgres.log";
    const std::optional<int> initialised
        = ChildProcess::run({ asPostgres(*programs / "initdb",
                                  { "-D", (root / "data").string(), "--auth=trust", "-U", "postgres", "-E", "UTF8",
                                      "--locale=C", "--no-sync" }),
                                log, root },
            std::chrono::seconds(120));
    if (initialised != 0) {
        problem = "initdb failed:\n" + tail(log);
        return nullptr;
    }
    cluster->m_port = freeLoopbackPort();
    std::vector<std::string> settings = { "-D", (root / "data").string(), "-p", std::to_string(cluster->m_port), "-k",
        root.string(), "-c", "listen_addresses=127.0.0.1", "-c", "max_connections=200" };
    if (durable) {
        // Room for a million players' tables and indexes in the server's own cache.
        settings.insert(settings.end(), { "-c", "shared_buffers=1GB" });
    } else {
        // Tests start a cluster per process, many at once: small and without syncs.
        settings.insert(settings.end(),
            { "-c", "fsync=off", "-c", "full_page_writes=off", "-c", "shared_buffers=16MB", "-c",
                "max_wal_size=64MB" });
    }
    cluster->m_server = ChildProcess::start({ asPostgres(*programs / "postgres", settings), log, root });
    if (!cluster->m_server || !cluster->waitUntilReady(problem)) {
        problem += "\n" + tail(log);
        return nullptr;
    }
    return cluster;
}

PostgresCluster::~PostgresCluster()
{
    if (!m_server) {
        return;
    }
    // A fast shutdown of the server itself; runuser ends with it.
    std::ifstream pidFile(m_root.path() / "data" / "postmaster.pid");
    // The file's first line is the server's own process id. As root, m_server is runuser, so
    // signalling the child would reach the wrapper and not PostgreSQL directly.
    pid_t postmaster = 0;
    if (pidFile >> postmaster && postmaster > 0) {
        ::kill(postmaster, SIGINT);
    } else {
        m_server->signal(SIGTERM);
    }
    // If the wait runs out, destroying m_server kills the child. Members go in reverse order of
    // declaration, so m_server is gone before the scratch directory m_root.
    static_cast<void>(m_server->wait(std::chrono::seconds(30)));
}

bool PostgresCluster::waitUntilReady(std::string& problem)
{
    const std::string probe = connectionString("postgres");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // PQPING_OK means that connections are accepted; a server still starting up gives another
        // value and is asked again.
        if (PQping(probe.c_str()) == PQPING_OK) {
            return true;
        }
        // Noticing a dead server here saves waiting out the whole minute.
        if (!m_server->running()) {
            problem = "the PostgreSQL server stopped at start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    problem = "the PostgreSQL server did not come up within a minute";
    return false;
}

std::string PostgresCluster::connectionString(const std::string& database) const
{
    return "postgresql://postgres@127.0.0.1:" + std::to_string(m_port) + "/" + database;
}

std::optional<std::string> PostgresCluster::createDatabase(const std::string& name, std::string& problem)
{
    // CREATE DATABASE needs a connection to an existing database, and initdb always makes
    // "postgres". A failed connection needs no check of its own: PQexec then gives null, whose
    // status is an error.
    PGconn* admin = PQconnectdb(connectionString("postgres").c_str());
    // The name is ours and plain ([a-z0-9_]); quoting still keeps it a name.
    char* quoted = PQescapeIdentifier(admin, name.c_str(), name.size());
    const std::string statement = std::string("CREATE DATABASE ") + (quoted ? quoted : "\"\"");
    PQfreemem(quoted);
    PGresult* result = PQexec(admin, statement.c_str());
    const bool created = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!created) {
        // The message belongs to the connection, so it is copied before PQfinish.
        problem = std::string("CREATE DATABASE failed: ") + PQerrorMessage(admin);
    }
    PQclear(result);
    PQfinish(admin);
    return created ? std::optional(connectionString(name)) : std::nullopt;
}

namespace {

class PostgresBackend final : public TestBackend {
public:
    [[nodiscard]] const char* name() const override { return "PostgreSQL"; }
    [[nodiscard]] std::optional<std::string> freshDatabase() override
    {
        // A failed start leaves m_problem set and is not tried again, so each later test fails at
        // once with the same reason.
        if (!m_cluster && m_problem.empty()) {
            m_cluster = PostgresCluster::start(false, m_problem);
        }
        if (!m_cluster) {
            return std::nullopt;
        }
        // The counter makes names unique within the cluster: rankd_1, rankd_2 and so on.
        return m_cluster->createDatabase("rankd_" + std::to_string(++m_made), m_problem);
    }
    [[nodiscard]] const std::string& problem() const override { return m_problem; }

private:
    std::unique_ptr<PostgresCluster> m_cluster;
    std::string m_problem;
    int m_made = 0;
};

} // namespace

TestBackend& postgresBackend()
{
    // Built on the first call and destroyed at process exit, which is when the cluster is shut
    // down.
    static PostgresBackend backend;
    return backend;
}

} // namespace rankd::test
