#include "BoardText.h"

#include "base/Log.h"

#include <rapidjson/document.h>

#include <cstdio>

namespace {

constexpr rapidjson::SizeType entriesPerRecord = 4;

/// The record of `value`, or nothing when it has too few or non-integer entries.
std::optional<BoardText::Record> readRecord(const rapidjson::Value& value)
{
    if (value.Size() < entriesPerRecord) {
        return std::nullopt;
    }
    for (rapidjson::SizeType i = 0; i < entriesPerRecord; ++i) {
        if (!value[i].IsInt()) {
            return std::nullopt;
        }
    }
    return BoardText::Record { value[0].GetInt(), value[1].GetInt(), value[2].GetInt(), value[3].GetInt() };
}

} // namespace

std::string BoardText::format(const std::vector<Record>& records)
{
    std::string text = "{\"data\": [";
    bool first = true;
    for (const Record& record : records) {
        // Room for four 32-bit integers, the commas and the brackets.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, first ? "[%d,%d,%d,%d]" : ",[%d,%d,%d,%d]", record.x, record.y,
            record.kind, record.count);
        text += buffer;
        first = false;
    }
    text += "]}";
    return text;
}

std::optional<std::vector<BoardText::Record>> BoardText::parse(std::string_view text)
{
    rapidjson::Document document;
    // The iterative parser: nesting cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        yb::log("GetBricksFromDB: Parsing to document failed");
        return std::nullopt;
    }
    std::vector<Record> records;
    if (!document.IsObject()) {
        return records;
    }
    const auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsArray()) {
        return records;
    }
    for (const rapidjson::Value& element : data->value.GetArray()) {
        if (!element.IsArray()) {
            break;
        }
        if (std::optional<Record> record = readRecord(element)) {
            records.push_back(*record);
        }
    }
    return records;
}
