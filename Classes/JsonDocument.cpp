#include "JsonDocument.h"

#include <rapidjson/document.h>

bool JsonValue::isObject() const
{
    return m_value && m_value->IsObject();
}

bool JsonValue::isArray() const
{
    return m_value && m_value->IsArray();
}

JsonValue JsonValue::member(const char* name) const
{
    if (!isObject()) {
        return {};
    }
    const auto found = m_value->FindMember(name);
    return found == m_value->MemberEnd() ? JsonValue() : JsonValue(&found->value);
}

JsonValue JsonValue::path(std::initializer_list<const char*> names) const
{
    JsonValue value = *this;
    for (const char* name : names) {
        value = value.member(name);
    }
    return value;
}

JsonValue JsonValue::element(std::size_t index) const
{
    if (index >= size()) {
        return {};
    }
    return JsonValue(&(*m_value)[static_cast<rapidjson::SizeType>(index)]);
}

std::size_t JsonValue::size() const
{
    return isArray() ? m_value->Size() : 0;
}

JsonValue::Elements JsonValue::elements() const
{
    return Elements(*this);
}

std::optional<std::string> JsonValue::text() const
{
    if (!m_value || !m_value->IsString()) {
        return std::nullopt;
    }
    return std::string(m_value->GetString(), m_value->GetStringLength());
}

std::optional<int> JsonValue::integer() const
{
    if (!m_value || !m_value->IsInt()) {
        return std::nullopt;
    }
    return m_value->GetInt();
}

JsonDocument::JsonDocument(std::string_view text)
    : m_document(std::make_unique<rapidjson::Document>())
{
    // An empty view may carry no pointer at all; the parser wants one.
    const char* data = text.empty() ? "" : text.data();
    m_document->Parse<rapidjson::kParseIterativeFlag>(data, text.size());
}

JsonDocument::~JsonDocument() = default;

bool JsonDocument::parsed() const
{
    return !m_document->HasParseError();
}

JsonValue JsonDocument::root() const
{
    return parsed() ? JsonValue(m_document.get()) : JsonValue();
}
