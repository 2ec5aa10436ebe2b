#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace yb::assetgen {

/// The KEY=VALUE arguments of one manifest line. Reads are recorded so that
/// the generator can refuse a line with a misspelt (never read) argument.
class Args {
public:
    Args() = default;
    explicit Args(std::map<std::string, std::string> values);

    bool has(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback = {}) const;
    int integer(const std::string& key, int fallback = 0) const;
    double number(const std::string& key, double fallback = 0.0) const;
    bool flag(const std::string& key) const { return integer(key, 0) != 0; }

    /// Keys present on the line that no read has asked for.
    std::vector<std::string> unreadKeys() const;

private:
    const std::string* find(const std::string& key) const;

    std::map<std::string, std::string> m_values;
    mutable std::set<std::string> m_read;
};

} // namespace yb::assetgen
