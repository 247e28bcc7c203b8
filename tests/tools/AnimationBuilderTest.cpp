// Animations built and saved inside the content application: keys on part
// joints over a rig, a "PlaySound" message whose sound is loaded when the
// animation loads back, and the refusals.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/anims/AnimationBuilder.h"
#include "tools/art/Art.h"
#include "tools/sounds/Wave.h"

#include "engine/animation/Animation.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/FileName.h"

namespace ToolTest
{
namespace
{
// Builds an animation in memory, saves it through the resource manager and loads it back in a
// fresh application, so what is checked is what the file carries. The first test prepares the
// sound and the rig before the builder uses them, then compares lengths, keys and messages in
// seconds and joint space. The second saves builders holding one fault each and reads the refusal
// from stderr.
class AnimationBuilderTest : public CContentToolTest
{
};
} // namespace

TEST_F(AnimationBuilderTest, AnAnimationWithAPlaySoundMessageLoadsBackWithItsSound)
{
    // The sound has to exist before the save, which refuses a message naming a missing file.
    ASSERT_TRUE(Tools::WriteSoundEffect("Data/Sounds/Step.wav", std::vector<float>(2205, 0.25f)));
    Tools::Art::CFamily family("Rig.svg", "Data/Rig/Rig.png");
    family.AddSkin("Data/Rig/Rig.tvkskin").Part("Rig.Body").Part("Rig.Head", "Rig.Neck").Marker("Rig.Pivot");
    ASSERT_TRUE(Tools::Art::Build(family, std::filesystem::path(TestSupport::DataPath("tools")), Manager()));

    // The length is in the same units as the key times: 32 reads back as 0.5 s, so 64 units make a
    // second and the message at 16 lands at 0.25 s.
    Tools::Anim::CAnimationBuilder walk(32);
    ASSERT_TRUE(walk.UseRig("Data/Rig/Rig.tvkskin", Manager()));
    // The key at 16 is added before the key at 0 on purpose, so that the order read back shows the
    // sorting.
    walk.Message(16, "PlaySound", {"Data/Sounds/Step.wav"})
        .Key(16, "ROOT/Head", {0, -2, 90, 1, 1, Maths::CColor(1, 0.5f, 0.5f, 1)})
        .Key(0, "ROOT/Head", Tools::Anim::SPose{});
    ASSERT_TRUE(walk.Save("Data/Anims/Walk.tvkanimation", Manager()));
    const std::string strText = ReadFile("Data/Anims/Walk.tvkanimation");
    EXPECT_NE(strText.find("PlaySound Data/Sounds/Step.wav"), std::string::npos) << strText;

    // Read back by a new application, whose handlers load the sound.
    StopApplication();
    StartApplication();
    Engine::CTypedResourceHandle<Engine::CAnimation> animation(
        Manager().LoadResource(Base::CFileName("Data/Anims/Walk.tvkanimation")));
    EXPECT_FLOAT_EQ(animation->GetLength(), 0.5f);
    ASSERT_EQ(animation->GetKeyCount(), 2u);
    EXPECT_FLOAT_EQ(animation->GetKey(0).m_fTime, 0.0f) << "keys sorted by time";
    // At rest the head keeps its joint's place; the second key turns it a
    // quarter and lifts it by 2 over that place.
    const Maths::CMatrix4x4& rest = animation->GetKey(0).m_Transformation;
    const Maths::CMatrix4x4& turned = animation->GetKey(1).m_Transformation;
    // Element 13 is the vertical translation: the neck joint rests at -30, and the pose's -2 is
    // added to it, giving -32.
    EXPECT_FLOAT_EQ(rest[13], -30.0f);
    EXPECT_FLOAT_EQ(turned[13], -32.0f);
    // Element 1 holds the sine of the 90 degree turn, hence 1, with a tolerance for the conversion
    // from degrees.
    EXPECT_NEAR(turned[1], 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(animation->GetKey(1).m_Color.g, 0.5f);
    EXPECT_EQ(animation->GetKey(1).m_JointName.GetString(), "ROOT/Head");
    ASSERT_EQ(animation->GetMessageCount(), 1u);
    EXPECT_FLOAT_EQ(animation->GetMessage(0).m_fTime, 0.25f);
    ASSERT_TRUE(animation->GetMessage(0).m_ResourceUsed.IsValid()) << "the handler loaded the sound";
    EXPECT_TRUE(animation->GetMessage(0).m_ResourceUsed.Get()->IsLoaded());
}

TEST_F(AnimationBuilderTest, RefusalsNameTheFile)
{
    struct SCase
    {
        const char* m_pWhy;
        Tools::Anim::CAnimationBuilder m_Builder;
        const char* m_pText;
    };
    // The calls on a builder only record, even with a bad argument; the refusal comes from Save.
    SCase Cases[] = {
        {"a key on ROOT", Tools::Anim::CAnimationBuilder(8).Key(0, "ROOT", Tools::Anim::SPose{}), "ROOT"},
        {"a key after the end", Tools::Anim::CAnimationBuilder(8).Key(9, "ROOT/Body", Tools::Anim::SPose{}),
         "outside"},
        {"a missing sound",
         Tools::Anim::CAnimationBuilder(8).Message(0, "PlaySound", {"Data/Sounds/None.wav"}),
         "Data/Sounds/None.wav"},
        {"an unknown type", Tools::Anim::CAnimationBuilder(8).Message(0, "PlayMusic", {}), "PlayMusic"},
        {"a comma", Tools::Anim::CAnimationBuilder(8).Message(0, "DoEvent", {"a,b"}), "a,b"},
    };
    for (const SCase& Case : Cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Case.m_Builder.Save("Data/Anims/Bad.tvkanimation", Manager())) << Case.m_pWhy;
        const std::string strError = testing::internal::GetCapturedStderr();
        EXPECT_NE(strError.find("Data/Anims/Bad.tvkanimation"), std::string::npos) << strError;
        EXPECT_NE(strError.find(Case.m_pText), std::string::npos) << strError;
    }
    // Checked after the loop: a refused save must leave no file, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists("Data/Anims/Bad.tvkanimation"));
}
} // namespace ToolTest
