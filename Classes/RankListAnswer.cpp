#include "RankListAnswer.h"

#include "JsonDocument.h"
#include "base/Log.h"

namespace {

std::string textAt(JsonValue object, const char* name)
{
    return object.member(name).text().value_or(std::string());
}

int intAt(JsonValue object, const char* name)
{
    return object.member(name).integer().value_or(0);
}

/// The entries of `array`; none when it is no array. An element that is no
/// object is an entry of empty texts and zeros.
std::vector<RankEntry> readEntries(JsonValue array)
{
    std::vector<RankEntry> entries;
    entries.reserve(array.size());
    for (const JsonValue item : array.elements()) {
        entries.push_back(
            { textAt(item, "nickname"), textAt(item, "uuid1"), intAt(item, "score"), intAt(item, "status") });
    }
    return entries;
}

/// The top-level object of `document`, missing when it is none; logs the
/// failure when the text did not parse.
JsonValue objectOf(const JsonDocument& document)
{
    if (!document.parsed()) {
        yb::log("Parsing to document failed");
        return {};
    }
    const JsonValue root = document.root();
    return root.isObject() ? root : JsonValue();
}

} // namespace

std::optional<RankListAnswer> RankListAnswer::readFriends(std::string_view text, const std::string& userId)
{
    const JsonDocument document(text);
    const JsonValue answerObject = objectOf(document);
    if (!answerObject.exists()) {
        return std::nullopt;
    }
    RankListAnswer answer;
    answer.entries = readEntries(answerObject.member("data"));
    for (std::size_t i = 0; i < answer.entries.size() && !userId.empty(); ++i) {
        if (answer.entries[i].uuid == userId) {
            answer.ownRank = static_cast<int>(i) + 1;
            answer.ownScore = answer.entries[i].score;
            break;
        }
    }
    return answer;
}

std::optional<RankListAnswer> RankListAnswer::readGlobal(std::string_view text)
{
    const JsonDocument document(text);
    const JsonValue answerObject = objectOf(document);
    if (!answerObject.exists()) {
        return std::nullopt;
    }
    // "data" is [entries, own object]; either may be missing.
    const JsonValue data = answerObject.member("data");
    RankListAnswer answer;
    answer.entries = readEntries(data.element(0));
    answer.ownRank = intAt(data.element(1), "rank");
    answer.ownScore = intAt(data.element(1), "score");
    return answer;
}
