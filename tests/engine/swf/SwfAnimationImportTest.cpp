/*
 * Imports small SWF files through the resource manager and checks the animations that come out.
 * Placed clips become keys named by their path of instance names, and frame labels become
 * messages. An Import or SetAnimation label also imports the file it names, and its message holds
 * the resulting resource, so one import can pull in a chain of files. Times are frame numbers
 * divided by the frame rate, and positions are turned from twips into pixels.
 */
#include "tests/engine/swf/SwfImportTestSupport.h"

#include <filesystem>

using namespace SwfImportTest;

namespace
{
using SwfAnimationImportTest = CSwfAppTest;

// 30 frames at 24 per second: clip "arm" (sprite 1) holding "hand" (sprite 2),
// moved at frame 12; a label on frame 0 and one on frame 3.
Bytes AnimationFile(const std::string& _strFirstLabel, const std::string& _strSecondLabel)
{
    CSwfTestWriter writer;
    // Sprite 2 comes first because sprite 1 places it, and a character has to be defined before it
    // is used.
    writer.BeginSprite(2, 1);
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(1, 1);
    writer.PlaceObject2(Place(1, 2, "hand", 3, 4));
    writer.ShowFrame();
    writer.EndSprite();
    // The placement and the first label come before any ShowFrame, so both belong to frame 0.
    writer.PlaceObject2(Place(1, 1, "arm"));
    writer.FrameLabel(_strFirstLabel);
    for (int iFrame = 0; iFrame < 30; ++iFrame)
    {
        if (iFrame == 3)
            writer.FrameLabel(_strSecondLabel);
        if (iFrame == 12)
        {
            // A move names neither character nor instance: the depth alone ties it to "arm". The
            // 200 twips become 10 pixels.
            SPlaceObject2 move;
            move.m_uDepth = 1;
            move.m_bMove = true;
            move.m_Matrix = SMatrix{std::nullopt, std::nullopt, 200, 0};
            writer.PlaceObject2(move);
        }
        writer.ShowFrame();
    }
    writer.End();
    SHeader header;
    header.m_uFrameCount = 30;
    return writer.Finish(header);
}

// A single frame that places nothing, so the label's message is all an import can yield.
Bytes LabelFile(const std::string& _strLabel)
{
    CSwfTestWriter writer;
    writer.FrameLabel(_strLabel);
    writer.ShowFrame();
    writer.End();
    return writer.Finish();
}
} // namespace

TEST_F(SwfAnimationImportTest, KeysLengthAndANestedSkin)
{
    std::filesystem::create_directory("Hats");
    WriteBytes("Hats/Cap.swf", SkinWriter().Finish());
    // The label writes the path with a slash and another case than the file on disk. The import
    // has to find the file all the same, and reports it as "Hats\Cap.swf".
    WriteBytes("walk.swf", AnimationFile("DoEvent start", "Import Hats/Cap.Swf body/arm hat"));
    Engine::CSwfAnimationImporterOptions options = AnimationOptions("walk.swf");
    const Engine::CTypedResourceHandle<Engine::CAnimation> animation = Manager().ImportResource(options);
    ASSERT_TRUE(animation.IsValid());
    EXPECT_EQ(animation->GetName(), "walk.swf");
    // 30 frames / 24 per second = 1.25 seconds.
    EXPECT_FLOAT_EQ(animation->GetLength(), 1.25f);

    ASSERT_EQ(animation->GetKeyCount(), 3u);
    // The nested clip's key comes before its parent's. Element 12 of the matrix is the x
    // translation.
    EXPECT_EQ(animation->GetKey(0).m_JointName.GetString(), "arm/hand");
    EXPECT_FLOAT_EQ(animation->GetKey(0).m_Transformation[12], 3.0f);
    EXPECT_EQ(animation->GetKey(1).m_JointName.GetString(), "arm");
    EXPECT_EQ(animation->GetKey(2).m_JointName.GetString(), "arm");
    // Frame 12 / 24 = 0.5 seconds; the second label, on frame 3, falls at 0.125.
    EXPECT_FLOAT_EQ(animation->GetKey(2).m_fTime, 0.5f);
    EXPECT_FLOAT_EQ(animation->GetKey(2).m_Transformation[12], 10.0f);

    ASSERT_EQ(animation->GetMessageCount(), 2u);
    EXPECT_FALSE(animation->GetMessage(0).m_ResourceUsed.IsValid());
    const Engine::CAnimationMessage& import = animation->GetMessage(1);
    EXPECT_FLOAT_EQ(import.m_fTime, 0.125f);
    // The label is split at its spaces, and the command word is not among the parameters.
    EXPECT_EQ(import.m_ParamArray, (std::vector<Base::CString>{"Hats\\Cap.swf", "body/arm", "hat"}));
    const Engine::CTypedResourceHandle<Engine::CSkinData> cap(import.m_ResourceUsed);
    ASSERT_TRUE(cap.IsValid());
    EXPECT_EQ(cap->GetName(), "Hats\\Cap.swf");
    EXPECT_EQ(cap->GetVertices().size(), 12u);
    // The import writes to the options passed in: afterwards they hold the nested skin's file name
    // and collision data.
    EXPECT_EQ(options.m_SkinOptions.m_FileName.GetFullFileName(), "Hats\\Cap.swf");
    EXPECT_EQ(options.m_SkinOptions.m_CollisionData->GetRectCount(), 1u);
    EXPECT_TRUE(std::filesystem::exists(m_strDir + "/Cap.png"));

    // Imported again: keys and messages are appended.
    Manager().ImportResource(options);
    // The handle from the first import sees the new keys, so the second import filled the same
    // animation. Its length is set again, not added up.
    EXPECT_EQ(animation->GetKeyCount(), 6u);
    EXPECT_EQ(animation->GetMessageCount(), 4u);
    EXPECT_FLOAT_EQ(animation->GetLength(), 1.25f);
}

// A chain of SetAnimation messages that comes back to a file being imported
// ends there, with the animation registered under that file's name.
TEST_F(SwfAnimationImportTest, SetAnimationCyclesEnd)
{
    WriteBytes("a.swf", LabelFile("SetAnimation b.SWF true"));
    WriteBytes("b.swf", LabelFile("SetAnimation A.swf"));
    Engine::CSwfAnimationImporterOptions options = AnimationOptions("a.swf");
    const Engine::CTypedResourceHandle<Engine::CAnimation> a = Manager().ImportResource(options);
    ASSERT_TRUE(a.IsValid());
    ASSERT_EQ(a->GetMessageCount(), 1u);
    Engine::CAnimationMessage& toB = a->GetMessage(0);
    // Parameters the label leaves out are filled in: it gives a name and one "true", and the
    // message ends up with four entries.
    EXPECT_EQ(toB.m_ParamArray, (std::vector<Base::CString>{"b.swf", "true", "true", ""}));
    const Engine::CTypedResourceHandle<Engine::CAnimation> b(toB.m_ResourceUsed);
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(b->GetName(), "b.swf");
    ASSERT_EQ(b->GetMessageCount(), 1u);
    EXPECT_EQ(b->GetMessage(0).m_ParamArray[0], "A.swf");
    // The label says "A.swf" and the file is "a.swf", yet both lead to the same object: the lookup
    // ignores case, which is what ends the cycle.
    EXPECT_EQ(b->GetMessage(0).m_ResourceUsed.Get(), a.Get());

    // The two hold each other: break the loop so both can go.
    toB.m_ResourceUsed = Engine::CResourceHandle();
}

TEST_F(SwfAnimationImportTest, NestedFilesWithoutAnImporterFail)
{
    // b.swf is never written. The outer file imports through the options given, so the expected
    // failure concerns the nested name.
    WriteBytes("a.swf", LabelFile("SetAnimation b.swf"));
    Engine::CSwfAnimationImporterOptions options = AnimationOptions("a.swf");
    options.m_AnimationExtension = "tvkanimation";
    EXPECT_CHECK_FAILS(Manager().ImportResource(options), "No Importer for this type of file");
}

// Files of another writer: ffmpeg's SWF output of three frames at 24 per
// second. The flv1 file places a video stream, which no tag defines; the mjpeg
// file removes its picture every frame.
TEST_F(SwfAnimationImportTest, FilesOfAnotherWriter)
{
    if (!HasProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is missing (Debian package ffmpeg)";
    for (const char* pCodec : {"flv1", "mjpeg"})
    {
        ASSERT_EQ(
            RunProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=24",
                        "-frames:v", "3", "-c:v", pCodec, "-f", "swf", std::string(pCodec) + ".swf"}),
            0);
    }

    // Has to exist before the import, since it gathers the warnings logged from here on.
    CLogLines warnings("Warning");
    Engine::CSwfAnimationImporterOptions flv1 = AnimationOptions("flv1.swf");
    const Engine::CTypedResourceHandle<Engine::CAnimation> animation = Manager().ImportResource(flv1);
    ASSERT_TRUE(animation.IsValid());
    EXPECT_FLOAT_EQ(animation->GetLength(), 0.125f);
    EXPECT_EQ(animation->GetKeyCount(), 0u);
    EXPECT_EQ(animation->GetMessageCount(), 0u);
    size_t uSkipped = 0;
    // Each line holding both texts adds 1. The three frames give three warnings, and the skipped
    // video leaves no keys.
    for (const std::string& strLine : warnings.m_Lines)
        uSkipped += strLine.find("SWF file flv1.swf: the ") != std::string::npos &&
                    strLine.find("is skipped: no tag defines the character") != std::string::npos;
    EXPECT_EQ(uSkipped, 3u);

    Engine::CSwfAnimationImporterOptions mjpeg = AnimationOptions("mjpeg.swf");
    EXPECT_CHECK_FAILS(Manager().ImportResource(mjpeg),
                       "SWF file mjpeg.swf: An object has been removed, or its name changed in frame #1");
}
