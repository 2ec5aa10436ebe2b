// The ranking server holding a crowd: the real yarrowbit-rankd program with
// a million ranked players in its store (SQLite, or PostgreSQL in a cluster
// started here with fsync on) and 10,000 open keep-alive connections that
// each made one request and now sit idle, while 64 keep-alive clients send
// score reports, best scores and both rank lists, each its next request
// when the last is answered, and before that at a set rate (5,000 requests
// a second unless told). Prints requests a second and p50 / p99 for each,
// and for a request the front refuses before any store work (the baseline:
// what the front and the busy machine alone cost), the memory an idle
// connection costs the server, the time of filling the store, of its rank
// rebuild and of the daily snapshot, and a player's rank by the count rows
// beside the baseline of counting the players above.
//
//   bench_server [--backend sqlite|postgres|all] [--players N] [--idle N]
//                [--clients N] [--threads N] [--seconds S] [--rate R]

#include "PostgresCluster.h"
#include "PostgresConnection.h"
#include "RankStore.h"
#include "RawSql.h"
#include "ServerProcess.h"
#include "SqliteConnection.h"
#include "support/TempDir.h"

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace rankd;
using Clock = std::chrono::steady_clock;

struct Settings {
    std::string backend = "all";
    int players = 1'000'000;
    int idle = 10'000;
    int clients = 64;
    int threads = 64;
    double seconds = 4.0;
    /// Requests a second of the paced run.
    double rate = 5000;
};

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Players bench-1 ... bench-N as if each had reported one game, with a
/// leaderboard's kind of scores: small whole numbers, most of them low, so
/// that thousands tie at each. One statement for both databases; the place
/// keys and count rows are made afterwards by the store's rebuild.
std::string fillScript(int players)
{
    return "WITH RECURSIVE n(i) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT i + 1 FROM n WHERE i < "
        + std::to_string(players)
        + ") INSERT INTO players (id, name, picture, best_score, scored_at, games, created_at) "
          "SELECT 'bench-' || i, 'Player ' || i, '', ((i * 7919) % 1000003 % 1000) * ((i * 104729) % 1000003 % 997) "
          "/ 1000, i, 1, 0 FROM n";
}

/// The resident memory of a process in KiB, from /proc.
long residentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

/// The kernel's slab memory in KiB, from /proc: it holds the sockets
/// (machine-wide, so only a rough figure on a busy machine).
long slabKib()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.starts_with("Slab:")) {
            return std::atol(line.c_str() + 5);
        }
    }
    return 0;
}

/// A connection that makes one request and then stays open, idle, as the
/// game's pooled connections do between games. -1 when it failed.
int openIdleConnection(int port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    static constexpr char request[] = "GET /bestscore/vantu/Zephrix/facebook HTTP/1.1\r\nHost: rankd\r\n\r\n";
    char answer[1024];
    if (descriptor < 0 || ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::send(descriptor, request, sizeof request - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request - 1)
        || ::recv(descriptor, answer, sizeof answer, 0) <= 0) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return -1;
    }
    return descriptor;
}

/// One kind of request: its target, drawn from the client's random source.
/// An anonymous one goes without the session and is refused (401) before
/// any store work: the front's and the machine's share of the latencies.
struct Load {
    const char* name;
    std::function<std::string(std::mt19937&)> target;
    bool anonymous = false;
};

/// Runs `load` from every client for the settings' time; prints the figures.
/// With a `rate` (requests a second, shared by the clients), each client
/// sends on a fixed schedule and a request's time counts from when it was
/// due, so a slow answer also counts against the requests it held up;
/// without one, each client sends its next request when the last is answered.
void measure(const Load& load, int port, const std::vector<std::string>& sessions, const Settings& settings,
    std::optional<double> rate)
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
            const httplib::Headers headers
                = load.anonymous ? httplib::Headers {} : httplib::Headers { { "cookie", sessions[c] } };
            const int expected = load.anonymous ? 401 : 200;
            const auto interval = rate ? std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(static_cast<double>(sessions.size()) / *rate))
                                       : Clock::duration {};
            // The clients' schedules are spread over one interval.
            auto due = Clock::now() + interval * static_cast<long>(c) / static_cast<long>(sessions.size());
            while (Clock::now() < end) {
                const std::string target = load.target(random);
                if (rate) {
                    std::this_thread::sleep_until(due);
                }
                const auto start = rate ? due : Clock::now();
                due += interval;
                const httplib::Result result = client.Get(target.c_str(), headers);
                latencies[c].push_back(millisSince(start));
                if (!result || result->status != expected) {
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
    std::fflush(stdout);
}

/// Logs in one player per client, spread over the ids and so over the
/// ranks; their sessions as the game keeps them.
std::vector<std::string> loginClients(int port, const Settings& settings)
{
    std::vector<std::string> sessions;
    httplib::Client client("127.0.0.1", port);
    for (int c = 0; c < settings.clients; ++c) {
        // With 100,000 players and 8 clients the step is 12,500, giving bench-1, bench-12501 and
        // so on to bench-87501. With fewer players than clients the step is 0 and each client logs
        // in as bench-1.
        const int player = 1 + c * (settings.players / settings.clients);
        const std::string body = "token=t&id=bench-" + std::to_string(player) + "&name=Client&picture=";
        const httplib::Result result
            = client.Post("/vantu/Zephrix?ch=facebook", body, "application/x-www-form-urlencoded");
        // A failed login still adds an entry, an empty one, because measure starts one client per
        // session.
        const std::string cookie = result ? result->get_header_value("Set-Cookie") : "";
        // Keeps the name=value pair and drops the attributes after the first semicolon; without a
        // semicolon the whole header is kept.
        sessions.push_back(cookie.substr(0, cookie.find(';')));
    }
    return sessions;
}

/// A player's rank both ways, for players spread over the order: by the
/// count rows, and, as the baseline, by counting the players above as the
/// last version did (with its index on the order, made for the run).
void compareRankQueries(const std::string& location, RankStore& store, const Settings& settings)
{
    std::unique_ptr<SqlConnection> connection = RankStore::isPostgres(location)
        ? std::unique_ptr<SqlConnection>(PostgresConnection::open(location, false))
        : std::unique_ptr<SqlConnection>(SqliteConnection::open(location));
    if (!connection
        || !connection->executeScript("CREATE INDEX bench_count_order ON players (best_score DESC, scored_at, id)")) {
        return;
    }
    constexpr int samples = 200;
    const auto idOf = [&](int i) { return "bench-" + std::to_string(1 + i * (settings.players / samples)); };
    auto start = Clock::now();
    for (int i = 0; i < samples; ++i) {
        static_cast<void>(store.standing(idOf(i)));
    }
    const double counted = millisSince(start) / samples;
    start = Clock::now();
    for (int i = 0; i < samples; ++i) {
        static_cast<void>(connection->query(
            "SELECT (SELECT COUNT(*) FROM players q WHERE q.best_score > p.best_score) + (SELECT COUNT(*) FROM "
            "players q WHERE q.best_score = p.best_score AND (q.scored_at < p.scored_at OR (q.scored_at = "
            "p.scored_at AND q.id < p.id))) + 1 FROM players p WHERE p.id = '"
            + idOf(i) + "'"));
    }
    const double above = millisSince(start) / samples;
    std::printf("  a player's rank: %.3f ms from the count rows, %.3f ms counting those above (the baseline)\n",
        counted, above);
    static_cast<void>(connection->executeScript("DROP INDEX bench_count_order"));
}

/// Fills the store, rebuilds its ranks and takes the day's snapshot, with their times.
bool prepareStore(const std::string& location, const Settings& settings)
{
    if (!RankStore::open(location, 1)) {
        return false;
    }
    auto start = Clock::now();
    std::string problem;
    if (!test::runRawSql(location, fillScript(settings.players), problem)) {
        std::fprintf(stderr, "bench: filling the store failed: %s\n", problem.c_str());
        return false;
    }
    if (RankStore::isPostgres(location)) {
        static_cast<void>(test::runRawSql(location, "ANALYZE", problem));
    }
    std::printf("  filled in %.0f ms\n", millisSince(start));
    std::fflush(stdout);
    std::unique_ptr<RankStore> store = RankStore::open(location, 1);
    start = Clock::now();
    if (!store || !store->rebuildRanks()) {
        return false;
    }
    std::printf("  place keys and count rows of every player rebuilt in %.0f ms\n", millisSince(start));
    const auto today
        = std::chrono::duration_cast<std::chrono::days>(std::chrono::system_clock::now().time_since_epoch());
    start = Clock::now();
    if (!store->claimSnapshotDay(today.count()).value_or(false) || !store->fillSnapshot()) {
        return false;
    }
    std::printf("  daily rank snapshot of every player: %.0f ms\n", millisSince(start));
    std::fflush(stdout);
    compareRankQueries(location, *store, settings);
    if (RankStore::isPostgres(location)) {
        // Settles what the rebuild left behind, as the autovacuum would in time.
        static_cast<void>(test::runRawSql(location, "VACUUM ANALYZE", problem));
    }
    return true;
}

bool runBackend(const std::string& name, const std::string& location, const Settings& settings)
{
    std::printf("%s, %d players, %d idle connections, %d clients, %d workers, %.1f s a load\n", name.c_str(),
        settings.players, settings.idle, settings.clients, settings.threads, settings.seconds);
    if (!prepareStore(location, settings)) {
        return false;
    }
    yb::test::TempDir work;
    test::ServerProcess server(work.path(), location,
        { "--threads", std::to_string(settings.threads), "--max-connections", std::to_string(settings.idle + 1000),
            "--idle-timeout", "3600", "--login-limit", "0", "--report-limit", "0", "--address-report-limit", "0" });
    if (!server.running()) {
        std::fprintf(stderr, "bench: the server did not start:\n%s\n", server.log().c_str());
        return false;
    }
    const long residentBefore = residentKib(server.pid());
    const long slabBefore = slabKib();
    std::vector<int> idle;
    for (int i = 0; i < settings.idle; ++i) {
        const int descriptor = openIdleConnection(server.port());
        if (descriptor < 0) {
            std::fprintf(stderr, "bench: idle connection %d failed\n", i);
            break;
        }
        idle.push_back(descriptor);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double opened = static_cast<double>(std::max<std::size_t>(idle.size(), 1));
    std::printf("  %zu idle connections: %.1f KiB each in the server's memory, about %.1f KiB each in the kernel "
                "(both ends)\n",
        idle.size(), static_cast<double>(residentKib(server.pid()) - residentBefore) / opened,
        static_cast<double>(slabKib() - slabBefore) / opened);

    const std::vector<std::string> sessions = loginClients(server.port(), settings);
    const std::vector<Load> loads = {
        // Scores of the store's kind, so the clients stay spread over the
        // ranks rather than all reaching the top list.
        { "score report",
            [](std::mt19937& random) {
                const unsigned score = random() % 1000 * (random() % 997) / 1000;
                return "/gamescore/vantu/Zephrix/facebook?score=" + std::to_string(score);
            } },
        { "best score", [](std::mt19937&) { return std::string("/bestscore/vantu/Zephrix/facebook"); } },
        { "global list", [](std::mt19937&) { return std::string("/globalrank/vantu/Zephrix/facebook"); } },
        { "friends list", [](std::mt19937&) { return std::string("/friendrank/vantu/Zephrix/facebook"); } },
        { "no session", [](std::mt19937&) { return std::string("/bestscore/vantu/Zephrix/facebook"); }, true },
    };
    // The paced run first, before the full-speed runs have filled the database's log.
    std::printf("  at %.0f requests a second:\n", settings.rate);
    for (const Load& load : loads) {
        measure(load, server.port(), sessions, settings, settings.rate);
    }
    std::printf("  as fast as the clients get answers:\n");
    for (const Load& load : loads) {
        measure(load, server.port(), sessions, settings, std::nullopt);
    }
    for (const int descriptor : idle) {
        ::close(descriptor);
    }
    return server.stop() == 0;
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
        } else if (option == "--idle") {
            settings.idle = std::clamp(std::atoi(value.c_str()), 0, 100'000);
        } else if (option == "--clients") {
            settings.clients = std::clamp(std::atoi(value.c_str()), 1, 256);
        } else if (option == "--threads") {
            settings.threads = std::clamp(std::atoi(value.c_str()), 1, 256);
        } else if (option == "--rate") {
            settings.rate = std::clamp(std::atof(value.c_str()), 1.0, 1e6);
        } else if (option == "--seconds") {
            settings.seconds = std::clamp(std::atof(value.c_str()), 0.1, 60.0);
        } else {
            return std::nullopt;
        }
    }
    return argc % 2 == 1 ? std::optional(settings) : std::nullopt;
}

/// Room for the idle connections' both ends (the server inherits the limit).
void raiseDescriptorLimit(const Settings& settings)
{
    rlimit limit {};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t wanted = static_cast<rlim_t>(settings.idle) + 4096;
    if (limit.rlim_cur < wanted) {
        rlimit raised { wanted, std::max(wanted, limit.rlim_max) };
        if (setrlimit(RLIMIT_NOFILE, &raised) != 0) {
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
            std::fprintf(stderr, "bench: only %llu open files allowed; fewer idle connections will open\n",
                static_cast<unsigned long long>(limit.rlim_max));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Settings> settings = parse(argc, argv);
    if (!settings) {
        std::fprintf(stderr,
            "usage: bench_server [--backend sqlite|postgres|all] [--players N] [--idle N] [--clients N] "
            "[--threads N] [--seconds S] [--rate R]\n");
        return 2;
    }
    raiseDescriptorLimit(*settings);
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
