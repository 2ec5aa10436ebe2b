/*
 * Covers the text the game exchanges with its services: profile JSON, form fields, the session
 * cookie in a reply's headers and the best-score answer. Input of the wrong shape must give
 * nothing or leave the old value in place. A profile keeps its members from one call to the next,
 * so its tests load it twice and look at what survived. The cookie and the score are read by
 * static functions from a single text.
 */
#include "FormEncoder.h"
#include "MyFaceBookData.h"
#include "RankingAnswers.h"
#include "ServicesTest.h"

#include <optional>
#include <string>

namespace yb::test {
namespace {

// Loaded ahead of each row's own JSON, so a member that the row does not set is recognised by its
// old value.
const char* const fullProfile = R"({"id":"42","name":"Zoë","picture":{"data":{"url":"https://pics/42.jpg"}}})";

struct ProfileCase {
    const char* json;
    const char* userId;
    const char* name;
    const char* picture;
};

class ProfileTest : public ServicesTest, public ::testing::WithParamInterface<ProfileCase> { };

TEST_P(ProfileTest, FillsOnlyTheStringMembersItFinds)
{
    MyFaceBookData profile;
    profile.setFBData(fullProfile);
    profile.setFBData(GetParam().json);
    EXPECT_EQ(profile.getUserID(), GetParam().userId);
    EXPECT_EQ(profile.getName(), GetParam().name);
    EXPECT_EQ(profile.getPicture(), GetParam().picture);
    // The input is logged whether it parses or not.
    EXPECT_EQ(m_log.countGameLine(std::string("fbData is ") + GetParam().json), 1);
}

// Each member is judged by itself: a string replaces the old value, even an empty string, while a
// number, an array or null leaves it. Text that is not valid JSON from start to end changes
// nothing, so an object without its closing brace and one with words after it both keep the id 42.
INSTANTIATE_TEST_SUITE_P(Profiles, ProfileTest,
    ::testing::Values(ProfileCase { R"({"id":"7","name":"Ann","picture":{"data":{"url":"u"}}})", "7", "Ann", "u" },
        ProfileCase { R"({"id":"7","name":"Ann","picture":{"size":3}})", "7", "Ann", "https://pics/42.jpg" },
        ProfileCase {
            R"({"id":7,"name":["Ann"],"picture":{"data":{"url":null}}})", "42", "Zoë", "https://pics/42.jpg" },
        ProfileCase { R"({"picture":"u"})", "42", "Zoë", "https://pics/42.jpg" },
        ProfileCase { R"({"name":"","id":""})", "", "", "https://pics/42.jpg" },
        ProfileCase { R"(["id","7"])", "42", "Zoë", "https://pics/42.jpg" },
        ProfileCase { R"("just text")", "42", "Zoë", "https://pics/42.jpg" },
        ProfileCase { "", "42", "Zoë", "https://pics/42.jpg" },
        ProfileCase { R"({"id":"7")", "42", "Zoë", "https://pics/42.jpg" },
        ProfileCase { R"({"id":"7"} trailing)", "42", "Zoë", "https://pics/42.jpg" }));

TEST_F(ServicesTest, ProfileThatDoesNotParseLogsIt)
{
    MyFaceBookData profile;
    profile.setFBData("{nope");
    EXPECT_EQ(m_log.countGameLine("Parsing to document failed"), 1);
}

TEST_F(ServicesTest, DeeplyNestedJsonIsReadWithoutRecursion)
{
    // Far deeper than any call stack would take with a recursive parser.
    const std::string deep = R"({"name":"Deep","x":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    MyFaceBookData profile;
    profile.setFBData(deep);
    // The name stands before the nested arrays, but it is taken only if the whole text parses.
    EXPECT_EQ(profile.getName(), "Deep");
    const std::string unclosed(200000, '{');
    // A second brace cannot directly follow the first in JSON, so this text is refused and the
    // name from the first call stays.
    profile.setFBData(unclosed);
    EXPECT_EQ(profile.getName(), "Deep");
}

TEST(ProfileTokenTest, TokenIsKeptApartFromTheProfile)
{
    MyFaceBookData profile;
    profile.setToken("t1");
    // The JSON has a token member of its own, which must not replace the one given to setToken.
    profile.setFBData(R"({"token":"other"})");
    EXPECT_EQ(profile.getToken(), "t1");
}

struct FormCase {
    const char* value;
    const char* encoded;
};

class FormEncodeTest : public ::testing::TestWithParam<FormCase> { };

TEST_P(FormEncodeTest, EncodesEveryByteThatCouldChangeTheForm)
{
    EXPECT_EQ(FormEncoder::encode(GetParam().value), GetParam().encoded);
}

// Escapes work on bytes, in capital hex: "é" is two bytes in UTF-8 and becomes %C3%A9. Since a
// space turns into a plus sign, a real plus has to become %2B, or "1+1" would be read back as "1
// 1".
INSTANTIATE_TEST_SUITE_P(Values, FormEncodeTest,
    ::testing::Values(FormCase { "abcXYZ019-._*", "abcXYZ019-._*" }, FormCase { "a b", "a+b" },
        FormCase { "a&b=c", "a%26b%3Dc" }, FormCase { "1+1%", "1%2B1%25" }, FormCase { "é", "%C3%A9" },
        FormCase { "/?#", "%2F%3F%23" }, FormCase { "", "" }, FormCase { "\r\n", "%0D%0A" }));

TEST(FormEncoderTest, JoinsPairsWithAmpersands)
{
    // Only names and values are encoded, not the separators between them. An empty value keeps its
    // name and equals sign.
    EXPECT_EQ(
        FormEncoder().add("token", "a&b").add("name", "x y").add("empty", "").text(), "token=a%26b&name=x+y&empty=");
}

struct CookieCase {
    const char* headers;
    std::optional<std::string> cookie;
};

class SessionCookieTest : public ::testing::TestWithParam<CookieCase> { };

TEST_P(SessionCookieTest, IsCutFromTheNameToTheSemicolonOrTheLineEnd)
{
    EXPECT_EQ(RankingAnswers::sessionCookie(GetParam().headers), GetParam().cookie);
}

// The result keeps the name and the equals sign but drops attributes such as Path. A semicolon, a
// carriage return, a line feed or the end of the text ends it, so a semicolon in a later header is
// not reached. An empty value still counts as a cookie, the first of two wins, and the name is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(HeaderBlocks, SessionCookieTest,
    ::testing::Values(
        CookieCase { "HTTP/1.1 200 OK\r\nSet-Cookie: quorrel:session=abc123; Path=/; HttpOnly\r\nX: y\r\n\r\n",
            "quorrel:session=abc123" },
        CookieCase { "HTTP/1.1 200 OK\r\nSet-Cookie: quorrel:session=abc123\r\nX-Other: y; z\r\n\r\n",
            "quorrel:session=abc123" },
        CookieCase { "Set-Cookie: quorrel:session=tail", "quorrel:session=tail" },
        CookieCase { "Set-Cookie: quorrel:session=lf\nNext: 1", "quorrel:session=lf" },
        CookieCase { "Set-Cookie: quorrel:session=;", "quorrel:session=" },
        CookieCase { "Set-Cookie: a=1\r\nSet-Cookie: quorrel:session=first;\r\nSet-Cookie: quorrel:session=second;\r\n",
            "quorrel:session=first" },
        CookieCase { "HTTP/1.1 200 OK\r\nSet-Cookie: other=1; Path=/\r\n\r\n", std::nullopt },
        CookieCase { "Set-Cookie: Quorrel:Session=abc;", std::nullopt }, CookieCase { "", std::nullopt }));

struct BestScoreCase {
    const char* body;
    // True for a JSON object even when it reports a failure, which keeps a refused request apart
    // from a body that is no answer at all.
    bool isObject;
    // Set only when the code is the string "00" and the score is a whole number that fits an int.
    std::optional<int> score;
};

class BestScoreAnswerTest : public ServicesTest, public ::testing::WithParamInterface<BestScoreCase> { };

TEST_P(BestScoreAnswerTest, ReadsTheScoreOnlyFromASuccessfulObject)
{
    const RankingAnswers::BestScore read = RankingAnswers::readBestScore(GetParam().body);
    EXPECT_EQ(read.isObject, GetParam().isObject);
    EXPECT_EQ(read.score, GetParam().score);
}

// The number 0 is not the string "00", and a score in quotes or with a fraction is not converted.
// 4294967296 is 2 to the power of 32: cut down to 32 bits it would pass as a score of 0, so it has
// to be refused.
INSTANTIATE_TEST_SUITE_P(Bodies, BestScoreAnswerTest,
    ::testing::Values(BestScoreCase { R"({"code":"00","score":150})", true, 150 },
        BestScoreCase { R"({"code":"00","score":-4})", true, -4 },
        BestScoreCase { R"({"code":"01","score":150})", true, {} },
        BestScoreCase { R"({"code":0,"score":150})", true, {} }, BestScoreCase { R"({"score":150})", true, {} },
        BestScoreCase { R"({"code":"00","score":"150"})", true, {} },
        BestScoreCase { R"({"code":"00","score":1.5})", true, {} },
        BestScoreCase { R"({"code":"00","score":4294967296})", true, {} },
        BestScoreCase { R"({"code":"00"})", true, {} }, BestScoreCase { "[1]", false, {} },
        BestScoreCase { "150", false, {} }, BestScoreCase { "<html>", false, {} }, BestScoreCase { "", false, {} }));

} // namespace
} // namespace yb::test
