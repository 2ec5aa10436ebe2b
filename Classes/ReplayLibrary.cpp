#include "ReplayLibrary.h"

#include "ReplayFile.h"
#include "base/Log.h"
#include "platform/RuntimeConfig.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view prefix = "game-";
constexpr std::string_view suffix = ".txt";
/// "game-YYYYMMDD-HHMMSS-NN.txt"
constexpr std::size_t nameLength = prefix.size() + 8 + 1 + 6 + 1 + 2 + suffix.size();
/// Games started within one second get these many names.
constexpr int namesPerSecond = 100;
/// A recorded game of thousands of turns is well under this.
constexpr std::uintmax_t largestRecording = 16 * 1024 * 1024;

bool isRecordingName(const std::string& name)
{
    return name.size() == nameLength && name.compare(0, prefix.size(), prefix) == 0
        && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ReplayLibrary ReplayLibrary::current()
{
    const fs::path& data = yb::RuntimeConfig::current().dataDirectory;
    return ReplayLibrary(data.empty() ? fs::path() : data / "replays");
}

ReplayLibrary::ReplayLibrary(fs::path folder)
    : m_folder(std::move(folder))
{
}

std::vector<fs::path> ReplayLibrary::recordings() const
{
    std::vector<fs::path> paths;
    std::error_code error;
    if (m_folder.empty() || !fs::is_directory(m_folder, error)) {
        return paths;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, error)) {
        if (entry.is_regular_file(error) && isRecordingName(entry.path().filename().string())) {
            paths.push_back(entry.path());
        }
    }
    // The names sort as the times they were made.
    std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) { return a > b; });
    return paths;
}

std::vector<ReplayLibrary::Entry> ReplayLibrary::recent() const
{
    std::vector<Entry> entries;
    for (const fs::path& path : recordings()) {
        if (entries.size() == kept) {
            break;
        }
        if (std::optional<Entry> entry = entryOf(path)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

std::optional<ReplayLibrary::Entry> ReplayLibrary::entryOf(const fs::path& path)
{
    std::error_code error;
    if (fs::file_size(path, error) > largestRecording || error) {
        return std::nullopt;
    }
    const ReplayFile::Parsed parsed = ReplayFile::parse(readAll(path));
    if (!parsed.recording) {
        return std::nullopt;
    }
    int stage = 0;
    for (const ReplayFile::Event& event : parsed.recording->events) {
        if (event.kind == ReplayFile::Event::Kind::Turn) {
            stage = event.turn.stage;
        }
    }
    // game-YYYYMMDD-HHMMSS-NN.txt
    const std::string name = path.filename().string();
    const std::string date = name.substr(5, 4) + "-" + name.substr(9, 2) + "-" + name.substr(11, 2);
    const std::string time = name.substr(14, 2) + ":" + name.substr(16, 2);
    return Entry { path, date + " " + time + "  stage " + std::to_string(stage) };
}

std::optional<fs::path> ReplayLibrary::newRecording(std::time_t now) const
{
    if (m_folder.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    fs::create_directories(m_folder, error);
    fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (!fs::is_directory(m_folder, error)) {
        yb::log("replays: no folder %s for the recordings", m_folder.c_str());
        return std::nullopt;
    }
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int serial = 0; serial < namesPerSecond; ++serial) {
        char name[64];
        std::snprintf(name, sizeof name, "game-%s-%02d.txt", stamp, serial);
        const fs::path path = m_folder / name;
        if (!fs::exists(path, error)) {
            return path;
        }
    }
    yb::log("replays: no free name for a game started at %s", stamp);
    return std::nullopt;
}

void ReplayLibrary::prune() const
{
    const std::vector<fs::path> paths = recordings();
    std::error_code error;
    for (std::size_t i = kept; i < paths.size(); ++i) {
        fs::remove(paths[i], error);
    }
}
