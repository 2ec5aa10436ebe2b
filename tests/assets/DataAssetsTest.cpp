#include "AssetLoaders.h"
#include "AssetTestSupport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <map>

namespace yb::test {
namespace {

rapidjson::Document parseJson(const std::string& name)
{
    rapidjson::Document doc;
    // A function that returns a value cannot use ASSERT macros, so failures are recorded and the
    // document is returned anyway. For a missing file it is a JSON null, which the callers'
    // IsObject or IsArray assertion then stops on.
    std::optional<std::string> text = readText(resDir() / name);
    EXPECT_TRUE(text) << name << " is missing";
    if (text)
        doc.Parse(text->c_str());
    EXPECT_FALSE(doc.HasParseError()) << name << " does not parse";
    return doc;
}

/// Counts printf conversions; "%%" is a literal percent sign.
std::map<char, int> conversions(const std::string& format)
{
    std::map<char, int> found;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // Flags, width, precision and length modifiers are skipped to reach the conversion letter,
        // so %5d counts as d. A space is a flag too, which means "50% off" counts as an o
        // conversion. A percent sign with no letter after it counts as nothing.
        size_t j = i + 1;
        while (j < format.size() && std::string("-+ #0123456789.lh").find(format[j]) != std::string::npos)
            ++j;
        if (j < format.size())
            ++found[format[j]];
        // Jumping to the letter keeps the second sign of %% from starting a conversion. The pair
        // is counted under '%' and erased at the end.
        i = j;
    }
    found.erase('%');
    return found;
}

TEST(TextTable, HoldsEveryKeyTheGameShows)
{
    rapidjson::Document doc = parseJson("GameText_en.json");
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("UserList") && doc["UserList"].IsArray());
    std::map<std::string, std::string> table;
    for (const auto& item : doc["UserList"].GetArray()) {
        ASSERT_TRUE(item.IsObject() && item.HasMember("key") && item["key"].IsString() && item.HasMember("value") &&
                    item["value"].IsString());
        EXPECT_TRUE(table.emplace(item["key"].GetString(), item["value"].GetString()).second)
            << item["key"].GetString() << " is listed twice";
    }
    for (const char* key : {"TEXT_LANGUAGE_001", "TEXT_LANGUAGE_003", "TEXT_LANGUAGE_006", "TEXT_LANGUAGE_007",
                            "TEXT_LANGUAGE_008", "TEXT_LANGUAGE_020", "TEXT_LANGUAGE_021", "TEXT_LANGUAGE_022",
                            "TEXT_LANGUAGE_023", "TEXT_LANGUAGE_024", "TEXT_LANGUAGE_025"}) {
        ASSERT_TRUE(table.count(key)) << key;
        EXPECT_FALSE(table[key].empty()) << key;
    }
    // The best-score line is a printf format given one int: any other
    // conversion would read an argument that is not there.
    EXPECT_EQ(conversions(table["TEXT_LANGUAGE_001"]), (std::map<char, int>{{'d', 1}}));
    for (const auto& [key, value] : table) {
        if (key != "TEXT_LANGUAGE_001") {
            EXPECT_TRUE(conversions(value).empty()) << key << " holds a printf conversion";
        }
    }
}

TEST(TextTable, ConversionCounterSeesEveryKind)
{
    EXPECT_EQ(conversions("BEST: %d"), (std::map<char, int>{{'d', 1}}));
    EXPECT_EQ(conversions("100%% %5d %s"), (std::map<char, int>{{'d', 1}, {'s', 1}}));
    EXPECT_TRUE(conversions("50%% off").empty());
}

TEST(SkinCatalogue, HasTwentyOnePricesThatClimbFromFree)
{
    rapidjson::Document doc = parseJson("BallSkins.json");
    ASSERT_TRUE(doc.IsArray());
    ASSERT_EQ(doc.Size(), 21u);
    // Each price must be strictly greater than the one before, so two equal prices fail.
    long previous = -1;
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        ASSERT_TRUE(doc[i].IsObject() && doc[i].HasMember("price") && doc[i]["price"].IsString()) << "skin " << i + 1;
        std::string price = doc[i]["price"].GetString();
        ASSERT_FALSE(price.empty());
        // atol stops quietly at the first character it cannot read, so 1.5 would pass as 1 without
        // this check.
        EXPECT_EQ(price.find_first_not_of("0123456789"), std::string::npos) << "skin " << i + 1 << ": " << price;
        long value = std::atol(price.c_str());
        if (i == 0) {
            EXPECT_EQ(value, 0) << "skin 1 is free";
        } else {
            EXPECT_GT(value, previous) << "skin " << i + 1;
        }
        // Price labels sit left of the coin icon in a 354-wide cell.
        EXPECT_LE(price.size(), 4u) << "skin " << i + 1;
        previous = value;
    }
}

TEST(ParticleFile, IsAShortNormalBlendedBurstWithAFileTexture)
{
    // Decoding the texture at the end needs the image decoders.
    ASSERT_TRUE(openMedia());
    auto values = readPlistDict(resDir() / "particle_explosion.plist");
    ASSERT_TRUE(values);
    for (const char* key :
         {"maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed", "speedVariance",
          "particleLifespan", "particleLifespanVariance", "startParticleSize", "startParticleSizeVariance",
          "finishParticleSize", "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
          "startColorVarianceRed", "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha",
          "sourcePositionVariancex", "sourcePositionVariancey", "gravityx", "gravityy", "textureFileName",
          "blendFuncSource", "blendFuncDestination"})
        EXPECT_TRUE(values->count(key)) << key;
    // The presence checks must come before number is used, because its operator[] inserts an empty
    // entry for a missing key and reads it as 0.
    EXPECT_FALSE(values->count("textureImageData")) << "the texture is a file of the tree";
    auto number = [&](const char* key) { return std::atof((*values)[key].c_str()); };
    EXPECT_GT(number("duration"), 0) << "a burst, not an endless emitter";
    // The last shard can be born when the burst ends and live for the longest lifespan: 0.1 + 0.3
    // + 0.1 gives 0.5 seconds, inside the allowed range.
    double longest = number("duration") + number("particleLifespan") + number("particleLifespanVariance");
    EXPECT_GE(longest, 0.3);
    EXPECT_LE(longest, 0.6);
    // Taking maxParticles / particleLifespan as the emission rate, 50 particles over 0.1 seconds
    // with a lifespan of 0.3 give about 16.7 shards.
    EXPECT_GT(number("maxParticles") * number("duration") / number("particleLifespan"), 10) << "enough shards";
    EXPECT_EQ(number("finishColorAlpha"), 0) << "shards fade out";
    EXPECT_EQ((*values)["blendFuncSource"], "770");
    EXPECT_EQ((*values)["blendFuncDestination"], "771") << "normal alpha blending, not additive";
    std::optional<PictureInfo> texture = decodePicture(resDir() / (*values)["textureFileName"]);
    ASSERT_TRUE(texture);
    EXPECT_LE(texture->width, 64);
}

} // namespace
} // namespace yb::test
