#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace rankd {

/// `yarrowbit-rankd admin [--db LOCATION] COMMAND [ID]`: the operator's
/// look at a player and remedies against forged scores, on either store,
/// beside running servers (every command is one transaction):
///
///   show ID          the player's profile, best score, rank, games, sessions, ban
///   remove-score ID  takes the best score away; the player is unranked until their next game
///   ban ID           no more logins; the best score and the sessions go
///   unban ID         lifts a ban
///   rebuild-ranks    sets every place key and count row afresh from the best scores
class AdminCommand {
public:
    /// Runs the command in `args` (after "admin"); its exit code: 0 done,
    /// 1 no such player or the store failed, 2 a command line it cannot read.
    [[nodiscard]] static int run(const std::vector<std::string>& args, std::FILE* out);
    [[nodiscard]] static std::string usage();
};

} // namespace rankd
