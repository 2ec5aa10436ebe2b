#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// A read-only view of one value in a JsonDocument, with typed getters: each
/// checks the value's type first, and a value of another type reads as
/// missing. A missing value (a member that is not there, an index past the
/// end) is a view as well, of no type at all, so lookups chain without a
/// check between the steps. Valid while its document lives.
class JsonValue {
public:
    class Elements;

    /// A missing value.
    JsonValue() = default;

    [[nodiscard]] bool exists() const { return m_value != nullptr; }
    [[nodiscard]] bool isObject() const;
    [[nodiscard]] bool isArray() const;

    /// The member `name` of an object; missing when this is no object or has no such member.
    [[nodiscard]] JsonValue member(const char* name) const;
    /// The value at the end of a member path such as {"picture", "data", "url"};
    /// missing as soon as one step is. An empty path is this value.
    [[nodiscard]] JsonValue path(std::initializer_list<const char*> names) const;
    /// Element `index` of an array; missing when this is no array or it is shorter.
    [[nodiscard]] JsonValue element(std::size_t index) const;
    /// The number of elements of an array; 0 for any other value.
    [[nodiscard]] std::size_t size() const;
    /// The elements of an array in order, for a range-for; none for any other value.
    [[nodiscard]] Elements elements() const;

    /// The text of a string, embedded zero characters included.
    [[nodiscard]] std::optional<std::string> text() const;
    /// A number that is a 32-bit integer (not one written with a fraction or an exponent).
    [[nodiscard]] std::optional<int> integer() const;

private:
    friend class JsonDocument;
    explicit JsonValue(const rapidjson::Value* value)
        : m_value(value)
    {
    }

    /// Non-owning; null when missing.
    const rapidjson::Value* m_value = nullptr;
};

/// The elements of an array value, walked by index.
class JsonValue::Elements {
public:
    class Iterator {
    public:
        Iterator(JsonValue array, std::size_t index)
            : m_array(array)
            , m_index(index)
        {
        }
        JsonValue operator*() const { return m_array.element(m_index); }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        JsonValue m_array;
        std::size_t m_index;
    };

    explicit Elements(JsonValue array)
        : m_array(array)
    {
    }
    [[nodiscard]] Iterator begin() const { return { m_array, 0 }; }
    [[nodiscard]] Iterator end() const { return { m_array, m_array.size() }; }

private:
    JsonValue m_array;
};

/// JSON that comes from outside (the host, the ranking server, the game's
/// own files), parsed with rapidjson's iterative parser so that deep nesting
/// cannot exhaust the stack. It logs nothing: each reader logs its own line
/// when parsed() is false.
class JsonDocument {
public:
    explicit JsonDocument(std::string_view text);
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    [[nodiscard]] bool parsed() const;
    /// The top-level value; missing when the text did not parse.
    [[nodiscard]] JsonValue root() const;

private:
    std::unique_ptr<rapidjson::Document> m_document;
};
