#include "support/RenderTestSupport.h"

#include "render/PlistValue.h"

namespace yb::test {
namespace {

std::optional<PlistValue> parsed(std::string_view body)
{
    return PlistValue::parse("<?xml version=\"1.0\"?><plist version=\"1.0\">" + std::string(body) + "</plist>", "test");
}

TEST(PlistValueTest, ReadsEveryKind)
{
    const auto value = parsed(R"(<dict>
        <key>name</key><string>particle_explosion</string>
        <key>maxParticles</key><integer>120</integer>
        <key>angle</key><real> 90.5 </real>
        <key>on</key><true/><key>off</key><false/>
        <key>list</key><array><integer>1</integer><string>2</string></array>
        <key>textureImageData</key><data>
          H4sI
          AAAA
        </data>
      </dict>)");
    ASSERT_TRUE(value);
    ASSERT_NE(value->asDict(), nullptr);
    EXPECT_EQ(*value->find("name")->asString(), "particle_explosion");
    EXPECT_EQ(value->find("maxParticles")->toNumber(0), 120);
    EXPECT_EQ(value->find("angle")->toNumber(0), 90.5);
    // The fallback is the opposite of the expected value here and in the next check, so returning
    // it would fail the test.
    EXPECT_TRUE(value->find("on")->toBool(false));
    EXPECT_FALSE(value->find("off")->toBool(true));
    ASSERT_NE(value->find("list")->asArray(), nullptr);
    // The second item is a string, yet its text "2" is expected to convert to a number.
    EXPECT_EQ(value->find("list")->asArray()->at(1).toNumber(0), 2);
    // Data stays as its base64 text, with the line breaks and indentation removed.
    EXPECT_EQ(*value->find("textureImageData")->asString(), "H4sIAAAA");
    EXPECT_EQ(value->find("absent"), nullptr);
    // Text that is no number gives the fallback.
    EXPECT_EQ(value->find("name")->toNumber(-1), -1);
}

TEST(PlistValueTest, RefusesMalformedPlists)
{
    std::string deep;
    for (int i = 0; i <= PlistValue::maxDepth + 1; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i <= PlistValue::maxDepth + 1; ++i) {
        deep += "</array>";
    }
    for (const std::string& body : {std::string("<dict><key>lonely</key></dict>"),
                                    std::string("<dict><string>no key</string></dict>"),
                                    std::string("<integer>12abc</integer>"), std::string("<real>inf</real>"),
                                    std::string("<blob/>"), deep}) {
        LogCapture log;
        EXPECT_FALSE(parsed(body)) << body.substr(0, 40);
        EXPECT_EQ(log.count("plist: "), 1);
    }
    LogCapture log;
    EXPECT_FALSE(PlistValue::parse("<dict/>", "no plist root"));
    EXPECT_FALSE(PlistValue::parse("<plist><dict>", "unclosed"));
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
} // namespace yb::test
