// Requests per second and latency (p50, p99) of the ranking server with
// 100,000 ranked players in its store: score reports, the best score, and
// both rank lists, on SQLite and on PostgreSQL (a cluster started here,
// fsync on). The load comes from a bounded number of keep-alive clients on
// loopback, each sending its next request when the last is answered.
//
//   bench_server [--backend sqlite|postgres|all] [--players N] [--clients N] [--seconds S]

#include "PostgresCluster.h"
#include "RankHttpServer.h"
#include "RankService.h"
#include "RankStore.h"
#include "support/TempDir.h"
#include "SystemClock.h"

#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rankd;
using Clock = std::chrono::steady_clock;

struct Settings {
    std::string backend = "all";
    int players = 100'000;
    int clients = 8;
    double seconds = 3.0;
};

// One statement for both databases: players bench-1 ... bench-N with spread
// scores, each as if it had reported one game.
constexpr const char* fillPlayers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                                    "INSERT INTO players (id, name, picture, best_score, scored_at, games, created_at) "
                                    "SELECT 'bench-' || i, 'Player ' || i, '', (i * 7919) %% 1000003, i, 1, 0 FROM n";

bool fillSqlite(const std::string& path, int players)
{
    sqlite3* database = nullptr;
    char sql[512];
    std::snprintf(sql, sizeof sql, fillPlayers, players);
    const bool filled = sqlite3_open(path.c_str(), &database) == SQLITE_OK
        && sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!filled) {
        std::fprintf(stderr, "bench: filling SQLite failed: %s\n", sqlite3_errmsg(database));
    }
    sqlite3_close(database);
    return filled;
}

bool fillPostgres(const std::string& conninfo, int players)
{
    PGconn* connection = PQconnectdb(conninfo.c_str());
    char sql[512];
    std::snprintf(sql, sizeof sql, fillPlayers, players);
    PGresult* result = PQexec(connection, sql);
    const bool filled = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!filled) {
        std::fprintf(stderr, "bench: filling PostgreSQL failed: %s\n", PQerrorMessage(connection));
    }
    PQclear(result);
    result = PQexec(connection, "ANALYZE");
    PQclear(result);
    PQfinish(connection);
    return filled;
}

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// One kind of request: its target, drawn from the client's random source.
struct Load {
    const char* name;
    std::function<std::string(std::mt19937&)> target;
};

/// Runs `load` from every client for the settings' time; prints the figures.
void measure(const Load& load, int port, const std::vector<std::string>& sessions, const Settings& settings)
{
    std::vector<std::vector<double>> latencies(sessions.size());
    std::atomic<int> failures = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(settings.seconds);
    std::vector<std::thread> clients;
    for (std::size_t c = 0; c < sessions.size(); ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::mt19937 random(static_cast<unsigned>(c));
            const httplib::Headers headers = { { "cookie", sessions[c] } };
            while (Clock::now() < end) {
                const std::string target = load.target(random);
                const auto start = Clock::now();
                const httplib::Result result = client.Get(target.c_str(), headers);
                latencies[c].push_back(millisSince(start));
                if (!result || result->status != 200) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    std::vector<double> all;
    for (const auto& own : latencies) {
        all.insert(all.end(), own.begin(), own.end());
    }
    std::sort(all.begin(), all.end());
    const auto percentile = [&all](double p) {
        return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))];
    };
    std::printf("  %-14s %9.0f req/s   p50 %7.3f ms   p99 %7.3f ms   (%zu requests, %d failed)\n", load.name,
        static_cast<double>(all.size()) / settings.seconds, percentile(0.50), percentile(0.99), all.size(),
        failures.load());
}

/// Logs in one player per client, spread over the ids and so over the
/// ranks; their sessions as the game keeps them.
std::vector<std::string> loginClients(int port, const Settings& settings)
{
    std::vector<std::string> sessions;
    httplib::Client client("127.0.0.1", port);
    for (int c = 0; c < settings.clients; ++c) {
        const int player = 1 + c * (settings.players / settings.clients);
        const std::string body = "token=t&id=bench-" + std::to_string(player) + "&name=Client&picture=";
        const httplib::Result result
            = client.Post("/vantu/Zephrix?ch=facebook", body, "application/x-www-form-urlencoded");
        const std::string cookie = result ? result->get_header_value("Set-Cookie") : "";
        sessions.push_back(cookie.substr(0, cookie.find(';')));
    }
    return sessions;
}

bool runBackend(const std::string& name, const std::string& location, const Settings& settings)
{
    std::printf("%s, %d players, %d clients, %.1f s a load\n", name.c_str(), settings.players, settings.clients,
        settings.seconds);
    const bool postgres = RankStore::isPostgres(location);
    if (!RankStore::open(location, 1)) {
        return false;
    }
    const auto fillStart = Clock::now();
    if (!(postgres ? fillPostgres(location, settings.players) : fillSqlite(location, settings.players))) {
        return false;
    }
    std::printf("  filled in %.0f ms\n", millisSince(fillStart));

    std::unique_ptr<RankStore> store = RankStore::open(location, settings.clients + 1);
    const SystemClock clock;
    RankService service(*store, clock, ServiceSettings {});
    const auto snapshotStart = Clock::now();
    service.snapshotIfDue();
    std::printf("  daily rank snapshot of every player: %.0f ms\n", millisSince(snapshotStart));

    HttpSettings http;
    http.threads = settings.clients;
    RankHttpServer server(service, http);
    const std::optional<int> port = server.bind();
    if (!port) {
        return false;
    }
    std::thread serving([&server] { static_cast<void>(server.serve()); });
    const std::vector<std::string> sessions = loginClients(*port, settings);
    const std::vector<Load> loads = {
        { "score report",
            [](std::mt19937& random) {
                return "/gamescore/vantu/Zephrix/facebook?score=" + std::to_string(random() % 1'000'003);
            } },
        { "best score", [](std::mt19937&) { return std::string("/bestscore/vantu/Zephrix/facebook"); } },
        { "global list", [](std::mt19937&) { return std::string("/globalrank/vantu/Zephrix/facebook"); } },
        { "friends list", [](std::mt19937&) { return std::string("/friendrank/vantu/Zephrix/facebook"); } },
    };
    for (const Load& load : loads) {
        measure(load, *port, sessions, settings);
    }
    server.stop();
    serving.join();
    return true;
}

std::optional<Settings> parse(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--backend" && (value == "sqlite" || value == "postgres" || value == "all")) {
            settings.backend = value;
        } else if (option == "--players") {
            settings.players = std::max(1, std::atoi(value.c_str()));
        } else if (option == "--clients") {
            settings.clients = std::clamp(std::atoi(value.c_str()), 1, 64);
        } else if (option == "--seconds") {
            settings.seconds = std::clamp(std::atof(value.c_str()), 0.1, 60.0);
        } else {
            return std::nullopt;
        }
    }
    return argc % 2 == 1 ? std::optional(settings) : std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Settings> settings = parse(argc, argv);
    if (!settings) {
        std::fprintf(stderr,
            "usage: bench_server [--backend sqlite|postgres|all] [--players N] [--clients N] "
            "[--seconds S]\n");
        return 2;
    }
    bool ok = true;
    if (settings->backend != "postgres") {
        yb::test::TempDir scratch;
        ok = runBackend("SQLite", (scratch.path() / "bench.sqlite").string(), *settings) && ok;
    }
    if (settings->backend != "sqlite") {
        std::string problem;
        std::unique_ptr<rankd::test::PostgresCluster> cluster = rankd::test::PostgresCluster::start(true, problem);
        std::optional<std::string> location = cluster ? cluster->createDatabase("bench", problem) : std::nullopt;
        if (!location) {
            std::fprintf(stderr, "bench: no PostgreSQL: %s\n", problem.c_str());
            return 1;
        }
        ok = runBackend("PostgreSQL", *location, *settings) && ok;
    }
    return ok ? 0 : 1;
}
