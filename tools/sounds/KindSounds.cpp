#include "tools/sounds/KindSounds.h"

#include "tools/sounds/OggVorbisEncoder.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/Wave.h"

#include <algorithm>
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
    return LowPassed(HighPassed(Noise(_fSeconds, _uSeed), _fLowHz), _fHighHz, 2);
}

// Multiplies by 1 - depth + depth x (0.5 + 0.5 sin): a tremolo, or the chop
// of a rotor.
Samples Tremolo(Samples _Samples, double _fHz, double _fDepth)
{
    for (size_t i = 0; i < _Samples.size(); ++i)
    {
        const double fLfo = 0.5 + 0.5 * std::sin(2.0 * Pi * _fHz * double(i) / SoundEffectRate);
        _Samples[i] = float(_Samples[i] * (1.0 - _fDepth + _fDepth * fLfo));
    }
    return _Samples;
}

// A sine whose pitch wobbles around its centre (vibrato), steady amplitude.
Samples Vibrato(Wave _eWave, double _fHz, double _fRateHz, double _fDepth, double _fSeconds)
{
    Samples samples(SampleCount(_fSeconds));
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
            fValue = fCycle < 0.5 ? 4.0 * fCycle - 1.0 : 3.0 - 4.0 * fCycle;
            break;
        }
        samples[i] = float(fValue);
        fPhase += _fHz * (1.0 + _fDepth * std::sin(2.0 * Pi * _fRateHz * t)) / SoundEffectRate;
    }
    return samples;
}

// Soft clipping (a guitar's overdrive).
Samples Overdriven(Samples _Samples, double _fDrive)
{
    for (float& fSample : _Samples)
        fSample = float(std::tanh(fSample * _fDrive));
    return _Samples;
}

Samples Mix(std::initializer_list<std::pair<Samples, double>> _Parts)
{
    Samples out;
    for (const auto& [samples, fGain] : _Parts)
        MixInto(out, samples, fGain);
    return out;
}

Samples At(const Samples& _Samples, double _fOffset)
{
    Samples out;
    MixInto(out, _Samples, 1.0, _fOffset);
    return out;
}

// A bell-like strike: inharmonic partials, each decaying.
Samples Bell(std::initializer_list<double> _Partials, double _fSeconds, double _fDecay)
{
    Samples out = Silence(_fSeconds);
    double fGain = 1.0;
    int iIndex = 0;
    for (double fHz : _Partials)
    {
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
    const size_t uFade =
        std::min(SampleCount(_fFadeSeconds), _Longer.size() - std::min(_Longer.size(), uLoop));
    Samples out(_Longer.begin(), _Longer.begin() + std::min(uLoop, _Longer.size()));
    for (size_t i = 0; i < uFade; ++i)
    {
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
    const size_t uFade = std::min(_Samples.size() / 2, SampleCount(0.003));
    for (size_t i = 0; i < uFade; ++i)
    {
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
    Normalise(_Samples, _fPeakDb);
    return _Samples;
}

// Loops: their mean taken out, peak as said. A loop built a whole number of
// periods long may be turned so that it starts where its wave is mid-slope
// (a saw's wrap then falls inside, as at every other period).
Samples Loop(Samples _Samples, double _fPeakDb = -1.0, size_t _uTurn = 0)
{
    RemoveDC(_Samples);
    if (_uTurn > 0 && _uTurn < _Samples.size())
        std::rotate(_Samples.begin(), _Samples.begin() + std::ptrdiff_t(_uTurn), _Samples.end());
    Normalise(_Samples, _fPeakDb);
    return _Samples;
}

// Recipes, shared by several files.

Samples Boom(double _fStartHz, double _fSeconds, uint32_t _uSeed)
{
    return Mix({{Decayed(Tone(Wave::Sine, _fStartHz, 38.0, _fSeconds), _fSeconds / 3.0), 1.0},
                {Decayed(LowPassed(Noise(_fSeconds, _uSeed), 700.0, 2), _fSeconds / 6.0), 1.4}});
}

Samples ExplosionSound(double _fSeconds, uint32_t _uSeed)
{
    Samples rumble = Decayed(Tone(Wave::Sine, 70.0, 30.0, _fSeconds), _fSeconds / 2.5);
    Samples blast = Decayed(LowPassed(Noise(_fSeconds, _uSeed), 900.0, 2), _fSeconds / 5.0);
    Samples crack = Decayed(HighPassed(Noise(0.08, _uSeed + 1), 2000.0), 0.02);
    return Mix({{rumble, 0.9}, {blast, 2.2}, {crack, 0.6}});
}

Samples Whoosh(double _fSeconds, uint32_t _uSeed, double _fLowHz, double _fHighHz)
{
    return Enveloped(BandNoise(_fSeconds, _uSeed, _fLowHz, _fHighHz), _fSeconds * 0.4, 0.01, 1.0,
                     _fSeconds * 0.55);
}

Samples Blip(double _fFromHz, double _fToHz, double _fSeconds, Wave _eWave = Wave::Sine)
{
    return Enveloped(Tone(_eWave, _fFromHz, _fToHz, _fSeconds), 0.003, 0.01, 0.8, _fSeconds * 0.5);
}

Samples Clank(double _fHz, double _fSeconds, uint32_t _uSeed)
{
    return Mix({{Bell({_fHz, _fHz * 1.47, _fHz * 2.31, _fHz * 3.1}, _fSeconds, _fSeconds / 4.0), 0.8},
                {Decayed(HighPassed(Noise(0.04, _uSeed), 1500.0), 0.01), 0.5}});
}

Samples Crackle(double _fSeconds, uint32_t _uSeed, double _fDensity)
{
    // Sparse clicks: noise kept only where a second noise is above a threshold.
    Samples noise = HighPassed(Noise(_fSeconds, _uSeed), 1200.0);
    Samples gate = LowPassed(Noise(_fSeconds, _uSeed + 7), 60.0);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = std::fabs(gate[i]) * 25.0 > 1.0 - _fDensity ? noise[i] : noise[i] * 0.1f;
    return noise;
}

Samples Moo(double _fSeconds, double _fPitch)
{
    // Two low saws a little apart, their buzz softened into a vowel.
    Samples voice = LowPassed(Vibrato(Wave::Saw, _fPitch, 5.0, 0.02, _fSeconds), 700.0, 2);
    MixInto(voice, LowPassed(Vibrato(Wave::Saw, _fPitch * 0.99, 4.0, 0.03, _fSeconds), 400.0, 2), 0.6);
    return Enveloped(voice, 0.12, 0.2, 0.8, _fSeconds * 0.35);
}

Samples Buzz(double _fHz, double _fLoopSeconds, uint32_t _uSeed, double _fCrackle)
{
    // The saw's periods fit the loop exactly; the crackle is faded round.
    Samples hum = Tone(Wave::Saw, _fHz, _fHz, _fLoopSeconds);
    MixInto(hum, Tone(Wave::Sine, _fHz * 2.0, _fHz * 2.0, _fLoopSeconds), 0.5);
    hum = Tremolo(hum, 2.0 / _fLoopSeconds, 0.25);
    const Samples crackle = Seamless(Crackle(_fLoopSeconds + 0.1, _uSeed, 0.2), _fLoopSeconds, 0.1);
    MixInto(hum, crackle, _fCrackle);
    // The low-pass runs twice round the loop so that it is settled at the start.
    Samples twice = hum;
    twice.insert(twice.end(), hum.begin(), hum.end());
    LowPass(twice, 3500.0);
    hum.assign(twice.begin() + std::ptrdiff_t(hum.size()), twice.end());
    return Loop(hum, -3.0, SampleCount(0.5 / _fHz));
}

Samples Roar(double _fCutoffHz, double _fLoopSeconds, uint32_t _uSeed, double _fHiss)
{
    Samples longer = LowPassed(Noise(_fLoopSeconds + 0.2, _uSeed), _fCutoffHz, 2);
    MixInto(longer, HighPassed(Noise(_fLoopSeconds + 0.2, _uSeed + 3), 3000.0), _fHiss);
    return Loop(Seamless(longer, _fLoopSeconds, 0.2), -3.0);
}

using Recipe = std::function<Samples()>;

struct SRecipe
{
    const char* m_pPath;
    bool m_bLoop;
    Recipe m_Make;
};

std::vector<SRecipe> TowerRecipes()
{
    return {
        {"Data/Sounds/Towers/CannonShoot.wav", false, [] { return OneShot(Boom(160.0, 0.5, 11)); }},
        {"Data/Sounds/Towers/CannonPlusShoot.wav", false,
         [] {
             return OneShot(Mix({{Boom(180.0, 0.45, 12), 1.0}, {At(Boom(150.0, 0.45, 13), 0.09), 0.9}}));
         }},
        {"Data/Sounds/Towers/CannonImpact.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(Tone(Wave::Sine, 110.0, 55.0, 0.25), 0.07), 1.0},
                                 {Decayed(LowPassed(Noise(0.2, 14), 1600.0), 0.03), 0.8}}),
                            -3.0);
         }},
        {"Data/Sounds/Towers/MortarShoot.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(Tone(Wave::Sine, 240.0, 70.0, 0.35), 0.1), 1.0},
                                 {Whoosh(0.35, 15, 300.0, 1200.0), 0.5}}));
         }},
        {"Data/Sounds/Towers/BarbecueShoot.wav", false,
         [] {
             return OneShot(Mix({{Whoosh(0.4, 16, 700.0, 3000.0), 1.0}, {Crackle(0.4, 17, 0.3), 0.3}}), -2.0);
         }},
        {"Data/Sounds/Towers/BarbecueImpact.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(HighPassed(Noise(0.6, 18), 2500.0), 0.2), 0.7},
                                 {Blip(500.0, 200.0, 0.08), 0.6}}),
                            -3.0);
         }},
        {"Data/Sounds/Towers/PoisonShoot.wav", false,
         [] {
             return OneShot(Mix({{Blip(280.0, 720.0, 0.12), 1.0}, {At(Blip(340.0, 820.0, 0.1), 0.1), 0.8}}),
                            -2.0);
         }},
        {"Data/Sounds/Towers/PoisonImpact.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(LowPassed(Noise(0.4, 19), 2500.0), 0.1), 1.0},
                                 {At(Blip(600.0, 900.0, 0.05), 0.06), 0.4},
                                 {At(Blip(450.0, 700.0, 0.05), 0.14), 0.3}}),
                            -3.0);
         }},
        {"Data/Sounds/Towers/FridgeShoot.wav", false,
         []
         {
             return OneShot(
                 Mix({{Whoosh(0.35, 20, 3000.0, 9000.0), 1.0},
                      {Enveloped(Tone(Wave::Sine, 1800.0, 2600.0, 0.35), 0.05, 0.1, 0.5, 0.2), 0.25}}),
                 -2.0);
         }},
        {"Data/Sounds/Towers/FridgeImpact.wav", false,
         [] {
             return OneShot(Bell({2100.0, 2630.0, 3340.0}, 0.5, 0.12), -4.0);
         }},
        {"Data/Sounds/Towers/RadiatorShoot.wav", true,
         []
         {
             Samples hum = Tone(Wave::Sine, 100.0, 100.0, 1.0);
             MixInto(hum, Tone(Wave::Triangle, 200.0, 200.0, 1.0), 0.3);
             MixInto(hum, Seamless(LowPassed(Noise(1.2, 21), 500.0), 1.0, 0.2), 1.5);
             return Loop(hum, -4.0);
         }},
        {"Data/Sounds/Towers/SprinklerShoot.wav", false,
         []
         {
             return OneShot(
                 Tremolo(Enveloped(BandNoise(0.7, 22, 2000.0, 8000.0), 0.02, 0.1, 0.9, 0.2), 9.0, 0.7), -3.0);
         }},
        {"Data/Sounds/Towers/GeneratorShoot.wav", false,
         []
         {
             return OneShot(
                 Mix({{Clank(320.0, 0.3, 23), 0.7}, {At(Bell({880.0, 1320.0}, 0.5, 0.15), 0.12), 0.6}}),
                 -2.0);
         }},
        {"Data/Sounds/Towers/BombGeneratorShoot.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(Tone(Wave::Square, 180.0, 120.0, 0.15), 0.05), 0.5},
                                 {Clank(220.0, 0.35, 24), 0.8}}),
                            -2.0);
         }},
        {"Data/Sounds/Towers/FlameShoot.wav", true, [] { return Roar(700.0, 1.0, 25, 0.08); }},
        {"Data/Sounds/Towers/FlameShootCharge1.wav", true, [] { return Roar(1200.0, 1.0, 26, 0.15); }},
        {"Data/Sounds/Towers/FlameShootCharge2.wav", true, [] { return Roar(2000.0, 1.0, 27, 0.3); }},
        {"Data/Sounds/Towers/TeslaShoot.wav", true, [] { return Buzz(120.0, 0.5, 28, 0.3); }},
        {"Data/Sounds/Towers/TeslaShootCharge1.wav", true, [] { return Buzz(150.0, 0.5, 29, 0.5); }},
        {"Data/Sounds/Towers/TeslaShootCharge2.wav", true, [] { return Buzz(180.0, 0.5, 30, 0.8); }},
    };
}

// A tower built, overclocked, down or destroyed; the frost's ice.
std::vector<SRecipe> TowerStateRecipes()
{
    return {
        {"Data/Sounds/Towers/Build.wav", false,
         []
         {
             Samples clicks;
             for (int i = 0; i < 4; ++i)
                 MixInto(clicks, Clank(500.0 + 90.0 * i, 0.12, 31 + i), 0.6, 0.09 * i);
             MixInto(clicks, Blip(400.0, 900.0, 0.2), 0.5, 0.36);
             return OneShot(clicks, -3.0);
         }},
        {"Data/Sounds/Towers/Overclock.wav", false,
         [] { return OneShot(Enveloped(Tone(Wave::Saw, 260.0, 1200.0, 0.5), 0.05, 0.1, 0.7, 0.15), -6.0); }},
        {"Data/Sounds/Towers/Down.wav", false,
         []
         {
             return OneShot(Mix({{Enveloped(Tone(Wave::Saw, 700.0, 90.0, 0.6), 0.01, 0.1, 0.7, 0.2), 0.4},
                                 {Whoosh(0.5, 35, 200.0, 1200.0), 0.8}}),
                            -3.0);
         }},
        {"Data/Sounds/Towers/Destroy.wav", false,
         []
         {
             Samples crash = ExplosionSound(0.7, 36);
             for (int i = 0; i < 5; ++i)
                 MixInto(crash, Clank(700.0 + 130.0 * i, 0.12, 37 + i), 0.3, 0.1 + 0.07 * i);
             return OneShot(crash);
         }},
        {"Data/Sounds/Towers/IceForm.wav", false,
         []
         {
             return OneShot(Mix({{Crackle(0.5, 45, 0.4), 0.5},
                                 {At(Bell({1500.0, 2250.0, 3100.0}, 0.5, 0.15), 0.1), 0.5}}),
                            -4.0);
         }},
        {"Data/Sounds/Towers/IceBreak.wav", false,
         []
         {
             Samples shatter = Decayed(HighPassed(Noise(0.5, 46), 3000.0), 0.1);
             for (int i = 0; i < 6; ++i)
                 MixInto(shatter, Bell({2400.0 + 310.0 * i}, 0.2, 0.04), 0.3, 0.03 * i);
             return OneShot(shatter, -2.0);
         }},
    };
}

std::vector<SRecipe> CreepRecipes()
{
    return {
        {"Data/Sounds/Creeps/Spawn.wav", false,
         []
         {
             return OneShot(
                 Tremolo(Enveloped(Tone(Wave::Sine, 220.0, 1300.0, 0.6), 0.05, 0.1, 0.8, 0.2), 24.0, 0.5),
                 -5.0);
         }},
        {"Data/Sounds/Creeps/Escape.wav", false,
         []
         {
             return OneShot(
                 Tremolo(Enveloped(Tone(Wave::Triangle, 400.0, 1800.0, 0.8), 0.05, 0.1, 0.8, 0.3), 18.0, 0.6),
                 -5.0);
         }},
        {"Data/Sounds/Creeps/Die.wav", false,
         []
         {
             return OneShot(Mix({{Blip(950.0, 280.0, 0.16, Wave::Square), 0.35},
                                 {Decayed(LowPassed(Noise(0.2, 50), 2000.0), 0.04), 0.8}}),
                            -3.0);
         }},
        {"Data/Sounds/Creeps/DieBig.wav", false,
         []
         {
             return OneShot(Mix({{Enveloped(Tone(Wave::Saw, 300.0, 70.0, 0.9), 0.02, 0.2, 0.7, 0.3), 0.4},
                                 {ExplosionSound(0.9, 51), 0.8}}));
         }},
        {"Data/Sounds/Creeps/Teleport.wav", false,
         [] {
             return OneShot(Enveloped(Vibrato(Wave::Sine, 650.0, 22.0, 0.2, 0.45), 0.03, 0.1, 0.8, 0.15),
                            -5.0);
         }},
        {"Data/Sounds/Creeps/FreezeSkill.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(HighPassed(Noise(0.3, 52), 5000.0), 0.06), 0.7},
                                 {Bell({1500.0, 2250.0, 3375.0}, 0.7, 0.2), 0.7}}),
                            -2.0);
         }},
        {"Data/Sounds/Creeps/Riff.wav", false,
         []
         {
             // A power chord on an overdriven guitar, struck twice.
             Samples chord;
             for (double fHz : {82.4, 123.5, 164.8})
                 MixInto(chord, Tone(Wave::Saw, fHz, fHz, 1.2), 0.4);
             chord = LowPassed(Overdriven(chord, 3.0), 2500.0);
             Samples riff = Decayed(chord, 0.5);
             MixInto(riff, Decayed(Samples(chord.begin(), chord.begin() + SampleCount(0.8)), 0.35), 0.9,
                     0.35);
             return OneShot(Enveloped(riff, 0.005, 0.05, 1.0, 0.15));
         }},
    };
}

std::vector<SRecipe> CreepSkillRecipes()
{
    return {
        {"Data/Sounds/Creeps/ShieldSkill.wav", false,
         []
         {
             return OneShot(Mix({{Enveloped(Tone(Wave::Sine, 300.0, 620.0, 0.5), 0.05, 0.1, 0.8, 0.2), 1.0},
                                 {Enveloped(Tone(Wave::Sine, 303.0, 626.0, 0.5), 0.05, 0.1, 0.8, 0.2), 0.8}}),
                            -4.0);
         }},
        {"Data/Sounds/Creeps/ShieldPop.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(HighPassed(Noise(0.15, 53), 1500.0), 0.03), 0.8},
                                 {Blip(1300.0, 400.0, 0.15), 0.6}}),
                            -3.0);
         }},
        {"Data/Sounds/Creeps/Uncover.wav", false,
         [] {
             return OneShot(Mix({{Blip(820.0, 300.0, 0.2), 0.8}, {At(Blip(300.0, 950.0, 0.2), 0.2), 0.8}}),
                            -4.0);
         }},
        {"Data/Sounds/Creeps/Berserk.wav", false,
         []
         {
             return OneShot(
                 Mix({{Enveloped(Vibrato(Wave::Saw, 120.0, 9.0, 0.08, 0.8), 0.05, 0.2, 0.8, 0.3), 0.6},
                      {Enveloped(LowPassed(Noise(0.8, 54), 900.0), 0.05, 0.2, 0.8, 0.3), 1.2}}));
         }},
        {"Data/Sounds/Creeps/RocketJump.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(Tone(Wave::Sine, 120.0, 50.0, 0.2), 0.06), 1.0},
                                 {Enveloped(LowPassed(Noise(0.9, 55), 1500.0), 0.1, 0.2, 0.8, 0.4), 0.9}}));
         }},
        {"Data/Sounds/Creeps/OpenPortal.wav", false,
         [] {
             return OneShot(Enveloped(Vibrato(Wave::Triangle, 300.0, 12.0, 0.3, 0.8), 0.1, 0.2, 0.8, 0.3),
                            -4.0);
         }},
        {"Data/Sounds/Creeps/MachinistSkill.wav", false,
         []
         {
             Samples hits;
             for (int i = 0; i < 3; ++i)
                 MixInto(hits, Clank(1200.0 - 150.0 * i, 0.2, 56 + i), 0.7, 0.12 * i);
             return OneShot(hits, -2.0);
         }},
        {"Data/Sounds/Creeps/SaboteurSkill.wav", false,
         []
         {
             return OneShot(
                 Mix({{Enveloped(Vibrato(Wave::Saw, 190.0, 7.0, 0.15, 0.5), 0.05, 0.1, 0.7, 0.15), 0.3},
                      {Clank(640.0, 0.3, 60), 0.7}}),
                 -3.0);
         }},
        {"Data/Sounds/Creeps/NinjaPoof.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(LowPassed(Noise(0.35, 61), 1800.0), 0.08), 1.0},
                                 {Whoosh(0.3, 62, 1500.0, 6000.0), 0.5}}),
                            -3.0);
         }},
    };
}

std::vector<SRecipe> ObjectRecipes()
{
    return {
        {"Data/Sounds/Objects/Place.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(Tone(Wave::Sine, 160.0, 80.0, 0.15), 0.04), 1.0},
                                 {Decayed(HighPassed(Noise(0.05, 63), 1000.0), 0.01), 0.4}}),
                            -4.0);
         }},
        {"Data/Sounds/Objects/Fuse.wav", false,
         [] {
             return OneShot(Mix({{HighPassed(Noise(0.45, 64), 3000.0), 0.3}, {Crackle(0.45, 65, 0.5), 0.7}}),
                            -6.0);
         }},
        {"Data/Sounds/Objects/Explosion.wav", false, [] { return OneShot(ExplosionSound(1.1, 66)); }},
        {"Data/Sounds/Objects/SmallExplosion.wav", false,
         [] { return OneShot(ExplosionSound(0.6, 67), -2.0); }},
        {"Data/Sounds/Objects/MineArm.wav", false,
         []
         {
             return OneShot(
                 Mix({{Blip(1200.0, 1200.0, 0.08), 1.0}, {At(Blip(1600.0, 1600.0, 0.08), 0.12), 1.0}}), -6.0);
         }},
        {"Data/Sounds/Objects/MineBeep.wav", false, [] { return OneShot(Blip(1800.0, 1800.0, 0.06), -8.0); }},
        {"Data/Sounds/Objects/BarrelZap.wav", false,
         []
         {
             return OneShot(Mix({{Crackle(0.4, 68, 0.6), 0.8},
                                 {Enveloped(Tone(Wave::Saw, 140.0, 140.0, 0.4), 0.01, 0.1, 0.6, 0.1), 0.2}}),
                            -4.0);
         }},
        {"Data/Sounds/Objects/AcidPop.wav", false,
         []
         {
             return OneShot(Mix({{Blip(400.0, 160.0, 0.1), 0.8},
                                 {At(Decayed(BandNoise(0.6, 69, 1500.0, 6000.0), 0.2), 0.05), 0.8}}),
                            -3.0);
         }},
        {"Data/Sounds/Objects/Drill.wav", false,
         []
         {
             return OneShot(
                 Mix({{Enveloped(Tremolo(Tone(Wave::Saw, 210.0, 240.0, 0.5), 30.0, 0.4), 0.02, 0.1, 0.8, 0.1),
                       0.4},
                      {Enveloped(BandNoise(0.5, 70, 800.0, 4000.0), 0.02, 0.1, 0.8, 0.1), 0.5}}),
                 -5.0);
         }},
        {"Data/Sounds/Objects/Rotor.wav", false,
         []
         {
             return OneShot(
                 Tremolo(Enveloped(LowPassed(Noise(0.5, 71), 900.0), 0.05, 0.1, 0.9, 0.1), 14.0, 0.9), -5.0);
         }},
        {"Data/Sounds/Objects/Deploy.wav", false,
         []
         {
             return OneShot(
                 Mix({{Tremolo(Enveloped(LowPassed(Noise(1.0, 72), 1200.0), 0.05, 0.2, 0.8, 0.4), 18.0, 0.9),
                       1.0},
                      {Enveloped(Tone(Wave::Sine, 300.0, 700.0, 1.0), 0.1, 0.2, 0.6, 0.4), 0.2}}),
                 -3.0);
         }},
        {"Data/Sounds/Objects/Water.wav", false,
         []
         {
             Samples pour = Enveloped(BandNoise(0.9, 73, 600.0, 4000.0), 0.05, 0.2, 0.7, 0.3);
             for (int i = 0; i < 5; ++i)
                 MixInto(pour, Blip(500.0 + 70.0 * i, 900.0 + 60.0 * i, 0.05), 0.25, 0.1 + 0.13 * i);
             return OneShot(pour, -3.0);
         }},
        {"Data/Sounds/Objects/DecoyBreak.wav", false,
         []
         {
             Samples crack = Decayed(BandNoise(0.4, 74, 300.0, 3000.0), 0.06);
             MixInto(crack, Decayed(Tone(Wave::Triangle, 220.0, 160.0, 0.2), 0.05), 0.6, 0.04);
             MixInto(crack, Decayed(Tone(Wave::Triangle, 180.0, 130.0, 0.2), 0.05), 0.5, 0.14);
             return OneShot(crack, -2.0);
         }},
        {"Data/Sounds/Objects/Vacuum.wav", false,
         [] { return OneShot(Enveloped(Tone(Wave::Saw, 300.0, 900.0, 0.5), 0.05, 0.1, 0.8, 0.2), -10.0); }},
        {"Data/Sounds/Objects/ShockWave.wav", false,
         [] {
             return OneShot(Mix({{Boom(120.0, 0.6, 75), 1.0}, {Whoosh(0.6, 76, 400.0, 2500.0), 0.6}}));
         }},
    };
}

std::vector<SRecipe> FieldRecipes()
{
    return {
        {"Data/Sounds/Field/Moo.wav", false, [] { return OneShot(Moo(1.1, 108.0), -2.0); }},
        {"Data/Sounds/Field/MooShort.wav", false, [] { return OneShot(Moo(0.5, 120.0), -3.0); }},
        {"Data/Sounds/Field/GearSpawn.wav", false,
         [] {
             return OneShot(Bell({2400.0, 3100.0}, 0.3, 0.06), -7.0);
         }},
        {"Data/Sounds/Field/GearPick.wav", false, [] { return OneShot(Blip(900.0, 1500.0, 0.09), -5.0); }},
        {"Data/Sounds/Field/GearRegister.wav", false,
         []
         {
             return OneShot(Mix({{Bell({1318.5, 2637.0}, 0.5, 0.12), 0.8},
                                 {At(Bell({1760.0, 3520.0}, 0.6, 0.2), 0.09), 0.8}}),
                            -3.0);
         }},
        {"Data/Sounds/Field/HayRustle.wav", false,
         [] { return OneShot(Enveloped(Crackle(0.45, 77, 0.5), 0.05, 0.1, 0.8, 0.2), -6.0); }},
        {"Data/Sounds/Field/RockCrumble.wav", false,
         []
         {
             Samples rubble = Decayed(LowPassed(Noise(0.7, 78), 1200.0), 0.2);
             for (int i = 0; i < 6; ++i)
                 MixInto(rubble, Decayed(Tone(Wave::Triangle, 300.0 - 25.0 * i, 200.0, 0.08), 0.02), 0.4,
                         0.06 * i);
             return OneShot(rubble, -2.0);
         }},
        {"Data/Sounds/Field/MushroomPop.wav", false,
         []
         {
             return OneShot(Mix({{Blip(300.0, 650.0, 0.15), 1.0},
                                 {Decayed(HighPassed(Noise(0.03, 79), 2000.0), 0.01), 0.3}}),
                            -5.0);
         }},
        {"Data/Sounds/Field/PortalOpen.wav", false,
         [] {
             return OneShot(Enveloped(Vibrato(Wave::Triangle, 220.0, 10.0, 0.25, 0.7), 0.1, 0.1, 0.8, 0.3),
                            -4.0);
         }},
        {"Data/Sounds/Field/PortalClose.wav", false,
         []
         { return OneShot(Enveloped(Tone(Wave::Triangle, 700.0, 160.0, 0.6), 0.02, 0.1, 0.8, 0.3), -5.0); }},
        {"Data/Sounds/Field/GraveRumble.wav", false,
         [] { return OneShot(Enveloped(LowPassed(Noise(0.8, 80), 220.0, 2), 0.1, 0.2, 0.8, 0.3), -3.0); }},
    };
}

std::vector<SRecipe> ToolRecipes()
{
    return {
        {"Data/Sounds/Tools/ZapperStart.wav", false,
         [] { return OneShot(Enveloped(Tone(Wave::Saw, 200.0, 1500.0, 0.2), 0.01, 0.05, 0.8, 0.05), -6.0); }},
        {"Data/Sounds/Tools/ZapperShoot1.wav", true, [] { return Buzz(220.0, 0.5, 81, 0.2); }},
        {"Data/Sounds/Tools/ZapperShoot2.wav", true, [] { return Buzz(260.0, 0.5, 82, 0.35); }},
        {"Data/Sounds/Tools/ZapperShoot3.wav", true, [] { return Buzz(300.0, 0.5, 83, 0.5); }},
        {"Data/Sounds/Tools/ZapperShoot4.wav", true, [] { return Buzz(340.0, 0.5, 84, 0.8); }},
        {"Data/Sounds/Tools/ZapperInteraction.wav", true,
         []
         {
             Samples sizzle = Seamless(Crackle(0.6, 85, 0.5), 0.5, 0.1);
             MixInto(sizzle, Tone(Wave::Sine, 110.0, 110.0, 0.5), 0.15);
             return Loop(sizzle, -4.0);
         }},
        {"Data/Sounds/Tools/ZapperBreak.wav", false,
         []
         {
             return OneShot(Mix({{Decayed(HighPassed(Noise(0.4, 86), 1500.0), 0.08), 0.8},
                                 {Enveloped(Tone(Wave::Saw, 900.0, 80.0, 0.7), 0.01, 0.1, 0.6, 0.3), 0.4}}));
         }},
        {"Data/Sounds/Tools/BellRing.wav", false,
         []
         {
             Samples ring = Bell({540.0, 812.0, 1350.0, 1890.0}, 1.1, 0.35);
             MixInto(ring, Bell({540.0, 812.0, 1350.0}, 0.8, 0.25), 0.6, 0.28);
             return OneShot(ring, -2.0);
         }},
        {"Data/Sounds/Tools/Scrap.wav", false,
         []
         {
             Samples scrap;
             for (int i = 0; i < 4; ++i)
                 MixInto(scrap, Clank(900.0 + 110.0 * (i % 2), 0.1, 87 + i), 0.6, 0.07 * i);
             MixInto(scrap, Clank(300.0, 0.35, 91), 0.9, 0.3);
             return OneShot(scrap, -2.0);
         }},
    };
}

const std::vector<SRecipe>& Recipes()
{
    static const std::vector<SRecipe> s_Recipes = []
    {
        std::vector<SRecipe> recipes;
        for (auto pFamily : {&TowerRecipes, &TowerStateRecipes, &CreepRecipes, &CreepSkillRecipes, &ObjectRecipes,
                              &FieldRecipes, &ToolRecipes})
        {
            std::vector<SRecipe> family = pFamily();
            recipes.insert(recipes.end(), family.begin(), family.end());
        }
        return recipes;
    }();
    return s_Recipes;
}

// Music: a small sequencer over chords.

constexpr uint32_t MusicRate = 22050;

double NoteHz(int _iMidi)
{
    return 440.0 * std::pow(2.0, (_iMidi - 69) / 12.0);
}

struct SSong
{
    const char* m_pPath;
    double m_fBpm;
    // Chords, one a bar: midi notes of the chord (root first).
    std::vector<std::vector<int>> m_Chords;
    // Bars in the song (the chords repeat).
    int m_iBars;
    // Arpeggio order over the chord's notes, one entry an eighth (-1 rest).
    std::vector<int> m_Arpeggio;
    // Octaves the arpeggio is raised by.
    int m_iArpeggioOctave;
    // 0 a pluck, 1 a bell.
    int m_iLead;
    // Bass pulses a bar (eighths).
    std::vector<int> m_Bass;
    double m_fPad;
};

// Adds one note (wrapping past the end into the start, so the track loops).
void AddNote(std::vector<float>& _Track, double _fStart, double _fSeconds, double _fHz, double _fGain,
             int _iVoice)
{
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
            fValue =
                (std::sin(2 * Pi * fPhase) + 0.4 * std::sin(2 * Pi * fPhase * 2.76)) * std::exp(-t * 4.0);
            break;
        case 2: // bass
            fValue = (2.0 * (fPhase - std::floor(fPhase)) - 1.0) * 0.5 * std::exp(-t * 5.0) +
                     std::sin(2 * Pi * fPhase) * std::exp(-t * 3.0);
            break;
        default: // pad
            fValue =
                std::sin(2 * Pi * fPhase) * std::min(1.0, t / 0.3) * std::min(1.0, (_fSeconds - t) / 0.3);
            break;
        }
        const double fAttack = std::min(1.0, t / 0.004);
        const size_t uIndex = (uStart + i) % _Track.size();
        _Track[uIndex] = float(_Track[uIndex] + fValue * fAttack * _fGain);
        fPhase += _fHz / MusicRate;
    }
}

std::vector<float> RenderSong(const SSong& _Song)
{
    const double fBeat = 60.0 / _Song.m_fBpm;
    const double fBar = 4.0 * fBeat;
    std::vector<float> track(size_t(fBar * _Song.m_iBars * MusicRate), 0.0f);
    for (int iBar = 0; iBar < _Song.m_iBars; ++iBar)
    {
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
            const int iStep = _Song.m_Arpeggio[i];
            if (iStep < 0)
                continue;
            const int iNote = chord[size_t(iStep) % chord.size()] + 12 * _Song.m_iArpeggioOctave +
                              (iStep >= int(chord.size()) ? 12 : 0);
            const double fGain = (i % 4 == 0 ? 0.16 : 0.11) * (iBar >= _Song.m_iBars / 2 ? 1.15 : 1.0);
            AddNote(track, fBarStart + double(i) * fBeat / 2.0, fBeat * 1.5, NoteHz(iNote), fGain,
                    _Song.m_iLead);
        }
    }
    // Peak at -1 dBFS, no offset.
    RemoveDC(track);
    Normalise(track, -1.0);
    return track;
}

const std::vector<SSong>& Songs()
{
    // Meadow (C major, bright), Orchard (G major, playful), Frost Field (A
    // minor, slow bells), Crossroads (D minor, driving), Mothership (E minor,
    // tense pulses).
    static const std::vector<SSong> s_Songs = {
        {"Data/Music/Level1.ogg",
         100.0,
         {{48, 60, 64, 67}, {43, 59, 62, 67}, {45, 60, 64, 69}, {41, 60, 65, 69}},
         16,
         {0, 1, 2, 3, 2, 1, 0, 2},
         1,
         0,
         {0, 4},
         1.0},
        {"Data/Music/Level2.ogg",
         112.0,
         {{43, 59, 62, 67}, {48, 60, 64, 67}, {43, 59, 62, 67}, {50, 62, 66, 69}},
         20,
         {0, 2, 1, 3, 0, 2, 1, 3},
         1,
         0,
         {0, 3, 4, 6},
         0.8},
        {"Data/Music/Level3.ogg",
         84.0,
         {{45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64}, {43, 55, 59, 62}},
         12,
         {3, -1, 2, -1, 1, -1, 2, 0},
         1,
         1,
         {0},
         1.4},
        {"Data/Music/Level4.ogg",
         120.0,
         {{50, 62, 65, 69}, {46, 58, 62, 65}, {48, 60, 64, 67}, {45, 57, 61, 64}},
         24,
         {0, 1, 2, 1, 3, 1, 2, 1},
         1,
         0,
         {0, 1, 2, 3, 4, 5, 6, 7},
         0.7},
        {"Data/Music/Level5.ogg",
         96.0,
         {{40, 52, 55, 59}, {36, 52, 55, 60}, {38, 50, 54, 57}, {35, 51, 54, 59}},
         16,
         {0, 2, 4, 2, 1, 3, 4, 3},
         1,
         1,
         {0, 2, 4, 6},
         1.2},
    };
    return s_Songs;
}
} // namespace

const std::vector<SSoundFile>& GetSoundFiles()
{
    static const std::vector<SSoundFile> s_Files = []
    {
        std::vector<SSoundFile> files;
        for (const SRecipe& recipe : Recipes())
            files.push_back({recipe.m_pPath, recipe.m_bLoop});
        std::sort(files.begin(), files.end(),
                  [](const SSoundFile& _A, const SSoundFile& _B) { return _A.m_strPath < _B.m_strPath; });
        return files;
    }();
    return s_Files;
}

const std::vector<std::string>& GetMusicFiles()
{
    static const std::vector<std::string> s_Files = []
    {
        std::vector<std::string> files;
        for (const SSong& song : Songs())
            files.push_back(song.m_pPath);
        return files;
    }();
    return s_Files;
}

bool MakeKindSounds()
{
    std::error_code error;
    for (const SRecipe& recipe : Recipes())
    {
        const std::filesystem::path path(recipe.m_pPath);
        std::filesystem::create_directories(path.parent_path(), error);
        if (!WriteSoundEffect(recipe.m_pPath, recipe.m_Make()))
            return false;
    }
    int iSerial = 100;
    for (const SSong& song : Songs())
    {
        const std::filesystem::path path(song.m_pPath);
        std::filesystem::create_directories(path.parent_path(), error);
        const std::vector<uint8_t> bytes =
            EncodeOggVorbis(RenderSong(song), 1, MusicRate, 0.3f, iSerial++, "content_build");
        if (bytes.empty() || !WriteBytes(song.m_pPath, bytes))
        {
            std::fprintf(stderr, "content_build: cannot write %s\n", song.m_pPath);
            return false;
        }
    }
    return true;
}
} // namespace Tools::Kinds
