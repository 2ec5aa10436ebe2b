/*
 * Turns the text of a rank-list answer into plain entries plus the player's own rank and score.
 * Both readers parse into a local document and return nothing when the root is no object; past
 * that point a missing or mistyped member falls back to a default instead of failing. The friends
 * reader finds the own place by searching the entries, while the global reader takes it from a
 * separate object.
 */
#include "RankListAnswer.h"

#include "base/Log.h"

#include <rapidjson/document.h>

namespace {

/// An empty array for the members that are missing or are no array.
const rapidjson::Value& emptyArray()
{
    // Static because arrayAt hands out a reference, which has to outlive the call.
    static const rapidjson::Value empty(rapidjson::kArrayType);
    return empty;
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name)
{
    // FindMember may only be called on an object, and array items can be of any JSON type.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

const rapidjson::Value& arrayAt(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* value = member(object, name);
    return value && value->IsArray() ? *value : emptyArray();
}

std::string textAt(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* value = member(object, name);
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

int intAt(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* value = member(object, name);
    // IsInt fails for fractions and for values outside 32 bits, so 12.5 and 3000000000 both read
    // as 0.
    return value && value->IsInt() ? value->GetInt() : 0;
}

std::vector<RankEntry> readEntries(const rapidjson::Value& array)
{
    std::vector<RankEntry> entries;
    entries.reserve(array.Size());
    for (const rapidjson::Value& item : array.GetArray()) {
        // An item that is no object still adds an empty entry, so the positions, and with them the
        // ranks, do not shift.
        entries.push_back(
            { textAt(item, "nickname"), textAt(item, "uuid1"), intAt(item, "score"), intAt(item, "status") });
    }
    return entries;
}

/// Parses `text` with the iterative parser, so deep nesting cannot exhaust
/// the stack; false when it is no JSON object.
bool parseObject(std::string_view text, rapidjson::Document& document)
{
    // A default-made string_view has a null data pointer; the parser gets a valid one instead.
    const char* data = text.empty() ? "" : text.data();
    document.Parse<rapidjson::kParseIterativeFlag>(data, text.size());
    if (document.HasParseError()) {
        yb::log("Parsing to document failed");
        return false;
    }
    return document.IsObject();
}

} // namespace

std::optional<RankListAnswer> RankListAnswer::readFriends(std::string_view text, const std::string& userId)
{
    rapidjson::Document document;
    if (!parseObject(text, document)) {
        return std::nullopt;
    }
    RankListAnswer answer;
    answer.entries = readEntries(arrayAt(document, "data"));
    // Entries without "uuid1" carry an empty id, so an empty userId would match the first of them.
    // A match at i = 2 gives rank 3.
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
    rapidjson::Document document;
    if (!parseObject(text, document)) {
        return std::nullopt;
    }
    // This points into the document, which ends with the function; the entries copy their texts
    // and may outlive it.
    const rapidjson::Value& data = arrayAt(document, "data");
    RankListAnswer answer;
    if (data.Size() > 0 && data[0].IsArray()) {
        answer.entries = readEntries(data[0]);
    }
    if (data.Size() > 1) {
        answer.ownRank = intAt(data[1], "rank");
        answer.ownScore = intAt(data[1], "score");
    }
    return answer;
}
