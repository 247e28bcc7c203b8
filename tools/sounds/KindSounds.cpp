/*
 * Turns text recipes into sound effects and songs and writes them below the paths the recipes
 * name. A recipe's formula calls functions by name: CSoundFunctions checks the values against the
 * SoundFunctions table, then passes them to the sample helpers above it. Faults collect in one
 * shared CSoundFunctions object, so it has to be cleared before each recipe is made.
 * MakeKindSounds runs one build part for each recipe file and one for the music, where RenderSong
 * lays notes on a looping track that is then encoded as Ogg Vorbis. GetSoundFiles and
 * GetMusicFiles only read the sources and list the output paths.
 */
#include "tools/sounds/KindSounds.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"
#include "tools/kinds/KindTables.h"
#include "tools/sounds/OggVorbisEncoder.h"
#include "tools/sounds/MusicSource.h"
#include "tools/sounds/SoundSource.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/Wave.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace Tools::Kinds
{
namespace
{
using namespace Tools::Synth;
using Synth::Wave;

constexpr double Pi = 3.14159265358979323846;

// A recipe-level kit on top of the synth's: everything here stays
// deterministic (noise comes seeded).

Samples Silence(double _fSeconds)
{
    return Samples(SampleCount(_fSeconds), 0.0f);
}

// Like the other helpers here, it takes its samples by value, changes that copy in place and
// returns it. Calls can so be nested without touching the caller's sound.
Samples Decayed(Samples _Samples, double _fTimeConstant)
{
    ApplyDecay(_Samples, _fTimeConstant);
    return _Samples;
}

Samples Enveloped(Samples _Samples, double _fAttack, double _fDecay, double _fSustain, double _fRelease)
{
    ApplyEnvelope(_Samples, SEnvelope{_fAttack, _fDecay, _fSustain, _fRelease});
    return _Samples;
}

Samples LowPassed(Samples _Samples, double _fCutoffHz, int _iPoles = 1)
{
    // Each pass filters the result of the one before, which makes the slope above the cut-off
    // steeper. With zero poles the sound comes back unchanged.
    for (int i = 0; i < _iPoles; ++i)
        LowPass(_Samples, _fCutoffHz);
    return _Samples;
}

Samples HighPassed(Samples _Samples, double _fCutoffHz)
{
    HighPass(_Samples, _fCutoffHz);
    return _Samples;
}

// Noise between two cut-offs.
Samples BandNoise(double _fSeconds, uint32_t _uSeed, double _fLowHz, double _fHighHz)
{
    // One high-pass but two low-pass passes, so the band's upper edge falls off more steeply than
    // its lower one.
    return LowPassed(HighPassed(Noise(_fSeconds, _uSeed), _fLowHz), _fHighHz, 2);
}

// Multiplies by 1 - depth + depth x (0.5 + 0.5 sin): a tremolo, or the chop
// of a rotor.
Samples Tremolo(Samples _Samples, double _fHz, double _fDepth)
{
    for (size_t i = 0; i < _Samples.size(); ++i)
    {
        // The gain moves between 1 - depth and 1. With a depth of 0.25 it starts at 0.875, where
        // the sine is 0, and swings between 0.75 and 1.
        const double fLfo = 0.5 + 0.5 * std::sin(2.0 * Pi * _fHz * double(i) / SoundEffectRate);
        _Samples[i] = float(_Samples[i] * (1.0 - _fDepth + _fDepth * fLfo));
    }
    return _Samples;
}

// A sine whose pitch wobbles around its centre (vibrato), steady amplitude.
Samples Vibrato(Wave _eWave, double _fHz, double _fRateHz, double _fDepth, double _fSeconds)
{
    Samples samples(SampleCount(_fSeconds));
    // The phase is counted in cycles and added up sample by sample. As the pitch keeps changing,
    // working it out from the time and the current pitch would make the wave jump.
    double fPhase = 0.0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = double(i) / SoundEffectRate;
        const double fCycle = fPhase - std::floor(fPhase);
        double fValue = 0.0;
        switch (_eWave)
        {
        case Wave::Sine:
            fValue = std::sin(2.0 * Pi * fCycle);
            break;
        case Wave::Saw:
            fValue = 2.0 * fCycle - 1.0;
            break;
        case Wave::Square:
            fValue = fCycle < 0.5 ? 1.0 : -1.0;
            break;
        case Wave::Triangle:
            // Rises from -1 to 1 over the first half of the cycle and falls back over the second:
            // 0 gives -1, 0.25 gives 0, 0.5 gives 1, 0.75 gives 0.
            fValue = fCycle < 0.5 ? 4.0 * fCycle - 1.0 : 3.0 - 4.0 * fCycle;
            break;
        }
        samples[i] = float(fValue);
        // The depth is a share of the pitch: 440 Hz with a depth of 0.02 wobbles between 431.2 and
        // 448.8 Hz.
        fPhase += _fHz * (1.0 + _fDepth * std::sin(2.0 * Pi * _fRateHz * t)) / SoundEffectRate;
    }
    return samples;
}

// Soft clipping (a guitar's overdrive).
Samples Overdriven(Samples _Samples, double _fDrive)
{
    // The tanh keeps each sample between -1 and 1 and squeezes loud ones more than quiet ones:
    // with a drive of 3, 0.1 becomes about 0.29 and 1.0 about 0.995.
    for (float& fSample : _Samples)
        fSample = float(std::tanh(fSample * _fDrive));
    return _Samples;
}

// Adds the parts, each at its gain, onto an empty sound. The sum is not scaled back and may pass
// full scale; OneShot and Loop set the peak afterwards.
Samples Mix(std::initializer_list<std::pair<Samples, double>> _Parts)
{
    Samples out;
    for (const auto& [samples, fGain] : _Parts)
        MixInto(out, samples, fGain);
    return out;
}

// Delays a sound by mixing it into an empty one at the offset, so that it can be laid under or
// after others in a mix.
Samples At(const Samples& _Samples, double _fOffset)
{
    Samples out;
    MixInto(out, _Samples, 1.0, _fOffset);
    return out;
}

// A bell-like strike: inharmonic partials, each decaying.
Samples Bell(const std::vector<double>& _Partials, double _fSeconds, double _fDecay)
{
    // Starting from silence fixes the length even when the list of partials is empty.
    Samples out = Silence(_fSeconds);
    double fGain = 1.0;
    int iIndex = 0;
    for (double fHz : _Partials)
    {
        // The order of the partials matters, as each later one is quieter and dies sooner. With a
        // decay of 0.4 the first three have gains 1, 0.6 and 0.36 and time constants of 0.4, 0.25
        // and about 0.18 seconds.
        MixInto(out, Decayed(Tone(Wave::Sine, fHz, fHz, _fSeconds), _fDecay / (1.0 + 0.6 * iIndex)), fGain);
        fGain *= 0.6;
        ++iIndex;
    }
    return out;
}

// A looping sound from a recipe made a little longer than the loop: the
// part past the loop's end is faded into its start, so the last sample runs
// on into the first.
Samples Seamless(const Samples& _Longer, double _fLoopSeconds, double _fFadeSeconds)
{
    const size_t uLoop = SampleCount(_fLoopSeconds);
    // The fade can be no longer than what lies past the loop's end: a 1.1 s sound with a 1 s loop
    // and a 0.2 s fade gets a 0.1 s fade. If the sound is no longer than the loop, nothing is
    // faded and it comes back whole.
    const size_t uFade =
        std::min(SampleCount(_fFadeSeconds), _Longer.size() - std::min(_Longer.size(), uLoop));
    Samples out(_Longer.begin(), _Longer.begin() + std::min(uLoop, _Longer.size()));
    for (size_t i = 0; i < uFade; ++i)
    {
        // At i = 0 the output is purely _Longer[uLoop], the sample that followed the loop's last
        // one in the input. That is what makes the wrap continuous; from there the loop's own
        // start takes over.
        const double fIn = double(i) / double(uFade);
        out[i] = float(out[i] * fIn + _Longer[uLoop + i] * (1.0 - fIn));
    }
    return out;
}

// One-shots: faded in and out over a few milliseconds (no click), their mean
// taken out by a window that is 0 at both ends (so they still start and end
// in silence), peak -1 dBFS (a little lower for soft sounds, so the mix keeps
// its balance in the files too).
Samples OneShot(Samples _Samples, double _fPeakDb = -1.0)
{
    // Three milliseconds, or half the sound if it is shorter than six, so the fade-in and the
    // fade-out do not overlap.
    const size_t uFade = std::min(_Samples.size() / 2, SampleCount(0.003));
    for (size_t i = 0; i < uFade; ++i)
    {
        // The gain is 0 at i = 0, which makes the first and the last sample exactly 0. The fades
        // come before the mean is measured, because they change it.
        const float fGain = float(i) / float(uFade);
        _Samples[i] *= fGain;
        _Samples[_Samples.size() - 1 - i] *= fGain;
    }
    // A Hann window w, whose mean is 1/2: x - mean(x) x w / mean(w) has no DC.
    const double fMean = Mean(_Samples);
    const size_t uCount = _Samples.size();
    for (size_t i = 0; i < uCount; ++i)
    {
        const double fWindow = 0.5 - 0.5 * std::cos(2.0 * Pi * double(i) / double(uCount - 1));
        _Samples[i] = float(_Samples[i] - fMean * fWindow * 2.0 * double(uCount - 1) / double(uCount));
    }
    // Comes last, as the fades and the shift of the mean both move the peak.
    Normalise(_Samples, _fPeakDb);
    return _Samples;
}

// Loops: their mean taken out, peak as said. A loop built a whole number of
// periods long may be turned so that it starts where its wave is mid-slope
// (a saw's wrap then falls inside, as at every other period).
Samples Loop(Samples _Samples, double _fPeakDb = -1.0, size_t _uTurn = 0)
{
    RemoveDC(_Samples);
    // Turning moves the join of end and start into the middle of the buffer without changing what
    // is heard in a loop. A turn of 0, or one as long as the sound or longer, is ignored.
    if (_uTurn > 0 && _uTurn < _Samples.size())
        std::rotate(_Samples.begin(), _Samples.begin() + std::ptrdiff_t(_uTurn), _Samples.end());
    Normalise(_Samples, _fPeakDb);
    return _Samples;
}

// Recipes, shared by several files.

Samples Boom(double _fStartHz, double _fSeconds, uint32_t _uSeed)
{
    // The sine slides from the start pitch down to 38 Hz while the muffled noise on top dies twice
    // as fast: for 0.6 s the time constants are 0.2 and 0.1 s. The thump is thus mostly noise at
    // first and mostly tone at the end.
    return Mix({{Decayed(Tone(Wave::Sine, _fStartHz, 38.0, _fSeconds), _fSeconds / 3.0), 1.0},
                {Decayed(LowPassed(Noise(_fSeconds, _uSeed), 700.0, 2), _fSeconds / 6.0), 1.4}});
}

Samples ExplosionSound(double _fSeconds, uint32_t _uSeed)
{
    // Three layers that die at different speeds. For 2 s the rumble has a time constant of 0.8 s,
    // the blast 0.4 s, and the crack, only 0.08 s long, 0.02 s. The crack takes the next seed so
    // that it does not repeat the blast's noise.
    Samples rumble = Decayed(Tone(Wave::Sine, 70.0, 30.0, _fSeconds), _fSeconds / 2.5);
    Samples blast = Decayed(LowPassed(Noise(_fSeconds, _uSeed), 900.0, 2), _fSeconds / 5.0);
    Samples crack = Decayed(HighPassed(Noise(0.08, _uSeed + 1), 2000.0), 0.02);
    return Mix({{rumble, 0.9}, {blast, 2.2}, {crack, 0.6}});
}

Samples Whoosh(double _fSeconds, uint32_t _uSeed, double _fLowHz, double _fHighHz)
{
    // In a 1 s whoosh the attack takes 0.4 s and the release 0.55 s, so it swells and dies with
    // hardly a steady part. The sustain is full, which leaves the short decay nothing to lower.
    return Enveloped(BandNoise(_fSeconds, _uSeed, _fLowHz, _fHighHz), _fSeconds * 0.4, 0.01, 1.0,
                     _fSeconds * 0.55);
}

Samples Blip(double _fFromHz, double _fToHz, double _fSeconds, Wave _eWave = Wave::Sine)
{
    return Enveloped(Tone(_eWave, _fFromHz, _fToHz, _fSeconds), 0.003, 0.01, 0.8, _fSeconds * 0.5);
}

Samples Clank(double _fHz, double _fSeconds, uint32_t _uSeed)
{
    // The ratios are not whole numbers, which gives a metallic ring instead of a clear note: 100
    // Hz adds 147, 231 and 310 Hz. The short burst of noise is the hit itself.
    return Mix({{Bell({_fHz, _fHz * 1.47, _fHz * 2.31, _fHz * 3.1}, _fSeconds, _fSeconds / 4.0), 0.8},
                {Decayed(HighPassed(Noise(0.04, _uSeed), 1500.0), 0.01), 0.5}});
}

Samples Crackle(double _fSeconds, uint32_t _uSeed, double _fDensity)
{
    // Sparse clicks: noise kept only where a second noise is above a threshold.
    Samples noise = HighPassed(Noise(_fSeconds, _uSeed), 1200.0);
    // The gate has its own seed so that it does not follow the noise it opens. The low-pass leaves
    // it weak, hence the factor of 25 below: with a density of 0.2 the gate has to pass 0.8 / 25 =
    // 0.032. Where it stays below that, the noise drops to a tenth and is not cut off.
    Samples gate = LowPassed(Noise(_fSeconds, _uSeed + 7), 60.0);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::fabs(gate[i]) * 25.0 > 1.0 - _fDensity ? noise[i] : noise[i] * 0.1f;
    return noise;
}

Samples Moo(double _fSeconds, double _fPitch)
{
    // Two low saws a little apart, their buzz softened into a vowel.
    Samples voice = LowPassed(Vibrato(Wave::Saw, _fPitch, 5.0, 0.02, _fSeconds), 700.0, 2);
    // The second voice is 1% lower, so the two drift in and out of step: 110 Hz against 108.9 Hz
    // beat about once a second. It also wobbles at another rate and is duller, which keeps the
    // voices from melting into one.
    MixInto(voice, LowPassed(Vibrato(Wave::Saw, _fPitch * 0.99, 4.0, 0.03, _fSeconds), 400.0, 2), 0.6);
    return Enveloped(voice, 0.12, 0.2, 0.8, _fSeconds * 0.35);
}

// A hum with crackle, made to loop. The values have to be chosen so that the pitch times the
// loop's length is a whole number, as 50 Hz over 2 s gives 100 periods; nothing here rounds them.
Samples Buzz(double _fHz, double _fLoopSeconds, uint32_t _uSeed, double _fCrackle)
{
    // The saw's periods fit the loop exactly; the crackle is faded round.
    Samples hum = Tone(Wave::Saw, _fHz, _fHz, _fLoopSeconds);
    MixInto(hum, Tone(Wave::Sine, _fHz * 2.0, _fHz * 2.0, _fLoopSeconds), 0.5);
    // Two tremolo cycles fit the loop at any length, so the gain at the end meets the gain at the
    // start.
    hum = Tremolo(hum, 2.0 / _fLoopSeconds, 0.25);
    // Made 0.1 s too long, exactly the length of the fade that joins it.
    const Samples crackle = Seamless(Crackle(_fLoopSeconds + 0.1, _uSeed, 0.2), _fLoopSeconds, 0.1);
    MixInto(hum, crackle, _fCrackle);
    // The low-pass runs twice round the loop so that it is settled at the start.
    Samples twice = hum;
    twice.insert(twice.end(), hum.begin(), hum.end());
    LowPass(twice, 3500.0);
    // Only the second round is kept. Its filter starts in the state left by the end of the first,
    // just as it would when the loop is played over and over.
    hum.assign(twice.begin() + std::ptrdiff_t(hum.size()), twice.end());
    // The turn is half a period of the hum, 0.01 s at 50 Hz, which puts the join halfway up a
    // slope of the saw.
    return Loop(hum, -3.0, SampleCount(0.5 / _fHz));
}

Samples Roar(double _fCutoffHz, double _fLoopSeconds, uint32_t _uSeed, double _fHiss)
{
    // The extra 0.2 s is used up by the fade in Seamless. The rumble and the hiss are mixed before
    // that, so one fade joins both. Noise has no period to line up, so Loop gets no turn.
    Samples longer = LowPassed(Noise(_fLoopSeconds + 0.2, _uSeed), _fCutoffHz, 2);
    MixInto(longer, HighPassed(Noise(_fLoopSeconds + 0.2, _uSeed + 3), 3000.0), _fHiss);
    return Loop(Seamless(longer, _fLoopSeconds, 0.2), -3.0);
}

// The sound functions of the recipes (SoundSource.h): a name, the types of
// its values ('s' samples, 'n' a number, a wave being one), how many
// numbers may follow them, a group that repeats at least once after them,
// and how to call it.
struct SSoundFunction
{
    const char* m_pName;
    const char* m_pFixed;
    size_t m_uOptional;
    const char* m_pRepeat;
    const char* m_pUsage;
};

// The wording of the usage texts is more than help: ValueName takes the value names from them and
// RangeFault picks a range by those names, so writing "Hz" or "seconds" switches a check on. A new
// row also needs a branch in MakeSources or Make, since Make treats a name it does not match as
// "loop".
constexpr SSoundFunction SoundFunctions[] = {
    {"silence", "n", 0, "", "silence(seconds)"},
    {"tone", "nnnn", 0, "", "tone(wave, from Hz, to Hz, seconds)"},
    {"noise", "nn", 0, "", "noise(seconds, seed)"},
    {"bandnoise", "nnnn", 0, "", "bandnoise(seconds, seed, low Hz, high Hz)"},
    {"vibrato", "nnnnn", 0, "", "vibrato(wave, Hz, rate Hz, depth, seconds)"},
    {"bell", "nn", 0, "n", "bell(seconds, decay, partial Hz, ...)"},
    {"decayed", "sn", 0, "", "decayed(sound, time constant)"},
    {"enveloped", "snnnn", 0, "", "enveloped(sound, attack, decay, sustain, release)"},
    {"lowpassed", "sn", 1, "", "lowpassed(sound, cut-off Hz[, poles])"},
    {"highpassed", "sn", 0, "", "highpassed(sound, cut-off Hz)"},
    {"tremolo", "snn", 0, "", "tremolo(sound, Hz, depth)"},
    {"overdriven", "sn", 0, "", "overdriven(sound, drive)"},
    {"at", "sn", 0, "", "at(sound, offset seconds)"},
    {"cut", "sn", 0, "", "cut(sound, seconds)"},
    {"seamless", "snn", 0, "", "seamless(longer sound, loop seconds, fade seconds)"},
    {"mix", "", 0, "sn", "mix(sound, gain, ...)"},
    {"add", "s", 0, "snn", "add(sound, sound, gain, offset seconds, ...)"},
    {"oneshot", "s", 1, "", "oneshot(sound[, peak dB])"},
    {"loop", "s", 1, "", "loop(sound[, peak dB])"},
    {"boom", "nnn", 0, "", "boom(Hz, seconds, seed)"},
    {"explosion", "nn", 0, "", "explosion(seconds, seed)"},
    {"whoosh", "nnnn", 0, "", "whoosh(seconds, seed, low Hz, high Hz)"},
    {"blip", "nnn", 1, "", "blip(from Hz, to Hz, seconds[, wave])"},
    {"clank", "nnn", 0, "", "clank(Hz, seconds, seed)"},
    {"crackle", "nnn", 0, "", "crackle(seconds, seed, density)"},
    {"moo", "nn", 0, "", "moo(seconds, pitch Hz)"},
    {"buzz", "nnnn", 0, "", "buzz(Hz, loop seconds, seed, crackle)"},
    {"roar", "nnnn", 0, "", "roar(cut-off Hz, loop seconds, seed, hiss)"},
};

const SSoundFunction* FindSoundFunction(const std::string& _strName)
{
    for (const SSoundFunction& function : SoundFunctions)
        if (_strName == function.m_pName)
            return &function;
    return nullptr;
}

// The type each value must have, or 0 past the last.
char TypeAt(const SSoundFunction& _Function, size_t _uIndex, size_t _uCount)
{
    // For "add", with fixed "s" and repeat "snn", indices 0 to 4 give s, s, n, n, s. Optional
    // values are always numbers, and one counts only if it was really passed.
    const std::string strFixed = _Function.m_pFixed;
    const std::string strRepeat = _Function.m_pRepeat;
    if (_uIndex < strFixed.size())
        return strFixed[_uIndex];
    if (strRepeat.empty())
        return _uIndex < strFixed.size() + _Function.m_uOptional && _uIndex < _uCount ? 'n' : 0;
    return strRepeat[(_uIndex - strFixed.size()) % strRepeat.size()];
}

// Without a repeated group the count runs from the fixed values to fixed plus optional, so
// "lowpassed" takes 2 or 3. With one, at least one whole group has to follow: "add" takes 4, 7, 10
// and so on, "mix" 2, 4, 6.
bool TakesCount(const SSoundFunction& _Function, size_t _uCount)
{
    const size_t uFixed = std::strlen(_Function.m_pFixed);
    const size_t uRepeat = std::strlen(_Function.m_pRepeat);
    if (uRepeat == 0)
        return _uCount >= uFixed && _uCount <= uFixed + _Function.m_uOptional;
    return _uCount > uFixed && (_uCount - uFixed) % uRepeat == 0;
}

std::string RecipeNumber(double _fValue)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%g", _fValue);
    return szText;
}

// The name of the value at the index in the function's usage ("from Hz"),
// the repeated group's names standing for each of its turns.
std::string ValueName(const SSoundFunction& _Function, size_t _uIndex)
{
    std::string strUsage = _Function.m_pUsage;
    strUsage = strUsage.substr(strUsage.find('(') + 1);
    // Dropping the brackets leaves optional values separated like the rest: "cut-off Hz[, poles])"
    // becomes "cut-off Hz, poles".
    strUsage.erase(std::remove_if(strUsage.begin(), strUsage.end(),
                                  [](char _c) { return _c == '[' || _c == ']' || _c == ')'; }),
                   strUsage.end());
    std::vector<std::string> names;
    for (size_t uStart = 0; uStart <= strUsage.size();)
    {
        const size_t uEnd = std::min(strUsage.find(", ", uStart), strUsage.size());
        const std::string strName = strUsage.substr(uStart, uEnd - uStart);
        if (strName != "...")
            names.push_back(strName);
        // Past the last name uEnd is the text's length, so this step goes beyond it and ends the
        // loop.
        uStart = uEnd + 2;
    }
    const size_t uFixed = std::strlen(_Function.m_pFixed);
    const size_t uRepeat = std::strlen(_Function.m_pRepeat);
    // Values after the listed names are led back into the last group. For "add" the names are
    // sound, sound, gain, offset seconds; index 6 becomes 4 - 3 + (6 - 1) % 3 = 3, "offset
    // seconds" again.
    if (_uIndex >= names.size() && uRepeat > 0 && names.size() >= uFixed + uRepeat)
        _uIndex = names.size() - uRepeat + (_uIndex - uFixed) % uRepeat;
    return _uIndex < names.size() ? names[_uIndex] : std::string();
}

// The range a value takes by its name: a wave is one of the four, a pitch
// is heard (up to 20 kHz), a length or an offset is 0 to 60 seconds, a peak
// at most full scale. Empty when the value is in its range.
std::string RangeFault(const std::string& _strName, double _fValue)
{
    // Both ends belong to the range. A NaN fails the comparisons, so it is reported as out of
    // range without a test of its own.
    const auto outside = [&](double _fMin, double _fMax, const char* _pRange)
    { return _fValue >= _fMin && _fValue <= _fMax ? std::string() : std::string(_pRange); };
    if (_strName == "wave")
        return _fValue == std::floor(_fValue) ? outside(0.0, 3.0, "sine, square, saw or triangle")
                                              : std::string("sine, square, saw or triangle");
    if (_strName.find("Hz") != std::string::npos)
        return outside(0.0, 20000.0, "from 0 to 20000 Hz");
    if (_strName.find("seconds") != std::string::npos)
        return outside(0.0, 60.0, "from 0 to 60 seconds");
    if (_strName.find("dB") != std::string::npos)
        return outside(-60.0, 0.0, "from -60 to 0 dB");
    // Names with no unit, such as a gain, a depth, a seed or a time constant, only have to be
    // finite.
    return std::isfinite(_fValue) ? std::string() : std::string("a number");
}

Wave WaveOf(double _fValue)
{
    // RangeFault has let only whole numbers from 0 to 3 through by the time a recipe's wave gets
    // here; the clamp keeps the cast within the four waves for other callers too.
    return Wave(std::clamp(int(_fValue), 0, 3));
}

// The sound functions over their checked values.
class CSoundFunctions : public IFormulaFunctions
{
public:
    // The result says only whether the name exists. A wrong number of values still returns true
    // and is told through _strFault. With zero values the count is not checked, so that a name can
    // be asked about alone.
    bool Knows(const std::string& _strName, size_t _uArguments, std::string& _strFault) const override
    {
        const SSoundFunction* pFunction = FindSoundFunction(_strName);
        if (pFunction && _uArguments > 0 && !TakesCount(*pFunction, _uArguments))
            _strFault = std::string("call it as ") + pFunction->m_pUsage;
        return pFunction != nullptr;
    }

    // The name has to be one that Knows accepts, as the lookup is used without a null test. Types
    // are checked for all values before ranges, because the range check reads a number and the
    // recipes below read samples without asking again. A fault does not stop the formula: it is
    // kept for GetFault and an empty sound is returned.
    SFormulaValue Call(const std::string& _strName, const std::vector<SFormulaValue>& _Arguments) const override
    {
        const SSoundFunction& function = *FindSoundFunction(_strName);
        for (size_t i = 0; i < _Arguments.size(); ++i)
            if ((TypeAt(function, i, _Arguments.size()) == 's') != _Arguments[i].IsSamples())
            {
                // Only the first fault is kept, so a later one cannot hide it. The message counts
                // values from 1.
                if (m_strFault.empty())
                    m_strFault = _strName + "'s value " + std::to_string(i + 1) + " is not " +
                                 (_Arguments[i].IsSamples() ? "a number" : "a sound") + " (" + function.m_pUsage + ")";
                return SFormulaValue::Samples({});
            }
        for (size_t i = 0; i < _Arguments.size(); ++i)
        {
            if (_Arguments[i].IsSamples())
                continue;
            // For oneshot(x, 3) the name is "peak dB", and the fault reads: oneshot's peak dB 3 is
            // not from -60 to 0 dB (oneshot(sound[, peak dB])).
            const std::string strValue = ValueName(function, i);
            const std::string strRange = RangeFault(strValue, _Arguments[i].m_Values[0]);
            if (strRange.empty())
                continue;
            if (m_strFault.empty())
                m_strFault = _strName + "'s " + strValue + " " + RecipeNumber(_Arguments[i].m_Values[0]) +
                             " is not " + strRange + " (" + function.m_pUsage + ")";
            return SFormulaValue::Samples({});
        }
        return SFormulaValue::Samples(Make(_strName, _Arguments));
    }

    // The first fault of a call since the last Clear.
    const std::string& GetFault() const { return m_strFault; }
    void Clear() const { m_strFault.clear(); }

private:
    static Samples Make(const std::string& _strName, const std::vector<SFormulaValue>& _Arguments);

    // Mutable because Call is const and the one shared object is const as well. It lasts from one
    // recipe to the next until Clear.
    mutable std::string m_strFault;
};

// Handles the functions that make a sound from numbers alone. _bMade tells "not one of these"
// apart from a sound that is rightly empty, such as silence(0).
Samples MakeSources(const std::string& _strName, const std::vector<SFormulaValue>& _Arguments, bool& _bMade)
{
    const auto n = [&](size_t _uIndex) { return _Arguments[_uIndex].m_Values[0]; };
    // Seeds arrive as doubles and lose their fraction, so 3 and 3.7 give the same noise.
    const auto seed = [&](size_t _uIndex) { return uint32_t(n(_uIndex)); };
    _bMade = true;
    if (_strName == "silence")
        return Silence(n(0));
    if (_strName == "tone")
        return Tone(WaveOf(n(0)), n(1), n(2), n(3));
    if (_strName == "noise")
        return Noise(n(0), seed(1));
    if (_strName == "bandnoise")
        return BandNoise(n(0), seed(1), n(2), n(3));
    if (_strName == "vibrato")
        return Vibrato(WaveOf(n(0)), n(1), n(2), n(3), n(4));
    if (_strName == "bell")
    {
        std::vector<double> partials;
        for (size_t i = 2; i < _Arguments.size(); ++i)
            partials.push_back(n(i));
        return Bell(partials, n(0), n(1));
    }
    if (_strName == "boom")
        return Boom(n(0), n(1), seed(2));
    if (_strName == "explosion")
        return ExplosionSound(n(0), seed(1));
    if (_strName == "whoosh")
        return Whoosh(n(0), seed(1), n(2), n(3));
    if (_strName == "blip")
        return Blip(n(0), n(1), n(2), _Arguments.size() > 3 ? WaveOf(n(3)) : Wave::Sine);
    if (_strName == "clank")
        return Clank(n(0), n(1), seed(2));
    if (_strName == "crackle")
        return Crackle(n(0), seed(1), n(2));
    if (_strName == "moo")
        return Moo(n(0), n(1));
    if (_strName == "buzz")
        return Buzz(n(0), n(1), seed(2), n(3));
    if (_strName == "roar")
        return Roar(n(0), n(1), seed(2), n(3));
    _bMade = false;
    return Samples();
}

Samples CSoundFunctions::Make(const std::string& _strName, const std::vector<SFormulaValue>& _Arguments)
{
    bool bMade = false;
    Samples made = MakeSources(_strName, _Arguments, bMade);
    // The number-only functions have to be out of the way before the next lines, which take the
    // first value as samples.
    if (bMade)
        return made;
    const auto n = [&](size_t _uIndex) { return _Arguments[_uIndex].m_Values[0]; };
    const auto opt = [&](size_t _uIndex, double _fDefault) { return _uIndex < _Arguments.size() ? n(_uIndex) : _fDefault; };
    const Samples& first = *_Arguments[0].m_pSamples;
    if (_strName == "mix" || _strName == "add")
    {
        const bool bAdd = _strName == "add";
        Samples out = bAdd ? first : Samples();
        // "mix" starts empty and steps over pairs; "add" starts from its first sound and steps
        // over triples with an offset. So add(a, b, 0.5, 0.2) lays b over a at half gain, 0.2 s
        // in.
        for (size_t i = bAdd ? 1 : 0; i < _Arguments.size(); i += bAdd ? 3 : 2)
            MixInto(out, *_Arguments[i].m_pSamples, n(i + 1), bAdd ? n(i + 2) : 0.0);
        return out;
    }
    if (_strName == "decayed")
        return Decayed(first, n(1));
    if (_strName == "enveloped")
        return Enveloped(first, n(1), n(2), n(3), n(4));
    if (_strName == "lowpassed")
        return LowPassed(first, n(1), int(opt(2, 1.0)));
    if (_strName == "highpassed")
        return HighPassed(first, n(1));
    if (_strName == "tremolo")
        return Tremolo(first, n(1), n(2));
    if (_strName == "overdriven")
        return Overdriven(first, n(1));
    if (_strName == "at")
        return At(first, n(1));
    // A sound already shorter than the cut keeps its length; no silence is added.
    if (_strName == "cut")
        return Samples(first.begin(), first.begin() + std::ptrdiff_t(std::min(first.size(), SampleCount(n(1)))));
    if (_strName == "seamless")
        return Seamless(first, n(1), n(2));
    if (_strName == "oneshot")
        return OneShot(first, opt(1, -1.0));
    // What remains is "loop", as Call has found the name in the table. Recipes cannot give a turn,
    // so it stays 0.
    return Loop(first, opt(1, -1.0));
}

// The level music's songs (MusicSource.h).
const char* const MusicFile = "Kinds/Sounds/Music.txt";

// The families' recipe files under the sources' Kinds/Sounds, and the
// interface's.
const char* const RecipeFiles[] = {"Towers.txt", "Creeps.txt", "Objects.txt", "Field.txt", "Tools.txt", "Ui.txt"};

const CSoundFunctions& Functions()
{
    // One object, made at first use and shared by the reading of the recipes, their making and the
    // fault functions below.
    static const CSoundFunctions s_Functions;
    return s_Functions;
}

bool ReadRecipes(const std::filesystem::path& _Sources, std::vector<SSoundRecipe>& _Recipes, std::string& _strError)
{
    // Files are read in the order of the list and their recipes appended. At a fault the reading
    // stops, and what the earlier files gave stays in _Recipes.
    for (const char* pFile : RecipeFiles)
    {
        const std::string strName = std::string("Kinds/Sounds/") + pFile;
        if (!ReadSoundRecipes(_Sources / strName, strName, Functions(), _Recipes, _strError))
            return false;
    }
    return true;
}

// Music: a small sequencer over chords.

constexpr uint32_t MusicRate = 22050;

double NoteHz(int _iMidi)
{
    // Equal temperament around note 69 at 440 Hz: twelve steps double or halve the pitch, so note
    // 57 is 220 Hz.
    return 440.0 * std::pow(2.0, (_iMidi - 69) / 12.0);
}

// Adds one note (wrapping past the end into the start, so the track loops).
void AddNote(std::vector<float>& _Track, double _fStart, double _fSeconds, double _fHz, double _fGain,
             int _iVoice)
{
    // The track has to have its full length already, because the wrap below divides by its size
    // and a note does not lengthen it.
    const size_t uStart = size_t(_fStart * MusicRate);
    const size_t uLength = size_t(_fSeconds * MusicRate);
    double fPhase = 0.0;
    for (size_t i = 0; i < uLength; ++i)
    {
        const double t = double(i) / MusicRate;
        double fValue = 0.0;
        switch (_iVoice)
        {
        case 0: // pluck
            fValue = (std::sin(2 * Pi * fPhase) + 0.3 * std::sin(4 * Pi * fPhase)) * std::exp(-t * 7.0);
            break;
        case 1: // bell
            // The overtone at 2.76 times the pitch is no whole multiple, which makes this voice
            // sound like struck metal, where the pluck has a plain octave above it.
            fValue =
                (std::sin(2 * Pi * fPhase) + 0.4 * std::sin(2 * Pi * fPhase * 2.76)) * std::exp(-t * 4.0);
            break;
        case 2: // bass
            fValue = (2.0 * (fPhase - std::floor(fPhase)) - 1.0) * 0.5 * std::exp(-t * 5.0) +
                     std::sin(2 * Pi * fPhase) * std::exp(-t * 3.0);
            break;
        default: // pad
            // Fades in and out over 0.3 s, so a 2 s chord is at full strength from 0.3 to 1.7 s
            // and passes softly into the next bar's.
            fValue =
                std::sin(2 * Pi * fPhase) * std::min(1.0, t / 0.3) * std::min(1.0, (_fSeconds - t) / 0.3);
            break;
        }
        // A 4 ms ramp on all voices, without which the bass, whose saw starts at its lowest point,
        // would begin with a click.
        const double fAttack = std::min(1.0, t / 0.004);
        // In a 10 s track, a 0.5 s note that starts at 9.8 s puts its last 0.3 s at the beginning,
        // where it rings on when the track repeats.
        const size_t uIndex = (uStart + i) % _Track.size();
        _Track[uIndex] = float(_Track[uIndex] + fValue * fAttack * _fGain);
        fPhase += _fHz / MusicRate;
    }
}

std::vector<float> RenderSong(const SSong& _Song)
{
    // The tempo gives all the lengths, with four beats to a bar: 120 beats a minute make a beat of
    // 0.5 s and a bar of 2 s, so 8 bars are 16 s or 352800 samples.
    const double fBeat = 60.0 / _Song.m_fBpm;
    const double fBar = 4.0 * fBeat;
    std::vector<float> track(size_t(fBar * _Song.m_iBars * MusicRate), 0.0f);
    for (int iBar = 0; iBar < _Song.m_iBars; ++iBar)
    {
        // Chords start over when there are fewer of them than bars: with 4 chords, bar index 5
        // plays chord 1. The list and each chord need at least one note. The first note is left to
        // the bass and the arpeggio; the pad begins with the second.
        const std::vector<int>& chord = _Song.m_Chords[size_t(iBar) % _Song.m_Chords.size()];
        const double fBarStart = iBar * fBar;
        // The pad holds the chord through the bar.
        for (size_t n = 1; n < chord.size(); ++n)
            AddNote(track, fBarStart, fBar, NoteHz(chord[n]), 0.05 * _Song.m_fPad, 3);
        // The bass on the root, an octave down.
        for (size_t i = 0; i < _Song.m_Bass.size(); ++i)
            if (_Song.m_Bass[i] >= 0)
                AddNote(track, fBarStart + _Song.m_Bass[i] * fBeat / 2.0, fBeat, NoteHz(chord[0] - 12), 0.22,
                        2);
        // The arpeggio, an eighth a step; its second half of the song an octave up in odd bars.
        for (size_t i = 0; i < _Song.m_Arpeggio.size(); ++i)
        {
            // A negative step is a rest, but it still takes up its eighth.
            const int iStep = _Song.m_Arpeggio[i];
            if (iStep < 0)
                continue;
            // Steps beyond the chord start over an octave higher: with 4 notes, step 5 is note 1
            // plus 12. The rise is a single octave however large the step.
            const int iNote = chord[size_t(iStep) % chord.size()] + 12 * _Song.m_iArpeggioOctave +
                              (iStep >= int(chord.size()) ? 12 : 0);
            // Every fourth step is stressed, and from the middle of the song on the arpeggio is
            // 15% louder.
            const double fGain = (i % 4 == 0 ? 0.16 : 0.11) * (iBar >= _Song.m_iBars / 2 ? 1.15 : 1.0);
            // A note lasts three times the gap between steps, so neighbouring notes ring into each
            // other.
            AddNote(track, fBarStart + double(i) * fBeat / 2.0, fBeat * 1.5, NoteHz(iNote), fGain,
                    _Song.m_iLead);
        }
    }
    // Peak at -1 dBFS, no offset.
    RemoveDC(track);
    Normalise(track, -1.0);
    return track;
}

// Makes and writes the recipes' sounds; false, told, at the first fault.
bool MakeRecipeSounds(const std::vector<SSoundRecipe>& _Recipes)
{
    std::error_code error;
    std::string strError;
    for (const SSoundRecipe& recipe : _Recipes)
    {
        const CSourceScope scope(recipe.m_strFile, recipe.m_iLine);
        // The fault is shared by all recipes; one left over from an earlier recipe would otherwise
        // be taken for this one's. MakeSound gets the address of that same string and so sees what
        // Call writes into it while the formula runs.
        ClearSoundFault();
        Samples samples;
        if (!MakeSound(recipe, samples, strError, &GetSoundFault()))
        {
            // The message names its line itself.
            const CSourceScope told{std::string()};
            return Fail(strError);
        }
        // An error here is not told by itself; a folder that could not be made shows as a failed
        // write below.
        std::filesystem::create_directories(std::filesystem::path(recipe.m_strPath).parent_path(), error);
        NoteSource(recipe.m_strPath, CurrentSourcePlace());
        if (!WriteSoundEffect(recipe.m_strPath, samples))
            return Fail("cannot write " + recipe.m_strPath);
    }
    return true;
}
} // namespace

const IFormulaFunctions& GetSoundFunctions()
{
    return Functions();
}

// Refers to the shared text itself, which later calls or ClearSoundFault change; copy it to keep
// it.
const std::string& GetSoundFault()
{
    return Functions().GetFault();
}

void ClearSoundFault()
{
    Functions().Clear();
}

// Lists what the recipes would write, sorted by path, without making a sound. At a fault the
// message goes to _pError, or to stderr if that is null, and the files of the recipes read so far
// are still returned.
std::vector<SSoundFile> GetSoundFiles(const std::filesystem::path& _Sources, std::string* _pError)
{
    std::vector<SSoundRecipe> recipes;
    std::string strError;
    if (!ReadRecipes(_Sources, recipes, strError))
    {
        if (!_pError)
            std::fprintf(stderr, "%s\n", strError.c_str());
        else
            *_pError = strError;
    }
    std::vector<SSoundFile> files;
    for (const SSoundRecipe& recipe : recipes)
        files.push_back({recipe.m_strPath, recipe.m_bLoop});
    std::sort(files.begin(), files.end(),
              [](const SSoundFile& _A, const SSoundFile& _B) { return _A.m_strPath < _B.m_strPath; });
    return files;
}

// Keeps the order of the songs in the source. A fault is only printed, so a caller sees it at most
// as a short or empty list.
std::vector<std::string> GetMusicFiles(const std::filesystem::path& _Sources)
{
    std::vector<SSong> songs;
    std::string strError;
    if (!ReadSongs(_Sources / MusicFile, MusicFile, songs, strError))
        std::fprintf(stderr, "%s\n", strError.c_str());
    std::vector<std::string> files;
    for (const SSong& song : songs)
        files.push_back(song.m_strPath);
    return files;
}

bool MakeKindSounds()
{
    // A part of the build for each recipe file, and one for the music: a
    // change to one file remakes its sounds only.
    for (const char* pFile : RecipeFiles)
    {
        const std::string strName = std::string("Kinds/Sounds/") + pFile;
        const bool bMade = RunPart("sounds/" + strName,
                                   [&strName]
                                   {
                                       std::vector<SSoundRecipe> recipes;
                                       std::string strError;
                                       // The file is read inside its part, so a fault in it fails
                                       // that part, and the files after it are then not started.
                                       if (!ReadSoundRecipes(GetSourceRoot() / strName, strName, Functions(),
                                                             recipes, strError))
                                           return Fail(strError);
                                       return MakeRecipeSounds(recipes);
                                   });
        if (!bMade)
            return false;
    }
    return RunPart(std::string("sounds/") + MusicFile,
                   []
                   {
                       std::vector<SSong> songs;
                       std::string strError;
                       if (!ReadSongs(GetSourceRoot() / MusicFile, MusicFile, songs, strError))
                           return Fail(strError);
                       std::error_code error;
                       // Each song's stream gets the next number from a fixed start, which keeps
                       // the output the same from build to build. Putting a song in front of
                       // others shifts their numbers and so changes their bytes.
                       int iSerial = 100;
                       for (const SSong& song : songs)
                       {
                           const CSourceScope scope(song.m_strFile, song.m_iLine);
                           const std::filesystem::path path(song.m_strPath);
                           std::filesystem::create_directories(path.parent_path(), error);
                           NoteSource(song.m_strPath, CurrentSourcePlace());
                           // One channel at the rate RenderSong used for its sample positions;
                           // another rate here would change pitch and tempo. An empty result
                           // counts as a failure, like a failed write.
                           const std::vector<uint8_t> bytes =
                               EncodeOggVorbis(RenderSong(song), 1, MusicRate, 0.3f, iSerial++, "content_build");
                           if (bytes.empty() || !WriteBytes(song.m_strPath, bytes))
                               return Fail("cannot write " + song.m_strPath);
                       }
                       return true;
                   });
}
} // namespace Tools::Kinds
