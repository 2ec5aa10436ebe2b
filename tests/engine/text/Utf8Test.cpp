/*
 * Runs decodeUtf8 over a table of valid and malformed byte strings and compares the resulting code
 * points, with U+FFFD standing in for each malformed sequence.
 */
#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

struct Utf8Case {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string_view bytes;
    std::u32string expected;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes)
{
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().expected);
}

// Valid bytes combine their payload bits: e4 bd a0 gives 0x4000 + 0xf40 + 0x20 = 0x4f60, 你. A
// malformed sequence yields one U+FFFD, not one per byte, and decoding resumes at the next lead
// byte, as CutByNextLead shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "x49", U"x49"}, Utf8Case{"Mixed", "Zo\xc3\xab \xe4\xbd\xa0\xe5\xa5\xbd", U"Zoë 你好"},
                      Utf8Case{"FourBytes", "\xf0\x9f\x8e\xb1", U"\U0001F3B1"},
                      Utf8Case{"Overlong", "\xc0\xaf", U"\ufffd"},
                      Utf8Case{"Surrogate", "\xed\xa0\x80", U"\ufffd"},
                      Utf8Case{"BeyondUnicode", "\xf4\x90\x80\x80", U"\ufffd"},
                      Utf8Case{"Truncated", "a\xe4\xbd", U"a\ufffd"},
                      Utf8Case{"StrayContinuation", "\x80z", U"\ufffdz"},
                      Utf8Case{"CutByNextLead", "\xe4\xbd\xe4\xbd\xa0", U"\ufffd你"}),
    [](const ::testing::TestParamInfo<Utf8Case>& test) { return std::string(test.param.name); });

} // namespace
} // namespace yb
