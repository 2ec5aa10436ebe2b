#include "support/LogCapture.h"

#include "base/Log.h"

#include <algorithm>

namespace yb::test {

LogCapture::LogCapture()
{
    setLogSink([this](std::string_view tag, std::string_view line) { add(tag, line); });
}

LogCapture::LogCapture(std::string tag)
    : m_tag(std::move(tag))
{
    setLogSink([this](std::string_view lineTag, std::string_view line) { add(lineTag, line); });
}

LogCapture::~LogCapture()
{
    setLogSink({});
}

void LogCapture::add(std::string_view tag, std::string_view line)
{
    std::lock_guard lock(m_mutex);
    if (!m_tag) {
        m_lines.push_back(std::string(tag) + ": " + std::string(line));
    } else if (tag == *m_tag) {
        m_lines.emplace_back(line);
    }
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int LogCapture::count(std::string_view text) const
{
    const std::vector<std::string> all = lines();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [text](const std::string& line) { return line.find(text) != line.npos; }));
}

int LogCapture::countLine(std::string_view line) const
{
    const std::vector<std::string> all = lines();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
}

} // namespace yb::test
