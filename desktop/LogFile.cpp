/*
 * Sends log lines to stderr and a flushed file through a process-wide sink that exists as long as
 * the LogFile object.
 */
#include "LogFile.h"

#include "base/Log.h"

#include <iostream>

namespace yb {

std::unique_ptr<LogFile> LogFile::open(const std::filesystem::path& path)
{
    std::ofstream file(path, std::ios::out | std::ios::trunc);
    if (!file) {
        return nullptr;
    }
    auto logFile = std::make_unique<LogFile>(Key(), std::move(file));
    // The sink keeps a raw pointer, which stays valid because returning the unique_ptr does not
    // move the object.
    setLogSink([target = logFile.get()](std::string_view tag, std::string_view line) { target->write(tag, line); });
    return logFile;
}

LogFile::LogFile(Key, std::ofstream file)
    : m_file(std::move(file))
{
}

LogFile::~LogFile()
{
    setLogSink({});
}

void LogFile::write(std::string_view tag, std::string_view line)
{
    std::cerr << tag << ": " << line << '\n';
    // Flushed line by line so that a crash keeps everything before it.
    m_file << tag << ": " << line << std::endl;
}

} // namespace yb
