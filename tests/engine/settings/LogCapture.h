#pragma once

#include <string>
#include <vector>

namespace yb::test {

/// Collects the log lines of one tag while it lives, then restores the default sink.
class LogCapture {
public:
    explicit LogCapture(std::string tag);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    /// How many lines contain the text.
    [[nodiscard]] int count(const std::string& text) const;

private:
    std::string m_tag;
    std::vector<std::string> m_lines;
};

} // namespace yb::test
