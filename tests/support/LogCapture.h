#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yb::test {

/// Collects the log lines while it lives, then restores the default sink;
/// safe against lines logged from other threads (the HTTP worker's).
class LogCapture {
public:
    /// Every line, as "tag: text".
    LogCapture();
    /// Only the lines of `tag`, as their text alone.
    explicit LogCapture(std::string tag);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> lines() const;
    /// Lines that contain `text`.
    [[nodiscard]] int count(std::string_view text) const;
    /// Lines equal to `line`.
    [[nodiscard]] int countLine(std::string_view line) const;
    /// Lines equal to "yarrowbit: " + `line`: the game's own untagged log lines.
    [[nodiscard]] int countGameLine(std::string_view line) const
    {
        return countLine("yarrowbit: " + std::string(line));
    }

private:
    void add(std::string_view tag, std::string_view line);

    const std::optional<std::string> m_tag;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace yb::test
