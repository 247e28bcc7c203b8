#pragma once

// A small kit for writing sound recipes in C++: mono float samples in -1..1 at
// a given rate (the sound effects' 22,050 Hz unless said otherwise).
//
//     using namespace Tools::Synth;
//     Samples click = Tone(Wave::Square, 1800.0, 900.0, 0.06);   // a falling blip
//     ApplyEnvelope(click, {0.002, 0.02, 0.3, 0.03});
//     Samples hiss = Noise(0.06, 7);
//     HighPass(hiss, 2000.0);
//     MixInto(click, hiss, 0.3);
//     Finish(click);                                  // DC removed, peak at -1 dBFS
//     Tools::WriteSoundEffect("Data/Sounds/Ui/Click.wav", click);
//
// Everything is deterministic: the noise comes from a generator of its own,
// seeded by the recipe.

#include "tools/sounds/Wave.h"

#include <cstdint>
#include <vector>

namespace Tools::Synth
{
using Samples = std::vector<float>;

enum class Wave
{
    Sine,
    Square,
    Saw,
    Triangle,
};

// Attack, decay and release in seconds; sustain as a level 0..1. The release
// takes the last seconds of the sound.
struct SEnvelope
{
    double m_fAttack = 0.005;
    double m_fDecay = 0.05;
    double m_fSustain = 0.7;
    double m_fRelease = 0.05;
};

// The number of samples of a duration.
size_t SampleCount(double _fSeconds, uint32_t _uRate = SoundEffectRate);

// An oscillator of full amplitude whose frequency glides exponentially from
// _fStartHz to _fEndHz over the duration (equal: a steady pitch).
Samples Tone(Wave _eWave, double _fStartHz, double _fEndHz, double _fSeconds,
             uint32_t _uRate = SoundEffectRate);
// White noise of full amplitude, the same for the same seed.
Samples Noise(double _fSeconds, uint32_t _uSeed, uint32_t _uRate = SoundEffectRate);

// Multiplies the samples by the envelope (attack, decay to the sustain
// level, sustain, release to 0 at the end).
void ApplyEnvelope(Samples& _Samples, const SEnvelope& _Envelope, uint32_t _uRate = SoundEffectRate);
// Multiplies by an exponential decay of the given time constant.
void ApplyDecay(Samples& _Samples, double _fTimeConstant, uint32_t _uRate = SoundEffectRate);
// One-pole filters.
void LowPass(Samples& _Samples, double _fCutoffHz, uint32_t _uRate = SoundEffectRate);
void HighPass(Samples& _Samples, double _fCutoffHz, uint32_t _uRate = SoundEffectRate);
// Adds _Source x _fGain into _Target from _fOffset seconds on, growing the
// target when the source goes past its end.
void MixInto(Samples& _Target, const Samples& _Source, double _fGain = 1.0, double _fOffset = 0.0,
             uint32_t _uRate = SoundEffectRate);
// Subtracts the mean.
void RemoveDC(Samples& _Samples);
// Scales so the largest magnitude is _fPeakDb dBFS (silence stays silent).
void Normalise(Samples& _Samples, double _fPeakDb = -1.0);
// RemoveDC, a short fade at both ends (no click), then Normalise to the peak.
void Finish(Samples& _Samples, double _fPeakDb = -1.0, uint32_t _uRate = SoundEffectRate);

// The largest magnitude and the mean of the samples (for checks).
double Peak(const Samples& _Samples);
double Mean(const Samples& _Samples);
} // namespace Tools::Synth
