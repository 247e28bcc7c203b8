#include "tools/sounds/SoundSets.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"

#include "tools/sounds/OggVorbisEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr uint32_t Rate = 44100;

// A soft three-note chime (a rising major arpeggio of bell-like partials), in
// stereo with a little spread, about 1.6 s long.
std::vector<float> MakeStartChime()
{
    const double Notes[3] = {523.25, 659.25, 783.99};
    const double Onsets[3] = {0.0, 0.16, 0.32};
    const double Pans[3] = {0.35, 0.5, 0.65};
    const uint32_t uFrames = uint32_t(Rate * 1.6);
    std::vector<float> samples(size_t(uFrames) * 2, 0.0f);
    for (int n = 0; n < 3; ++n)
    {
        for (uint32_t i = uint32_t(Onsets[n] * Rate); i < uFrames; ++i)
        {
            const double t = double(i) / Rate - Onsets[n];
            const double attack = std::min(1.0, t / 0.005);
            const double body = std::sin(2 * Pi * Notes[n] * t) * std::exp(-t * 3.0) +
                                0.35 * std::sin(2 * Pi * Notes[n] * 2.0 * t) * std::exp(-t * 5.0) +
                                0.12 * std::sin(2 * Pi * Notes[n] * 3.01 * t) * std::exp(-t * 8.0);
            const double value = 0.22 * attack * body;
            samples[size_t(i) * 2] += float(value * (1.0 - Pans[n]) * 2.0 * 0.5);
            samples[size_t(i) * 2 + 1] += float(value * Pans[n] * 2.0 * 0.5);
        }
    }
    // Fade out the last 50 ms so the end is silent.
    const uint32_t uFade = Rate / 20;
    for (uint32_t i = 0; i < uFade; ++i)
    {
        const float fGain = float(uFade - i) / float(uFade);
        samples[size_t(uFrames - uFade + i) * 2] *= fGain;
        samples[size_t(uFrames - uFade + i) * 2 + 1] *= fGain;
    }
    return samples;
}

} // namespace

namespace Tools
{
bool MakeDefaultSounds(const std::string& _strFolder)
{
    const std::vector<uint8_t> bytes = EncodeOggVorbis(MakeStartChime(), 2, Rate, 0.4f, 1, "content_build");
    return !bytes.empty() && WriteBytes(_strFolder + "/Start.ogg", bytes);
}

namespace
{
std::map<std::string, SoundSetFunction>& Registry()
{
    static std::map<std::string, SoundSetFunction> s_Registry;
    return s_Registry;
}
} // namespace

SSoundSetRegistrar::SSoundSetRegistrar(const char* _pName, SoundSetFunction _pFunction)
{
    Registry()[_pName] = _pFunction;
}

std::vector<std::pair<std::string, SoundSetFunction>> GetRegisteredSoundSets()
{
    return std::vector<std::pair<std::string, SoundSetFunction>>(Registry().begin(), Registry().end());
}

bool BuildSounds(const SContentBuild& /*_Build*/)
{
    std::error_code error;
    std::filesystem::create_directories("Data/Sounds", error);
    // Each set is a part of the build (and may cut itself finer).
    if (!RunPart("sounds/Start", [] { return MakeDefaultSounds("Data/Sounds"); }))
        return Fail("cannot make the sounds of Data/Sounds");
    // Each set tells its own fault, at the place to mend.
    for (const auto& [strName, pFunction] : GetRegisteredSoundSets())
        if (!RunPart("sounds/" + strName, pFunction))
            return false;
    return true;
}
} // namespace Tools
