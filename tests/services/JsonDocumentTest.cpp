#include "JsonDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace yb::test {
namespace {

/// What each typed getter makes of one value.
struct TypeCase {
    const char* name;
    const char* json;
    bool object;
    bool array;
    std::size_t size;
    std::optional<std::string> text;
    std::optional<int> integer;
};

void PrintTo(const TypeCase& typeCase, std::ostream* out)
{
    *out << typeCase.name;
}

class JsonTypeTest : public ::testing::TestWithParam<TypeCase> { };

TEST_P(JsonTypeTest, EachGetterReadsOnlyItsOwnType)
{
    const TypeCase& expected = GetParam();
    const JsonDocument document(std::string(R"({"v":)") + expected.json + "}");
    ASSERT_TRUE(document.parsed());
    const JsonValue value = document.root().member("v");
    EXPECT_TRUE(value.exists());
    EXPECT_EQ(value.isObject(), expected.object);
    EXPECT_EQ(value.isArray(), expected.array);
    EXPECT_EQ(value.size(), expected.size);
    EXPECT_EQ(value.text(), expected.text);
    EXPECT_EQ(value.integer(), expected.integer);
    EXPECT_FALSE(value.member("v").exists()) << "a member of a " << expected.name;
    EXPECT_EQ(value.element(0).exists(), expected.size > 0) << "an element of a " << expected.name;
}

INSTANTIATE_TEST_SUITE_P(Values, JsonTypeTest,
    ::testing::Values(TypeCase { "Object", R"({"w":1})", true, false, 0, {}, {} },
        TypeCase { "Array", "[1,2]", false, true, 2, {}, {} }, TypeCase { "EmptyArray", "[]", false, true, 0, {}, {} },
        TypeCase { "Text", R"("7")", false, false, 0, "7", {} },
        TypeCase { "TextWithAZero", R"("a\u0000b")", false, false, 0, std::string("a\0b", 3), {} },
        TypeCase { "Integer", "-2147483648", false, false, 0, {}, -2147483648 },
        TypeCase { "IntegerBeyond32Bits", "2147483648", false, false, 0, {}, {} },
        TypeCase { "Fraction", "1.0", false, false, 0, {}, {} },
        TypeCase { "Exponent", "1e2", false, false, 0, {}, {} }, TypeCase { "True", "true", false, false, 0, {}, {} },
        TypeCase { "Null", "null", false, false, 0, {}, {} }),
    [](const ::testing::TestParamInfo<TypeCase>& test) { return std::string(test.param.name); });

TEST(JsonDocumentTest, LookupsThroughMissingOrWrongValuesReadAsMissing)
{
    const JsonDocument document(R"({"a":{"b":[10,{"c":"deep"}]},"s":"text"})");
    const JsonValue root = document.root();
    EXPECT_EQ(root.path({ "a", "b" }).element(1).member("c").text(), "deep");
    EXPECT_EQ(root.path({}).path({ "s" }).text(), "text") << "an empty path is the value itself";
    EXPECT_EQ(root.path({ "a", "b" }).element(0).integer(), 10);

    EXPECT_FALSE(root.path({ "a", "x", "c" }).exists()) << "a missing step";
    EXPECT_FALSE(root.path({ "s", "c" }).exists()) << "a step through a text";
    EXPECT_FALSE(root.path({ "a", "b" }).element(2).exists()) << "an index past the end";
    EXPECT_FALSE(root.member("a").element(0).exists()) << "an index into an object";
    EXPECT_FALSE(JsonValue().member("a").element(0).exists());
    EXPECT_EQ(JsonValue().size(), 0u);
}

TEST(JsonDocumentTest, ElementsWalkAnArrayInOrderAndNothingElse)
{
    const JsonDocument document(R"({"list":[3,"x",5],"object":{"a":1}})");
    std::string walked;
    for (const JsonValue element : document.root().member("list").elements()) {
        walked += element.integer() ? std::to_string(*element.integer()) : "-";
    }
    EXPECT_EQ(walked, "3-5");
    for (const char* name : { "object", "missing" }) {
        for (const JsonValue element : document.root().member(name).elements()) {
            ADD_FAILURE() << name << " walked as an array, element of type object " << element.isObject();
        }
    }
}

struct ParseCase {
    const char* name;
    std::string_view text;
};

void PrintTo(const ParseCase& parseCase, std::ostream* out)
{
    *out << parseCase.name;
}

class JsonParseFailureTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(JsonParseFailureTest, TextThatDoesNotParseHasNoValue)
{
    const JsonDocument document(GetParam().text);
    EXPECT_FALSE(document.parsed());
    EXPECT_FALSE(document.root().exists());
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonParseFailureTest,
    ::testing::Values(ParseCase { "Empty", std::string_view() }, ParseCase { "Unclosed", R"({"a":1)" },
        ParseCase { "Trailing", R"({"a":1} x)" }, ParseCase { "Bare", "nope" }),
    [](const ::testing::TestParamInfo<ParseCase>& test) { return std::string(test.param.name); });

TEST(JsonDocumentTest, ReadsOnlyTheGivenLengthOfText)
{
    const std::string_view text(R"({"a":1}{"b":2})", 7);
    const JsonDocument document(text);
    ASSERT_TRUE(document.parsed());
    EXPECT_EQ(document.root().member("a").integer(), 1);
}

TEST(JsonDocumentTest, DeepNestingParsesWithoutRecursionAndReadsToTheBottom)
{
    // Far deeper than a call stack would take with a recursive parser.
    constexpr int depth = 200000;
    std::string deep;
    for (int i = 0; i < depth; ++i) {
        deep += R"({"n":)";
    }
    deep += R"("bottom")" + std::string(depth, '}');
    const JsonDocument document(deep);
    ASSERT_TRUE(document.parsed());
    JsonValue value = document.root();
    for (int i = 0; i < depth; ++i) {
        value = value.member("n");
    }
    EXPECT_EQ(value.text(), "bottom");

    const JsonDocument unclosed(std::string(depth, '['));
    EXPECT_FALSE(unclosed.parsed());
}

} // namespace
} // namespace yb::test
