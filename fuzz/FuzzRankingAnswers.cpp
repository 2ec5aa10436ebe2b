// The ranking server's answers: the login's header block and the JSON bodies
// of the best score and the rank lists. Traps when a reading breaks its promise.
#include "RankingAnswers.h"
#include "base/Log.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    yb::setLogSink([](std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::optional<std::string> cookie = RankingAnswers::sessionCookie(input);
    // A stored session must make one header line of its own.
    if (cookie
        && (!cookie->starts_with(RankingAnswers::sessionCookieName)
            || cookie->find_first_of(";\r\n") != std::string::npos)) {
        __builtin_trap();
    }

    const RankingAnswers::BestScore best = RankingAnswers::readBestScore(input);
    if (best.score && !best.isObject) {
        __builtin_trap();
    }
    if (RankingAnswers::isAcceptedRankList(input) && !best.isObject) {
        __builtin_trap();
    }
    return 0;
}
