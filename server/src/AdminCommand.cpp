#include "AdminCommand.h"

#include "LoginForm.h"
#include "RankStore.h"
#include "ServerOptions.h"

#include <chrono>
#include <ctime>
#include <map>

namespace rankd {
namespace {

std::string utcTime(std::int64_t micros)
{
    const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

int show(RankStore& store, const std::string& id, std::FILE* out)
{
    const std::optional<PlayerRecord> record = store.playerRecord(id);
    if (!record) {
        return 1;
    }
    if (!record->known) {
        std::fprintf(out, "no player %s%s\n", id.c_str(), record->banned ? " (banned)" : "");
        return 1;
    }
    std::fprintf(out, "id        %s\nname      %s\npicture   %s\n", record->profile.id.c_str(),
        record->profile.name.c_str(), record->profile.picture.c_str());
    if (record->best) {
        std::fprintf(out, "best      %lld\nrank      %lld\n", static_cast<long long>(*record->best),
            static_cast<long long>(record->rank));
    } else {
        std::fprintf(out, "best      none\nrank      unranked\n");
    }
    std::fprintf(out, "games     %lld\nsessions  %lld\ncreated   %s\nbanned    %s\n",
        static_cast<long long>(record->games), static_cast<long long>(record->sessions),
        utcTime(record->createdMicros).c_str(), record->banned ? "yes" : "no");
    return 0;
}

/// Prints what happened; 0 when it did, 1 when there was nothing to do it to or the store failed.
int outcome(const std::optional<bool>& done, const std::string& happened, const std::string& id, std::FILE* out)
{
    if (!done) {
        return 1;
    }
    std::fprintf(out, "%s\n", *done ? (happened + " " + id).c_str() : ("no such " + id).c_str());
    return *done ? 0 : 1;
}

int perform(RankStore& store, const std::string& command, const std::string& id, std::FILE* out)
{
    const std::int64_t now
        = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    if (command == "show") {
        return show(store, id, out);
    }
    if (command == "remove-score") {
        return outcome(store.removeBest(id), "removed the best score of", id, out);
    }
    if (command == "ban") {
        return outcome(store.ban(id, now) ? std::optional(true) : std::nullopt, "banned", id, out);
    }
    if (command == "unban") {
        return outcome(store.unban(id), "lifted the ban of", id, out);
    }
    if (!store.rebuildRanks()) {
        return 1;
    }
    std::fprintf(out, "rebuilt the ranks\n");
    return 0;
}

} // namespace

std::string AdminCommand::usage()
{
    return "usage: yarrowbit-rankd admin [--db LOCATION] COMMAND\n"
           "  show ID          the player's profile, best score, rank, games, sessions and ban\n"
           "  remove-score ID  take the best score away (unranked until the next game)\n"
           "  ban ID           refuse the id's logins from now on; its best score and sessions go\n"
           "  unban ID         lift a ban\n"
           "  rebuild-ranks    set every player's place and the rank counts afresh\n"
           "  --db LOCATION    as for the server (default $XDG_DATA_HOME/yarrowbit/rankd.sqlite)\n";
}

int AdminCommand::run(const std::vector<std::string>& args, std::FILE* out)
{
    if (args.size() == 1 && (args.front() == "--help" || args.front() == "-h")) {
        std::fputs(usage().c_str(), out);
        return 0;
    }
    std::string database;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--db" && i + 1 < args.size()) {
            database = args[++i];
        } else if (args[i].starts_with("--db=")) {
            database = args[i].substr(5);
        } else {
            words.push_back(args[i]);
        }
    }
    static const std::map<std::string, bool, std::less<>> takesId = { { "show", true }, { "remove-score", true },
        { "ban", true }, { "unban", true }, { "rebuild-ranks", false } };
    const auto command = words.empty() ? takesId.end() : takesId.find(words.front());
    if (command == takesId.end() || words.size() != (command->second ? 2u : 1u)
        || (command->second && !LoginForm::isValidId(words[1]))) {
        std::fputs(usage().c_str(), stderr);
        return 2;
    }
    if (database.empty()) {
        database = ServerOptions::defaultDatabase().string();
    }
    std::unique_ptr<RankStore> store = RankStore::open(database, 1);
    if (!store) {
        std::fprintf(stderr, "yarrowbit-rankd: cannot open the store\n");
        return 1;
    }
    return perform(*store, command->first, command->second ? words[1] : std::string(), out);
}

} // namespace rankd
