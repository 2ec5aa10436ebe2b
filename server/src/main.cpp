// yarrowbit-rankd: the ranking server the game logs in to, reports its
// scores to and reads its leaderboard from.
#include "AdminCommand.h"
#include "RankHttpServer.h"
#include "RankService.h"
#include "RankStore.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "SystemClock.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

namespace {

using namespace rankd;

bool isLoopback(const std::string& address)
{
    return address.starts_with("127.") || address == "::1" || address == "localhost";
}

/// Writes the port to `path` through a temporary file, so a reader never sees half of it.
bool writePortFile(const std::filesystem::path& path, int port)
{
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream file(temporary, std::ios::trunc);
        file << port << '\n';
        if (!file.flush()) {
            logLine("cannot write the port file %s", path.c_str());
            return false;
        }
    }
    std::error_code error;
    // The temporary file lies in the same directory, so the rename replaces an old port file in
    // one step.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        logLine("cannot write the port file %s: %s", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

// Directories are made only for the default location; a database given by option is passed on as
// it is.
std::string databaseOf(const ServerOptions& options)
{
    if (!options.database.empty()) {
        return options.database;
    }
    const std::filesystem::path path = ServerOptions::defaultDatabase();
    std::error_code error;
    // An error here is ignored and left to surface when the store is opened.
    std::filesystem::create_directories(path.parent_path(), error);
    return path.string();
}

/// Raises the limit of open files as far as allowed and keeps the
/// connection limit below it, with room for the store and the logs.
void fitConnectionsToDescriptors(HttpSettings& http)
{
    constexpr rlim_t reserved = 64;
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    limit.rlim_cur = limit.rlim_max;
    static_cast<void>(setrlimit(RLIMIT_NOFILE, &limit));
    static_cast<void>(getrlimit(RLIMIT_NOFILE, &limit));
    const rlim_t usable = limit.rlim_cur > 2 * reserved ? limit.rlim_cur - reserved : reserved;
    if (static_cast<rlim_t>(http.maxConnections) > usable) {
        logLine("at most %llu connections: the limit of open files is %llu", static_cast<unsigned long long>(usable),
            static_cast<unsigned long long>(limit.rlim_cur));
        http.maxConnections = static_cast<int>(usable);
    }
}

int serve(ServerOptions& options, const sigset_t& stopSignals)
{
    if (!options.loadAllowList()) {
        return 2;
    }
    fitConnectionsToDescriptors(options.http);
    const std::string database = databaseOf(options);
    // A connection for each worker, the committer and the daily snapshot.
    std::unique_ptr<RankStore> store = RankStore::open(database, options.http.threads + 2);
    if (!store) {
        logLine("cannot open the store");
        return 1;
    }
    const SystemClock clock;
    RankService service(*store, clock, options.service);
    service.snapshotIfDue();
    RankHttpServer server(service, options.http, options.front);
    const std::optional<int> port = server.bind();
    if (!port || (!options.portFile.empty() && !writePortFile(options.portFile, *port))) {
        return 1;
    }
    const bool tls = !options.http.certificate.empty();
    if (!tls && !isLoopback(options.http.listenAddress)) {
        logLine("warning: plain HTTP on %s: sessions cross the network readable; give --cert and --key",
            options.http.listenAddress.c_str());
    }
    if (options.front.verifier.url.empty() && !isLoopback(options.http.listenAddress)) {
        logLine("warning: logins are taken at their word: whoever reaches %s can log in as any id; "
                "give --verify-token",
            options.http.listenAddress.c_str());
    }
    logLine("listening on %s://%s:%d (%s store)", tls ? "https" : "http", options.http.listenAddress.c_str(), *port,
        RankStore::isPostgres(database) ? "PostgreSQL" : "SQLite");

    std::thread waiter([&server, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        logLine("stopping (signal %d)", signal);
        server.stop();
    });
    const bool served = server.serve();
    if (!served) {
        logLine("serving failed");
        // Wakes the waiter, which then has nothing left to stop.
        pthread_kill(waiter.native_handle(), SIGTERM);
    }
    waiter.join();
    if (!options.portFile.empty()) {
        std::error_code error;
        std::filesystem::remove(options.portFile, error);
    }
    logLine("stopped");
    return served ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Every thread inherits the blocked stop signals; one waits for them with sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "admin") {
        return AdminCommand::run(std::vector<std::string>(args.begin() + 1, args.end()), stdout);
    }
    ServerOptions options = ServerOptions::parse(args);
    switch (options.action) {
    case ServerOptions::Action::Help:
        std::fputs(ServerOptions::usage().c_str(), stdout);
        return 0;
    case ServerOptions::Action::Error:
        std::fprintf(stderr, "yarrowbit-rankd: %s\n%s", options.error.c_str(), ServerOptions::usage().c_str());
        return 2;
    case ServerOptions::Action::Serve:
        break;
    }
    return serve(options, stopSignals);
}
