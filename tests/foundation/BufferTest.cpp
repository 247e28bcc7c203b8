/*
 * Exercises the byte buffer's rules for size, capacity and ownership, then the reference count of
 * IManaged. The buffer tests grow, refill, shrink or move a CBuffer and check its size apart from
 * its capacity, since the capacity may stay larger after a shrink or a clear. Calls outside the
 * valid range have to end in a failed check.
 */
#include "foundation/Buffer.h"
#include "foundation/Managed.h"

#include "tests/support/CheckFailure.h"

#include <utility>

using Base::CBuffer;

TEST(BufferTest, ResizeZeroFillsAndAssignReplaces)
{
    CBuffer buffer;
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    buffer.Resize(8);
    ASSERT_EQ(buffer.GetSize(), 8u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(*buffer[i], 0);
    const uint8_t bytes[] = {1, 2, 3};
    buffer.Assign(bytes, 3);
    EXPECT_EQ(buffer.GetSize(), 3u);
    EXPECT_EQ(*buffer[2], 3);
    // Equality goes by contents: two separately built buffers of four bytes are equal, and one of
    // three bytes differs.
    EXPECT_EQ(CBuffer(4), CBuffer(4));
    EXPECT_NE(CBuffer(4), buffer);
}

TEST(BufferTest, ClearKeepsTheCapacityAndReserveKeepsTheContents)
{
    CBuffer buffer(5);
    *buffer[4] = 9;
    buffer.Reserve(100);
    EXPECT_GE(buffer.GetCapacity(), 100u);
    EXPECT_EQ(buffer.GetSize(), 5u);
    EXPECT_EQ(*buffer[4], 9);
    buffer.Clear();
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_GE(buffer.GetCapacity(), 100u);
}

TEST(BufferTest, AppendAndPushBack)
{
    CBuffer buffer;
    buffer.PushBack(1);
    buffer.PushBack(2);
    CBuffer other(buffer);
    buffer.Append(other);
    // The buffer holds 1 2 1 2 here, so this makes eight bytes with a 2 at index 7. Growing may
    // move the storage while it is also the source.
    buffer.Append(buffer); // its own bytes
    EXPECT_EQ(buffer.GetSize(), 8u);
    EXPECT_EQ(*buffer[7], 2);
    // Source and destination overlap: bytes 6 and 7, which are 1 and 2, become the whole contents.
    buffer.Assign(buffer.GetData() + 6, 2); // its own bytes again
    EXPECT_EQ(buffer, other);
}

TEST(BufferTest, ResizeForOverwriteKeepsTheBytesBeforeAndAMoveLeavesNothing)
{
    CBuffer buffer;
    buffer.Resize(3);
    *buffer[2] = 7;
    // The 997 added bytes have no promised value, so only an old one is checked.
    buffer.ResizeForOverwrite(1000);
    ASSERT_EQ(buffer.GetSize(), 1000u);
    EXPECT_EQ(*buffer[2], 7);
    buffer.ResizeForOverwrite(3);
    EXPECT_EQ(buffer.GetSize(), 3u);
    EXPECT_GE(buffer.GetCapacity(), 1000u);

    const uint8_t* pBytes = buffer.GetData();
    CBuffer moved(std::move(buffer));
    // The same address shows that the storage was handed over and not copied.
    EXPECT_EQ(moved.GetData(), pBytes);
    EXPECT_TRUE(buffer.IsEmpty()); // a buffer moved from is empty
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    CBuffer assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.GetData(), pBytes);
    EXPECT_EQ(moved.GetSize(), 0u);
    buffer = assigned; // a copy owns its own bytes
    EXPECT_EQ(buffer, assigned);
    EXPECT_NE(buffer.GetData(), assigned.GetData());
}

TEST(BufferTest, ReadChecksTheWholeRange)
{
    const uint8_t bytes[] = {10, 11, 12, 13};
    CBuffer buffer;
    buffer.Assign(bytes, 4);
    uint8_t destination[4] = {};
    buffer.Read(destination, 1, 3);
    EXPECT_EQ(destination[0], 11);
    EXPECT_EQ(destination[2], 13);
    // An empty read passes even from offset 9 of a four-byte buffer.
    EXPECT_NO_CHECK_FAILURE(buffer.Read(destination, 9, 0));
    EXPECT_CHECK_FAILS(buffer.Read(destination, 2, 3), "outside a buffer of 4");
    EXPECT_CHECK_FAILS(buffer.Read(destination, 4, 1), "outside a buffer of 4");
    // In 32 bits 1 + 0xFFFFFFFF wraps to 0, so a range check that simply adds the two would let
    // this through.
    EXPECT_CHECK_FAILS(buffer.Read(destination, 1, 0xFFFFFFFFu), "outside a buffer of 4");
    EXPECT_CHECK_FAILS(buffer[4], "CBuffer index 4");
}

TEST(ManagedTest, CountsReferences)
{
    Base::IManaged managed;
    EXPECT_FALSE(managed.IsReferenced());
    managed.AddReference();
    managed.AddReference();
    managed.RemoveReference();
    EXPECT_TRUE(managed.IsReferenced());
    EXPECT_EQ(managed.GetReferenceCount(), 1u);
    managed.RemoveReference();
    EXPECT_FALSE(managed.IsReferenced());
    EXPECT_CHECK_FAILS(managed.RemoveReference(), "no reference");
}
