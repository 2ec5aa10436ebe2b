#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

namespace yb {

/// Copies every log line into a file as well as stderr while it lives.
class LogFile {
public:
    /// Opens (truncates) `path` and installs itself as the log sink; null
    /// when the file cannot be written (the caller reports it). Caller owns it.
    [[nodiscard]] static std::unique_ptr<LogFile> open(const std::filesystem::path& path);

    /// Only open() can name the key, so only it constructs.
    class Key {
        friend class LogFile;
        Key() = default;
    };
    LogFile(Key, std::ofstream file);
    /// Restores the default sink.
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

private:
    void write(std::string_view tag, std::string_view line);

    std::ofstream m_file;
};

} // namespace yb
