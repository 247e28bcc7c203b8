// The screens' music: the menu music (Data/Music/Menu.ogg, a country tune
// that loops without a seam) and the results' jingles (Data/Music/Won.ogg,
// Lost.ogg, played once). The interface's sounds are recipes
// (tools/content/Kinds/Sounds/Ui.txt).

#include "tools/sounds/SoundSets.h"
#include "tools/sounds/OggVorbisEncoder.h"
#include "tools/sounds/Synth.h"
#include "tools/sounds/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace Tools
{
namespace
{
using namespace Synth;

constexpr double Pi = 3.14159265358979323846;

// --- The menu music: a country tune in G at 100 beats a minute, 16 bars of
// 4/4, in stereo: a plucked bass on the beats, plucked chords after them, a
// soft whistled melody and a shaker.

constexpr uint32_t MusicRate = 44100;
constexpr double BeatSeconds = 0.6;
constexpr int Bars = 16;
constexpr double LoopSeconds = Bars * 4 * BeatSeconds;

double MidiHz(int _iNote)
{
    return 440.0 * std::pow(2.0, (_iNote - 69) / 12.0);
}

// A generator of its own (the same numbers on every run).
class CRandom
{
public:
    explicit CRandom(uint32_t _uSeed) : m_uState(_uSeed) {}
    double Next()
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return double(m_uState >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

private:
    uint32_t m_uState;
};

// Stereo music being mixed, longer than the loop: what rings past its end is
// folded back onto its start.
class CMix
{
public:
    CMix() : m_Left(size_t((LoopSeconds + 3.0) * MusicRate), 0.0f), m_Right(m_Left.size(), 0.0f) {}

    void Add(const std::vector<float>& _Mono, double _fStart, double _fGain, double _fPan)
    {
        const size_t uStart = size_t(_fStart * MusicRate);
        const double fLeft = _fGain * std::cos(_fPan * Pi / 2.0);
        const double fRight = _fGain * std::sin(_fPan * Pi / 2.0);
        for (size_t i = 0; i < _Mono.size() && uStart + i < m_Left.size(); ++i)
        {
            m_Left[uStart + i] += float(_Mono[i] * fLeft);
            m_Right[uStart + i] += float(_Mono[i] * fRight);
        }
    }

    // The first seconds as they are (a tune that does not loop), its end
    // faded, at the same peak as the loop.
    std::vector<float> Range(double _fSeconds) const
    {
        const size_t uCount = std::min(m_Left.size(), size_t(_fSeconds * MusicRate));
        float fPeak = 0.0f;
        for (size_t i = 0; i < uCount; ++i)
            fPeak = std::max({fPeak, std::fabs(m_Left[i]), std::fabs(m_Right[i])});
        const float fGain = fPeak > 0.0f ? 0.7f / fPeak : 1.0f;
        const size_t uFade = std::min<size_t>(uCount, MusicRate / 4);
        std::vector<float> interleaved(uCount * 2);
        for (size_t i = 0; i < uCount; ++i)
        {
            const float fFade = i + uFade >= uCount ? float(uCount - i) / float(uFade) : 1.0f;
            interleaved[i * 2] = m_Left[i] * fGain * fFade;
            interleaved[i * 2 + 1] = m_Right[i] * fGain * fFade;
        }
        return interleaved;
    }

    std::vector<float> Loop() const
    {
        const size_t uLoop = size_t(LoopSeconds * MusicRate);
        std::vector<float> left(m_Left.begin(), m_Left.begin() + ptrdiff_t(uLoop));
        std::vector<float> right(m_Right.begin(), m_Right.begin() + ptrdiff_t(uLoop));
        for (size_t i = uLoop; i < m_Left.size(); ++i)
        {
            left[i - uLoop] += m_Left[i];
            right[i - uLoop] += m_Right[i];
        }
        float fPeak = 0.0f;
        for (size_t i = 0; i < uLoop; ++i)
            fPeak = std::max({fPeak, std::fabs(left[i]), std::fabs(right[i])});
        const float fGain = fPeak > 0.0f ? 0.7f / fPeak : 1.0f;
        std::vector<float> interleaved(uLoop * 2);
        for (size_t i = 0; i < uLoop; ++i)
        {
            interleaved[i * 2] = left[i] * fGain;
            interleaved[i * 2 + 1] = right[i] * fGain;
        }
        return interleaved;
    }

private:
    std::vector<float> m_Left;
    std::vector<float> m_Right;
};

// A plucked string (Karplus-Strong): a burst of noise around a delay line of
// one period, averaged a little on every pass.
std::vector<float> Pluck(double _fHz, double _fSeconds, double _fDamping, CRandom& _Random)
{
    const size_t uPeriod = std::max<size_t>(2, size_t(MusicRate / _fHz + 0.5));
    std::vector<float> line(uPeriod);
    for (float& fSample : line)
        fSample = float(_Random.Next());
    std::vector<float> out(size_t(_fSeconds * MusicRate));
    size_t uAt = 0;
    for (float& fSample : out)
    {
        const size_t uNext = (uAt + 1) % uPeriod;
        fSample = line[uAt];
        line[uAt] = float(_fDamping * 0.5 * (line[uAt] + line[uNext]));
        uAt = uNext;
    }
    const size_t uFade = std::min<size_t>(out.size(), MusicRate / 50);
    for (size_t i = 0; i < uFade; ++i)
        out[out.size() - 1 - i] *= float(i) / float(uFade);
    return out;
}

// A whistled note: a sine with a touch of its octave, a gentle attack, a slow
// vibrato and a soft end.
std::vector<float> Whistle(double _fHz, double _fSeconds)
{
    std::vector<float> out(size_t(_fSeconds * MusicRate));
    double fPhase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / MusicRate;
        const double fVibrato = 1.0 + 0.004 * std::sin(2 * Pi * 5.0 * t) * std::min(1.0, t / 0.25);
        fPhase += 2 * Pi * _fHz * fVibrato / MusicRate;
        const double fAttack = std::min(1.0, t / 0.03);
        const double fRelease = std::min(1.0, (_fSeconds - t) / 0.08);
        out[i] = float((std::sin(fPhase) + 0.18 * std::sin(2 * fPhase)) * fAttack * std::max(0.0, fRelease) *
                       (0.85 + 0.15 * std::exp(-t * 3.0)));
    }
    return out;
}

struct SNote
{
    int m_iMidi; // 0: a rest
    double m_fBeats;
};

// The melody, bar by bar (four beats each).
const std::vector<std::vector<SNote>>& Melody()
{
    static const std::vector<std::vector<SNote>> melody = {
        {{71, 1}, {74, 1}, {79, 1.5}, {78, 0.5}}, {{76, 2}, {72, 1}, {76, 1}},
        {{74, 1.5}, {71, 0.5}, {67, 1}, {71, 1}}, {{69, 3}, {0, 1}},
        {{71, 1}, {74, 1}, {79, 1.5}, {81, 0.5}}, {{79, 1}, {76, 1}, {72, 1}, {76, 1}},
        {{74, 1}, {78, 1}, {81, 1}, {78, 1}},     {{79, 3}, {0, 1}},
        {{76, 1}, {79, 1}, {83, 1.5}, {81, 0.5}}, {{79, 1}, {76, 1}, {72, 2}},
        {{74, 1}, {71, 1}, {74, 1}, {79, 1}},     {{78, 2}, {81, 1}, {78, 1}},
        {{76, 1.5}, {78, 0.5}, {79, 1}, {76, 1}}, {{72, 1.5}, {74, 0.5}, {76, 1}, {79, 1}},
        {{78, 1}, {76, 1}, {74, 1}, {69, 1}},     {{67, 3}, {0, 1}},
    };
    return melody;
}

// The chord of each bar: its root (MIDI, bass octave) and its three notes.
struct SChord
{
    int m_iRoot;
    int m_iFifth;
    int m_Notes[3];
};

const std::vector<SChord>& Chords()
{
    const SChord G{43, 50, {55, 59, 62}};
    const SChord C{48, 43, {55, 60, 64}};
    const SChord D{50, 45, {57, 62, 66}};
    const SChord Em{40, 47, {55, 59, 64}};
    static const std::vector<SChord> chords = {G, C, G, D, G, C, D, G, Em, C, G, D, Em, C, D, G};
    return chords;
}

std::vector<float> MakeMenuMusic()
{
    CMix mix;
    CRandom random(20240601u);
    const std::vector<SChord>& chords = Chords();
    for (int iBar = 0; iBar < Bars; ++iBar)
    {
        const double fBar = iBar * 4 * BeatSeconds;
        const SChord& chord = chords[size_t(iBar)];
        // Boom: the root on beat 1, the fifth on beat 3.
        mix.Add(Pluck(MidiHz(chord.m_iRoot), 1.4, 0.997, random), fBar, 0.55, 0.45);
        mix.Add(Pluck(MidiHz(chord.m_iFifth), 1.4, 0.997, random), fBar + 2 * BeatSeconds, 0.5, 0.45);
        // Chick: the chord on beats 2 and 4, strummed from low to high.
        for (int iBeat : {1, 3})
            for (int n = 0; n < 3; ++n)
                mix.Add(Pluck(MidiHz(chord.m_Notes[n]), 0.5, 0.985, random),
                        fBar + iBeat * BeatSeconds + n * 0.012, 0.22, 0.62);
        // The shaker on every eighth, the off-beats stronger.
        for (int iEighth = 0; iEighth < 8; ++iEighth)
        {
            Samples shake = Noise(0.06, uint32_t(1000 + iBar * 8 + iEighth), MusicRate);
            HighPass(shake, 6000.0, MusicRate);
            ApplyEnvelope(shake, {0.005, 0.02, 0.3, 0.03}, MusicRate);
            mix.Add(shake, fBar + iEighth * BeatSeconds / 2, iEighth % 2 ? 0.07 : 0.04, 0.3);
        }
        // The melody.
        double fAt = fBar;
        for (const SNote& note : Melody()[size_t(iBar)])
        {
            const double fLength = note.m_fBeats * BeatSeconds;
            if (note.m_iMidi != 0)
                mix.Add(Whistle(MidiHz(note.m_iMidi), fLength * 0.95), fAt, 0.3, 0.55);
            fAt += fLength;
        }
    }
    return mix.Loop();
}

// --- The results' jingles: a few seconds each, in the menu music's voices.
// The win: a plucked G major arpeggio rising to a whistled, held tonic over
// a strummed chord. The loss: a whistled line sliding down a minor third
// twice, over a low plucked E minor, ending on a soft low note.

constexpr double JingleSeconds = 3.2;

std::vector<float> MakeWonJingle()
{
    CMix mix;
    CRandom random(20240777u);
    const int Arpeggio[] = {67, 71, 74, 79, 83};
    for (int i = 0; i < 5; ++i)
        mix.Add(Pluck(MidiHz(Arpeggio[i]), 1.4, 0.993, random), 0.11 * i, 0.45, 0.35 + 0.07 * i);
    for (int n : {55, 59, 62, 67})
        mix.Add(Pluck(MidiHz(n), 2.4, 0.996, random), 0.6 + (n - 55) * 0.002, 0.3, 0.45);
    mix.Add(Pluck(MidiHz(43), 2.6, 0.997, random), 0.6, 0.55, 0.5);
    mix.Add(Whistle(MidiHz(86), 0.22), 0.58, 0.28, 0.6);
    mix.Add(Whistle(MidiHz(91), 1.7), 0.8, 0.34, 0.6);
    return mix.Range(JingleSeconds);
}

std::vector<float> MakeLostJingle()
{
    CMix mix;
    CRandom random(20240778u);
    mix.Add(Pluck(MidiHz(40), 2.8, 0.997, random), 0.0, 0.55, 0.5);
    for (int n : {52, 55, 59})
        mix.Add(Pluck(MidiHz(n), 1.2, 0.99, random), 0.02 + (n - 52) * 0.003, 0.22, 0.55);
    const SNote Line[] = {{71, 0.5}, {67, 0.75}, {69, 0.5}, {66, 0.75}, {64, 2.0}};
    double fAt = 0.15;
    for (const SNote& note : Line)
    {
        const double fLength = note.m_fBeats * BeatSeconds;
        mix.Add(Whistle(MidiHz(note.m_iMidi), fLength * 0.92), fAt, 0.3, 0.45);
        fAt += fLength;
    }
    mix.Add(Pluck(MidiHz(35), 1.8, 0.997, random), 1.5, 0.45, 0.5);
    return mix.Range(JingleSeconds);
}

bool WriteMusic(const char* _pPath, const std::vector<float>& _Music)
{
    const std::vector<uint8_t> music = Tools::EncodeOggVorbis(_Music, 2, MusicRate, 0.3f, 2, "content_build");
    if (music.empty())
    {
        std::fprintf(stderr, "content_build: cannot encode %s\n", _pPath);
        return false;
    }
    if (Tools::WriteBytes(_pPath, music))
        return true;
    std::fprintf(stderr, "content_build: cannot write %s\n", _pPath);
    return false;
}

} // namespace
} // namespace Tools

QM_SOUND_SET(Screens)
{
    std::error_code error;
    std::filesystem::create_directories("Data/Music", error);
    return Tools::WriteMusic("Data/Music/Menu.ogg", Tools::MakeMenuMusic()) &&
           Tools::WriteMusic("Data/Music/Won.ogg", Tools::MakeWonJingle()) &&
           Tools::WriteMusic("Data/Music/Lost.ogg", Tools::MakeLostJingle());
}
