#include "ReplayFile.h"

#include "GameScene.h"
#include "SettingsKeys.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace {

/// Far beyond a board's x or a game's balls, coins or stage, and within int.
constexpr long long largest = 1'000'000'000;

std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

template <typename T> std::optional<T> numberOf(std::string_view word, T lowest, T highest)
{
    T value {};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

bool isHash(std::string_view word)
{
    return word.size() == 16 && word.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

using Event = ReplayFile::Event;

/// The kinds by their words, with the count of numbers that follow.
struct KindWord {
    std::string_view word;
    Event::Kind kind;
    std::size_t numbers;
};
constexpr KindWord kindWords[] = {
    { "shot", Event::Kind::Shot, 2 },
    { "speed", Event::Kind::Speed, 2 },
    { "recall", Event::Kind::Recall, 1 },
    { "revive", Event::Kind::Revive, 1 },
    { "golden", Event::Kind::Golden, 3 },
    { "turn", Event::Kind::Turn, 5 },
    { "lost", Event::Kind::Lost, 1 },
    { "resume", Event::Kind::Resume, 2 },
};

std::string_view wordOf(Event::Kind kind)
{
    for (const KindWord& entry : kindWords) {
        if (entry.kind == kind) {
            return entry.word;
        }
    }
    return {};
}

bool isAngle(int angle)
{
    return angle >= GameScene::lowestShootAngle && angle <= GameScene::highestShootAngle;
}

bool isSpeed(int speed)
{
    return speed == 1 || speed == 2 || speed == 4 || speed == 8;
}

/// The event of `words` (a known kind with its count of words), or what is wrong.
std::optional<Event> eventOf(const KindWord& kind, const std::vector<std::string_view>& words, std::string& error)
{
    Event event;
    event.kind = kind.kind;
    if (kind.kind == Event::Kind::Turn) {
        const auto stage = numberOf<int>(words[1], 1, largest);
        const auto balls = numberOf<int>(words[2], 1, largest);
        const auto x = numberOf<int>(words[3], 0, largest);
        const auto coins = numberOf<int>(words[4], 0, largest);
        if (!stage || !balls || !x || !coins || !isHash(words[5])) {
            error = "a turn is: turn STAGE BALLS X COINS BOARD-HASH";
            return std::nullopt;
        }
        event.turn = { *stage, *balls, *x, *coins, std::string(words[5]) };
        return event;
    }
    if (kind.kind == Event::Kind::Resume) {
        const auto angle = numberOf<int>(words[1], 0, GameScene::highestShootAngle);
        const auto skin = numberOf<int>(words[2], 1, keys::skinCount);
        if (!angle || (*angle != 0 && !isAngle(*angle)) || !skin) {
            error = "a resume is: resume ANGLE SKIN, the angle 0 or 15 … 165";
            return std::nullopt;
        }
        event.value = *angle;
        event.count = *skin;
        return event;
    }
    const auto step = numberOf<std::uint64_t>(words[1], 0, std::numeric_limits<std::uint64_t>::max());
    if (!step) {
        error = "the step is not a whole number";
        return std::nullopt;
    }
    event.step = *step;
    if (kind.numbers >= 2) {
        const auto value = numberOf<int>(words[2], 0, largest);
        const bool fits = value
            && (kind.kind == Event::Kind::Shot    ? isAngle(*value)
                   : kind.kind == Event::Kind::Speed ? isSpeed(*value)
                                                     : *value <= 1);
        if (!fits) {
            error = kind.kind == Event::Kind::Shot ? "a shot's angle is 15 … 165"
                : kind.kind == Event::Kind::Speed  ? "a speed is 1, 2, 4 or 8"
                                                   : "the golden flag is 0 or 1";
            return std::nullopt;
        }
        event.value = *value;
    }
    if (kind.numbers == 3) {
        const auto count = numberOf<int>(words[3], -largest, largest);
        if (!count) {
            error = "the golden count is not a whole number";
            return std::nullopt;
        }
        event.count = *count;
    }
    return event;
}

/// The step an event needs to come at or after.
std::uint64_t lastStepOf(const std::vector<Event>& events)
{
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->kind == Event::Kind::Resume) {
            return 0;
        }
        if (it->kind != Event::Kind::Turn) {
            return it->step;
        }
    }
    return 0;
}

} // namespace

std::string ReplayFile::header(const Recording& recording)
{
    return std::string(firstLine) + "\nseed " + std::to_string(recording.start.seed) + " "
        + std::to_string(recording.start.draws) + "\nstart " + std::to_string(recording.coins) + " "
        + std::to_string(recording.best) + " " + std::to_string(recording.skin) + "\n";
}

std::string ReplayFile::line(const Event& event)
{
    std::string text(wordOf(event.kind));
    switch (event.kind) {
    case Event::Kind::Turn:
        text += " " + std::to_string(event.turn.stage) + " " + std::to_string(event.turn.balls) + " "
            + std::to_string(event.turn.launchX) + " " + std::to_string(event.turn.coins) + " " + event.turn.boardHash;
        break;
    case Event::Kind::Resume:
        text += " " + std::to_string(event.value) + " " + std::to_string(event.count);
        break;
    case Event::Kind::Shot:
    case Event::Kind::Speed:
        text += " " + std::to_string(event.step) + " " + std::to_string(event.value);
        break;
    case Event::Kind::Golden:
        text += " " + std::to_string(event.step) + " " + std::to_string(event.value) + " "
            + std::to_string(event.count);
        break;
    case Event::Kind::Recall:
    case Event::Kind::Revive:
    case Event::Kind::Lost:
        text += " " + std::to_string(event.step);
        break;
    }
    return text + "\n";
}

ReplayFile::Parsed ReplayFile::parse(std::string_view text)
{
    Parsed parsed;
    Recording recording;
    bool started = false;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        std::string error;
        if (number == 1) {
            if (line != firstLine) {
                parsed.error = "line 1: not a recorded game (it starts \"" + std::string(firstLine) + "\")";
                return parsed;
            }
            continue;
        }
        if (!readLine(line, recording, started, error)) {
            parsed.error = "line " + std::to_string(number) + ": " + error;
            return parsed;
        }
    }
    if (number == 0) {
        parsed.error = "the file is empty";
        return parsed;
    }
    if (!started || recording.start.seed == 0) {
        parsed.error = "no seed and start lines";
        return parsed;
    }
    parsed.recording = std::move(recording);
    return parsed;
}

bool ReplayFile::readLine(std::string_view text, Recording& recording, bool& started, std::string& error)
{
    const std::vector<std::string_view> words = wordsOf(text);
    if (words.empty()) {
        error = "an empty line";
        return false;
    }
    if (words[0] == "seed" || words[0] == "start") {
        if (words.size() != (words[0] == "seed" ? 3u : 4u)) {
            error = "seed SEED DRAWS, then start COINS BEST SKIN";
            return false;
        }
        if (words[0] == "seed") {
            const auto seed = numberOf<std::uint32_t>(words[1], 1, std::numeric_limits<std::uint32_t>::max());
            const auto draws = numberOf<std::uint64_t>(words[2], 0, std::numeric_limits<std::uint64_t>::max());
            if (!seed || !draws || recording.start.seed != 0) {
                error = "one seed: a number 1 … 4294967295, and the draws taken before the game";
                return false;
            }
            recording.start = { *seed, *draws };
            return true;
        }
        const auto coins = numberOf<int>(words[1], 0, largest);
        const auto best = numberOf<int>(words[2], 0, largest);
        const auto skin = numberOf<int>(words[3], 1, keys::skinCount);
        if (!coins || !best || !skin || recording.start.seed == 0 || started) {
            error = "start COINS BEST SKIN, once, after the seed";
            return false;
        }
        recording.coins = *coins;
        recording.best = *best;
        recording.skin = *skin;
        started = true;
        return true;
    }
    if (!started) {
        error = "the seed and start lines come first";
        return false;
    }
    for (const KindWord& kind : kindWords) {
        if (words[0] != kind.word) {
            continue;
        }
        if (words.size() != kind.numbers + 1) {
            error = "\"" + std::string(kind.word) + "\" takes " + std::to_string(kind.numbers) + " number(s)";
            return false;
        }
        std::optional<Event> event = eventOf(kind, words, error);
        if (!event) {
            return false;
        }
        const bool stepped = event->kind != Event::Kind::Turn && event->kind != Event::Kind::Resume;
        if (stepped && event->step < lastStepOf(recording.events)) {
            error = "step " + std::to_string(event->step) + " comes before the one above";
            return false;
        }
        recording.events.push_back(std::move(*event));
        return true;
    }
    error = "unknown entry \"" + std::string(words[0]) + "\"";
    return false;
}

ReplayFile::TurnCheck ReplayFile::checkOf(const PlayObserver::StoredTurn& turn)
{
    return { turn.stage, turn.balls, turn.launchX, turn.coins, hashOf(turn.board) };
}

std::string ReplayFile::hashOf(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string ReplayFile::describe(const TurnCheck& check)
{
    return "stage " + std::to_string(check.stage) + ", " + std::to_string(check.balls) + " balls from x "
        + std::to_string(check.launchX) + ", " + std::to_string(check.coins) + " coins, board "
        + check.boardHash;
}
