#include "ResourcePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>


namespace yb {
namespace {

namespace fs = std::filesystem;

/// A scratch tree: a build tree's res, and an install prefix whose bin holds
/// the program; each case makes the directories it names.
class ResourcePathsTest : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(root() / "prefix/bin"); }
    [[nodiscard]] const fs::path& root() const { return m_root.path(); }

    fs::path make(const std::string& relative)
    {
        fs::create_directories(root() / relative);
        return fs::canonical(root() / relative);
    }
    std::vector<fs::path> candidates(const std::string& environment) const
    {
        return ResourcePaths::candidates(environment.empty() ? nullptr : (root() / environment).c_str(),
            root() / "prefix/bin", "../share/yarrowbit", root() / "build/res");
    }

    test::TempDir m_root;
};

TEST_F(ResourcePathsTest, AnInstalledGameReadsItsShareDirectoryAndNeverTheBuildTree)
{
    make("build/res");
    const fs::path installed = make("prefix/share/yarrowbit");
    EXPECT_EQ(candidates(""), std::vector<fs::path> { installed });
}

TEST_F(ResourcePathsTest, TheVariableLeadsAndACopyBesideTheProgramFollows)
{
    const fs::path chosen = make("chosen");
    const fs::path beside = make("prefix/bin/res");
    const fs::path installed = make("prefix/share/yarrowbit");
    make("build/res");
    EXPECT_EQ(candidates("chosen"), (std::vector<fs::path> { chosen, beside, installed }));
}

TEST_F(ResourcePathsTest, TheBuildTreeServesOnlyWhenNothingElseExists)
{
    const fs::path build = make("build/res");
    EXPECT_EQ(candidates(""), std::vector<fs::path> { build });
    EXPECT_EQ(candidates("missing"), std::vector<fs::path> { build });
}

TEST_F(ResourcePathsTest, ADirectoryNamedTwiceIsListedOnce)
{
    const fs::path installed = make("prefix/share/yarrowbit");
    EXPECT_EQ(candidates("prefix/bin/../share/yarrowbit"), std::vector<fs::path> { installed });
}

TEST_F(ResourcePathsTest, NothingAtAll)
{
    EXPECT_TRUE(candidates("").empty());
}

} // namespace
} // namespace yb
