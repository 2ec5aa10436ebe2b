#include "JsonReader.h"

#include "base/Log.h"

JsonReader::JsonReader(std::string_view text)
    : m_document(text)
{
    if (!m_document.parsed()) {
        yb::log("Parsing to document failed");
    }
}

std::optional<std::string> JsonReader::stringAt(std::initializer_list<const char*> path) const
{
    if (!isObject()) {
        return std::nullopt;
    }
    return m_document.root().path(path).text();
}

std::optional<int> JsonReader::intAt(const char* name) const
{
    return m_document.root().member(name).integer();
}
