#include "Answers.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace rankd {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

struct FailureInfo {
    const char* code;
    int status;
    const char* message;
};

FailureInfo infoOf(Answers::Failure failure)
{
    switch (failure) {
    case Answers::Failure::NoSession:
        return { "01", 401, "no session: log in first" };
    case Answers::Failure::UnknownSession:
        return { "02", 401, "unknown session: log in again" };
    case Answers::Failure::Malformed:
        return { "03", 400, "malformed request" };
    case Answers::Failure::BadScore:
        return { "04", 400, "the score must be a whole number from 0 to 2147483647" };
    case Answers::Failure::Refused:
        return { "05", 403, "this player may not log in here" };
    case Answers::Failure::TooLarge:
        return { "06", 413, "request body too large" };
    case Answers::Failure::HeadersTooLarge:
        return { "03", 431, "request headers too large" };
    case Answers::Failure::NotFound:
        return { "07", 404, "no such request" };
    case Answers::Failure::TooMany:
        return { "08", 429, "too many requests: try again later" };
    case Answers::Failure::NotVerified:
        return { "09", 403, "the social network does not vouch for this login" };
    case Answers::Failure::VerifierDown:
        return { "10", 503, "the login cannot be checked now: try again later" };
    case Answers::Failure::StoreFailed:
        break;
    }
    return { "99", 500, "server error" };
}

// The length is passed along, so a value with a zero byte inside is written whole.
void writeText(Writer& writer, const char* key, const std::string& value)
{
    writer.Key(key);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// Leaves the object open: the caller adds its fields and must call EndObject before finish.
void startSuccess(Writer& writer)
{
    writer.StartObject();
    writer.Key("code");
    writer.String("00");
}

/// What an entry carries beside its name, id, score and picture.
enum class EntryExtra { Rank, Status };

void writeEntries(Writer& writer, const std::vector<RankEntry>& entries, EntryExtra extra)
{
    writer.StartArray();
    for (const RankEntry& entry : entries) {
        writer.StartObject();
        writeText(writer, "nickname", entry.name);
        writeText(writer, "uuid1", entry.id);
        writer.Key("score");
        writer.Int64(entry.score);
        writeText(writer, "picture", entry.picture);
        if (extra == EntryExtra::Status) {
            writer.Key("status");
            writer.Int64(entry.previousRank == 0 ? 0 : entry.previousRank - entry.rank);
        } else {
            writer.Key("rank");
            writer.Int64(entry.rank);
        }
        writer.EndObject();
    }
    writer.EndArray();
}

// Copies the text out, because the buffer is a local of the calling builder.
Reply finish(rapidjson::StringBuffer& buffer)
{
    return Reply { 200, std::string(buffer.GetString(), buffer.GetSize()), {} };
}

} // namespace

Reply Answers::failure(Failure failure)
{
    const FailureInfo info = infoOf(failure);
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("code");
    writer.String(info.code);
    writer.Key("message");
    writer.String(info.message);
    writer.EndObject();
    Reply reply = finish(buffer);
    // finish has set 200, so the failure's own status must replace it afterwards.
    reply.status = info.status;
    return reply;
}

Reply Answers::ok()
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    startSuccess(writer);
    writer.EndObject();
    return finish(buffer);
}

Reply Answers::bestScore(std::int64_t score)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    startSuccess(writer);
    writer.Key("score");
    writer.Int64(score);
    writer.EndObject();
    return finish(buffer);
}

Reply Answers::friends(const std::vector<RankEntry>& entries)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    startSuccess(writer);
    writer.Key("data");
    writeEntries(writer, entries, EntryExtra::Rank);
    writer.EndObject();
    return finish(buffer);
}

Reply Answers::global(const std::vector<RankEntry>& entries, const Standing& own)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    startSuccess(writer);
    writer.Key("data");
    writer.StartArray();
    writeEntries(writer, entries, EntryExtra::Status);
    writer.StartObject();
    writer.Key("rank");
    writer.Int64(own.rank);
    writer.Key("score");
    writer.Int64(own.score);
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    return finish(buffer);
}

} // namespace rankd
