#include "ContentFiles.h"

#include "ServerLog.h"

#include <fstream>
#include <iterator>
#include <map>

namespace rankd {
namespace {

constexpr int cacheSeconds = 86'400;

bool isPlainName(std::string_view name)
{
    if (name.empty() || name.front() == '.') {
        return false;
    }
    for (const char character : name) {
        const bool plain = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
            || (character >= '0' && character <= '9') || character == '.' || character == '-' || character == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> pictureType(const std::filesystem::path& file)
{
    static const std::map<std::string, std::string> types = { { ".png", "image/png" }, { ".jpg", "image/jpeg" },
        { ".jpeg", "image/jpeg" }, { ".gif", "image/gif" }, { ".webp", "image/webp" } };
    const auto found = types.find(file.extension().string());
    return found == types.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

ContentFiles::ContentFiles(const std::filesystem::path& directory)
{
    std::error_code error;
    const std::filesystem::path root = std::filesystem::canonical(directory, error);
    if (error || !std::filesystem::is_directory(root, error)) {
        logLine("content: %s is no directory", directory.c_str());
        return;
    }
    m_root = root;
}

std::optional<Reply> ContentFiles::find(std::string_view path) const
{
    if (!path.starts_with('/')) {
        return std::nullopt;
    }
    std::filesystem::path file = m_root;
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (!isPlainName(name)) {
            return std::nullopt;
        }
        file /= std::string(name);
        start = end + 1;
    }
    const std::optional<std::string> type = pictureType(file);
    std::error_code error;
    // Links are followed to their real place, which must still be inside the directory.
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    const auto [rootEnd, realAt] = std::mismatch(m_root.begin(), m_root.end(), real.begin(), real.end());
    if (!type || error || rootEnd != m_root.end() || !std::filesystem::is_regular_file(real, error)
        || std::filesystem::file_size(real, error) > maxFileBytes || error) {
        return std::nullopt;
    }
    std::ifstream in(real, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        return std::nullopt;
    }
    Reply reply;
    reply.body = std::move(bytes);
    reply.contentType = *type;
    reply.cacheSeconds = cacheSeconds;
    return reply;
}

} // namespace rankd
