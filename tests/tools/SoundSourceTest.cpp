// The kinds' sound recipes as text: a recipe makes the samples of the same
// calls written in C++, and a faulty line is named by its file and line.

#include "tools/sounds/KindSounds.h"
#include "tools/sounds/SoundSource.h"
#include "tools/sounds/Synth.h"

#include <gtest/gtest.h>

namespace ToolTest
{
namespace
{
using Tools::Kinds::SSoundRecipe;

// Recipes read before a fault are dropped, so an empty result means failure and the reason is in
// _strError. The path is not opened here: the text comes from the caller, and the path is what the
// messages name.
std::vector<SSoundRecipe> Parse(const std::string& _strText, std::string& _strError)
{
    std::vector<SSoundRecipe> recipes;
    if (!Tools::Kinds::ParseSoundRecipes(_strText, "Kinds/Sounds/Towers.txt", Tools::Kinds::GetSoundFunctions(), recipes,
                                         _strError))
        recipes.clear();
    return recipes;
}
} // namespace

TEST(SoundSourceTest, ARecipeMakesTheSamplesOfItsCalls)
{
    std::string strError;
    const std::vector<SSoundRecipe> recipes = Parse("# sounds\n"
                                                    "Towers/Hum loop\n"
                                                    "    hum = tone(saw, 100, 100, 0.2)\n"
                                                    "    hum = add(hum, tone(sine, 200, 200, 0.1), 0.3, 0.05)\n"
                                                    "    lowpassed(hum, 900, 2)\n",
                                                    strError);
    ASSERT_EQ(recipes.size(), 1u) << strError;
    EXPECT_EQ(recipes[0].m_strPath, "Data/Sounds/Towers/Hum.wav");
    EXPECT_TRUE(recipes[0].m_bLoop);
    EXPECT_EQ(recipes[0].m_iLine, 2);

    using namespace Tools::Synth;
    // The same sound through direct calls: add(...) corresponds to MixInto with a gain of 0.3 at
    // 0.05 s, and the 2 in lowpassed(hum, 900, 2) to two LowPass runs at 900.
    Samples expected = Tone(Wave::Saw, 100.0, 100.0, 0.2);
    MixInto(expected, Tone(Wave::Sine, 200.0, 200.0, 0.1), 0.3, 0.05);
    LowPass(expected, 900.0);
    LowPass(expected, 900.0);
    Samples made;
    ASSERT_TRUE(Tools::Kinds::MakeSound(recipes[0], made, strError)) << strError;
    // The samples are compared exactly, without a tolerance, so a recipe function has to do the
    // same arithmetic in the same order as the C++ calls.
    EXPECT_EQ(made, expected);
    EXPECT_TRUE(Tools::Kinds::GetSoundFault().empty());
}

TEST(SoundSourceTest, AFaultIsNamedByItsFileAndLine)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"Towers/A looped\n    noise(1, 2)\n", ":1: a recipe starts with its sound's name"},
        {"    noise(1, 2)\n", ":1: an indented line before the first recipe"},
        {"Towers/A\n    nois(1, 2)\n", ":2: unknown function nois"},
        {"Towers/A\n    tone(sine, 1, 2)\n", ":2: call it as tone(wave, from Hz, to Hz, seconds)"},
        {"Towers/A\n    mix(noise(1, 2), 1, noise(1, 3))\n", ":2: call it as mix(sound, gain, ...)"},
        {"Towers/A\n    decayed(hiss, 0.1)\n", ":2: 'hiss' is not set above"},
        {"Towers/A\n    noise(1, 2)\n    noise(1, 3)\n", ":3: a line after the one that makes the sound"},
        {"Towers/A\n    hiss = noise(1, 2)\n", ":1: the recipe ends without a line that makes the sound"},
    };
    for (const auto& [pText, pError] : Cases)
    {
        std::string strError;
        EXPECT_TRUE(Parse(pText, strError).empty()) << pText;
        EXPECT_NE(strError.find(std::string("Kinds/Sounds/Towers.txt") + pError), std::string::npos)
            << pText << ": " << strError;
    }
}

TEST(SoundSourceTest, AValueOfTheWrongTypeMakesNoSoundAndSaysWhy)
{
    // Both recipes parse: the parser checks names and the shape of a call, while the type of a
    // value shows only when MakeSound runs the recipe.
    std::string strError;
    const std::vector<SSoundRecipe> recipes = Parse("Towers/A\n    decayed(3, 0.1)\nTowers/B\n    2 * 3\n", strError);
    ASSERT_EQ(recipes.size(), 2u) << strError;
    Tools::Synth::Samples made;
    // Without the fourth argument MakeSound still returns true after a wrong value. The samples
    // are then empty and the reason has to be fetched from GetSoundFault.
    EXPECT_TRUE(Tools::Kinds::MakeSound(recipes[0], made, strError));
    EXPECT_TRUE(made.empty());
    EXPECT_NE(Tools::Kinds::GetSoundFault().find("decayed's value 1 is not a sound"), std::string::npos)
        << Tools::Kinds::GetSoundFault();
    // The fault outlives the call that set it, so it is cleared before the next recipe is made.
    Tools::Kinds::ClearSoundFault();
    EXPECT_FALSE(Tools::Kinds::MakeSound(recipes[1], made, strError));
    EXPECT_NE(strError.find("Kinds/Sounds/Towers.txt:4: the last line makes no sound"), std::string::npos) << strError;
}
} // namespace ToolTest

namespace ToolTest
{
// A value the synthesiser would take without a word (an empty sound, a pitch
// no one hears, a peak past full scale) fails at the line that holds it, and
// so do values each in their range that add up to a sound a minute long.
TEST(SoundSourceTest, AValueOutOfItsRangeFailsAtItsLine)
{
    // Each entry becomes the third line of a recipe whose second line sets hiss to one second of
    // noise. In the last case every value is in its range, but hiss mixed in at 60 s ends at 60 +
    // 1 = 61 s, which is over the 10 s limit on the whole sound.
    const std::pair<const char*, const char*> Cases[] = {
        {"tone(sine, 220, 1300, -0.6)", "tone's seconds -0.6 is not from 0 to 60 seconds"},
        {"tone(sine, 220, 1300000, 0.6)", "tone's to Hz 1.3e+06 is not from 0 to 20000 Hz"},
        {"oneshot(tone(sine, 220, 1300, 0.6), 40)", "oneshot's peak dB 40 is not from -60 to 0 dB"},
        {"tone(7, 220, 1300, 0.6)", "tone's wave 7 is not sine, square, saw or triangle"},
        {"mix(noise(1, 2), 1, noise(1, 3), 0.5, at(noise(1, 4), -2), 1)", "at's offset seconds -2 is not"},
        {"oneshot(add(hiss, hiss, 1, 60))", "the sound lasts 61.0 s here: a sound of the game lasts at most 10 s"},
    };
    for (const auto& [pLine, pError] : Cases)
    {
        std::string strError;
        const std::vector<SSoundRecipe> recipes =
            Parse(std::string("Towers/A\n    hiss = noise(1, 2)\n    ") + pLine + "\n", strError);
        ASSERT_EQ(recipes.size(), 1u) << strError;
        Tools::Synth::Samples made;
        // With the fault handed in as the fourth argument, a value out of range makes MakeSound
        // return false, and strError names the file and line.
        EXPECT_FALSE(Tools::Kinds::MakeSound(recipes[0], made, strError, &Tools::Kinds::GetSoundFault())) << pLine;
        // Clearing inside the loop keeps one case's fault from reaching the next one.
        Tools::Kinds::ClearSoundFault();
        EXPECT_NE(strError.find(std::string("Kinds/Sounds/Towers.txt:3: ") + pError), std::string::npos)
            << pLine << ": " << strError;
    }
}
} // namespace ToolTest
