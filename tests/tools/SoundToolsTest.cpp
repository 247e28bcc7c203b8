// The one WAV writer and the sound recipe kit.

#include "tools/sounds/Synth.h"
#include "tools/sounds/Wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace ToolTest
{
namespace
{
// WAV numbers are little-endian. Building the value from single bytes gives the same result on any
// host and needs no alignment. There is no bounds check, so four bytes must follow _uAt.
uint32_t Read32(const std::vector<uint8_t>& _Bytes, size_t _uAt)
{
    return uint32_t(_Bytes[_uAt]) | uint32_t(_Bytes[_uAt + 1]) << 8 | uint32_t(_Bytes[_uAt + 2]) << 16 |
           uint32_t(_Bytes[_uAt + 3]) << 24;
}

// The bytes are widened to int before the shift, and the cast brings the result back to 16 bits.
uint16_t Read16(const std::vector<uint8_t>& _Bytes, size_t _uAt)
{
    return uint16_t(_Bytes[_uAt] | _Bytes[_uAt + 1] << 8);
}

// Rising zero crossings per second over a stretch of the samples.
double Frequency(const Tools::Synth::Samples& _Samples, size_t _uFrom, size_t _uTo)
{
    // A periodic wave rises through zero once per cycle, so the crossings divided by the stretch's
    // length in seconds give the pitch: 440 crossings in 22050 samples are 440 Hz.
    int iCrossings = 0;
    // The loop starts one past _uFrom because each step also looks at the sample before it.
    for (size_t i = _uFrom + 1; i < _uTo; ++i)
        iCrossings += _Samples[i - 1] < 0.0f && _Samples[i] >= 0.0f;
    return iCrossings * double(Tools::SoundEffectRate) / double(_uTo - _uFrom);
}
} // namespace

TEST(SoundToolsTest, ASoundEffectIsACanonicalSixteenBitMonoWave)
{
    const std::vector<uint8_t> bytes = Tools::MakeSoundEffectWave({0.0f, 1.0f, -1.0f, 2.0f, 0.5f});
    // Five samples of two bytes follow a 44-byte header. This is an assert because the reads below
    // use fixed offsets up to byte 53.
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the first eight bytes of the file: 54 - 8 = 46.
    EXPECT_EQ(Read32(bytes, 4), 36u + 10u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Read32(bytes, 16), 16u);
    EXPECT_EQ(Read16(bytes, 20), 1u);     // PCM
    EXPECT_EQ(Read16(bytes, 22), 1u);     // mono
    EXPECT_EQ(Read32(bytes, 24), 22050u); // rate
    EXPECT_EQ(Read32(bytes, 28), 44100u); // bytes per second
    // One mono frame is two bytes, which also gives the byte rate above: 22050 * 2 = 44100.
    EXPECT_EQ(Read16(bytes, 32), 2u);
    EXPECT_EQ(Read16(bytes, 34), 16u);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(Read32(bytes, 40), 10u);
    // Samples rounded and clamped: 0, 32767, -32767, 32767 (2 clamped), 16384.
    EXPECT_EQ(int16_t(Read16(bytes, 44)), 0);
    EXPECT_EQ(int16_t(Read16(bytes, 46)), 32767);
    EXPECT_EQ(int16_t(Read16(bytes, 48)), -32767);
    EXPECT_EQ(int16_t(Read16(bytes, 50)), 32767);
    // 0.5 * 32767 is 16383.5, which rounds up; cutting off the fraction would give 16383.
    EXPECT_EQ(int16_t(Read16(bytes, 52)), 16384);
}

TEST(SoundToolsTest, RecipesAreFinishedQuietEnoughAndWithoutOffset)
{
    using namespace Tools::Synth;
    // A square with a pitch sweep, noise through both filters, mixed with an offset.
    Samples sound = Tone(Wave::Square, 880.0, 220.0, 0.4);
    // 0.4 s at 22050 samples per second.
    EXPECT_EQ(sound.size(), 8820u);
    // 1103 samples are about 0.05 s at each end. The sweep falls from 880 to 220 Hz, a ratio of 4,
    // but each stretch averages over a moving pitch, so only a ratio above 3 is asked for.
    EXPECT_GT(Frequency(sound, 0, 1103), 3.0 * Frequency(sound, sound.size() - 1103, sound.size()));
    const Samples steady = Tone(Wave::Sine, 440.0, 440.0, 1.0);
    // Crossings are whole numbers and one may fall on the edge of the stretch, hence the tolerance
    // of 2 Hz.
    EXPECT_NEAR(Frequency(steady, 0, steady.size()), 440.0, 2.0);
    ApplyEnvelope(sound, {0.01, 0.05, 0.5, 0.1});
    EXPECT_EQ(sound.back(), 0.0f) << "released";
    Samples noise = Noise(0.2, 11);
    // The second value is the seed: the same seed has to repeat the noise exactly, or a recipe
    // would give a different file each time it is made.
    EXPECT_EQ(noise, Noise(0.2, 11));
    EXPECT_NE(noise, Noise(0.2, 12));
    Samples low = noise, high = noise;
    LowPass(low, 300.0);
    HighPass(high, 5000.0);
    EXPECT_LT(Peak(low), Peak(noise) * 0.6);
    EXPECT_LT(std::fabs(Mean(high)), 0.01);
    MixInto(sound, low, 0.5, 0.3);
    // The 0.2 s of noise placed at 0.3 s ends at 0.5 s, past the 0.4 s the square lasts.
    EXPECT_EQ(sound.size(), SampleCount(0.5)) << "the mix grows the sound";
    for (float& fSample : sound)
        fSample += 0.25f; // an offset to remove
    Finish(sound);
    // Finish brings the peak to -1 dB of full scale, about 0.891, whatever the level was before.
    EXPECT_NEAR(Peak(sound), std::pow(10.0, -1.0 / 20.0), 1e-5);
    EXPECT_LT(std::fabs(Mean(sound)), 1e-3);
    EXPECT_EQ(sound.front(), 0.0f);

    // Every wave shape spans -1..1.
    for (const Wave eWave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle})
        EXPECT_NEAR(Peak(Tone(eWave, 100.0, 100.0, 0.05)), 1.0, 0.01);
}
} // namespace ToolTest
