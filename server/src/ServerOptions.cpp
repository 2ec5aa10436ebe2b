#include "ServerOptions.h"

#include "LoginForm.h"
#include "ServerLog.h"
#include "TokenVerifier.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

namespace rankd {
namespace {

using Reader = std::function<std::optional<std::string>(const std::string& value, ServerOptions& options)>;

// Accepts the text only when all of it is one decimal number within low and high, both included.
// For a port, "8470" passes, "80x" fails because parsing stops before the end, and "70000" fails
// on the range.
std::optional<int> wholeNumber(const std::string& text, int low, int high)
{
    int number = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and reports a value too big for int as an
    // error, so overflow is refused rather than wrapped.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

// Builds a table entry that returns nothing on success and the complaint otherwise. The setter
// runs only after the range check, so a refused value never reaches the options.
Reader readNumber(int low, int high, std::string option, std::function<void(ServerOptions&, int)> store)
{
    // Captures by value: the entry sits in a static table and outlives these parameters.
    return [=](const std::string& value, ServerOptions& options) -> std::optional<std::string> {
        const std::optional<int> number = wholeNumber(value, low, high);
        if (!number) {
            return option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        }
        store(options, *number);
        return std::nullopt;
    };
}

// The text counterpart of readNumber. It refuses an empty value, so "--cert=" is an error and does
// not silently count as no certificate.
Reader readText(std::string option, std::function<void(ServerOptions&, const std::string&)> store)
{
    return [=](const std::string& value, ServerOptions& options) -> std::optional<std::string> {
        if (value.empty()) {
            return option + " takes a value";
        }
        store(options, value);
        return std::nullopt;
    };
}

std::optional<std::string> readVerifyAddress(const std::string& value, ServerOptions& options)
{
    if (!TokenVerifier::endpointOf(value)) {
        return "--verify-token takes an http:// or https:// address";
    }
    options.front.verifier.url = value;
    return std::nullopt;
}

std::optional<std::string> readFriends(const std::string& value, ServerOptions& options)
{
    if (value == "all") {
        options.service.friends = FriendRule::Everyone;
    } else if (value == "named") {
        options.service.friends = FriendRule::Named;
    } else {
        return "--friends takes all or named";
    }
    return std::nullopt;
}

const std::map<std::string, Reader, std::less<>>& readers()
{
    static const std::map<std::string, Reader, std::less<>> table {
        { "--listen", readText("--listen", [](ServerOptions& o, const std::string& v) { o.http.listenAddress = v; }) },
        { "--port", readNumber(0, 65535, "--port", [](ServerOptions& o, int v) { o.http.port = v; }) },
        { "--port-file", readText("--port-file", [](ServerOptions& o, const std::string& v) { o.portFile = v; }) },
        { "--db", readText("--db", [](ServerOptions& o, const std::string& v) { o.database = v; }) },
        { "--cert", readText("--cert", [](ServerOptions& o, const std::string& v) { o.http.certificate = v; }) },
        { "--key", readText("--key", [](ServerOptions& o, const std::string& v) { o.http.privateKey = v; }) },
        { "--threads", readNumber(1, 256, "--threads", [](ServerOptions& o, int v) { o.http.threads = v; }) },
        { "--io-threads", readNumber(1, 64, "--io-threads", [](ServerOptions& o, int v) { o.http.ioThreads = v; }) },
        { "--max-connections",
            readNumber(1, 1'000'000, "--max-connections", [](ServerOptions& o, int v) { o.http.maxConnections = v; }) },
        { "--idle-timeout",
            readNumber(1, 3600, "--idle-timeout",
                [](ServerOptions& o, int v) { o.http.idleTimeout = std::chrono::seconds(v); }) },
        { "--list-size", readNumber(1, 1000, "--list-size", [](ServerOptions& o, int v) { o.service.listSize = v; }) },
        { "--friends", readFriends },
        { "--verify-token", readVerifyAddress },
        { "--content", readText("--content", [](ServerOptions& o, const std::string& v) { o.front.content = v; }) },
        { "--verify-timeout",
            readNumber(1, 60, "--verify-timeout",
                [](ServerOptions& o, int v) { o.front.verifier.timeout = std::chrono::seconds(v); }) },
        { "--verify-ca",
            readText("--verify-ca", [](ServerOptions& o, const std::string& v) { o.front.verifier.caFile = v; }) },
        { "--login-limit",
            readNumber(
                0, 10'000, "--login-limit", [](ServerOptions& o, int v) { o.service.limits.loginsPerAddress = v; }) },
        { "--report-limit",
            readNumber(
                0, 10'000, "--report-limit", [](ServerOptions& o, int v) { o.service.limits.reportsPerSession = v; }) },
        { "--address-report-limit",
            readNumber(0, 10'000, "--address-report-limit",
                [](ServerOptions& o, int v) { o.service.limits.reportsPerAddress = v; }) },
        { "--session-days",
            readNumber(1, 3650, "--session-days",
                [](ServerOptions& o, int v) { o.service.sessionLifetime = std::chrono::days(v); }) },
        { "--allow-list", readText("--allow-list", [](ServerOptions& o, const std::string& v) { o.allowList = v; }) },
    };
    return table;
}

// Starts from fresh options, so nothing parsed before the error is carried along.
ServerOptions refused(std::string error)
{
    ServerOptions options;
    options.action = ServerOptions::Action::Error;
    options.error = std::move(error);
    return options;
}

} // namespace

// Works out the path only and creates nothing. With XDG_DATA_HOME unset and HOME=/home/u it gives
// /home/u/.local/share/yarrowbit/rankd.sqlite; with neither it falls back to the working
// directory.
std::filesystem::path ServerOptions::defaultDatabase()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask; otherwise the database would move
    // with the working directory.
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else if (home && home[0] != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "yarrowbit" / "rankd.sqlite";
}

ServerOptions ServerOptions::parse(const std::vector<std::string>& args)
{
    ServerOptions options;
    options.http.port = defaultPort;
    options.service.limits = defaultLimits;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.action = Action::Help;
            return options;
        }
        // Both "--option value" and "--option=value".
        const std::size_t equals = arg.find('=');
        const auto reader = readers().find(std::string_view(arg).substr(0, equals));
        if (reader == readers().end()) {
            return refused("unknown option " + arg.substr(0, equals));
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return refused(reader->first + " takes a value");
        }
        if (std::optional<std::string> problem = reader->second(value, options)) {
            return refused(*problem);
        }
    }
    if (options.http.certificate.empty() != options.http.privateKey.empty()) {
        return refused("--cert and --key go together");
    }
    options.service.secureCookie = !options.http.certificate.empty();
    return options;
}

// With no file named, the service settings stay untouched and the call succeeds.
bool ServerOptions::loadAllowList()
{
    if (allowList.empty()) {
        return true;
    }
    std::ifstream file(allowList);
    if (!file) {
        logLine("allow-list: cannot read %s", allowList.c_str());
        return false;
    }
    // Filled apart from the settings and moved in at the end, so a bad line halfway leaves no
    // partial list in force. Ids listed twice collapse into one.
    std::set<std::string, std::less<>> ids;
    std::string line;
    // The loop's increment also runs on continue, so skipped lines count and the logged number
    // matches the one an editor shows.
    for (int number = 1; std::getline(file, line); ++number) {
        // Strips trailing blanks and the carriage return of files with Windows line ends. Leading
        // blanks stay and are judged as part of the id.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!LoginForm::isValidId(line)) {
            logLine("allow-list: line %d of %s is no user id", number, allowList.c_str());
            return false;
        }
        ids.insert(line);
    }
    service.allowedIds = std::move(ids);
    return true;
}

std::string ServerOptions::usage()
{
    return "usage: yarrowbit-rankd [options]\n"
           "       yarrowbit-rankd admin ...   the operator's commands (admin --help)\n"
           "  --listen ADDRESS     address to listen on (default 127.0.0.1)\n"
           "  --port N             port, 0 for any free one (default 8470)\n"
           "  --port-file FILE     write the port there once listening\n"
           "  --db LOCATION        SQLite file, or a postgresql:// connection string\n"
           "                       (default $XDG_DATA_HOME/yarrowbit/rankd.sqlite)\n"
           "  --cert FILE --key FILE  serve HTTPS with this PEM certificate and key\n"
           "  --friends all|named  friends list: everyone here (default), or the ids the login named\n"
           "  --allow-list FILE    only the user ids in FILE (one a line) may log in\n"
           "  --verify-token URL   check each login's token with the social network at URL\n"
           "  --verify-timeout S   seconds a token check may take (default 5)\n"
           "  --verify-ca FILE     PEM certificates to trust for an https:// URL\n"
           "  --content DIR        also serve the content server's pictures from DIR\n"
           "  --list-size N        entries in the global list (default 50)\n"
           "  --login-limit N      logins a minute from one address, 0 for no limit (default 20)\n"
           "  --report-limit N     score reports a minute from one session, 0 for no limit (default 30)\n"
           "  --address-report-limit N  score reports a minute from one address (default 600)\n"
           "  --session-days N     days a session lasts (default 30)\n"
           "  --threads N          workers for the database work (default 8)\n"
           "  --io-threads N       threads that serve the connections (default 2)\n"
           "  --max-connections N  open connections held at once (default 16384)\n"
           "  --idle-timeout S     seconds a kept-alive connection may wait idle (default 60)\n";
}

} // namespace rankd
