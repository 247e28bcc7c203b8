#include "foundation/Assert.h"

#include "tests/support/CheckFailure.h"

namespace
{
class CShape
{
    ZK_DECLARE_ROOT_TYPE(CShape)
    virtual ~CShape() = default;
};

class CCircle : public CShape
{
    ZK_DECLARE_TYPE(CCircle, CShape)
};

class CSquare : public CShape
{
    ZK_DECLARE_TYPE(CSquare, CShape)
};
} // namespace

TEST(TypeIdTest, IsKindOfFollowsTheHierarchy)
{
    CCircle circle;
    CShape* shape = &circle;
    EXPECT_EQ(shape->GetTypeId(), CCircle::StaticTypeId());
    EXPECT_TRUE(shape->IsKindOf(CShape::StaticTypeId()));
    EXPECT_TRUE(shape->IsKindOf(CCircle::StaticTypeId()));
    EXPECT_FALSE(shape->IsKindOf(CSquare::StaticTypeId()));
    EXPECT_NE(CCircle::StaticTypeId(), CSquare::StaticTypeId());
}

TEST(TypeIdTest, DynamicCast)
{
    CCircle circle;
    CShape* shape = &circle;
    const CShape* constShape = &circle;
    EXPECT_EQ(Base::DynamicCast<CCircle>(shape), &circle);
    EXPECT_EQ(Base::DynamicCast<CCircle>(constShape), &circle);
    EXPECT_EQ(Base::DynamicCast<CSquare>(shape, false), nullptr);
    EXPECT_EQ(Base::DynamicCast<CSquare>(static_cast<CShape*>(nullptr), true), nullptr);
    EXPECT_CHECK_FAILS(Base::DynamicCast<CSquare>(shape, true), "Bad cast, object type is not this one");
}

TEST(AssertTest, FailedCheckReportsTheConditionAndMessage)
{
    int value = 3;
    EXPECT_CHECK_FAILS(ZK_CHECK(value == 4, "value must be four"), "value == 4 failed\n value must be four \nin  at line 0");
    EXPECT_NO_CHECK_FAILURE(ZK_CHECK(value == 3, "value must be three"));
}

TEST(AssertDeathTest, DefaultStopEndsTheProcessWithFailureStatus)
{
    EXPECT_EXIT(
        {
            Base::SetFailedCheckHandler(nullptr);
            ZK_CHECK(1 + 1 == 3, "arithmetic");
        },
        testing::ExitedWithCode(EXIT_FAILURE), "1 \\+ 1 == 3 failed");
}
