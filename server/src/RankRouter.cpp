#include "RankRouter.h"

#include "FormDecoder.h"
#include "ServerLog.h"

namespace rankd {
namespace {

constexpr std::string_view loginPath = "/vantu/Zephrix";
constexpr std::string_view globalRankPath = "/globalrank/vantu/Zephrix/facebook";
constexpr std::string_view friendRankPath = "/friendrank/vantu/Zephrix/facebook";
constexpr std::string_view reportScorePath = "/gamescore/vantu/Zephrix/facebook";
constexpr std::string_view bestScorePath = "/bestscore/vantu/Zephrix/facebook";

std::optional<std::string> valueOf(const FormDecoder::Fields& fields, std::string_view key)
{
    const auto found = fields.find(key);
    return found == fields.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

RankRouter::RankRouter(RankService& service, TokenVerifier* verifier, const ContentFiles* content)
    : m_service(service)
    , m_verifier(verifier)
    , m_content(content)
{
}

void RankRouter::handle(HttpExchange exchange, Responder respond)
{
    const std::string_view target = exchange.target;
    const std::size_t question = target.find('?');
    const std::string_view path = target.substr(0, question);
    // The query is read strictly and from the address alone, never from a form body of the same names.
    const std::optional<FormDecoder::Fields> query
        = FormDecoder::decode(question == std::string_view::npos ? std::string_view() : target.substr(question + 1));
    if (exchange.method == "POST" && path == loginPath) {
        login(exchange, query, std::move(respond));
        return;
    }
    if (exchange.method == "GET" && path == reportScorePath) {
        if (query) {
            m_service.reportScore(exchange.cookies, valueOf(*query, "score"), exchange.peer, std::move(respond));
        } else {
            respond(Answers::failure(Answers::Failure::Malformed));
        }
        return;
    }
    respond(answer(exchange, path, query));
}

void RankRouter::login(const HttpExchange& exchange, const std::optional<FormDecoder::Fields>& query, Responder respond)
{
    const std::optional<std::string> channel = query ? valueOf(*query, "ch") : std::nullopt;
    if (!channel) {
        respond(Answers::failure(Answers::Failure::Malformed));
        return;
    }
    std::variant<Reply, LoginForm> begun = m_service.beginLogin(*channel, exchange.body, exchange.peer);
    if (Reply* refused = std::get_if<Reply>(&begun)) {
        respond(std::move(*refused));
        return;
    }
    LoginForm& login = std::get<LoginForm>(begun);
    if (!m_verifier) {
        respond(m_service.finishLogin(login));
        return;
    }
    if (login.token.empty()) {
        respond(Answers::failure(Answers::Failure::NotVerified));
        return;
    }
    std::string token = std::move(login.token);
    std::string id = login.player.id;
    m_verifier->check(std::move(token), std::move(id),
        [this, login = std::move(login), respond = std::move(respond)](TokenVerdict verdict) {
            switch (verdict) {
            case TokenVerdict::Belongs:
                respond(m_service.finishLogin(login));
                return;
            case TokenVerdict::Refused:
                logLine("login: refused player %s: the social network does not vouch for the token",
                    login.player.id.c_str());
                respond(Answers::failure(Answers::Failure::NotVerified));
                return;
            case TokenVerdict::Unavailable:
                respond(Answers::failure(Answers::Failure::VerifierDown));
                return;
            }
        });
}

Reply RankRouter::answer(
    const HttpExchange& exchange, std::string_view path, const std::optional<FormDecoder::Fields>& query)
{
    const bool get = exchange.method == "GET";
    if (get && path == bestScorePath) {
        return m_service.bestScore(exchange.cookies);
    }
    if (get && path == friendRankPath) {
        return m_service.friendRank(exchange.cookies);
    }
    if (get && path == globalRankPath) {
        return m_service.globalRank(exchange.cookies);
    }
    if (get && m_content) {
        if (std::optional<Reply> picture = m_content->find(path)) {
            return std::move(*picture);
        }
    }
    return Answers::failure(Answers::Failure::NotFound);
}

} // namespace rankd
