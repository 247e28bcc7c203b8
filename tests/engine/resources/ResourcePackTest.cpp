/*
 * Checks that a resource pack keeps other resources alive: ReadResourcePack turns the children of
 * a node into load requests and stores the handles in the pack, and WriteResourcePack turns those
 * handles back into children. The pack is a resource itself, so releasing its last handle also
 * releases the references it holds.
 */
#include "tests/engine/resources/ResourceTestSupport.h"

#include "engine/resources/ResourcePack.h"
#include "engine/resources/TvkNode.h"

using namespace Engine;
using namespace ResourceTest;

TEST_F(CResourceManagerTest, PackHoldsItsResourcesUntilItGoes)
{
    CTvkNode node("ExtraData", "");
    for (const char* pName : {"one.fake", "two.fake", "three.fake"})
    {
        WriteFile(PathOf(pName), pName);
        // Only the value of a child matters when reading; its name may be anything.
        node.AddChild("Anything", PathOf(pName));
    }
    CTypedResourceHandle<CResourcePack> pack =
        m_pManager->GetResource<CResourcePack>(Base::CString("Level") + CResourcePack::NameSuffix);
    ReadResourcePack(pack, node);
    ASSERT_EQ(pack->GetHandles().size(), 3u);
    EXPECT_FALSE(pack->IsEmpty());
    EXPECT_EQ(CFakeResource::LiveCount(), 3);
    Drain();
    EXPECT_TRUE(pack->GetHandles()[2].Get()->IsLoaded());

    // Written back as "Resource" children with the full file names, in order.
    CTvkNode written("ExtraData", "");
    WriteResourcePack(pack, written);
    ASSERT_EQ(written.GetChildCount(), 3u);
    EXPECT_EQ(written.GetFirstChild()->GetName(), "Resource");
    EXPECT_EQ(written.GetFirstChild()->GetValue(), FileOf("one.fake").GetFullFileName());
    EXPECT_EQ(written.GetLastChild()->GetValue(), FileOf("three.fake").GetFullFileName());

    // A resource also held elsewhere outlives the pack.
    CResourceHandle kept = pack->GetHandles()[1];
    pack.Release();
    EXPECT_EQ(CFakeResource::LiveCount(), 1);
    EXPECT_EQ(m_pManager->GetResourceCount(), 1u);
    EXPECT_TRUE(kept.IsValid());
}

TEST_F(CResourceManagerTest, EmptyPack)
{
    CTvkNode node("ExtraData", "");
    CTypedResourceHandle<CResourcePack> pack = m_pManager->GetResource<CResourcePack>("EmptyExtraData");
    ReadResourcePack(pack, node);
    EXPECT_TRUE(pack->IsEmpty());
    WriteResourcePack(pack, node);
    EXPECT_EQ(node.GetChildCount(), 0u);

    // A pack entry without loader fails as LoadResource does.
    node.AddChild("Resource", "Data/Picture.unknown");
    // The message shows the path with backslashes, as file names are kept, although the node
    // spelled it with a slash.
    EXPECT_CHECK_FAILS(ReadResourcePack(pack, node), "No loader Found for file Data\\Picture.unknown");
}
