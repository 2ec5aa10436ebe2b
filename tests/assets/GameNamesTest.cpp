#include "AssetTestSupport.h"
#include "AssetLoaders.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace yb::test {
namespace {

using assetgen::EntryKind;
using assetgen::ManifestEntry;

/// The page picture the generator writes beside a bitmap font.
std::string fontPage(const std::string& fnt)
{
    return std::filesystem::path(fnt).replace_extension(".png").generic_string();
}

/// Whether the game can load this name: a picture file or atlas frame, or
/// any other file of the tree (an atlas's or a font's page among them).
bool resolves(const std::string& name)
{
    for (const ManifestEntry& entry : manifest().entries())
        if (entry.name == name || (entry.kind == EntryKind::Atlas && entry.atlas == name) ||
            (entry.kind == EntryKind::Font && fontPage(entry.name) == name))
            return true;
    return false;
}

TEST(GameNames, ComposedNamesAllExist)
{
    std::vector<std::string> names;
    for (int n = 1; n <= 21; ++n) {
        names.push_back("ballskin_" + std::to_string(n) + ".png");
        names.push_back("ballskin_" + std::to_string(n) + "_small.png");
    }
    for (int type = 0; type <= 3; ++type)
        names.push_back("ui/item_" + std::to_string(type) + ".png");
    for (int medal = 1; medal <= 3; ++medal)
        names.push_back("m_jiangpai_" + std::to_string(medal) + ".png");
    names.push_back("GameText_en.json");
    for (const std::string& name : names)
        EXPECT_TRUE(resolves(name)) << name;
}

/// Every asset literal in the game's sources ("ui/brick.png", "c_play.png",
/// "music/break.wav", …) names a file or frame of the tree. Formats with
/// %d / %s are checked by ComposedNamesAllExist.
TEST(GameNames, EveryLiteralInTheGameSourcesResolves)
{
    const std::filesystem::path sources = YB_GAME_SOURCE_DIR;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(sources))
        for (const auto& item : std::filesystem::recursive_directory_iterator(sources))
            if (item.path().extension() == ".cpp" || item.path().extension() == ".h")
                files.push_back(item.path());
    if (files.empty())
        GTEST_SKIP() << "no game sources yet in " << sources;
    const std::regex literal(R"re("([A-Za-z0-9_/.]+\.(png|jpg|plist|fnt|wav|WAV|mp3|json))")re");
    std::set<std::string> seen;
    for (const auto& file : files) {
        std::optional<std::string> text = readText(file);
        ASSERT_TRUE(text) << file;
        for (std::sregex_iterator it(text->begin(), text->end(), literal), end; it != end; ++it) {
            std::string name = (*it)[1];
            // Paths on the content server are not package assets.
            if (name.front() == '/' || !seen.insert(name).second)
                continue;
            EXPECT_TRUE(resolves(name)) << name << " (" << file.filename().string() << ")";
        }
    }
}

} // namespace
} // namespace yb::test
