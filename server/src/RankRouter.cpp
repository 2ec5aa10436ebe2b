#include "RankRouter.h"

#include "FormDecoder.h"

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

RankRouter::RankRouter(RankService& service)
    : m_service(service)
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

Reply RankRouter::answer(
    const HttpExchange& exchange, std::string_view path, const std::optional<FormDecoder::Fields>& query)
{
    const bool get = exchange.method == "GET";
    if (exchange.method == "POST" && path == loginPath) {
        const std::optional<std::string> channel = query ? valueOf(*query, "ch") : std::nullopt;
        return channel ? m_service.login(*channel, exchange.body, exchange.peer)
                       : Answers::failure(Answers::Failure::Malformed);
    }
    if (get && path == bestScorePath) {
        return m_service.bestScore(exchange.cookies);
    }
    if (get && path == friendRankPath) {
        return m_service.friendRank(exchange.cookies);
    }
    if (get && path == globalRankPath) {
        return m_service.globalRank(exchange.cookies);
    }
    return Answers::failure(Answers::Failure::NotFound);
}

} // namespace rankd
