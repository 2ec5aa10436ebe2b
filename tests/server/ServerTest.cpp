// The server's readers of outside input (forms, cookies, the command line,
// the allow-list), its tokens, and the program over HTTPS.
#include "FormDecoder.h"
#include "FormEncoder.h"
#include "LoginForm.h"
#include "RankService.h"
#include "RankdClient.h"
#include "support/TempDir.h"
#include "SelfSignedCertificate.h"
#include "ServerOptions.h"
#include "ServerProcess.h"
#include "SessionTokens.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rankd::test {
namespace {

// Encoder and decoder are tested as a pair, so a change to the escaping in one of them has to be
// matched in the other.
TEST(FormDecoderTest, ReadsBackWhatTheGameEncodes)
{
    // The values cover a space, the form's own separators, multi-byte UTF-8, an empty value and
    // bytes that are not text. The last one is built with an explicit length because a plain
    // literal would end at its zero byte.
    const std::vector<std::string> values
        = { "plain", "a b", "&=+%?#", "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC", "", std::string("\xFF\x00\x01", 3) };
    for (const std::string& value : values) {
        // The second field shows that the value ends where it should: a separator left unescaped
        // would spill into it or break the form.
        const std::optional<FormDecoder::Fields> fields
            = FormDecoder::decode(FormEncoder().add("first", value).add("second", "x").text());
        ASSERT_TRUE(fields) << value;
        EXPECT_EQ(fields->at("first"), value);
        EXPECT_EQ(fields->at("second"), "x");
    }
    // %41 is A, %62 is b, the bare c stays and the plus sign becomes a space.
    EXPECT_EQ(FormDecoder::decode("a=%41%62c+d")->at("a"), "Abc d");
    // An empty text is a valid form without fields, not a refusal.
    EXPECT_TRUE(FormDecoder::decode("")->empty());
}

TEST(FormDecoderTest, RefusesBrokenForms)
{
    // In order: no equals sign, an empty name, escapes cut short or with digits that are not hex,
    // a repeated name, an empty pair in the middle and at the end, and a bad escape in a name.
    for (const char* text : { "a", "=b", "a=%", "a=%4", "a=%zz", "a=%4g", "a=1&a=2", "a=1&&b=2", "a=1&", "%zz=1" }) {
        EXPECT_FALSE(FormDecoder::decode(text)) << text;
    }
}

TEST(LoginFormTest, NamedFriendsLoseRepeatsEmptiesAndThePlayer)
{
    // %2C is an encoded comma, so the friends field decodes to bob,,ann,bob,cid. The empty piece,
    // the player's own id and the second bob drop out, which leaves bob and cid.
    const std::optional<LoginForm> login
        = LoginForm::read("token=t&id=ann&name=Ann&picture=p&friends=bob%2C%2Cann%2Cbob%2Ccid");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->player.id, "ann");
    EXPECT_EQ(login->player.name, "Ann");
    EXPECT_EQ(login->player.picture, "p");
    EXPECT_EQ(login->friends, (std::vector<std::string> { "bob", "cid" }));
    // A missing field and an empty one differ: the first leaves the optional unset, the second
    // gives a list with no entries.
    EXPECT_FALSE(LoginForm::read("id=ann")->friends) << "no field, no change";
    EXPECT_TRUE(LoginForm::read("id=ann&friends=")->friends->empty());
}

TEST(LoginFormTest, OnlyABadIdIsRefused)
{
    EXPECT_TRUE(LoginForm::isValidId(std::string(LoginForm::maxIdBytes, 'x')));
    for (const std::string& id : { std::string(LoginForm::maxIdBytes + 1, 'x'), std::string(), std::string("a,b"),
             std::string("a\x01"), std::string("\xFF") }) {
        EXPECT_FALSE(LoginForm::isValidId(id)) << ::testing::PrintToString(id);
        EXPECT_FALSE(LoginForm::read(FormEncoder().add("id", id).add("name", "Ann").text()))
            << ::testing::PrintToString(id);
    }
}

TEST(LoginFormTest, NamesAreCutAndCleaned)
{
    const std::string replaced = "\xEF\xBF\xBD";
    const std::string longest(LoginForm::maxNameBytes, 'x');
    const std::vector<std::pair<std::string, std::string>> names = {
        { "Zo\xC3\xAB", "Zo\xC3\xAB" },
        { "\xF0\x9F\x8E\xB1", "\xF0\x9F\x8E\xB1" },
        { longest, longest },
        { longest + "x", longest },
        { std::string(LoginForm::maxNameBytes - 1, 'x') + "\xC3\xA9", std::string(LoginForm::maxNameBytes - 1, 'x') },
        { "\xC0\xAF", replaced + replaced }, // overlong "/"
        { "a\xE0\x80\xAF", "a" + replaced + replaced + replaced }, // overlong, three bytes
        { "\xED\xA0\x80", replaced + replaced + replaced }, // a surrogate
        { "\xF4\x90\x80\x80", replaced + replaced + replaced + replaced }, // past U+10FFFF
        { "Ann\xE6\x97", "Ann" + replaced + replaced }, // cut short
        { "a\xC2\x85"
          "b",
            "a b" }, // a C1 control
        { "a\x7F", "a" },
        { "a\nb", "a b" },
        { "  Ann\t", "Ann" },
    };
    for (const auto& [name, cleaned] : names) {
        const std::optional<LoginForm> login = LoginForm::read(FormEncoder().add("id", "ann").add("name", name).text());
        ASSERT_TRUE(login) << ::testing::PrintToString(name);
        EXPECT_EQ(login->player.name, cleaned) << ::testing::PrintToString(name);
    }
}

TEST(LoginFormTest, AnUnfitPictureIsDroppedAndUnfitFriendsSkipped)
{
    const auto pictureOf = [](const std::string& picture) {
        return LoginForm::read(FormEncoder().add("id", "ann").add("picture", picture).text())->player.picture;
    };
    EXPECT_EQ(pictureOf(std::string(LoginForm::maxPictureBytes, 'p')), std::string(LoginForm::maxPictureBytes, 'p'));
    EXPECT_EQ(pictureOf(std::string(LoginForm::maxPictureBytes + 1, 'p')), "");
    EXPECT_EQ(pictureOf("https://pictures.test/a\nb"), "");

    std::string many;
    for (std::size_t i = 0; i <= LoginForm::maxFriends; ++i) {
        many += "f" + std::to_string(i) + ",";
    }
    const std::optional<LoginForm> crowded
        = LoginForm::read(FormEncoder().add("id", "ann").add("friends", many).text());
    ASSERT_TRUE(crowded);
    EXPECT_EQ(crowded->friends->size(), LoginForm::maxFriends);
    EXPECT_EQ(crowded->friends->back(), "f" + std::to_string(LoginForm::maxFriends - 1));
    const std::optional<LoginForm> odd = LoginForm::read(FormEncoder()
                                                             .add("id", "ann")
                                                             .add("friends",
                                                                 "bob,a\x01"
                                                                 "b," + std::string(129, 'x')
                                                                     + ",cid")
                                                             .text());
    EXPECT_EQ(odd->friends, (std::vector<std::string> { "bob", "cid" }));
}

TEST(SessionCookieTest, FindsTheSessionAmongTheCookies)
{
    const std::string token(64, 'c');
    // There are three outcomes: the token when it is well formed, an empty string when the cookie
    // is there with a malformed value, and nothing when there is no such cookie or it has no
    // equals sign. Spaces around the name and the value are ignored; capitals or a 65th digit
    // spoil the token.
    const std::vector<std::pair<std::string, std::optional<std::string>>> headers = {
        { "quorrel:session=" + token, token },
        { "a=b; quorrel:session=" + token + "; c=d", token },
        { "  quorrel:session = " + token + " ", token },
        { "quorrel:session=xyz", "" },
        { "quorrel:session=" + std::string(64, 'C'), "" },
        { "quorrel:session=" + token + "0", "" },
        { "other=" + token, std::nullopt },
        { "", std::nullopt },
        { "quorrel:session", std::nullopt },
    };
    for (const auto& [header, expected] : headers) {
        const std::optional<std::string_view> found = RankService::sessionToken(header);
        // The reader gives a view, copied here into an owning string so that both sides of the
        // comparison have the same type.
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, expected) << header;
    }
}

TEST(SessionTokensTest, FreshTokensAndTheirHashes)
{
    const std::optional<std::string> first = SessionTokens::generate();
    const std::optional<std::string> second = SessionTokens::generate();
    // Generating can fail, so both results are checked before they are dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(SessionTokens::isWellFormed(*first));
    EXPECT_NE(*first, *second);
    // This is the well-known SHA-256 test vector for "abc", written in lowercase hex.
    EXPECT_EQ(SessionTokens::hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ServerOptionsTest, ReadsTheCommandLine)
{
    const ServerOptions defaults = ServerOptions::parse({});
    EXPECT_EQ(defaults.action, ServerOptions::Action::Serve);
    EXPECT_EQ(defaults.http.listenAddress, "127.0.0.1");
    EXPECT_EQ(defaults.http.port, ServerOptions::defaultPort);
    EXPECT_EQ(defaults.service.friends, FriendRule::Everyone);
    EXPECT_EQ(defaults.service.limits.loginsPerAddress, ServerOptions::defaultLimits.loginsPerAddress);
    EXPECT_EQ(defaults.service.sessionLifetime, std::chrono::days(30));

    const ServerOptions set = ServerOptions::parse({ "--port=0", "--friends", "named", "--db", "postgresql://host/db",
        "--cert", "c.pem", "--key=k.pem", "--login-limit=0", "--session-days", "7", "--idle-timeout", "5",
        "--verify-token", "https://graph.example/debug_token" });
    EXPECT_EQ(set.action, ServerOptions::Action::Serve) << set.error;
    EXPECT_EQ(set.http.port, 0);
    EXPECT_EQ(set.service.friends, FriendRule::Named);
    EXPECT_EQ(set.database, "postgresql://host/db");
    EXPECT_TRUE(set.service.secureCookie);
    EXPECT_EQ(set.service.limits.loginsPerAddress, 0);
    EXPECT_EQ(set.service.sessionLifetime, std::chrono::days(7));
    EXPECT_EQ(set.http.idleTimeout, std::chrono::seconds(5));
    EXPECT_EQ(set.front.verifier.url, "https://graph.example/debug_token");

    const std::vector<std::vector<std::string>> refused = { { "--port", "70000" }, { "--port", "x" },
        { "--friends", "some" }, { "--cert", "c.pem" }, { "--bogus" }, { "--port" }, { "--threads", "0" }, { "--db=" },
        { "--login-limit", "-1" }, { "--session-days", "0" }, { "--verify-token", "ftp://graph.example/" } };
    for (const auto& args : refused) {
        EXPECT_EQ(ServerOptions::parse(args).action, ServerOptions::Action::Error) << args.front();
    }
}

TEST(ServerOptionsTest, AllowListTakesOneIdALine)
{
    yb::test::TempDir scratch;
    const std::filesystem::path list = scratch.path() / "allowed.txt";
    std::ofstream(list) << "# players of the office\nann\n\nbob  \r\n";
    ServerOptions options = ServerOptions::parse({ "--allow-list", list.string() });
    ASSERT_TRUE(options.loadAllowList());
    EXPECT_EQ(options.service.allowedIds, (std::set<std::string, std::less<>> { "ann", "bob" }));

    std::ofstream(list) << "ann\nnot,an,id\n";
    EXPECT_FALSE(options.loadAllowList());
    options.allowList = scratch.path() / "missing.txt";
    EXPECT_FALSE(options.loadAllowList());
}

TEST(ServerProgramTest, ServesHttpsWithASecureCookie)
{
    yb::test::TempDir work;
    const std::filesystem::path certificate = work.path() / "cert.pem";
    const std::filesystem::path key = work.path() / "key.pem";
    ASSERT_TRUE(writeSelfSignedCertificate(certificate, key));
    ServerProcess server(work.path(), (work.path() / "rankd.sqlite").string(),
        { "--cert", certificate.string(), "--key", key.string() });
    ASSERT_TRUE(server.running()) << server.log();

    RankdClient secure(server.base("https"));
    secure.trustCertificate(certificate.string());
    const Answer login = secure.loginAnswer("ann", "Ann");
    EXPECT_EQ(login.code, "00");
    EXPECT_NE(login.setCookie.find("; Secure"), std::string::npos) << login.setCookie;
    const std::string session = login.setCookie.substr(0, login.setCookie.find(';'));
    EXPECT_EQ(secure.report(session, "9").code, "00");
    EXPECT_EQ(secure.bestScore(session).json["score"].GetInt(), 9);

    RankdClient plain(server.base("http"));
    EXPECT_NE(plain.bestScore(session).code, "00") << "plain HTTP reaches no answer";
    EXPECT_EQ(server.stop(), 0);
}

TEST(ServerProgramTest, AStoreThatCannotOpenStopsTheStart)
{
    yb::test::TempDir work;
    ServerProcess server(work.path(), (work.path() / "no" / "such" / "dir" / "rankd.sqlite").string());
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.stop(), 1);
    EXPECT_NE(server.log().find("cannot open the store"), std::string::npos) << server.log();
}

} // namespace
} // namespace rankd::test
