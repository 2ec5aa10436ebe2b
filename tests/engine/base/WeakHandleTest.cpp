#include "base/WeakHandle.h"
#include "base/Ref.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace yb {
namespace {

/// An object that late callbacks reach: it holds its own life.
struct Owner {
    Lifetime life;
};

TEST(WeakHandleTest, EveryHandleExpiresWhenTheLifeEndsAndNotBefore)
{
    EXPECT_TRUE(WeakHandle().expired()) << "a handle to nothing";

    std::optional<Owner> owner(std::in_place);
    const WeakHandle first = owner->life.handle();
    const WeakHandle copy = first;
    const WeakHandle second = owner->life.handle();
    EXPECT_FALSE(first.expired());
    EXPECT_FALSE(copy.expired());
    EXPECT_FALSE(second.expired());

    owner.reset();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(copy.expired());
    EXPECT_TRUE(second.expired());
}

/// How the second object comes from the first.
enum class Made { CopyConstructed, MoveConstructed, CopyAssigned, MoveAssigned };

std::optional<Owner> makeFrom(Owner& source, Made made)
{
    std::optional<Owner> result;
    switch (made) {
    case Made::CopyConstructed:
        result.emplace(source);
        break;
    case Made::MoveConstructed:
        result.emplace(std::move(source));
        break;
    case Made::CopyAssigned:
        result.emplace();
        static_cast<void>(result->life.handle());
        *result = source;
        break;
    case Made::MoveAssigned:
        result.emplace();
        static_cast<void>(result->life.handle());
        *result = std::move(source);
        break;
    }
    return result;
}

std::string madeName(const ::testing::TestParamInfo<Made>& test)
{
    static const char* const names[] = { "CopyConstructed", "MoveConstructed", "CopyAssigned", "MoveAssigned" };
    return names[static_cast<int>(test.param)];
}

class MadeFromAnotherTest : public ::testing::TestWithParam<Made> { };

TEST_P(MadeFromAnotherTest, EachObjectsHandlesSpeakForItAlone)
{
    std::optional<Owner> source(std::in_place);
    const WeakHandle sourceHandle = source->life.handle();
    std::optional<Owner> made = makeFrom(*source, GetParam());
    const WeakHandle madeHandle = made->life.handle();

    made.reset();
    EXPECT_TRUE(madeHandle.expired());
    EXPECT_FALSE(sourceHandle.expired()) << "the other object's end expired the source's handle";

    source.reset();
    EXPECT_TRUE(sourceHandle.expired());
}

INSTANTIATE_TEST_SUITE_P(Ways, MadeFromAnotherTest,
    ::testing::Values(Made::CopyConstructed, Made::MoveConstructed, Made::CopyAssigned, Made::MoveAssigned), madeName);

/// A reference-counted object, deleted by its last release.
class Counted : public Ref {
public:
    Counted() = default;
};

TEST(WeakHandleTest, ARefsHandleExpiresWithItsLastReference)
{
    auto* counted = new Counted;
    const WeakHandle handle = counted->weakHandle();
    counted->retain();

    counted->release();
    EXPECT_FALSE(handle.expired()) << "one reference is still held";
    EXPECT_FALSE(counted->weakHandle().expired());

    counted->release();
    EXPECT_TRUE(handle.expired());
}

} // namespace
} // namespace yb
