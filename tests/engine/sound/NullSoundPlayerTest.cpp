// The sound player without a device: its tracks are real tracks that end by
// themselves (one-shots) or when stopped (loops).

#include "engine/sound/NullSoundPlayer.h"
#include "tests/engine/sound/SoundTestSupport.h"

using namespace SoundTest;

namespace
{
class NullSoundPlayerTest : public CResourceTest
{
protected:
    // Marks the resource as loaded by hand, so Play does not meet a sound that is still waiting
    // for its data.
    Engine::CTypedResourceHandle<Engine::CSound> Sound(const char* _pName)
    {
        Engine::CTypedResourceHandle<Engine::CSound> sound = m_pManager->GetResource<Engine::CSound>(_pName);
        m_pManager->SetLoaded(sound);
        return sound;
    }
};
} // namespace

TEST_F(NullSoundPlayerTest, AOneShotEndsAtItsFirstUpdateAndALoopPlaysUntilStopped)
{
    Engine::CNullSoundPlayer Player;
    Player.Activate();
    const auto shot = Sound("shot.wav");
    const auto hum = Sound("hum.wav");

    Engine::CSoundTrackHandle Shot = Player.Play(shot, false, 0.0f);
    Engine::CSoundTrackHandle Hum = Player.Play(hum, true, 0.0f);
    ASSERT_TRUE(Shot.IsValid());
    ASSERT_TRUE(Hum.IsValid());
    EXPECT_TRUE(Shot->IsActive());
    EXPECT_EQ(Player.GetInstanceCount("hum.wav"), 1u);

    // The update removes the finished track from the player, and the handle notices. The raw track
    // pointer would dangle from here on.
    Player.Update(0.016f);
    EXPECT_FALSE(Shot.IsValid());
    for (int i = 0; i < 100; ++i)
        Player.Update(0.016f);
    ASSERT_TRUE(Hum.IsValid());
    EXPECT_EQ(Player.GetChildCount(), 1u);

    // With a fade of 0 the loop ends inside the call: no Update stands between it and the checks
    // below.
    Hum->Stop(0.0f);
    EXPECT_FALSE(Hum.IsValid());
    EXPECT_EQ(Player.GetInstanceCount("hum.wav"), 0u);
    EXPECT_EQ(Player.GetChildCount(), 0u);

    // StopAllSounds ends the loops too; the instance limit still holds.
    std::vector<Engine::CSoundTrackHandle> Loops;
    // The limit is five instances of one sound, so the sixth Play gives an invalid handle and the
    // count stays at 5.
    for (int i = 0; i < 6; ++i)
        Loops.push_back(Player.Play(hum, true, 0.0f));
    EXPECT_FALSE(Loops.back().IsValid());
    EXPECT_EQ(Player.GetInstanceCount("hum.wav"), 5u);
    Player.StopAllSounds();
    for (const Engine::CSoundTrackHandle& Loop : Loops)
        EXPECT_FALSE(Loop.IsValid());
    Player.Update(0.016f);
    EXPECT_EQ(Player.GetChildCount(), 0u);
}

TEST_F(NullSoundPlayerTest, FadesAndVolumesReachTheSilentOutput)
{
    Engine::CNullSoundPlayer Player;
    Player.Activate();
    auto* pTrack = static_cast<Engine::CNullSoundTrack*>(Player.Play(Sound("music.ogg"), true, 1.0f));
    ASSERT_NE(pTrack, nullptr);
    EXPECT_FLOAT_EQ(pTrack->GetOutputGain(), 0.0f);
    Player.Update(0.5f);
    // Half of the one-second fade-in has passed.
    EXPECT_NEAR(pTrack->GetOutputGain(), 0.5f, 1e-5f);
    Player.GetSoundMixer()->SetGeneralVolume(Engine::SoundType::FX, 0.5f);
    Player.Update(0.5f);
    // The fade is complete now, and the FX volume halves it: 1.0 x 0.5. The number is the same as
    // before, but it comes from the mixer this time.
    EXPECT_NEAR(pTrack->GetOutputGain(), 0.5f, 1e-5f);
}
