#include "RankdClient.h"

#include "FormEncoder.h"

namespace rankd::test {
namespace {

constexpr const char* loginTarget = "/vantu/Zephrix?ch=facebook";

// A missing key and a value of another type both read as 0, so 0 does not prove that the server
// sent a zero. IsObject has to come first, because RapidJSON asserts when HasMember is called on
// anything else.
std::int64_t numberAt(const rapidjson::Value& object, const char* key)
{
    return object.IsObject() && object.HasMember(key) && object[key].IsInt64() ? object[key].GetInt64() : 0;
}

std::string textAt(const rapidjson::Value& object, const char* key)
{
    return object.IsObject() && object.HasMember(key) && object[key].IsString() ? object[key].GetString() : "";
}

} // namespace

RankdClient::RankdClient(const std::string& base)
    : m_client(base)
{
    m_client.set_connection_timeout(10);
    m_client.set_read_timeout(30);
}

void RankdClient::trustCertificate(const std::string& pemFile)
{
    m_client.set_ca_cert_path(pemFile.c_str());
    // A self-signed certificate is its own issuer, so the same file can serve as the CA file that
    // verification checks against.
    m_client.enable_server_certificate_verification(true);
}

void RankdClient::setTimeout(std::chrono::milliseconds timeout)
{
    m_client.set_read_timeout(timeout);
}

Answer RankdClient::read(const httplib::Result& result)
{
    Answer answer;
    if (!result) {
        return answer;
    }
    answer.status = result->status;
    answer.body = result->body;
    answer.setCookie = result->get_header_value("Set-Cookie");
    answer.retryAfter = result->get_header_value("Retry-After");
    answer.json.Parse(answer.body.c_str());
    answer.code = textAt(answer.json, "code");
    return answer;
}

Answer RankdClient::loginAnswer(
    const std::string& id, const std::string& name, const std::optional<std::string>& friends)
{
    FormEncoder form;
    form.add("token", "social-token").add("id", id).add("name", name).add("picture", "https://pictures.test/" + id);
    if (friends) {
        form.add("friends", *friends);
    }
    return post(loginTarget, form.text());
}

std::string RankdClient::login(
    const std::string& id, const std::string& name, const std::optional<std::string>& friends)
{
    const Answer answer = loginAnswer(id, name, friends);
    // Cut as the game cuts it: from the name to the first ";".
    const std::size_t start = answer.setCookie.find("quorrel:session=");
    if (answer.status != 200 || start == std::string::npos) {
        return {};
    }
    // "quorrel:session=abc; Path=/" gives "quorrel:session=abc". Without a ";" find returns npos,
    // and the count is still large enough for substr to take the rest.
    return answer.setCookie.substr(start, answer.setCookie.find(';', start) - start);
}

Answer RankdClient::post(const std::string& target, const std::string& body)
{
    return read(m_client.Post(target.c_str(), body, "application/x-www-form-urlencoded"));
}

Answer RankdClient::get(const std::string& target, const std::string& session)
{
    httplib::Headers headers;
    if (!session.empty()) {
        headers.emplace("cookie", session);
    }
    return read(m_client.Get(target.c_str(), headers));
}

Answer RankdClient::report(const std::string& session, const std::string& score)
{
    return get("/gamescore/vantu/Zephrix/facebook?score=" + score, session);
}

Answer RankdClient::bestScore(const std::string& session)
{
    return get("/bestscore/vantu/Zephrix/facebook", session);
}

Answer RankdClient::friends(const std::string& session)
{
    return get("/friendrank/vantu/Zephrix/facebook", session);
}

Answer RankdClient::global(const std::string& session)
{
    return get("/globalrank/vantu/Zephrix/facebook", session);
}

std::vector<ListRow> RankdClient::rows(const Answer& answer)
{
    std::vector<ListRow> rows;
    if (!answer.json.IsObject() || !answer.json.HasMember("data") || !answer.json["data"].IsArray()) {
        return rows;
    }
    const rapidjson::Value& data = answer.json["data"];
    // The global list nests its rows, as in [[row, row], own], while the friends list is [row,
    // row]. An empty array counts as the second form and gives no rows.
    const bool global = !data.Empty() && data[0].IsArray();
    for (const rapidjson::Value& entry : (global ? data[0] : data).GetArray()) {
        rows.push_back(
            { textAt(entry, "nickname"), textAt(entry, "uuid1"), numberAt(entry, "score"), numberAt(entry, "status") });
    }
    return rows;
}

std::pair<std::int64_t, std::int64_t> RankdClient::own(const Answer& answer)
{
    // Only meaningful for a global answer: in a friends list data[1] would be the second entry.
    // The pair of -1 marks an absent object, while fields missing from a present one read as 0.
    if (!answer.json.IsObject() || !answer.json.HasMember("data") || !answer.json["data"].IsArray()
        || answer.json["data"].Size() < 2) {
        return { -1, -1 };
    }
    const rapidjson::Value& own = answer.json["data"][1];
    return { numberAt(own, "rank"), numberAt(own, "score") };
}

} // namespace rankd::test
