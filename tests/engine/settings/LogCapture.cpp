/*
 * Hands the logger a callback that keeps the lines whose tag matches exactly, and replaces it with
 * an empty one on destruction, since the callback points at this object.
 */
#include "LogCapture.h"

#include "base/Log.h"

#include <algorithm>

namespace yb::test {

LogCapture::LogCapture(std::string tag)
    : m_tag(std::move(tag))
{
    setLogSink([this](std::string_view lineTag, std::string_view line) {
        if (lineTag == m_tag) {
            m_lines.emplace_back(line);
        }
    });
}

LogCapture::~LogCapture()
{
    setLogSink({});
}

int LogCapture::count(const std::string& text) const
{
    return static_cast<int>(std::count_if(
        m_lines.begin(), m_lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

} // namespace yb::test
