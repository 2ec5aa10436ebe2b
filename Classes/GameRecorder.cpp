#include "GameRecorder.h"

#include "GameScene.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "settings/SettingsStore.h"

#include <ctime>
#include <sstream>

namespace fs = std::filesystem;
using Event = ReplayFile::Event;

namespace {

/// The file's whole lines: a line cut short by a kill is left out.
std::string wholeLinesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string lines = text.str();
    lines.erase(lines.find_last_of('\n') == std::string::npos ? 0 : lines.find_last_of('\n') + 1);
    return lines;
}

Event stepped(Event::Kind kind, std::uint64_t step, int value = 0, int count = 0)
{
    Event event;
    event.kind = kind;
    event.step = step;
    event.value = value;
    event.count = count;
    return event;
}

} // namespace

GameRecorder::GameRecorder(ReplayLibrary library)
    : m_library(std::move(library))
{
}

void GameRecorder::gameEntered(GameScene& game, bool newGame, int resumedAngle)
{
    stop();
    if (newGame) {
        startRecording();
    } else {
        continueRecording(game.getStage(), resumedAngle);
    }
}

void GameRecorder::startRecording()
{
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setText(keys::replayFile, "");
    const std::optional<RandomSource::Position> start = RandomSource::seedIfUnseeded();
    if (!start) {
        yb::log("replays: the random draws are set from outside; this game is not recorded");
        return;
    }
    const std::optional<fs::path> path = m_library.newRecording(std::time(nullptr));
    if (!path) {
        return;
    }
    ReplayFile::Recording recording;
    recording.start = *start;
    recording.coins = store.getInt(keys::coinNum, 0);
    recording.best = store.getInt(keys::topPoint, 0);
    recording.skin = store.getInt(keys::selectedSkin, keys::defaultSkin);
    m_out.open(*path, std::ios::binary | std::ios::trunc);
    m_out << ReplayFile::header(recording);
    m_out.flush();
    if (!m_out) {
        yb::log("replays: cannot write %s", path->c_str());
        stop();
        return;
    }
    m_file = *path;
    // Stored with the game's first turn.
    store.setText(keys::replayFile, m_file.filename().string());
    m_library.prune();
}

void GameRecorder::continueRecording(int stage, int resumedAngle)
{
    const std::string name = yb::SettingsStore::current().getText(keys::replayFile, "");
    if (name.empty() || name.find('/') != std::string::npos || name == "..") {
        yb::log("replays: the stored game has no recording; it goes on unrecorded");
        return;
    }
    m_file = m_library.folder() / name;
    if (m_library.folder().empty() || !rewriteUpTo(stage, resumedAngle)) {
        m_file.clear();
        return;
    }
    m_out.open(m_file, std::ios::binary | std::ios::app);
    if (!m_out) {
        yb::log("replays: cannot write %s", m_file.c_str());
        stop();
    }
}

bool GameRecorder::rewriteUpTo(int stage, int resumedAngle)
{
    const std::string text = wholeLinesOf(m_file);
    const ReplayFile::Parsed parsed = ReplayFile::parse(text);
    if (!parsed.recording) {
        yb::log("replays: %s is no recording (%s); the game goes on unrecorded", m_file.c_str(),
            parsed.error.c_str());
        return false;
    }
    // The store holds the game as its last stored turn left it; what the
    // file has after that turn did not happen in the game that goes on.
    const std::vector<Event>& events = parsed.recording->events;
    std::size_t kept = events.size();
    while (kept > 0 && !(events[kept - 1].kind == Event::Kind::Turn && events[kept - 1].turn.stage == stage)) {
        --kept;
    }
    if (kept == 0) {
        yb::log("replays: %s has no turn %d; the game goes on unrecorded", m_file.c_str(), stage);
        return false;
    }
    std::string lines = ReplayFile::header(*parsed.recording);
    for (std::size_t i = 0; i < kept; ++i) {
        lines += ReplayFile::line(events[i]);
    }
    Event resume;
    resume.kind = Event::Kind::Resume;
    resume.value = resumedAngle;
    resume.count = yb::SettingsStore::current().getInt(keys::selectedSkin, keys::defaultSkin);
    lines += ReplayFile::line(resume);
    // Written beside it and renamed over it: a kill now leaves the old file or the new one.
    const fs::path fresh = m_file.string() + ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << lines;
        out.flush();
        if (!out) {
            yb::log("replays: cannot write %s", fresh.c_str());
            return false;
        }
    }
    std::error_code error;
    fs::rename(fresh, m_file, error);
    if (error) {
        yb::log("replays: cannot replace %s: %s", m_file.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

void GameRecorder::shotFired(std::uint64_t step, int angle)
{
    append(stepped(Event::Kind::Shot, step, angle));
}

void GameRecorder::speedChanged(std::uint64_t step, int speed)
{
    append(stepped(Event::Kind::Speed, step, speed));
}

void GameRecorder::recalled(std::uint64_t step)
{
    append(stepped(Event::Kind::Recall, step));
}

void GameRecorder::revived(std::uint64_t step)
{
    append(stepped(Event::Kind::Revive, step));
}

void GameRecorder::goldenChanged(std::uint64_t step, int flag, int count)
{
    append(stepped(Event::Kind::Golden, step, flag, count));
}

void GameRecorder::turnStored(const StoredTurn& turn)
{
    Event event;
    event.kind = Event::Kind::Turn;
    event.turn = ReplayFile::checkOf(turn);
    append(event);
}

void GameRecorder::gameLost(std::uint64_t step)
{
    append(stepped(Event::Kind::Lost, step));
}

void GameRecorder::append(const Event& event)
{
    if (m_file.empty()) {
        return;
    }
    m_out << ReplayFile::line(event);
    // To the system at once: a kill of the process loses nothing written.
    m_out.flush();
    if (!m_out) {
        yb::log("replays: cannot write %s; the game goes on unrecorded", m_file.c_str());
        stop();
    }
}

void GameRecorder::stop()
{
    if (m_out.is_open()) {
        m_out.close();
    }
    m_out.clear();
    m_file.clear();
}
