// The "tvkanimation" loader and saver, and the engine's message handlers as
// loading and playing animations reach them.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/animation/CompositeControllerData.h"
#include "engine/animation/Skeleton.h"
#include "engine/app/EngineResourceRows.h"
#include "engine/sound/NullSoundPlayer.h"
#include "engine/sound/Sound.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace AnimationTest;

namespace
{
using Params = std::vector<Base::CString>;

// Each test gets a freshly started application with a recording sound player. Files with the
// resource header go through the "tvkanimation" loader, while "rawanimation" files and trees in
// memory carry only the text, so a test can alter them without matching any CRC.
class AnimationFormatTest : public CAnimationAppTest
{
protected:
    // A folder with the checked-in fixture and the files its messages name.
    std::string PrepareFixtureFolder()
    {
        // The data paths are made absolute while the old current folder still holds: callers pass
        // this method's result to CCurrentFolder, which changes it afterwards. copy_file throws if
        // the target exists, so the method can run only once for each m_strDir.
        const std::string strFixture = std::filesystem::absolute(TestSupport::DataPath("animation")).string();
        std::filesystem::copy_file(strFixture + "/Messages.tvkanimation", PathOf("Messages.tvkanimation"));
        std::filesystem::copy_file(
            std::filesystem::absolute(TestSupport::DataPath("sound/tone_8000_mono8.wav")), PathOf("a.wav"));
        // The fixture's SetAnimation and Import messages load the files they name while the
        // animation itself loads, so both files must exist by then. They are saved from resources
        // with other names, as only the file names matter to the fixture.
        CTypedResourceHandle<CAnimation> Animation = Manager().GetResource<CAnimation>("b source");
        Manager().SaveResource(Animation, Base::CFileName(PathOf("b.tvkanimation")));
        CTypedResourceHandle<CCompositeControllerData> Data =
            Manager().GetResource<CCompositeControllerData>("x source");
        Manager().SaveResource(Data, Base::CFileName(PathOf("x.tvkcompositecontroller")));
        return m_strDir;
    }

    // Takes relative paths too, which are found from the current folder. The extension selects the
    // loader.
    CTypedResourceHandle<CAnimation> Load(const std::string& _strPath)
    {
        return CTypedResourceHandle<CAnimation>(Manager().LoadResource(Base::CFileName(_strPath)));
    }

    // Length, keys and messages (type, time, parameters) of two animations agree.
    static void ExpectSameContent(const CAnimation& _a, const CAnimation& _b)
    {
        // The numbers are compared exactly although the file is text with six decimals, so callers
        // must use values that survive this: 0.75 does, a third would come back as 0.333333 and
        // differ.
        EXPECT_EQ(_a.GetLength(), _b.GetLength());
        // The loops index both animations by the count of the first, so a different count must
        // stop here. ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(_a.GetKeyCount(), _b.GetKeyCount());
        for (uint32_t i = 0; i < _a.GetKeyCount(); ++i)
        {
            EXPECT_EQ(_a.GetKey(i).m_fTime, _b.GetKey(i).m_fTime);
            EXPECT_EQ(_a.GetKey(i).m_JointName, _b.GetKey(i).m_JointName);
            EXPECT_EQ(_a.GetKey(i).m_Color, _b.GetKey(i).m_Color);
            for (int j = 0; j < 16; ++j)
                EXPECT_EQ(_a.GetKey(i).m_Transformation[j], _b.GetKey(i).m_Transformation[j]);
        }
        ASSERT_EQ(_a.GetMessageCount(), _b.GetMessageCount());
        for (uint32_t i = 0; i < _a.GetMessageCount(); ++i)
        {
            EXPECT_EQ(_a.GetMessage(i).m_fTime, _b.GetMessage(i).m_fTime);
            EXPECT_EQ(_a.GetMessage(i).m_iMessageTypeID, _b.GetMessage(i).m_iMessageTypeID);
            EXPECT_EQ(_a.GetMessage(i).m_ParamArray, _b.GetMessage(i).m_ParamArray);
            // Equal handles are expected, so both animations must come from the same manager,
            // where naming a.wav twice leads to the same resource.
            EXPECT_EQ(_a.GetMessage(i).m_ResourceUsed, _b.GetMessage(i).m_ResourceUsed);
        }
    }
};
} // namespace

// Checks the fixture's content value by value, saves it, looks for lines of the written text and
// reads the copy back. The comparison with the copy alone would miss a mistake that loading makes
// the same way twice.
TEST_F(AnimationFormatTest, FixtureMessagesKeysAndRoundTrip)
{
    CCurrentFolder Folder(PrepareFixtureFolder());
    // The fixture's header and data CRCs hold.
    Manager().SetCheckLevel(ResourceCheck::DataCRC);
    CTypedResourceHandle<CAnimation> Animation = Load("Messages.tvkanimation");
    ASSERT_TRUE(Animation->IsLoaded());
    EXPECT_EQ(Animation->GetLength(), 1.0f);

    ASSERT_EQ(Animation->GetKeyCount(), 2u);
    const CAnimationKey& First = Animation->GetKey(0);
    EXPECT_EQ(First.m_fTime, 0.0f);
    EXPECT_EQ(First.m_JointName.GetString(), "Body");
    EXPECT_EQ(First.m_Transformation.GetTranslation().x, 5.0f);
    EXPECT_EQ(First.m_Transformation.GetTranslation().y, -2.5f);
    EXPECT_EQ(First.m_Color, Maths::CColor(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(Animation->GetKey(1).m_JointName.GetString(), "Body/Arm");
    EXPECT_EQ(Animation->GetKey(1).m_fTime, 0.75f);

    // The counts are asserted because the lines below index the messages directly. The file names
    // the types in words and loading turns them into IDs: PlaySound 1, Import 2, SetAnimation 4,
    // DoEvent 5.
    ASSERT_EQ(Animation->GetMessageCount(), 4u);
    const CAnimationMessage& Sound = Animation->GetMessage(0);
    EXPECT_EQ(Sound.m_iMessageTypeID, 1);
    EXPECT_EQ(Sound.m_ParamArray, (Params{"a.wav"}));
    ASSERT_TRUE(Sound.m_ResourceUsed.IsValid());
    // Preparing the message during the load has already fetched the sound, so playing needs no
    // file access to find it.
    EXPECT_TRUE(Sound.m_ResourceUsed.Get()->IsKindOf(CSound::StaticTypeId()));
    const CAnimationMessage& SetAnimation = Animation->GetMessage(1);
    EXPECT_EQ(SetAnimation.m_iMessageTypeID, 4);
    EXPECT_EQ(SetAnimation.m_fTime, 0.25f);
    EXPECT_EQ(SetAnimation.m_ParamArray, (Params{"b.tvkanimation", "false", "true", ""}));
    EXPECT_TRUE(SetAnimation.m_ResourceUsed.Get()->IsKindOf(CAnimation::StaticTypeId()));
    const CAnimationMessage& Import = Animation->GetMessage(2);
    EXPECT_EQ(Import.m_iMessageTypeID, 2);
    EXPECT_EQ(Import.m_ParamArray, (Params{"x.tvkcompositecontroller", "Body/Arm", ""}));
    EXPECT_TRUE(Import.m_ResourceUsed.Get()->IsKindOf(CCompositeControllerData::StaticTypeId()));
    const CAnimationMessage& Event = Animation->GetMessage(3);
    EXPECT_EQ(Event.m_iMessageTypeID, 5);
    // A negative time is kept as it is, not clamped to the start, and the saved text below shows
    // it as -1.000000.
    EXPECT_EQ(Event.m_fTime, -1.0f);
    EXPECT_TRUE(Event.m_ParamArray.empty());
    EXPECT_FALSE(Event.m_ResourceUsed.IsValid());

    // Saved and read back.
    Manager().SaveResource(Animation, Base::CFileName("Copy.tvkanimation"));
    const std::string strCopy = ReadFile("Copy.tvkanimation");
    EXPECT_NE(strCopy.find("\tKeyCount 2\r\n"), std::string::npos) << strCopy;
    // The comma at the end stands for the empty fourth parameter; without it the copy would read
    // back only three from the text.
    EXPECT_NE(strCopy.find("\t\tMessage1 SetAnimation b.tvkanimation,false,true,\r\n"), std::string::npos);
    // A message without parameters has nothing after its type, not even a blank.
    EXPECT_NE(strCopy.find("\t\tMessage3 DoEvent\r\n\t\t{\r\n\t\t\tTime -1.000000\r\n"), std::string::npos);
    CTypedResourceHandle<CAnimation> Copy = Load("Copy.tvkanimation");
    ExpectSameContent(*Animation, *Copy);

    // The fixture with "PlaySound a,,b".
    std::string strData = ReadFile("Messages.tvkanimation");
    // Everything before ROOT is the resource header. It is cut off because its CRCs would not
    // match the changed text, and the raw loader expects none.
    strData = strData.substr(strData.find("ROOT"));
    // 15 is the length of "PlaySound a.wav". The new text splits into "a", an empty parameter and
    // "b", so the check for exactly one parameter fails.
    strData.replace(strData.find("PlaySound a.wav"), 15, "PlaySound a,,b");
    AnimationTest::WriteFile("Broken.rawanimation", strData);
    EXPECT_CHECK_FAILS(Load("Broken.rawanimation"),
                       "_pMessage->m_ParamArray.GetSize() == 1 failed\n PlaySound message param should be "
                       "<Relative Sound Path> \n");
}

// The text separates words by blanks and parameters by commas, with no way to quote either. The
// test first shows that an empty parameter survives, then that the saver refuses what would be
// split or cut on loading.
TEST_F(AnimationFormatTest, SaverRefusesParametersThatWouldNotReadBack)
{
    CTypedResourceHandle<CAnimation> Animation = Manager().GetResource<CAnimation>("params");
    CAnimationMessage Message;
    // Type 5 needs no resource and leaves its parameters as they are, so the message can be saved
    // without being prepared and still equals its loaded copy.
    Message.m_iMessageTypeID = 5;
    Message.m_fTime = 0.5f;
    // Written as "a,,b": the two commas keep the empty one in the middle.
    Message.m_ParamArray = {"a", "", "b"};
    Animation->AddMessage(Message);
    Manager().SaveResource(Animation, Base::CFileName(PathOf("Params.tvkanimation")));
    CTypedResourceHandle<CAnimation> Copy = Load(PathOf("Params.tvkanimation"));
    ExpectSameContent(*Animation, *Copy);

    // "x,a b" would read back as "x" and "a", since words after the parameters are ignored, and
    // "x,a,b" as three parameters. A tab separates words just as a blank does.
    for (const char* pParameter : {"a b", "a,b", "a\tb"})
    {
        Animation->GetMessage(0).m_ParamArray = {"x", pParameter};
        EXPECT_CHECK_FAILS(Manager().SaveResource(Animation, Base::CFileName(PathOf("Refused.tvkanimation"))),
                           "Animation message parameter '" + std::string(pParameter) +
                               "' holds a blank or a comma");
    }
    // No handler has ID 7, so there is no name to write. The parameters are cleared first, as the
    // last refused one would otherwise still be there and could fail the save for the wrong
    // reason.
    Animation->GetMessage(0).m_iMessageTypeID = 7;
    Animation->GetMessage(0).m_ParamArray.clear();
    EXPECT_CHECK_FAILS(Manager().SaveResource(Animation, Base::CFileName(PathOf("Refused.tvkanimation"))),
                       "Type 7 is an unknown message Type ID");
    // All four refused saves used this path, so a file left behind by one of them, even a partial
    // one, shows here.
    EXPECT_FALSE(std::filesystem::exists(PathOf("Refused.tvkanimation")));
}

// Covers the two ends of the key list: one that is empty, and one whose fields lie deeper than the
// saver writes them.
TEST_F(AnimationFormatTest, EmptyAnimationAndNestedKeyFields)
{
    CTypedResourceHandle<CAnimation> Empty = Manager().GetResource<CAnimation>("empty");
    Empty->SetLength(2.0f);
    Manager().SaveResource(Empty, Base::CFileName(PathOf("Empty.tvkanimation")));
    const std::string strText = ReadFile(PathOf("Empty.tvkanimation"));
    // An empty key list is written as the bare word Keys without braces, and no Messages entry
    // follows it. The search takes in the whole tree, so an added line would fail it.
    EXPECT_NE(strText.find("ROOT \r\n{\r\n\tLength 2.000000\r\n\tKeyCount 0\r\n\tKeys \r\n}\r\n"),
              std::string::npos)
        << strText;
    CTypedResourceHandle<CAnimation> Loaded = Load(PathOf("Empty.tvkanimation"));
    EXPECT_EQ(Loaded->GetLength(), 2.0f);
    EXPECT_EQ(Loaded->GetKeyCount(), 0u);
    EXPECT_EQ(Loaded->GetMessageCount(), 0u);

    // Keys named anything, fields nested deeper, nothing carried over.
    CTypedResourceHandle<CAnimation> Nested(LoadTree(
        "tvkanimation",
        "\tLength 1\r\n\tKeys \r\n\t{\r\n"
        "\t\tAnything \r\n\t\t{\r\n\t\t\tGroup \r\n\t\t\t{\r\n\t\t\t\tTime 0.5\r\n\t\t\t\tJointName A\r\n"
        "\t\t\t\tTransformation 2 0 0 0 0 2 0 0 0 0 1 0 3 4 0 1\r\n\t\t\t\tColor 1 0 1 0.5\r\n"
        "\t\t\t}\r\n\t\t}\r\n"
        "\t\tOther \r\n\t\t{\r\n\t\t\tTime 0.75\r\n\t\t\tJointName B\r\n"
        "\t\t\tTransformation 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\r\n\t\t\tColor 1 1 1 1\r\n\t\t}\r\n"
        "\t}\r\n"));
    // Only the direct children of Keys count as keys: Group inside the first is searched for
    // fields but is no third key. The text has no KeyCount either, so the keys are found without
    // it.
    ASSERT_EQ(Nested->GetKeyCount(), 2u);
    EXPECT_EQ(Nested->GetKey(0).m_Transformation[0], 2.0f);
    // The 16 numbers are stored in file order, so index 13 is the second of the last four, "3 4 0
    // 1".
    EXPECT_EQ(Nested->GetKey(0).m_Transformation[13], 4.0f);
    EXPECT_EQ(Nested->GetKey(0).m_Color, Maths::CColor(1, 0, 1, 0.5f));
    EXPECT_EQ(Nested->GetKey(1).m_JointName.GetString(), "B");
    // The first key has 4 here. A loader that reused one key without overwriting it would show
    // that value again.
    EXPECT_EQ(Nested->GetKey(1).m_Transformation[13], 0.0f);
}

// Two handlers share ID 9 under different names. A name only finds the ID at load time; from then
// on the message knows just the ID, which decides who is called.
TEST_F(AnimationFormatTest, HandlersOfOneIdAllPrepareAndTheFirstProcesses)
{
    std::vector<std::string> Calls;
    Player()->AddMessageHandler(new CRecordingHandler("Rec", 9, Calls));
    Player()->AddMessageHandler(new CRecordingHandler("Rec2", 9, Calls));
    // The parameters are the single word after the type, split at commas, so "ignored" and "words"
    // do not reach the message.
    CTypedResourceHandle<CAnimation> Animation(
        LoadTree("tvkanimation",
                 "\tLength 1\r\n\tMessages \r\n\t{\r\n\t\tM Rec2 x,y ignored words\r\n\t\tM Rec\r\n\t}\r\n"));
    ASSERT_EQ(Animation->GetMessageCount(), 2u);
    EXPECT_EQ(Animation->GetMessage(0).m_iMessageTypeID, 9);
    EXPECT_EQ(Animation->GetMessage(0).m_ParamArray, (Params{"x", "y"}));
    // Each message is prepared by both handlers in the order they were added, whichever of them it
    // names. The second message has no parameters, so its entries end with the blank.
    EXPECT_EQ(Calls, (std::vector<std::string>{"Rec PreProcess x", "Rec2 PreProcess x", "Rec PreProcess ",
                                               "Rec2 PreProcess "}));
    // The preparing calls are dropped so that the next check sees only what processing adds.
    Calls.clear();
    Player()->OnTrackMessage(nullptr, Animation->GetMessage(0));
    // The message was written as Rec2, yet Rec answers: it was added first for this ID, and
    // processing stops at the first match.
    EXPECT_EQ(Calls, (std::vector<std::string>{"Rec Process x"}));
    // The names are matched with their case, so "rec" does not find "Rec".
    EXPECT_CHECK_FAILS(LoadTree("tvkanimation", "\tLength 1\r\n\tMessages \r\n\t{\r\n\t\tM rec\r\n\t}\r\n"),
                       "'rec' is an unknown messageType");
}

// Plays the fixture twice through the same steps, since the handler must work the same whether or
// not the application has a real sound player.
TEST_F(AnimationFormatTest, PlaySoundReachesTheSoundPlayerOrTheSilentOne)
{
    for (const bool bWithSoundPlayer : {true, false})
    {
        SCOPED_TRACE(bWithSoundPlayer ? "with a sound player" : "without a sound device");
        if (!bWithSoundPlayer)
        {
            // SetUp has already started an application with the recording player, so it is stopped
            // before another starts. The restart also makes a new folder for the fixture's files,
            // and TearDown stops the second application.
            StopApplication();
            StartApplication(false);
        }
        // Declared inside the loop, so each round returns to the old current folder before the
        // next one prepares its files.
        CCurrentFolder Folder(PrepareFixtureFolder());
        CTypedResourceHandle<CAnimation> Animation = Load("Messages.tvkanimation");
        CSkeleton Skeleton;
        // The joints bear the full names the keys use, "Body" and "Body/Arm", as the track finds
        // its joints by them.
        Skeleton.GetRoot()->AddNewChild()->SetName("Body");
        Skeleton.GetRoot()->GetFirstChild()->AddNewChild()->SetName("Body/Arm");

        CAnimationTrack* pTrack = Player()->CreateTrack(Skeleton.GetRoot(), Animation);
        pTrack->Play(false);
        // The key at time 0 is applied by Play itself: the joint is at 5 before the first update.
        EXPECT_EQ(Skeleton.GetRoot()->GetFirstChild()->GetPosition().x, 5.0f);
        // The Import and SetAnimation messages were prepared: processing them is quiet.
        EXPECT_NO_CHECK_FAILURE(Player()->Update(1.0f));
        CSoundPlayer* pSoundPlayer = m_pApplication->GetSoundPlayer();
        ASSERT_NE(pSoundPlayer, nullptr);
        if (bWithSoundPlayer)
            EXPECT_EQ(static_cast<AppTest::CTestSoundPlayer*>(pSoundPlayer)->m_PlayedSounds,
                      (std::vector<std::string>{"a.wav"}));
        else
        {
            // Without a device the application keeps a silent player: the
            // sound starts there, heard nowhere.
            ASSERT_TRUE(pSoundPlayer->IsKindOf(CNullSoundPlayer::StaticTypeId()));
            // The sound started by the message is the silent player's only child, which proves
            // that it was started although nothing recorded it.
            EXPECT_EQ(pSoundPlayer->GetChildCount(), 1u);
        }
        // The track works on the local skeleton's joints, so it must go before the skeleton does
        // at the end of this round.
        Player()->DestroyTrack(pTrack);
        // An update of no length gives the player a turn to finish the removal before its children
        // are counted.
        Player()->Update(0.0f);
        EXPECT_EQ(Player()->GetChildCount(), 0u);
    }
}

// Builds messages by hand, so nothing has fetched their resources. Types 1, 2 and 4 need one and
// must fail the check rather than use an empty handle.
TEST_F(AnimationFormatTest, ProcessWithoutPreProcessIsAFailedCheck)
{
    for (int32_t iType : {1, 2, 4})
    {
        CAnimationMessage Message;
        Message.m_iMessageTypeID = iType;
        EXPECT_CHECK_FAILS(Player()->OnTrackMessage(nullptr, Message),
                           "_message.m_ResourceUsed.IsValidHandle() failed\n PreProcess has not been called");
    }
    CAnimationMessage Message;
    // Type 3 uses no resource, so it passes unprepared, and without a track as well.
    Message.m_iMessageTypeID = 3;
    EXPECT_NO_CHECK_FAILURE(Player()->OnTrackMessage(nullptr, Message));
}

TEST_F(AnimationFormatTest, MessageParameterChecks)
{
    struct SCase
    {
        // The text after the node name "M": the type, then its parameters. The second field needs
        // to be only a part of the failure's message.
        const char* m_pMessage;
        const char* m_pFailure;
    };
    // The cases go from too few or too many parameters to files that can't be opened, extensions
    // without a loader and a missing type. The Import case fails on its parameter count before the
    // file is looked for, so that file need not exist. The first two cases match different parts
    // of the same check's report.
    const SCase Cases[] = {
        {"PlaySound", "PlaySound message param should be <Relative Sound Path>"},
        {"PlaySound a.wav,b.wav", "_pMessage->m_ParamArray.GetSize() == 1"},
        {"Import x.tvkcompositecontroller",
         "Import message params should be <Data to import> <Leaf name to plug "
         "on><Unique Name for the imported Skin>"},
        {"SetAnimation", "SetAnimation message param should be <Relative Animation Path><true/false for "
                         "loop><true/false for destruction at the end><Name of the importedSkin>"},
        {"PlaySound nowhere.wav", "Can't open file"},
        {"SetAnimation none.unknownext", "No loader Found for file none.unknownext"},
        {"PlaySound art.swf", "No loader Found for file art.swf"},
        {"", "'' is an unknown messageType"},
    };
    // Each message gets a tree of its own, as a failed check ends the load and would hide the
    // messages after it.
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pMessage);
        EXPECT_CHECK_FAILS(
            LoadTree("tvkanimation", std::string("\tLength 1\r\n\tMessages \r\n\t{\r\n\t\tM ") +
                                         Case.m_pMessage + "\r\n\t}\r\n"),
            Case.m_pFailure);
    }

    // SWF paths of Import and SetAnimation are left to the importer.
    CTypedResourceHandle<CAnimation> Animation(
        LoadTree("tvkanimation", "\tLength 1\r\n\tMessages \r\n\t{\r\n\t\tM Import Art.SWF,Body\r\n"
                                 "\t\tM SetAnimation intro.swf,true\r\n\t}\r\n"));
    // Both spellings of the extension are recognised, "SWF" and "swf". The messages load without a
    // file or a loader, unlike PlaySound with art.swf above.
    ASSERT_EQ(Animation->GetMessageCount(), 2u);
    // Parameters left out are filled in during loading: Import gets an empty third one,
    // SetAnimation "true" for the third and an empty fourth.
    EXPECT_EQ(Animation->GetMessage(0).m_ParamArray, (Params{"Art.SWF", "Body", ""}));
    EXPECT_FALSE(Animation->GetMessage(0).m_ResourceUsed.IsValid());
    EXPECT_EQ(Animation->GetMessage(1).m_ParamArray, (Params{"intro.swf", "true", "true", ""}));
    // Loading without a check failure is not enough to play the message: its handle is still
    // empty, so processing it fails.
    EXPECT_CHECK_FAILS(Player()->OnTrackMessage(nullptr, Animation->GetMessage(1)),
                       "PreProcess has not been called");
}

// Each of two files sets the other as its animation. Loading the second from within the first must
// find the first already known, or the loads would nest without end.
TEST_F(AnimationFormatTest, AnimationsNamingEachOtherLoadWithoutRecursion)
{
    for (const bool bDeferred : {false, true})
    {
        SCOPED_TRACE(bDeferred ? "deferred" : "at once");
        // The second round uses other names, so what the first round loaded can't stand in for a
        // deferred load.
        const std::string strA = PathOf(bDeferred ? "C.rawanimation" : "A.rawanimation");
        const std::string strB = PathOf(bDeferred ? "D.rawanimation" : "B.rawanimation");
        const auto Text = [](const std::string& _strOther)
        {
            // The full path becomes a message parameter, so the temporary folder's path must hold
            // no blank and no comma.
            return "ROOT \r\n{\r\n\tLength 1\r\n\tMessages \r\n\t{\r\n\t\tM SetAnimation " + _strOther +
                   ",true\r\n\t}\r\n}\r\n";
        };
        AnimationTest::WriteFile(strA, Text(strB));
        AnimationTest::WriteFile(strB, Text(strA));

        Manager().SetDeferredLoading(bDeferred);
        CTypedResourceHandle<CAnimation> A = Load(strA);
        // Each update lets the queue move on, and loading one file can queue the other. The limit
        // of ten turns makes a queue that never empties fail the checks below instead of hanging
        // the test.
        for (int i = 0; i < 10 && Manager().GetQueuedLoadCount() > 0; ++i)
            Manager().Update(0.0f);
        // Set back before the first ASSERT, which would leave the test early.
        Manager().SetDeferredLoading(false);
        ASSERT_TRUE(A->IsLoaded());
        ASSERT_EQ(A->GetMessageCount(), 1u);
        CTypedResourceHandle<CAnimation> B(A->GetMessage(0).m_ResourceUsed);
        ASSERT_TRUE(B->IsLoaded());
        // The way back must lead to the very A that was loaded first, not to a second copy of it.
        EXPECT_EQ(B->GetMessage(0).m_ResourceUsed, A);
        EXPECT_EQ(B->GetMessage(0).m_ParamArray, (Params{strA, "true", "true", ""}));

        // The two hold each other: break the cycle so that both are released.
        B->GetMessage(0).m_ResourceUsed.Release();
    }
}

// Runs a resource manager alone, without the application that would supply an animation player. An
// animation without messages must still load; one with a message can't, as the player's handlers
// give the type names their meaning.
TEST(AnimationLoaderTest, MessagesNeedAnAnimationPlayer)
{
    CResourceManager Manager{GetEngineResourceRows()};
    ASSERT_TRUE(Manager.Start());
    Manager.SetDeferredLoading(false);
    const std::string strDir = TestSupport::MakeTempDir("no-player");
    // The two files differ only in the Messages entry, so the failure below can come from nothing
    // else.
    AnimationTest::WriteFile(strDir + "/Plain.rawanimation", "ROOT \r\n{\r\n\tLength 0.5\r\n}\r\n");
    AnimationTest::WriteFile(strDir + "/Sound.rawanimation",
              "ROOT \r\n{\r\n\tLength 0.5\r\n\tMessages \r\n\t{\r\n\t\tM DoEvent\r\n\t}\r\n}\r\n");
    // The application fixture registers this extension for the other tests; here there is none, so
    // the test does it and undoes it itself.
    Manager.GetLoaderManager()->RegisterLoader(
        "rawanimation", new CResourceInfo(ResourceEncoding::Text, "tvk", "animation", 1, false,
                                          new CTvkAnimationLoader(), nullptr));
    {
        // The inner block releases the handle before the loader is unregistered and the manager
        // stops.
        CTypedResourceHandle<CAnimation> Plain(
            Manager.LoadResource(Base::CFileName(strDir + "/Plain.rawanimation")));
        EXPECT_EQ(Plain->GetLength(), 0.5f);
        // DoEvent needs neither parameters nor a file, so looking up its name is the first thing
        // that can fail.
        EXPECT_CHECK_FAILS(Manager.LoadResource(Base::CFileName(strDir + "/Sound.rawanimation")),
                           "No animation player to resolve message types");
    }
    Manager.GetLoaderManager()->UnregisterLoader("rawanimation");
    Manager.Stop();
}
