/*
 * Generates mono sounds as plain float vectors and shapes them in place. Tone and Noise size their
 * result through SampleCount; the envelope, filters and mixing then change the vector they are
 * given. The rate is not stored with the samples, so the calls working on one sound must pass the
 * same one. Finish belongs at the end of a recipe, because mixing or filtering after it would move
 * the peak it has set.
 */
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace Tools::Synth
{
namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

double Oscillate(Wave _eWave, double _fPhase)
{
    // The phase counts cycles, not radians, and floor wraps it into 0..1. A phase of 2.75 becomes
    // 0.75: square gives -1, saw 0.5 and triangle 0.
    const double fCycle = _fPhase - std::floor(_fPhase);
    switch (_eWave)
    {
    case Wave::Sine:
        return std::sin(TwoPi * fCycle);
    case Wave::Square:
        return fCycle < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
        return 2.0 * fCycle - 1.0;
    case Wave::Triangle:
        return fCycle < 0.5 ? 4.0 * fCycle - 1.0 : 3.0 - 4.0 * fCycle;
    }
    return 0.0;
}

// The one-pole coefficient of a cut-off frequency.
double PoleCoefficient(double _fCutoffHz, uint32_t _uRate)
{
    // The floor of 1 Hz keeps the pole below 1; at exactly 1 the filters would ignore their input.
    // 2000 Hz at a rate of 22050 gives about 0.57.
    return std::exp(-TwoPi * std::max(_fCutoffHz, 1.0) / double(_uRate));
}
} // namespace

size_t SampleCount(double _fSeconds, uint32_t _uRate)
{
    // Rounds to the nearest sample, so 0.06 s at 22050 is 1323; negative durations count as 0.
    return size_t(std::lround(std::max(_fSeconds, 0.0) * _uRate));
}

Samples Tone(Wave _eWave, double _fStartHz, double _fEndHz, double _fSeconds, uint32_t _uRate)
{
    Samples samples(SampleCount(_fSeconds, _uRate));
    // Both frequencies must be above 0: the start divides here, and the ratio is raised to
    // fractional powers below.
    const double fRatio = _fEndHz / _fStartHz;
    double fPhase = 0.0;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Runs from 0 at the first sample to 1 at the last. Gliding from 1800 to 900 Hz, the
        // middle is 1800 * 0.5^0.5, about 1273 Hz. A single sample would divide by 0.
        const double t = samples.size() > 1 ? double(i) / double(samples.size() - 1) : 0.0;
        samples[i] = float(Oscillate(_eWave, fPhase));
        // Adding up the phase step by step keeps the wave free of jumps while the frequency
        // changes.
        fPhase += _fStartHz * std::pow(fRatio, t) / _uRate;
    }
    return samples;
}

Samples Noise(double _fSeconds, uint32_t _uSeed, uint32_t _uRate)
{
    // The engine's linear congruence, with a state of its own.
    uint32_t uState = _uSeed;
    Samples samples(SampleCount(_fSeconds, _uRate));
    for (float& fSample : samples)
    {
        // The unsigned overflow is part of the generator. Fifteen of the upper bits give 0..32767,
        // which maps to -1..1.
        uState = uState * 214013u + 2531011u;
        fSample = float(double((uState >> 16) & 0x7FFF) / 16383.5 - 1.0);
    }
    return samples;
}

void ApplyEnvelope(Samples& _Samples, const SEnvelope& _Envelope, uint32_t _uRate)
{
    // The last sample lies at the end: the release reaches 0 there.
    const double fLength = _Samples.empty() ? 0.0 : double(_Samples.size() - 1) / _uRate;
    const double fReleaseStart = std::max(0.0, fLength - _Envelope.m_fRelease);
    for (size_t i = 0; i < _Samples.size(); ++i)
    {
        const double t = double(i) / _uRate;
        double fGain;
        // With an attack or decay of 0 its branch is never taken, so neither divides by 0.
        if (t < _Envelope.m_fAttack)
            fGain = t / _Envelope.m_fAttack;
        else if (t < _Envelope.m_fAttack + _Envelope.m_fDecay)
            fGain = 1.0 - (1.0 - _Envelope.m_fSustain) * (t - _Envelope.m_fAttack) / _Envelope.m_fDecay;
        else
            fGain = _Envelope.m_fSustain;
        // Multiplies whatever stage is running, so a sound shorter than its envelope still ends at
        // 0.
        if (t >= fReleaseStart && _Envelope.m_fRelease > 0.0)
            fGain *= std::max(0.0, (fLength - t) / _Envelope.m_fRelease);
        _Samples[i] = float(_Samples[i] * fGain);
    }
}

void ApplyDecay(Samples& _Samples, double _fTimeConstant, uint32_t _uRate)
{
    // The level falls to about 0.37 after each time constant, which must not be 0.
    for (size_t i = 0; i < _Samples.size(); ++i)
        _Samples[i] = float(_Samples[i] * std::exp(-double(i) / _uRate / _fTimeConstant));
}

void LowPass(Samples& _Samples, double _fCutoffHz, uint32_t _uRate)
{
    const double fPole = PoleCoefficient(_fCutoffHz, _uRate);
    double fState = 0.0;
    for (float& fSample : _Samples)
    {
        fState = (1.0 - fPole) * fSample + fPole * fState;
        fSample = float(fState);
    }
}

void HighPass(Samples& _Samples, double _fCutoffHz, uint32_t _uRate)
{
    const double fPole = PoleCoefficient(_fCutoffHz, _uRate);
    double fLow = 0.0;
    for (float& fSample : _Samples)
    {
        // Tracks the low part as LowPass does, then keeps what is left of the input.
        fLow = (1.0 - fPole) * fSample + fPole * fLow;
        fSample = float(fSample - fLow);
    }
}

void MixInto(Samples& _Target, const Samples& _Source, double _fGain, double _fOffset, uint32_t _uRate)
{
    const size_t uStart = SampleCount(_fOffset, _uRate);
    // Only ever grows the target. The sums are not clamped and may leave -1..1 until Normalise.
    if (_Target.size() < uStart + _Source.size())
        _Target.resize(uStart + _Source.size(), 0.0f);
    for (size_t i = 0; i < _Source.size(); ++i)
        _Target[uStart + i] = float(_Target[uStart + i] + _Source[i] * _fGain);
}

void RemoveDC(Samples& _Samples)
{
    const double fMean = Mean(_Samples);
    for (float& fSample : _Samples)
        fSample = float(fSample - fMean);
}

void Normalise(Samples& _Samples, double _fPeakDb)
{
    const double fPeak = Peak(_Samples);
    // Silence has no peak to divide by.
    if (fPeak <= 0.0)
        return;
    // -1 dB is a level of about 0.891, so a peak of 0.5 gets a gain of about 1.78.
    const double fGain = std::pow(10.0, _fPeakDb / 20.0) / fPeak;
    for (float& fSample : _Samples)
        fSample = float(fSample * fGain);
}

void Finish(Samples& _Samples, double _fPeakDb, uint32_t _uRate)
{
    // The offset goes first so that the fades run to true zero, and the scaling comes last because
    // both steps before it change the peak.
    RemoveDC(_Samples);
    // 66 samples at 22050; half the length at most, so the two fades never overlap.
    const size_t uFade = std::min(_Samples.size() / 2, SampleCount(0.003, _uRate));
    for (size_t i = 0; i < uFade; ++i)
    {
        const float fGain = float(i) / float(uFade);
        _Samples[i] *= fGain;
        _Samples[_Samples.size() - 1 - i] *= fGain;
    }
    Normalise(_Samples, _fPeakDb);
}

double Peak(const Samples& _Samples)
{
    double fPeak = 0.0;
    for (const float fSample : _Samples)
        fPeak = std::max(fPeak, double(std::fabs(fSample)));
    return fPeak;
}

double Mean(const Samples& _Samples)
{
    if (_Samples.empty())
        return 0.0;
    double fSum = 0.0;
    for (const float fSample : _Samples)
        fSum += fSample;
    return fSum / double(_Samples.size());
}
} // namespace Tools::Synth
