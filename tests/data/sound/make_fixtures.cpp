// Makes the sound fixtures of this folder: short tones, as canonical PCM WAV
// files and as Ogg Vorbis files. No sample is ever 0 (or 128 for 8 bits), so a
// test can tell every frame of a sound from silence.
//
// Build and run from this folder (needs libvorbis-dev):
//     libs=$(pkg-config --cflags --libs vorbisenc vorbis ogg)
//     g++ -std=c++20 -O2 make_fixtures.cpp -o /tmp/make_fixtures $libs
//     /tmp/make_fixtures
//
// The Vorbis files depend on the encoder's version; tests compare the decoded
// PCM with what vorbisfile reports for the same file, never with fixed numbers.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr double Pi = 3.14159265358979323846;

// One channel of a tone, in -1..1, never 0.
double Tone(uint32_t _uFrame, uint32_t _uRate, double _fFrequency, double _fPhase)
{
    return 0.3 * std::sin(2.0 * Pi * _fFrequency * _uFrame / _uRate + _fPhase);
}

// The tones stay within -0.3..0.3, so the result lies within -9830..9830 and the cast loses
// nothing. The first sample of a tone with phase 0.3 is 0.0887 * 32767, or 2905.
int16_t To16(double _fValue)
{
    long iValue = std::lround(_fValue * 32767.0);
    // Near a zero crossing the rounding can give 0, which a test would take for silence; 1 is the
    // smallest step away from it.
    if (iValue == 0)
        iValue = 1;
    return int16_t(iValue);
}

// WAV samples of 8 bits are unsigned, with silence at 128: 0.0887 gives 128 + 11 = 139, and the
// tones stay within 90..166.
uint8_t To8(double _fValue)
{
    long iValue = 128 + std::lround(_fValue * 127.0);
    if (iValue == 128)
        iValue = 129;
    return uint8_t(iValue);
}

// Writes the low byte first, as RIFF needs, whatever the host's byte order: 0x1234 becomes 34 12.
// Higher bits are dropped.
void Put16(std::vector<uint8_t>& _Bytes, uint32_t _uValue)
{
    _Bytes.push_back(uint8_t(_uValue));
    _Bytes.push_back(uint8_t(_uValue >> 8));
}

void Put32(std::vector<uint8_t>& _Bytes, uint32_t _uValue)
{
    Put16(_Bytes, _uValue & 0xFFFF);
    Put16(_Bytes, _uValue >> 16);
}

// Copies exactly four characters without the ending zero, so a shorter tag needs its blank, as
// "fmt " has.
void PutTag(std::vector<uint8_t>& _Bytes, const char* _pTag)
{
    _Bytes.insert(_Bytes.end(), _pTag, _pTag + 4);
}

// Binary mode keeps the bytes as they are. A file that can't be opened or written in full ends the
// whole program with 1, so the fixtures after it are not made.
void WriteFile(const std::string& _strName, const std::vector<uint8_t>& _Bytes)
{
    FILE* pFile = std::fopen(_strName.c_str(), "wb");
    if (!pFile || std::fwrite(_Bytes.data(), 1, _Bytes.size(), pFile) != _Bytes.size())
    {
        std::perror(_strName.c_str());
        std::exit(1);
    }
    std::fclose(pFile);
    std::printf("%s: %zu bytes\n", _strName.c_str(), _Bytes.size());
}

// The samples are made first because the header before them holds their size. 30870 stereo frames
// of 16 bits give 30870 * 4 = 123480 bytes of data and a file of 123524.
void MakeWave(const std::string& _strName, uint32_t _uRate, uint16_t _uChannels, uint16_t _uBits,
              uint32_t _uFrames)
{
    std::vector<uint8_t> samples;
    for (uint32_t uFrame = 0; uFrame < _uFrames; ++uFrame)
    {
        for (uint16_t uChannel = 0; uChannel < _uChannels; ++uChannel)
        {
            // The second channel has another pitch and phase (660 Hz, 1.3) than the first (440 Hz,
            // 0.3), so swapped or mixed channels show.
            const double fValue = Tone(uFrame, _uRate, 440.0 + 220.0 * uChannel, 0.3 + uChannel);
            if (_uBits == 8)
                samples.push_back(To8(fValue));
            else
                Put16(samples, uint16_t(To16(fValue)));
        }
    }
    const uint16_t uAlign = uint16_t(_uChannels * _uBits / 8);
    std::vector<uint8_t> bytes;
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's head make 36.
    Put32(bytes, uint32_t(36 + samples.size()));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);
    Put16(bytes, _uChannels);
    Put32(bytes, _uRate);
    Put32(bytes, _uRate * uAlign);
    Put16(bytes, uAlign);
    Put16(bytes, _uBits);
    PutTag(bytes, "data");
    Put32(bytes, uint32_t(samples.size()));
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    WriteFile(_strName, bytes);
}

// Feeds the tone through the Vorbis encoder and collects the Ogg pages in memory, so the file is
// written only once the stream is complete.
void MakeOgg(const std::string& _strName, uint32_t _uRate, int _iChannels, uint32_t _uFrames)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, _iChannels, long(_uRate), 0.3f) != 0)
    {
        std::fprintf(stderr, "%s: the encoder refuses this shape\n", _strName.c_str());
        std::exit(1);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "make_fixtures");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number comes from the rate and channels alone, so a new run does not change it.
    ogg_stream_init(&stream, 20240601 + int(_uRate) + _iChannels);

    std::vector<uint8_t> bytes;
    auto Append = [&bytes](const ogg_page& _Page)
    {
        bytes.insert(bytes.end(), _Page.header, _Page.header + _Page.header_len);
        bytes.insert(bytes.end(), _Page.body, _Page.body + _Page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces out the pages of the three headers even if they are not full, so the audio
    // starts on a page of its own.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(page);

    constexpr uint32_t Block = 1024;
    bool bEnd = false;
    // The end of the loop is the page marked as the stream's last, not the last frame: 52920
    // frames make 51 full blocks, one of 696, then a turn with none.
    for (uint32_t uDone = 0; !bEnd;)
    {
        const uint32_t uCount = std::min(Block, _uFrames - uDone);
        if (uCount == 0)
        {
            // Writing 0 frames tells the encoder that the input is over; without it no page would
            // be marked as the last.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** ppBuffer = vorbis_analysis_buffer(&dsp, int(uCount));
            for (uint32_t i = 0; i < uCount; ++i)
                for (int iChannel = 0; iChannel < _iChannels; ++iChannel)
                    ppBuffer[iChannel][i] =
                        float(Tone(uDone + i, _uRate, 440.0 + 220.0 * iChannel, 0.3 + iChannel));
            vorbis_analysis_wrote(&dsp, int(uCount));
            uDone += uCount;
        }
        // Blocks overlap, so one buffer may give no block yet or several; all that are ready must
        // be taken before more input.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (!bEnd && ogg_stream_pageout(&stream, &page) != 0)
                {
                    // A page points into the stream's own memory, so it is copied before the next
                    // call on the stream.
                    Append(page);
                    bEnd = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // The block and the encoder state depend on the info, so they are cleared before it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    WriteFile(_strName, bytes);
}
} // namespace

int main()
{
    // Frames over rate give the lengths: 0.7, 0.3 and 0.1 seconds for the WAV files, 1.2 and 0.5
    // for the Ogg ones.
    MakeWave("tone_44100_stereo16.wav", 44100, 2, 16, 30870);
    MakeWave("tone_22050_mono16.wav", 22050, 1, 16, 6615);
    MakeWave("tone_8000_mono8.wav", 8000, 1, 8, 800);
    MakeOgg("tone_44100_stereo.ogg", 44100, 2, 52920);
    MakeOgg("tone_22050_mono.ogg", 22050, 1, 11025);
    return 0;
}
