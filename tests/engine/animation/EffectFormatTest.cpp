// The "tvkvfx", "tvktrail" and "tvkrtc" formats, and broken files of these
// and of "tvkskin": truncated anywhere, damaged, short or huge values. They
// load with their defaults or fail one of the named checks, and nothing reads
// out of bounds (the sanitizers watch).

#include "engine/animation/RtcData.h"
#include "engine/animation/Trail.h"
#include "engine/animation/TrailData.h"
#include "engine/animation/TvkRtcLoader.h"
#include "engine/animation/TvkSkinDataLoader.h"
#include "engine/animation/TvkTrailLoader.h"
#include "engine/animation/TvkVfxDataLoader.h"
#include "engine/animation/VfxData.h"
#include "engine/render/Viewport.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "tests/engine/animation/FigureTestSupport.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Feeds texts written in the tests to the loaders of effects, trails, cinematics and skins, which
// the fixture registers under keys of its own. The texts name an animation, a controller and a
// material, so SetUp first saves these into a folder it makes current, and loads then find them by
// relative name. Three tests compare complete and sparse files with expected values. The last one
// cuts and damages a file of each kind and accepts either a load or a report from a fixed list.
class EffectFormatTest : public FigureTest::CFigureTest
{
protected:
    // The base goes first, because the manager used below belongs to it. The folder must be
    // current before the saves, which use relative names.
    void SetUp() override
    {
        CFigureTest::SetUp();
        // Ties a loader to a key. The tests pass the same key as the extension to LoadTree and
        // LoadText to reach that loader.
        auto Register = [this](const char* _pKey, const char* _pType, CResourceLoader* _pLoader) {
            Manager().GetLoaderManager()->RegisterLoader(
                _pKey, new CResourceInfo(ResourceEncoding::Text, "tvk", _pType, 1, false, _pLoader, nullptr));
        };
        Register("rawvfx", "vfx", new CTvkVfxDataLoader());
        Register("rawtrail", "trail", new CTvkTrailLoader());
        Register("rawrtc", "rtc", new CTvkRtcLoader());
        Register("rawskin", "skin", new CTvkSkinDataLoader());
        // The files the effects name, with their headers, in the current folder.
        m_pFolder = std::make_unique<AnimationTest::CCurrentFolder>(m_strDir);
        // The data is built under "made" names and saved under the names that the effect texts
        // use.
        auto Walk = Animation("made.tvkanimation", 1.0f, {}, {});
        Manager().SaveResource(Walk, Base::CFileName("walk.tvkanimation"));
        auto Figure = ControllerData("made.tvkcompositecontroller", {{"Hand", "", 0, 0}});
        Manager().SaveResource(Figure, Base::CFileName("figure.tvkcompositecontroller"));
        auto Material = Manager().GetResource<CMaterial>("made.tvkmaterial");
        Manager().SaveResource(Material, Base::CFileName("sky.tvkmaterial"));
    }
    void TearDown() override
    {
        // googletest runs TearDown even when SetUp stopped early, so there may be no application.
        // The loaders are removed before the base is torn down, while the manager can still be
        // asked.
        if (m_pApplication)
            for (const char* pKey : {"rawvfx", "rawtrail", "rawrtc", "rawskin"})
                Manager().GetLoaderManager()->UnregisterLoader(pKey);
        m_pFolder.reset();
        CFigureTest::TearDown();
    }

    // _strNodes holds the lines below the root node, indented by one tab; LoadTree supplies the
    // frame around them.
    template <class T> CTypedResourceHandle<T> Load(const char* _pExtension, const std::string& _strNodes)
    {
        return CTypedResourceHandle<T>(LoadTree(_pExtension, _strNodes));
    }

    std::unique_ptr<AnimationTest::CCurrentFolder> m_pFolder;
};

const char* const Identity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
} // namespace

TEST_F(EffectFormatTest, VisualEffects)
{
    // The controller is optional, and its handle stays invalid without the node. The animation
    // must have been loaded along with the effect, not just named by it.
    auto OnlyAnimation = Load<CVfxData>("rawvfx", "\tAnimation walk.tvkanimation\r\n");
    EXPECT_FALSE(OnlyAnimation->GetCompositeController().IsValid());
    EXPECT_EQ(OnlyAnimation->GetAnimation()->GetName(), "walk.tvkanimation");
    EXPECT_TRUE(OnlyAnimation->GetAnimation()->IsLoaded());
    EXPECT_FALSE(OnlyAnimation->IsLooping());

    // The value is compared with "true" regardless of case, and as a whole: TRUE1 below shows that
    // a matching beginning is not enough.
    for (const char* pLoop : {"TRUE", "true", "tRuE"})
        EXPECT_TRUE(Load<CVfxData>("rawvfx", std::string("\tLoop ") + pLoop + "\r\n")->IsLooping()) << pLoop;
    for (const char* pLoop : {"1", "yes", "TRUE1", ""})
        EXPECT_FALSE(Load<CVfxData>("rawvfx", std::string("\tLoop ") + pLoop + "\r\n")->IsLooping()) << pLoop;

    auto Full = Load<CVfxData>("rawvfx", "\tCompositeController figure.tvkcompositecontroller\r\n"
                                         "\tAnimation walk.tvkanimation\r\n\tLoop True\r\n");
    EXPECT_EQ(Full->GetCompositeController()->GetSkeleton()->GetRoot()->GetFirstChild()->GetName().GetString(),
              "Hand");
    EXPECT_TRUE(Full->IsLooping());

    // One name, one resource, loaded once.
    const std::string strText = "ROOT \r\n{\r\n\tLoop true\r\n}\r\n";
    Base::CBuffer Buffer;
    Buffer.Assign(strText.data(), uint32_t(strText.size()));
    Base::CStreamReader First(Buffer);
    CTypedResourceHandle<CVfxData> Once(Manager().LoadResource("once.tvkvfx", First, "rawvfx", Buffer.GetSize()));
    // The text says true, so the flag is turned off by hand. Parsing the text again would turn it
    // back on, and a false at the end proves that the existing resource was returned.
    Once->SetLoop(false);
    // The second load gets a fresh reader at the start of the buffer and a name that differs from
    // the first in case alone.
    Base::CStreamReader Second(Buffer);
    CTypedResourceHandle<CVfxData> Again(Manager().LoadResource("ONCE.tvkvfx", Second, "rawvfx", Buffer.GetSize()));
    EXPECT_EQ(Once, Again);
    EXPECT_FALSE(Again->IsLooping()) << "not loaded a second time";
}

TEST_F(EffectFormatTest, Trails)
{
    auto Full = Load<CTrailData>("rawtrail", "\tSampleLifeTime 0.75\r\n\tMaxSampleCount 12\r\n"
                                             "\tSampleSize 8 6\r\n\tSampleMaterial sky.tvkmaterial\r\n");
    EXPECT_EQ(Full->GetSampleLifeTime(), 0.75f);
    EXPECT_EQ(Full->GetMaxSampleCount(), 12u);
    EXPECT_EQ(Full->GetSampleSize().x, 8.0f);
    EXPECT_EQ(Full->GetSampleSize().y, 6.0f);
    EXPECT_EQ(Full->GetSampleMaterial()->GetName(), "sky.tvkmaterial");

    // A trail without nodes still loads, with zeros and an invalid material handle.
    auto Empty = Load<CTrailData>("rawtrail", "");
    EXPECT_EQ(Empty->GetSampleLifeTime(), 0.0f);
    EXPECT_EQ(Empty->GetMaxSampleCount(), 0u);
    EXPECT_EQ(Empty->GetSampleSize().x, 0.0f);
    EXPECT_FALSE(Empty->GetSampleMaterial().IsValid());

    // A single number fills x and leaves y at 0. The count is unsigned, so -1 wraps to 2^32 - 1 =
    // 4294967295 and is not refused.
    auto Short = Load<CTrailData>("rawtrail", "\tSampleSize 3\r\n\tMaxSampleCount -1\r\n");
    EXPECT_EQ(Short->GetSampleSize().x, 3.0f);
    EXPECT_EQ(Short->GetSampleSize().y, 0.0f);
    EXPECT_EQ(Short->GetMaxSampleCount(), 4294967295u);
}

TEST_F(EffectFormatTest, Cinematics)
{
    const std::string strController = "\tCompositeController figure.tvkcompositecontroller\r\n";
    // Loop appears here in two roles: at scene depth it is the second scene's name, and inside
    // that scene it is the property that makes it loop.
    auto Framed = Load<CRtcData>("rawrtc", strController + "\tPosition 100 50\r\n\tSize 200 100\r\n"
                                                           "\tScenes \r\n\t{\r\n"
                                                           "\t\tIntro \r\n\t\t{\r\n"
                                                           "\t\t\tAnimation walk.tvkanimation\r\n"
                                                           "\t\t\tBackground sky.tvkmaterial\r\n"
                                                           "\t\t\tCleanAtEnd TRUE\r\n\t\t}\r\n"
                                                           "\t\tLoop \r\n\t\t{\r\n"
                                                           "\t\t\tAnimation walk.tvkanimation\r\n"
                                                           "\t\t\tLoop TRUE\r\n\t\t}\r\n\t}\r\n");
    // The frame holds corners, not a position and a size: 100 + 200 gives 300, and 50 + 100 gives
    // 150.
    const Maths::CRect& Frame = Framed->GetFrame();
    EXPECT_EQ(Frame.m_Min.x, 100.0f);
    EXPECT_EQ(Frame.m_Min.y, 50.0f);
    EXPECT_EQ(Frame.m_Max.x, 300.0f);
    EXPECT_EQ(Frame.m_Max.y, 150.0f);
    // An assertion, because the lines below index both scenes.
    ASSERT_EQ(Framed->GetSceneCount(), 2u);
    EXPECT_EQ(Framed->GetScene(0).m_Background->GetName(), "sky.tvkmaterial");
    EXPECT_TRUE(Framed->GetScene(0).m_bCleanAtEnd);
    EXPECT_FALSE(Framed->GetScene(0).m_bLoop);
    EXPECT_TRUE(Framed->GetScene(1).m_bLoop);
    // What the first scene sets must not carry over to the second.
    EXPECT_FALSE(Framed->GetScene(1).m_Background.IsValid());
    EXPECT_FALSE(Framed->GetScene(1).m_bCleanAtEnd);
    EXPECT_TRUE(Framed->GetScene(1).m_Animation->IsLoaded());

    const CViewport& Viewport = *m_pApplication->GetFirstViewport();
    // Without Position and Size the frame covers the whole first viewport. The Scenes node is
    // required but may be empty.
    auto Default = Load<CRtcData>("rawrtc", strController + "\tScenes \r\n");
    EXPECT_EQ(Default->GetSceneCount(), 0u);
    EXPECT_EQ(Default->GetFrame().m_Min.x, 0.0f);
    EXPECT_EQ(Default->GetFrame().m_Max.x, float(Viewport.GetWidth()));
    EXPECT_EQ(Default->GetFrame().m_Max.y, float(Viewport.GetHeight()));
    // With a width of 0, the comparison above would hold for a frame of zeros too.
    ASSERT_GT(Viewport.GetWidth(), 0);

    // The missing second numbers count as 0, so x runs from 7 to 7 + 10 = 17 and y from 0 to 0.
    auto Short = Load<CRtcData>("rawrtc", strController + "\tPosition 7\r\n\tSize 10\r\n\tScenes \r\n");
    EXPECT_EQ(Short->GetFrame().m_Min.x, 7.0f);
    EXPECT_EQ(Short->GetFrame().m_Min.y, 0.0f);
    EXPECT_EQ(Short->GetFrame().m_Max.x, 17.0f);
    EXPECT_EQ(Short->GetFrame().m_Max.y, 0.0f);

    // A row leaves out one required node: the controller, the Scenes node, or the animation of a
    // scene.
    struct SCase
    {
        std::string m_strNodes;
        const char* m_pCondition;
        const char* m_pMessage;
    } const Missing[] = {
        {"\tScenes \r\n", "pNode failed", "Tvk RTC needs an CompositeController Node"},
        {strController, "pScenesNode failed", "Tvk RTC needs a scene node"},
        {strController + "\tScenes \r\n\t{\r\n\t\tA \r\n\t\t{\r\n\t\t\tLoop TRUE\r\n\t\t}\r\n\t}\r\n", "pNode failed",
         "Tvk RTC scene needs an Animation Node"},
    };
    for (const SCase& Case : Missing)
    {
        // The text is loaded twice because the macro looks for one piece of the report at a time:
        // the failed condition, then its message.
        EXPECT_CHECK_FAILS(LoadTree("rawrtc", Case.m_strNodes), Case.m_pCondition);
        EXPECT_CHECK_FAILS(LoadTree("rawrtc", Case.m_strNodes), Case.m_pMessage);
    }
}

TEST_F(EffectFormatTest, BrokenFilesLoadWithDefaultsOrFailANamedCheck)
{
    // Top is the root joint and A its child. The skins below name A in their Joints lists, and
    // those names are looked up in this skeleton.
    const std::string strSkeleton = std::string("\tSkeleton \r\n\t{\r\n\t\tTop ") + Identity + "\r\n\t\t{\r\n\t\t\tA " +
                                    Identity + "\r\n\t\t}\r\n\t}\r\n";
    // A complete skin of one triangle. Commas separate the vertices, semicolons the five fields of
    // a vertex, and Joints holds one name per vertex.
    const std::string strSkin = "\tFaceCount 1.000000\r\n\tVertexCount 3\r\n\tJoints A,A,A\r\n" + strSkeleton +
                                "\tIndices 0,1,2\r\n"
                                "\tVertices 0 0 0;0 0 1;0 0;4294967295;1.000000,1 0 0;0 0 1;1 0;255;1.0,"
                                "0 1 0;0 0 1;0 1;65280;1\r\n"
                                "\tUsesNormals false\r\n\tDiffuse sky.tvkmaterial\r\n";
    const std::string strVfx = "\tCompositeController figure.tvkcompositecontroller\r\n"
                               "\tAnimation walk.tvkanimation\r\n\tLoop true\r\n";
    const std::string strTrail = "\tSampleLifeTime 0.5\r\n\tMaxSampleCount 10\r\n\tSampleSize 4 4\r\n"
                                 "\tSampleMaterial sky.tvkmaterial\r\n";
    const std::string strRtc = "\tCompositeController figure.tvkcompositecontroller\r\n\tPosition 1 2\r\n"
                               "\tSize 3 4\r\n\tScenes \r\n\t{\r\n\t\tA \r\n\t\t{\r\n"
                               "\t\t\tAnimation walk.tvkanimation\r\n\t\t\tBackground sky.tvkmaterial\r\n"
                               "\t\t\tLoop true\r\n\t\t}\r\n\t}\r\n";
    struct SFormat
    {
        const char* m_pExtension;
        std::string m_strText;
    } const Formats[] = {{"rawskin", strSkin}, {"rawvfx", strVfx}, {"rawtrail", strTrail}, {"rawrtc", strRtc}};
    // The checks a broken file may fail: the formats' own, and those of a
    // damaged file name (a report ends at a NUL byte of the name).
    const char* const Allowed[] = {"node in skin",
                                   "needs five fields",
                                   "joints for",
                                   "Tvk RTC",
                                   "IsValid() failed",
                                   "No loader Found for file",
                                   "Can't open file"};
    // Loads one damaged text and judges the outcome. The root's opening is put in front intact and
    // its closing brace is left off, so the damage falls on the nodes.
    auto Try = [&](const char* _pExtension, const std::string& _strText) {
        try
        {
            CResourceHandle Handle = LoadText(_pExtension, "ROOT \r\n{\r\n" + _strText);
            // The cast gives null for the other formats, so one function serves all four.
            if (CSkinData* pSkin = Base::DynamicCast<CSkinData>(Handle.Get(), false))
            {
                const uint32_t uVertices = uint32_t(pSkin->GetVertices().size());
                // Whatever the text said, a loaded skin must hold whole triangles whose indices
                // stay below the vertex count, or an index would point past the vertices. ASSERT
                // returns from the lambda alone, so the sweep goes on with the next text.
                for (uint32_t uIndex : pSkin->GetIndices())
                    ASSERT_LT(uIndex, uVertices) << _strText;
                ASSERT_EQ(pSkin->GetIndices().size() % 3, 0u) << _strText;
            }
            if (CTrailData* pTrail = Base::DynamicCast<CTrailData>(Handle.Get(), false))
            {
                // Odd numbers in trail data may matter only once a trail uses them, so one is
                // built, updated and given a sample. The sample count can be 0 after a cut, or
                // 4294967295 in the huge case below.
                CTrail Trail{CTypedResourceHandle<CTrailData>(Handle)};
                Trail.Update(1.0f);
                Trail.AddSample(Maths::CFloat2(0, 0));
                (void)pTrail;
            }
        }
        catch (const TestSupport::CFailedCheck& Failure)
        {
            // One of the allowed pieces is enough. Otherwise the whole text is printed with the
            // report, so that the case can be repeated.
            const std::string strReport = Failure.what();
            bool bAllowed = false;
            for (const char* pText : Allowed)
                bAllowed = bAllowed || strReport.find(pText) != std::string::npos;
            EXPECT_TRUE(bAllowed) << strReport << "\nfor\n" << _strText;
        }
    };

    for (const SFormat& Format : Formats)
    {
        SCOPED_TRACE(Format.m_pExtension);
        // Every truncation.
        for (size_t uLength = 0; uLength <= Format.m_strText.size(); ++uLength)
            Try(Format.m_pExtension, Format.m_strText.substr(0, uLength));
        // A damaging byte at many places.
        for (size_t uAt = 0; uAt < Format.m_strText.size(); uAt += 3)
            for (const char cByte : {'{', '}', ',', ';', '\n', ' ', '\0'})
            {
                // A fresh copy for each byte keeps the damage to one place. The byte replaces
                // another, so the length stays the same, and std::string keeps a NUL like other
                // characters.
                std::string strText = Format.m_strText;
                strText[uAt] = cByte;
                Try(Format.m_pExtension, strText);
            }
    }

    // Huge and out-of-range numbers.
    const std::vector<std::string> Huge = {
        "\tFaceCount 1e38\r\n\tVertexCount 4294967295\r\n\tJoints A,A,A\r\n" + strSkeleton +
            "\tIndices 0,1,4294967295,0,1,2,0,1\r\n\tVertices 0 0 0;0 0 1;0 0;1;1,1 0 0;0 0 1;1 0;1;1,0 1 0;0 0 1;0 1;1;1\r\n"
            "\tDiffuse \r\n",
        "\tJoints A\r\n" + strSkeleton + "\tIndices 99999999999999999999\r\n\tVertices 1e39 -1e39 nan;inf;;;\r\n"
                                         "\tDiffuse \r\n",
    };
    // The first text's eight indices make (0, 1, 4294967295), (0, 1, 2) and a left-over pair. If
    // it loads, the first triangle and the pair must be gone to satisfy Try. Its FaceCount and
    // VertexCount do not fit the three vertices it holds.
    for (const std::string& strText : Huge)
        Try("rawskin", strText);
    // Here the extremes meet in the trail that Try builds: a lifetime close to zero, the largest
    // unsigned count, and a size that is beyond the float range in x and not a number in y.
    Try("rawtrail", "\tSampleLifeTime 1e-30\r\n\tMaxSampleCount 4294967295\r\n\tSampleSize 1e39 nan\r\n");
    Try("rawrtc", "\tCompositeController figure.tvkcompositecontroller\r\n\tPosition 1e39 -1e39\r\n\tScenes \r\n");

    // The named checks of a skin, each for its cause.
    struct SCase
    {
        // The first five rows leave out one required node, and the sixth has a Skeleton without a
        // joint. In the seventh, vertex 1, counted from 0, has four fields instead of five; in the
        // eighth, two vertices share one joint name.
        std::string m_strText;
        const char* m_pMessage;
    } const Skins[] = {
        {"\tIndices \r\n\tVertices \r\n\tDiffuse \r\n" + strSkeleton, "Cannot Find Joints node in skin"},
        {"\tJoints \r\n\tVertices \r\n\tDiffuse \r\n" + strSkeleton, "Cannot Find Indices node in skin"},
        {"\tJoints \r\n\tIndices \r\n\tDiffuse \r\n" + strSkeleton, "Cannot Find Vertices node in skin"},
        {"\tJoints \r\n\tIndices \r\n\tVertices \r\n" + strSkeleton, "Cannot Find Diffuse node in skin"},
        {"\tJoints \r\n\tIndices \r\n\tVertices \r\n\tDiffuse \r\n", "Cannot Find Skeleton node in skin"},
        {"\tJoints \r\n\tIndices \r\n\tVertices \r\n\tDiffuse \r\n\tSkeleton \r\n",
         "Cannot Find root joint node in skin"},
        {"\tJoints A,A\r\n\tIndices \r\n\tVertices 0 0 0;0 0 1;0 0;1;1,1 2 3;4 5 6;7 8;9\r\n\tDiffuse \r\n" +
             strSkeleton,
         "Vertex 1 of skin"},
        {"\tJoints A\r\n\tIndices \r\n\tVertices 0 0 0;0 0 1;0 0;1;1,0 0 0;0 0 1;0 0;1;1\r\n\tDiffuse \r\n" +
             strSkeleton,
         "names 1 joints for 2 vertices"},
    };
    for (const SCase& Case : Skins)
        EXPECT_CHECK_FAILS(LoadTree("rawskin", Case.m_strText), Case.m_pMessage);

    // Out-of-range indices from a file are dropped with one Warning naming it.
    FigureTest::CWarnings Warnings;
    // The recorder must exist before this load, since it hears what is logged while it lives. The
    // seven indices make (0, 1, 2), (0, 1, 3) and a lone 2. With three vertices, index 3 is out of
    // range, so the second triangle goes, and so does the incomplete third.
    auto Dropped = Load<CSkinData>("rawskin", "\tJoints A,A,Unknown\r\n\tIndices 0,1,2,0,1,3,2\r\n"
                                              "\tVertices 0 0 0;0 0 1;0 0;1;1,1 0 0;0 0 1;1 0;1;1,0 1 0;0 0 1;0 1;1;1\r\n"
                                              "\tDiffuse \r\n" +
                                                  strSkeleton);
    EXPECT_EQ(Dropped->GetIndices(), (std::vector<uint32_t>{0, 1, 2}));
    // Unknown is no joint of the skeleton. The vertex is kept and has no joint, and the triangle
    // that uses it stays.
    EXPECT_EQ(Dropped->GetVertices()[2].m_pJoint, nullptr);
    // The 2 counts the incomplete triangle as well, and one line reports both.
    EXPECT_EQ(Warnings.Count(Dropped->GetName() + ": 2 triangle(s)"), 1);
}
