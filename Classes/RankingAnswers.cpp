#include "RankingAnswers.h"

#include "JsonReader.h"

namespace {

bool hasSuccessCode(const JsonReader& answer)
{
    return answer.stringAt({ "code" }) == "00";
}

} // namespace

std::optional<std::string> RankingAnswers::sessionCookie(std::string_view headerBlock)
{
    const std::size_t start = headerBlock.find(sessionCookieName);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    // The line end matters as much as ";": a cookie that ran on into the next
    // header lines would carry them into every later request.
    const std::size_t end = headerBlock.find_first_of(";\r\n", start);
    return std::string(headerBlock.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

RankingAnswers::BestScore RankingAnswers::readBestScore(std::string_view body)
{
    const JsonReader answer(body);
    BestScore read;
    read.isObject = answer.isObject();
    if (hasSuccessCode(answer)) {
        read.score = answer.intAt("score");
    }
    return read;
}

bool RankingAnswers::isAcceptedRankList(std::string_view body)
{
    const JsonReader answer(body);
    return hasSuccessCode(answer);
}
