// The "tvkskin" format: what a file reads into, the flags, the index list,
// the skeleton section, and a save read back (the extra value as a float).

#include "engine/animation/SkinData.h"
#include "engine/animation/TvkSkinDataLoader.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "tests/engine/animation/FigureTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Skin text is fed to CTvkSkinDataLoader and the resulting data is checked field by field. Load
// adds a default skeleton section to the nodes a test gives and passes the text to the loader that
// SetUp registers as "rawskin". The tests start from the TwoVertices text and vary it by appending
// nodes or with Replace. The last one goes the whole way round: it saves a skin to a file, looks
// at the text and loads it again.
const char* const SkinIdentity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

class SkinFormatTest : public FigureTest::CFigureTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the loader is registered with the manager it provides.
        CFigureTest::SetUp();
        Manager().GetLoaderManager()->RegisterLoader(
            "rawskin", new CResourceInfo(ResourceEncoding::Text, "tvk", "skin", 1, false, new CTvkSkinDataLoader(),
                                         nullptr));
    }
    void TearDown() override
    {
        // The loader is taken out before the base class tears down the application, and only if
        // there is one.
        if (m_pApplication)
            Manager().GetLoaderManager()->UnregisterLoader("rawskin");
        CFigureTest::TearDown();
    }

    // A skin file of the given nodes; "Skeleton" (ROOT with A and B, C under A) is added unless given.
    CTypedResourceHandle<CSkinData> Load(const std::string& _strNodes)
    {
        // This is a plain text search: the word anywhere in the nodes switches the default section
        // off.
        std::string strText = _strNodes;
        if (_strNodes.find("Skeleton") == std::string::npos)
            strText += std::string("\tSkeleton \r\n\t{\r\n\t\tTop ") + SkinIdentity + "\r\n\t\t{\r\n\t\t\tA " + SkinIdentity +
                       "\r\n\t\t\t{\r\n\t\t\t\tA/C " + SkinIdentity + "\r\n\t\t\t}\r\n\t\t\tB " + SkinIdentity +
                       "\r\n\t\t}\r\n\t}\r\n";
        return LoadTree("rawskin", strText);
    }
};

// Commas separate vertices, semicolons the fields of one, and spaces the numbers in a field:
// position, normal, UV, colour, extra value. The n-th name in "Joints" belongs to the n-th vertex.
const std::string TwoVertices = "\tJoints A,A/C\r\n"
                                "\tIndices \r\n"
                                "\tVertices 1 2 3;0 0 1;0.25 0.75;4278190335;1.000000,4 5 6;0 1 0;1 0;16711680;0.5\r\n"
                                "\tDiffuse \r\n";

// Replaces the first occurrence only. The text must contain _strFrom: if it is not found,
// std::string::replace throws std::out_of_range.
std::string Replace(std::string _strText, const std::string& _strFrom, const std::string& _strTo)
{
    _strText.replace(_strText.find(_strFrom), _strFrom.size(), _strTo);
    return _strText;
}
} // namespace

TEST_F(SkinFormatTest, VerticesJointsAndTheSkeletonSection)
{
    CTypedResourceHandle<CSkinData> Data = Load(TwoVertices);
    const CJoint* pRoot = Data->GetSkeleton()->GetRoot();
    EXPECT_EQ(pRoot->GetName().GetString(), "Top");
    ASSERT_EQ(pRoot->GetChildCount(), 2u);
    EXPECT_EQ(pRoot->GetFirstChild()->GetName().GetString(), "A");
    EXPECT_EQ(pRoot->GetFirstChild()->GetFirstChild()->GetName().GetString(), "A/C");
    EXPECT_EQ(pRoot->GetLastChild()->GetName().GetString(), "B");

    const std::vector<CSkinVertex>& Vertices = Data->GetVertices();
    ASSERT_EQ(Vertices.size(), 2u);
    EXPECT_EQ(Vertices[0].m_vPosition.z, 3.0f);
    EXPECT_EQ(Vertices[0].m_vNormal.z, 1.0f);
    EXPECT_EQ(Vertices[0].m_vUV.y, 0.75f);
    // Colours are written in decimal: 4278190335 is 0xFF0000FF.
    EXPECT_EQ(Vertices[0].m_uColor, 0xFF0000FFu);
    EXPECT_EQ(Vertices[0].m_fExtra, 1.0f);
    EXPECT_EQ(Vertices[1].m_fExtra, 0.5f);
    // The names resolve to joints of the skin's own skeleton, even though "Joints" stands before
    // the "Skeleton" section in the text.
    EXPECT_EQ(Vertices[0].m_pJoint, pRoot->GetFirstChild());
    EXPECT_EQ(Vertices[1].m_pJoint, pRoot->GetFirstChild()->GetFirstChild());
    // A node without a value is valid: no indices, and no material.
    EXPECT_TRUE(Data->GetIndices().empty());
    EXPECT_FALSE(Data->GetMaterial().IsValid());
}

TEST_F(SkinFormatTest, FlagsAndIndexLists)
{
    struct SCase
    {
        const char* m_pNodes;
        // Vertex colour counts 1, UVs 2 and normals 4. Without any node the first two are on,
        // giving 3. Only "true" in any casing switches a flag on: "TrUe" adds 4 to make 7, while
        // "1" leaves normals off and "yes" turns UVs off.
        uint32_t m_uFlags;
    } const Flags[] = {
        {"", 3},
        {"\tUsesNormals TrUe\r\n", 7},
        {"\tUsesNormals 1\r\n", 3},
        {"\tUsesVertexColor false\r\n\tUsesUVs yes\r\n", 0},
        {"\tUsesUVs TRUE\r\n\tUsesVertexColor FALSE\r\n", 2},
    };
    for (const SCase& Case : Flags)
        EXPECT_EQ(Load(TwoVertices + Case.m_pNodes)->GetFlags(), Case.m_uFlags) << Case.m_pNodes;

    // Two commas make three empty entries, and each reads as 0.
    EXPECT_EQ(Load(Replace(TwoVertices, "Indices ", "Indices ,,"))->GetIndices(), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(Load(Replace(TwoVertices, "Indices ", "Indices 1,0,1,1,1,0"))->GetIndices(),
              (std::vector<uint32_t>{1, 0, 1, 1, 1, 0}));
}

TEST_F(SkinFormatTest, ASavedSkinReadsBackTheSame)
{
    // The bare file names below are saved to and loaded from the test's folder while this object
    // lives.
    AnimationTest::CCurrentFolder Folder(m_strDir);
    {
        // A material file (with its header) for "Diffuse".
        auto Material = Manager().GetResource<CMaterial>("made.tvkmaterial");
        Manager().SaveResource(Material, Base::CFileName("skin.tvkmaterial"));
    }
    CTypedResourceHandle<CSkinData> Data =
        Load(Replace(Replace(TwoVertices, "Diffuse ", "Diffuse skin.tvkmaterial"), "Indices ", "Indices 0,1,0") +
             "\tUsesNormals true\r\n");
    Manager().SaveResource(Data, Base::CFileName("Copy.tvkskin"));
    const std::string strText = AnimationTest::ReadFile(m_strDir + "/Copy.tvkskin");
    // The face count is the three indices divided by 3 and is written as a float, unlike the
    // vertex count. The extra value read as "0.5" comes back with six decimals. Only these parts
    // are searched for, so their order in the file is free.
    for (const char* pPart : {"\tFaceCount 1.000000\r\n", "\tVertexCount 2\r\n", "\tJoints A,A/C\r\n",
                              "\tIndices 0,1,0\r\n", ";4278190335;1.000000,", ";0.500000\r\n",
                              "\tUsesNormals true\r\n", "\tDiffuse skin.tvkmaterial\r\n", "\t\tTop 1.000000"})
        EXPECT_NE(strText.find(pPart), std::string::npos) << pPart << " in\n" << strText;

    CTypedResourceHandle<CSkinData> Copy(Manager().LoadResource(Base::CFileName("Copy.tvkskin")));
    ASSERT_EQ(Copy->GetVertices().size(), 2u);
    EXPECT_EQ(Copy->GetVertices()[0].m_fExtra, 1.0f);
    EXPECT_EQ(Copy->GetVertices()[1].m_vUV.x, 1.0f);
    EXPECT_EQ(Copy->GetVertices()[1].m_pJoint->GetName().GetString(), "A/C");
    EXPECT_EQ(Copy->GetIndices(), Data->GetIndices());
    // The default 3 plus 4 for the normals switched on above.
    EXPECT_EQ(Copy->GetFlags(), 7u);
    EXPECT_EQ(Copy->GetMaterial(), Data->GetMaterial());
    EXPECT_EQ(Copy->GetSkeleton()->GetRoot()->GetFirstChild()->GetFirstChild()->GetName().GetString(), "A/C");
}
