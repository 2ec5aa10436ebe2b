#include "BoardText.h"

#include "JsonDocument.h"
#include "base/Log.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::size_t entriesPerRecord = 4;

/// The record of `value`, or nothing when it has too few or non-integer entries.
std::optional<BoardText::Record> readRecord(JsonValue value)
{
    std::array<int, entriesPerRecord> entries {};
    for (std::size_t i = 0; i < entriesPerRecord; ++i) {
        const std::optional<int> entry = value.element(i).integer();
        if (!entry) {
            return std::nullopt;
        }
        entries[i] = *entry;
    }
    return BoardText::Record { entries[0], entries[1], entries[2], entries[3] };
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
    const JsonDocument document(text);
    if (!document.parsed()) {
        yb::log("GetBricksFromDB: Parsing to document failed");
        return std::nullopt;
    }
    std::vector<Record> records;
    for (const JsonValue element : document.root().member("data").elements()) {
        if (!element.isArray()) {
            break;
        }
        if (std::optional<Record> record = readRecord(element)) {
            records.push_back(*record);
        }
    }
    return records;
}
