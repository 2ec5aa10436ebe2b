/*
 * Looks up typed values by key and notes every key asked for, so that leftovers can be reported.
 * The typed getters go through one private lookup, which is what makes unreadKeys complete; it
 * must therefore be called after the reading is done.
 */
#include "Args.h"

#include <charconv>
#include <cstdlib>

namespace yb::assetgen {

Args::Args(std::map<std::string, std::string> values) : m_values(std::move(values)) {}

const std::string* Args::find(const std::string& key) const
{
    // Noted even when the key is absent, which is harmless because unreadKeys walks the present
    // keys.
    m_read.insert(key);
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool Args::has(const std::string& key) const
{
    return find(key) != nullptr;
}

std::string Args::text(const std::string& key, const std::string& fallback) const
{
    const std::string* value = find(key);
    return value ? *value : fallback;
}

int Args::integer(const std::string& key, int fallback) const
{
    const std::string* value = find(key);
    if (!value)
        return fallback;
    int result = fallback;
    // On failure from_chars leaves the result alone, so "abc" or an overflowing number gives the
    // fallback, while "12px" gives 12.
    std::from_chars(value->data(), value->data() + value->size(), result);
    return result;
}

double Args::number(const std::string& key, double fallback) const
{
    const std::string* value = find(key);
    if (!value)
        return fallback;
    char* end = nullptr;
    double result = std::strtod(value->c_str(), &end);
    // An unmoved end pointer means that no number was found at the start of the text.
    return end == value->c_str() ? fallback : result;
}

std::vector<std::string> Args::unreadKeys() const
{
    std::vector<std::string> unread;
    for (const auto& [key, value] : m_values)
        if (!m_read.count(key))
            unread.push_back(key);
    return unread;
}

} // namespace yb::assetgen
