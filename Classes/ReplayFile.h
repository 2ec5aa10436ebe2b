#pragma once

#include "PlayObserver.h"
#include "RandomSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The text of a recorded game: where its random draws start, what the
/// store held for it at the start, and its events in order, one a line:
///
///     yarrowbit-replay 1
///     seed SEED DRAWS          the draws' generator and how far it had gone
///     start COINS BEST SKIN    the balance, best score and ball skin
///     shot STEP ANGLE          a volley fired, ANGLE 15 … 165
///     speed STEP SPEED         fast-forward: 1, 2, 4 or 8
///     recall STEP
///     revive STEP
///     golden STEP FLAG COUNT   the coin bonus offer reset the golden brick
///     turn STAGE BALLS X COINS BOARD   a turn stored: what the next volley
///                              starts from, the coins it took and a hash
///                              of its board text (16 hex digits)
///     lost STEP
///     resume ANGLE SKIN        the game goes on in a new scene from the
///                              store, firing ANGLE again (0 for none),
///                              with the ball skin then selected
///
/// Steps count the fixed steps of game time since the game scene started
/// (see PlayObserver); they restart after each resume.
class ReplayFile {
public:
    static constexpr const char* firstLine = "yarrowbit-replay 1";

    struct TurnCheck {
        int stage = 0;
        int balls = 0;
        int launchX = 0;
        int coins = 0;
        std::string boardHash;
        bool operator==(const TurnCheck&) const = default;
    };

    struct Event {
        enum class Kind { Shot, Speed, Recall, Revive, Golden, Turn, Lost, Resume };
        Kind kind = Kind::Shot;
        std::uint64_t step = 0;
        /// The angle, the speed or the golden flag; for Resume the angle.
        int value = 0;
        /// The golden count; for Resume the skin.
        int count = 0;
        TurnCheck turn;
    };

    struct Recording {
        RandomSource::Position start;
        int coins = 0;
        int best = 0;
        int skin = 1;
        std::vector<Event> events;
    };

    /// A recording, or what is wrong with the text, naming its line.
    struct Parsed {
        std::optional<Recording> recording;
        std::string error;
    };

    /// The first three lines.
    [[nodiscard]] static std::string header(const Recording& recording);
    /// One event's line, with its line break.
    [[nodiscard]] static std::string line(const Event& event);
    [[nodiscard]] static Parsed parse(std::string_view text);

    /// The check of a stored turn: its numbers and its board's hash.
    [[nodiscard]] static TurnCheck checkOf(const PlayObserver::StoredTurn& turn);
    /// 64-bit FNV-1a of the text, in 16 lower-case hex digits.
    [[nodiscard]] static std::string hashOf(std::string_view text);
    /// "stage 12, 13 balls from x 300, 2 coins, board 0123…".
    [[nodiscard]] static std::string describe(const TurnCheck& check);

private:
    /// Reads one line (without its break) into `recording`; false with `error` set.
    static bool readLine(std::string_view text, Recording& recording, bool& started, std::string& error);
};
