// The "tvkcompositecontroller" format with its skeleton section, and broken
// animation, composite controller and collision files.

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/CompositeControllerData.h"
#include "engine/animation/SkeletonSection.h"
#include "engine/resources/TvkDocument.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace
{
// Builds resource texts from small string helpers, loads them through LoadTree or LoadText and
// compares the result with what the text said. Describe turns a joint tree into one line, so a
// wrong parent, order or x shows in a single string. Malformed texts sit in a table whose rows
// expect either a part of a check's report or a load, which a function may then inspect. The last
// test cuts whole files at each length and accepts a load or a known report.
class ControllerFormatTest : public AnimationTest::CAnimationAppTest
{
};

const char* const Identity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

// The x becomes matrix element 12, the one Describe prints. JointLine(2, "Top", 1) gives two tabs,
// then "Top 1 0 0 0 0 1 0 0 0 0 1 0 1.000000 0 0 1" and a line end.
std::string JointLine(int _iDepth, const std::string& _strName, float _fX)
{
    return std::string(size_t(_iDepth), '\t') + _strName + " 1 0 0 0 0 1 0 0 0 0 1 0 " + std::to_string(_fX) +
           " 0 0 1\r\n";
}

// The joint tree as "name(x)[children]".
std::string Describe(const CJoint* _pJoint)
{
    std::string strText =
        _pJoint->GetName().GetString() + "(" + std::to_string(int(_pJoint->GetTransformation()[12])) + ")";
    if (_pJoint->GetChildCount() == 0)
        return strText;
    strText += "[";
    // Children follow the sibling chain, so their order is part of the result; the space is added
    // where another sibling follows.
    for (const CJoint* pChild = _pJoint->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        strText += Describe(pChild) + (pChild->GetNextSibling() ? " " : "");
    return strText + "]";
}
} // namespace

TEST_F(ControllerFormatTest, SkeletonOfThreeRootChildrenAndDepthThreeRoundTrips)
{
    // The block after a joint's line holds its children, so B and E, which have none, are leaves
    // beside A. Ignored is a second joint directly under Skeleton: the first one there becomes the
    // root, and the expected tree lacks the other.
    const std::string strSkeleton = "\tSkeleton \r\n\t{\r\n" + JointLine(2, "Top", 1) + "\t\t{\r\n" +
                                    JointLine(3, "A", 2) + "\t\t\t{\r\n" + JointLine(4, "A/C", 3) +
                                    "\t\t\t\t{\r\n" + JointLine(5, "A/C/D", 4) + "\t\t\t\t}\r\n\t\t\t}\r\n" +
                                    JointLine(3, "B", 5) + JointLine(3, "E", 6) + "\t\t}\r\n" +
                                    JointLine(2, "Ignored", 7) + "\t}\r\n";
    CTypedResourceHandle<CCompositeControllerData> Data(LoadTree("tvkcompositecontroller", strSkeleton));
    const std::string strExpected = "Top(1)[A(2)[A/C(3)[A/C/D(4)]] B(5) E(6)]";
    EXPECT_EQ(Describe(Data->GetSkeleton()->GetRoot()), strExpected);
    EXPECT_EQ(Data->GetSkeleton()->GetRoot()->GetPosition().x, 1.0f);

    Manager().SaveResource(Data, Base::CFileName(PathOf("Body.tvkcompositecontroller")));
    const std::string strText = AnimationTest::ReadFile(PathOf("Body.tvkcompositecontroller"));
    // The saved form is pinned as text too: the space after Skeleton, the tabs, the CRLF line ends
    // and six decimals. The 1.000000 is the first matrix element, not the x.
    EXPECT_NE(strText.find("\tSkeleton \r\n\t{\r\n\t\tTop 1.000000 0.000000"), std::string::npos) << strText;
    CTypedResourceHandle<CCompositeControllerData> Copy(
        Manager().LoadResource(Base::CFileName(PathOf("Body.tvkcompositecontroller"))));
    EXPECT_EQ(Describe(Copy->GetSkeleton()->GetRoot()), strExpected);
}

TEST(SkeletonSectionTest, ReadingOntoAnExistingTreeKeepsTheJointsBeyondTheNodes)
{
    CTvkDocument Document;
    CTvkNode* pTop = Document.GetRoot()->AddChild("Top", Identity);
    pTop->AddChild("A", Identity);
    CSkeleton Skeleton;
    // Two children stand ready, but Top has one child node. Joints are matched to nodes by
    // position and not by name, so A overwrites x, and y stays because no node reaches it.
    for (const char* pName : {"x", "y"})
        Skeleton.GetRoot()->AddNewChild()->SetName(pName);
    ReadSkeletonSection(pTop, Skeleton.GetRoot());
    EXPECT_EQ(Describe(Skeleton.GetRoot()), "Top(0)[A(0) y(0)]");

    CTvkDocument Written;
    // The writer puts the root joint into the node it is handed, so the reader must get that same
    // node, the first child, and not the document's root.
    WriteSkeletonSection(Skeleton.GetRoot(), Written.GetRoot()->AddChild(""));
    CSkeleton Copy;
    ReadSkeletonSection(Written.GetRoot()->GetFirstChild(), Copy.GetRoot());
    EXPECT_EQ(Describe(Copy.GetRoot()), "Top(0)[A(0) y(0)]");
}

namespace
{
// One row of the table below. With m_pFailure set, the load must fail and m_Check is not called;
// with both null, the file just has to load without a failed check.
struct SBrokenFile
{
    const char* m_pExtension;
    std::string m_strLines;
    // A part of the failed check's report, or null when the file loads.
    const char* m_pFailure;
    std::function<void(const CResourceHandle&)> m_Check;
};

// Opens _iDepth blocks inside one another, then closes them from the innermost out: Nested(2)
// gives N0 holding N1, which holds an empty block. A depth of 300 tries readers that descend into
// child nodes.
std::string Nested(int _iDepth)
{
    std::string strText;
    for (int i = 0; i < _iDepth; ++i)
        strText += std::string(size_t(i + 1), '\t') + "N" + std::to_string(i) + " 1\r\n" +
                   std::string(size_t(i + 1), '\t') + "{\r\n";
    for (int i = _iDepth - 1; i >= 0; --i)
        strText += std::string(size_t(i + 1), '\t') + "}\r\n";
    return strText;
}

std::string Key(const std::string& _strFields)
{
    return "\tKeys \r\n\t{\r\n\t\tK \r\n\t\t{\r\n" + _strFields + "\t\t}\r\n\t}\r\n";
}

const std::string AllKeyFields = std::string("\t\t\tTime 0\r\n\t\t\tJointName A\r\n\t\t\tTransformation ") +
                                 Identity + "\r\n\t\t\tColor 1 1 1 1\r\n";

// Removes one line from the full field list. The tabs before the name and the space after it make
// the search match a whole name. For Time the match starts at 0 and the line end is at 9, so 11
// characters go. The field must be in the list, because erase throws when the start is npos.
std::string Without(const std::string& _strField)
{
    std::string strFields = AllKeyFields;
    const size_t uStart = strFields.find("\t\t\t" + _strField + " ");
    strFields.erase(uStart, strFields.find("\r\n", uStart) + 2 - uStart);
    return strFields;
}

CAnimation* AnimationOf(const CResourceHandle& _Handle)
{
    return Base::DynamicCast<CAnimation>(_Handle.Get(), true);
}
} // namespace

TEST_F(ControllerFormatTest, BrokenFilesLoadWithDefaultsOrFailTheNamedCheck)
{
    // Missing values are not treated alike: a Length without a number reads as 0, while a key's
    // Transformation or Color with too few numbers fails a check. Nested(300) under Keys makes N0
    // a key without fields, and its report names JointName, the first field looked up.
    const std::vector<SBrokenFile> Files = {
        {"tvkanimation", "", "Cannot Find Length node in animation", nullptr},
        {"tvkanimation", "\tLength\r\n", nullptr,
         [](const CResourceHandle& _Handle) { EXPECT_EQ(AnimationOf(_Handle)->GetLength(), 0.0f); }},
        {"tvkanimation", "\tLength 1\r\n" + Key(Without("Time")), "Cannot Find Time node in animation",
         nullptr},
        {"tvkanimation", "\tLength 1\r\n" + Key(Without("JointName")),
         "Cannot Find JointName node in animation", nullptr},
        {"tvkanimation", "\tLength 1\r\n" + Key(Without("Transformation")),
         "Cannot Find Transformation node in animation", nullptr},
        {"tvkanimation", "\tLength 1\r\n" + Key(Without("Color")),
         "pPropertyNode failed\n Cannot Find Color node in animation", nullptr},
        {"tvkanimation", "\tLength 1\r\n" + Key(Without("Transformation") + "\t\t\tTransformation 1 2 3\r\n"),
         "Transformation node in animation needs 16 numbers", nullptr},
        {"tvkanimation", "\tLength 1\r\n" + Key(Without("Color") + "\t\t\tColor 1 1 1\r\n"),
         "Color node in animation needs 4 numbers", nullptr},
        {"tvkanimation",
         "\tLength -1e40\r\n\tKeyCount 4294967295\r\n" +
             Key(Without("Transformation") + "\t\t\tTransformation " + std::string(2000, 'x') + " " +
                 std::string(40, '9') + " -3" + std::string(200, ' ') +
                 "1 2 3 4 5 6 7 8 9 10 11 12 13 14\r\n"),
         nullptr,
         [](const CResourceHandle& _Handle)
         {
             const CAnimation* pAnimation = AnimationOf(_Handle);
             // The number of keys comes from the key blocks present, not from the 4294967295 that
             // KeyCount claims.
             EXPECT_EQ(pAnimation->GetKeyCount(), 1u);
             // A word that is no number reads as 0 and still takes its place, so -3 lands at index
             // 2. The row gives seventeen values for sixteen places, and the surplus one is
             // tolerated.
             EXPECT_EQ(pAnimation->GetKey(0).m_Transformation[0], 0.0f);
             EXPECT_EQ(pAnimation->GetKey(0).m_Transformation[2], -3.0f);
             EXPECT_LT(pAnimation->GetLength(), 0.0f);
         }},
        {"tvkanimation", "\tLength 1\r\n\tKeys \r\n\t{\r\n" + Nested(300) + "\t}\r\n",
         "Cannot Find JointName node in animation", nullptr},
        {"tvkanimation",
         "\tLength 1\r\n\tMessages \r\n\t{\r\n\t\tM DoEvent\r\n\t\t{\r\n\t\t\tTime x\r\n\t\t}\r\n\t}\r\n",
         nullptr,
         [](const CResourceHandle& _Handle)
         { EXPECT_EQ(AnimationOf(_Handle)->GetMessage(0).m_fTime, 0.0f); }},
        {"tvkcompositecontroller", "", "Cannot Find Skeleton node in composite controller", nullptr},
        {"tvkcompositecontroller", "\tSkeleton\r\n", "Cannot Find root joint node in composite controller",
         nullptr},
        {"tvkcompositecontroller", "\tSkeleton \r\n\t{\r\n\t\tROOT 1 two\r\n\t}\r\n", nullptr,
         [](const CResourceHandle& _Handle)
         {
             const CJoint* pRoot =
                 Base::DynamicCast<CCompositeControllerData>(_Handle.Get())->GetSkeleton()->GetRoot();
             // Unlike an animation key, a joint may be short: the unreadable "two" and the missing
             // numbers become 0, even element 15, which is 1 in an identity matrix.
             EXPECT_EQ(pRoot->GetTransformation()[0], 1.0f);
             EXPECT_EQ(pRoot->GetTransformation()[1], 0.0f);
             EXPECT_EQ(pRoot->GetTransformation()[15], 0.0f);
         }},
        {"tvkcompositecontroller", "\tSkeleton \r\n\t{\r\n" + Nested(300) + "\t}\r\n", nullptr, nullptr},
        {"tvk2dcollision",
         "\tRect \r\n\t{\r\n\t\tMin 1\r\n\t\tMax\r\n\t}\r\n\tDisk \r\n\t{\r\n\t\tCenter x y\r\n"
         "\t\tRadius 1e39\r\n\t}\r\n",
         nullptr,
         [](const CResourceHandle& _Handle)
         {
             const C2DCollisionData* pData = Base::DynamicCast<C2DCollisionData>(_Handle.Get());
             // A missing second number reads as 0. The rectangle touches x 0 to 1 at most, so the
             // point (5, 5) below can be covered by the disk alone.
             EXPECT_EQ(pData->GetRect(0).m_Min, Maths::CFloat2(1, 0));
             EXPECT_EQ(pData->GetRect(0).m_Max, Maths::CFloat2(0, 0));
             EXPECT_EQ(pData->GetDisk(0).m_Center, Maths::CFloat2(0, 0));
             // A radius beyond the float range reads as infinite and covers everything.
             EXPECT_TRUE(pData->ContainsPoint(Maths::CFloat2(5, 5)));
         }},
        {"tvk2dcollision", "\tRect \r\n\t{\r\n" + Nested(300) + "\t}\r\n", nullptr, nullptr},
    };
    for (const SBrokenFile& File : Files)
    {
        SCOPED_TRACE(File.m_strLines.substr(0, 120));
        if (File.m_pFailure)
        {
            EXPECT_CHECK_FAILS(LoadTree(File.m_pExtension, File.m_strLines), File.m_pFailure);
            continue;
        }
        CResourceHandle Handle;
        // The handle is declared before the macro so that it outlives it. A failed expectation
        // does not stop the loop, hence the validity test before m_Check, which uses the resource.
        EXPECT_NO_CHECK_FAILURE(Handle = LoadTree(File.m_pExtension, File.m_strLines));
        if (Handle.IsValid() && File.m_Check)
            File.m_Check(Handle);
    }
}

TEST_F(ControllerFormatTest, TruncatedFilesLoadOrFailANamedCheck)
{
    const std::vector<std::pair<const char*, std::string>> Files = {
        {"tvkanimation",
         "ROOT \r\n{\r\n\tLength 1\r\n\tKeyCount 1\r\n" + Key(AllKeyFields) +
             "\tMessages \r\n\t{\r\n\t\tM DoEvent a,b\r\n\t\t{\r\n\t\t\tTime 0.5\r\n\t\t}\r\n\t}\r\n}\r\n"},
        {"tvkcompositecontroller", "ROOT \r\n{\r\n\tSkeleton \r\n\t{\r\n" + JointLine(2, "ROOT", 1) +
                                       "\t\t{\r\n" + JointLine(3, "A", 2) + "\t\t}\r\n\t}\r\n}\r\n"},
        {"tvk2dcollision",
         "ROOT \r\n{\r\n\tRect \r\n\t{\r\n\t\tMin 1 2\r\n\t\tMax 3 4\r\n\t}\r\n\tDisk \r\n\t{\r\n"
         "\t\tCenter 5 6\r\n\t\tRadius 7\r\n\t}\r\n}\r\n"},
    };
    for (const auto& [pExtension, strText] : Files)
    {
        int iLoaded = 0;
        for (size_t uLength = 0; uLength <= strText.size(); ++uLength)
        {
            try
            {
                LoadText(pExtension, strText.substr(0, uLength));
                ++iLoaded;
            }
            catch (const TestSupport::CFailedCheck& e)
            {
                const std::string strReport = e.what();
                // A cut can drop a node, leave a Transformation or Color with too few numbers, or
                // shorten DoEvent to an unknown type. A report from some other check fails the
                // test and is printed with the length of the cut.
                const bool bNamed = strReport.find("Cannot Find") != std::string::npos ||
                                    strReport.find("numbers") != std::string::npos ||
                                    strReport.find("unknown messageType") != std::string::npos;
                EXPECT_TRUE(bNamed) << pExtension << " cut at " << uLength << ": " << strReport;
            }
        }
        // The whole file loads, whatever the cuts did.
        EXPECT_GT(iLoaded, 0) << pExtension;
    }
}
