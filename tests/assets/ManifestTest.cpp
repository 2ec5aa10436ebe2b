/*
 * Feeds short manifest texts to Manifest::parse and checks both outcomes: a filled object, or an
 * empty optional with a message in the error string. The accepting tests look at the fields each
 * kind of entry fills and at the record of which arguments were read. The refusing test is one
 * body run over a table of broken texts, each paired with the line its message must name.
 */
#include "Manifest.h"

#include <gtest/gtest.h>

namespace yb::assetgen {
namespace {

TEST(Manifest, ReadsEveryKindWithArguments)
{
    std::string error;
    std::optional<Manifest> manifest = Manifest::parse(
        "# comment\n"
        "picture ui/brick.png 162 162 brick\n"
        "atlas ui/rank.plist ui/rank.png\n"
        "frame ui/rank.plist c_play.png 520 190 button caption=\"PLAY NOW\" pressed=1\n"
        "font fonts/white.fnt size=80 chars=0123\n"
        "sound music/button.wav click   # trailing comment\n"
        "data GameText_en.json\n",
        error);
    ASSERT_TRUE(manifest) << error;
    // Seven lines, one of them only a comment, give six entries. The check is fatal because the
    // indexing below relies on it.
    ASSERT_EQ(manifest->entries().size(), 6u);
    const ManifestEntry* frame = manifest->findImage("c_play.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->kind, EntryKind::Frame);
    EXPECT_EQ(frame->atlas, "ui/rank.plist");
    EXPECT_EQ(frame->width, 520);
    EXPECT_EQ(frame->height, 190);
    EXPECT_EQ(frame->painter, "button");
    EXPECT_EQ(frame->args.text("caption"), "PLAY NOW");
    EXPECT_TRUE(frame->args.flag("pressed"));
    EXPECT_EQ(frame->line, 4);
    EXPECT_EQ(manifest->framesOf("ui/rank.plist").size(), 1u);
    // The same field has two uses: an atlas entry keeps its image path here, a frame the plist it
    // belongs to.
    EXPECT_EQ(manifest->entries()[1].atlas, "ui/rank.png");
    EXPECT_EQ(manifest->entries()[4].painter, "click");
}

TEST(Manifest, ReportsArgumentsNoPainterRead)
{
    std::string error;
    std::optional<Manifest> manifest = Manifest::parse("picture a.png 10 10 button captoin=PLAY style=gold\n", error);
    ASSERT_TRUE(manifest) << error;
    const Args& args = manifest->entries()[0].args;
    // Looking up a key marks it as read, so both lookups must come before unreadKeys(). "style"
    // drops out, the absent "caption" yields its fallback, and the misspelt "captoin" remains.
    EXPECT_EQ(args.text("style"), "gold");
    EXPECT_EQ(args.text("caption", "none"), "none");
    EXPECT_EQ(args.unreadKeys(), std::vector<std::string>{"captoin"});
}

struct BadManifest {
    const char* what;
    const char* text;
    // Suits texts with a valid first line and a broken second; a case that fails further down
    // gives its own prefix.
    const char* line = "line 2";
};

class ManifestRefuses : public ::testing::TestWithParam<BadManifest> {};

TEST_P(ManifestRefuses, WithTheLineNumber)
{
    std::string error;
    EXPECT_FALSE(Manifest::parse(GetParam().text, error));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(error.rfind(GetParam().line, 0), 0u) << error;
}

// The "what" strings become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManifestRefuses,
    ::testing::Values(BadManifest{"unknown_kind", "data a.json\nimage a.png 1 1 x\n"},
                      BadManifest{"zero_size", "data a.json\npicture a.png 0 10 brick\n"},
                      BadManifest{"size_not_a_number", "data a.json\npicture a.png 10x 10 brick\n"},
                      BadManifest{"missing_painter", "data a.json\npicture a.png 10 10\n"},
                      BadManifest{"unterminated_quote", "data a.json\npicture a.png 1 1 text text=\"open\n"},
                      BadManifest{"argument_without_value", "data a.json\npicture a.png 1 1 brick shiny\n"},
                      BadManifest{"repeated_argument", "data a.json\npicture a.png 1 1 brick a=1 a=2\n"},
                      BadManifest{"path_up_and_out", "data a.json\ndata ../secret.json\n"},
                      BadManifest{"absolute_path", "data a.json\ndata /etc/passwd\n"},
                      BadManifest{"file_listed_twice", "data a.json\ndata a.json\n"},
                      BadManifest{"frame_listed_twice",
                                  "atlas a.plist a.png\nframe a.plist f.png 1 1 brick\nframe a.plist f.png 2 2 brick\n",
                                  "line 3"},
                      BadManifest{"frame_of_unknown_atlas", "data a.json\nframe b.plist f.png 1 1 brick\n"}),
    [](const ::testing::TestParamInfo<BadManifest>& param) { return param.param.what; });

} // namespace
} // namespace yb::assetgen
