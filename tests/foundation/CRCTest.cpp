/*
 * Compares the CRC-32 class and the name hash with known values and with zlib's crc32. A finished
 * CRC is the inverted running register, and the chaining tests depend on whether the inverted or
 * the stored form is passed on.
 */
#include "foundation/CRC32.h"
#include "foundation/CRCString.h"

#include "foundation/Buffer.h"

#include "tests/support/CheckFailure.h"

#include <map>
#include <random>
#include <vector>

#include <zlib.h>

using Base::CCRC32;
using Base::CCRCString;

TEST(CRC32Test, CheckValues)
{
    // This is the standard check value of CRC-32 for the digits 1 to 9.
    EXPECT_EQ(CCRC32("123456789", 9).GetValue(), 0xCBF43926u);
    EXPECT_EQ(CCRC32("", 0).GetValue(), 0u);
    EXPECT_EQ(CCRC32().GetValue(), 0u);
    // A number given to the constructor is stored as the value, not hashed.
    EXPECT_EQ(CCRC32(0x1234u).GetValue(), 0x1234u);
    EXPECT_EQ(CCRC32::GetTable()[1], 0x77073096u);
    // Index 128 has only its top bit set: seven shifts bring it down to 1, and the eighth leaves
    // the reflected polynomial itself.
    EXPECT_EQ(CCRC32::GetTable()[128], 0xEDB88320u);

    CCRC32 crc;
    crc.Compute(Base::CString("123456789"));
    EXPECT_EQ(crc.GetValue(), 0xCBF43926u);
    EXPECT_EQ(CCRC32::Null().GetValue(), 0u);
}

TEST(CRC32Test, MatchesZlibOnRandomBuffers)
{
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(270582);
    for (uint32_t uSize : {1u, 3u, 17u, 255u, 4096u, 100000u})
    {
        Base::CBuffer buffer(uSize);
        for (uint32_t i = 0; i < uSize; ++i)
            *buffer[i] = uint8_t(random());
        const uint32_t uExpected = uint32_t(::crc32(0, buffer.GetData(), uSize));
        EXPECT_EQ(CCRC32(buffer).GetValue(), uExpected) << uSize;
        EXPECT_EQ(CCRC32(buffer.GetData(), uSize).GetValue(), uExpected) << uSize;

        // Update from a stored value continues zlib's running CRC.
        CCRC32 chained(buffer.GetData(), uSize / 2);
        CCRC32 rest;
        // The third argument is the raw register, so the finished value is inverted back. With a
        // size of 1 the first half is empty: its CRC is 0 and the register starts at 0xFFFFFFFF as
        // usual.
        rest.Update(buffer.GetData() + uSize / 2, uSize - uSize / 2, ~chained.GetValue());
        EXPECT_EQ(rest.GetValue(), uExpected) << uSize;
    }
    EXPECT_EQ(CCRC32(Base::CBuffer()).GetValue(), 0u);
}

TEST(CRCStringTest, NamesHashTheExactBytes)
{
    EXPECT_EQ(CCRCString("LoadResource").GetValue(), uint32_t(::crc32(0, (const Bytef*)"LoadResource", 12)));
    EXPECT_NE(CCRCString("LoadResource"), CCRCString("loadresource"));
    EXPECT_EQ(CCRCString(Base::CString("Tower")), CCRCString("Tower"));
    EXPECT_EQ(CCRCString(""), CCRCString::Null());
    EXPECT_EQ(CCRCString(), CCRCString::Null());
    EXPECT_TRUE(CCRCString("") == CCRC32::Null());
    EXPECT_EQ(CCRCString::Null().GetValue(), 0u);
}

TEST(CRCStringTest, OrdersByTheUnsignedValue)
{
    // "a" hashes above 0x80000000, "b" below: a signed order would swap them.
    const CCRCString a("a"), b("b");
    // These two hold the premise of the test, one value on each side of the sign bit.
    ASSERT_GT(a.GetValue(), 0x80000000u);
    ASSERT_LT(b.GetValue(), 0x80000000u);
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);

    std::map<CCRCString, int> names{{"a", 1}, {"b", 2}, {"LoadResource", 3}};
    uint32_t uPrevious = 0;
    for (const auto& entry : names)
    {
        EXPECT_GE(entry.first.GetValue(), uPrevious);
        uPrevious = entry.first.GetValue();
    }
    EXPECT_EQ(names.at("LoadResource"), 3);
}

TEST(CRCStringTest, AppendChainsFromTheStoredValue)
{
    CCRCString name("Data\\");
    const uint32_t uStored = name.GetValue();
    name.Append("x.png");
    // zlib inverts the value it is given, so passing ~uStored starts its register at uStored
    // itself. Continuing the CRC of the joined text would take uStored uninverted.
    EXPECT_EQ(name.GetValue(), uint32_t(::crc32(~uStored, (const Bytef*)"x.png", 5)));
    // Not the CRC of the joined text.
    EXPECT_NE(name, CCRCString("Data\\x.png"));
}
