/*
 * Parses a text once in the constructor and then answers typed lookups from the parsed document.
 * stringAt() and intAt() both go through valueAt(), which walks the member names, and then check
 * the type of what it found. A failed parse makes each lookup return nothing.
 */
#include "JsonReader.h"

#include "base/Log.h"

JsonReader::JsonReader(std::string_view text)
{
    // An empty view may carry no pointer at all; the parser wants one.
    const char* data = text.empty() ? "" : text.data();
    m_document.Parse<rapidjson::kParseIterativeFlag>(data, text.size());
    if (m_document.HasParseError()) {
        yb::log("Parsing to document failed");
    }
}

const rapidjson::Value* JsonReader::valueAt(std::initializer_list<const char*> path) const
{
    if (!isObject()) {
        return nullptr;
    }
    const rapidjson::Value* value = &m_document;
    for (const char* name : path) {
        // FindMember() may be called only on an object, so each step is checked before going
        // deeper.
        if (!value->IsObject()) {
            return nullptr;
        }
        const auto member = value->FindMember(name);
        if (member == value->MemberEnd()) {
            return nullptr;
        }
        value = &member->value;
    }
    return value;
}

std::optional<std::string> JsonReader::stringAt(std::initializer_list<const char*> path) const
{
    const rapidjson::Value* value = valueAt(path);
    if (!value || !value->IsString()) {
        return std::nullopt;
    }
    // Passing the length keeps texts that contain a zero character whole.
    return std::string(value->GetString(), value->GetStringLength());
}

std::optional<int> JsonReader::intAt(const char* name) const
{
    const rapidjson::Value* value = valueAt({ name });
    // Fractions and numbers beyond 32 bits, such as 3000000000, are not ints here.
    if (!value || !value->IsInt()) {
        return std::nullopt;
    }
    return value->GetInt();
}
