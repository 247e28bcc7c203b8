// Makes the game's default sounds in Data/Sounds: synthesised, then encoded as
// Ogg Vorbis. Run from the top of the checkout after building:
//     build/release/tools/make_default_sounds
// The files it writes are committed; the encoder's version may change their
// bytes, not their sound.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
    // The sizes come to 70560 frames and 141120 floats, since the samples are interleaved as left,
    // right, left, right. WriteOgg relies on this layout when it splits the channels again.
    const uint32_t uFrames = uint32_t(Rate * 1.6);
    std::vector<float> samples(size_t(uFrames) * 2, 0.0f);
    for (int n = 0; n < 3; ++n)
    {
        // A note starts at its onset frame (0, 7056 and 14112) and rings on to the end of the
        // buffer. The notes therefore overlap, which is why the samples are added and not
        // assigned.
        for (uint32_t i = uint32_t(Onsets[n] * Rate); i < uFrames; ++i)
        {
            const double t = double(i) / Rate - Onsets[n];
            // The level climbs from 0 to 1 over the first 5 ms, about 220 frames, so a note does
            // not begin with a click.
            const double attack = std::min(1.0, t / 0.005);
            // The higher partials are weaker and die away faster, and the third sits slightly off
            // a whole multiple, as in a bell. The partials reach at most 1.47 together, so a note
            // stays below 0.33 after the factor 0.22. Even with all three notes at their peak, a
            // channel stays below 0.49, well inside -1..1.
            const double body = std::sin(2 * Pi * Notes[n] * t) * std::exp(-t * 3.0) +
                                0.35 * std::sin(2 * Pi * Notes[n] * 2.0 * t) * std::exp(-t * 5.0) +
                                0.12 * std::sin(2 * Pi * Notes[n] * 3.01 * t) * std::exp(-t * 8.0);
            const double value = 0.22 * attack * body;
            // The two channel gains add up to 1: the first note, at pan 0.35, goes 0.65 to the
            // left and 0.35 to the right.
            samples[size_t(i) * 2] += float(value * (1.0 - Pans[n]) * 2.0 * 0.5);
            samples[size_t(i) * 2 + 1] += float(value * Pans[n] * 2.0 * 0.5);
        }
    }
    // Fade out the last 50 ms so the end is silent.
    const uint32_t uFade = Rate / 20;
    for (uint32_t i = 0; i < uFade; ++i)
    {
        // The gain runs over 2205 frames from 1 down to 1/2205, so the fade joins the untouched
        // samples without a step.
        const float fGain = float(uFade - i) / float(uFade);
        samples[size_t(uFrames - uFade + i) * 2] *= fGain;
        samples[size_t(uFrames - uFade + i) * 2 + 1] *= fGain;
    }
    return samples;
}

// Encodes interleaved samples in one pass, passing them from analysis blocks to packets to Ogg
// pages. The folder must exist, since opening the file does not create it; a file already there is
// replaced.
bool WriteOgg(const std::string& _strPath, const std::vector<float>& _Samples, int _iChannels)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, _iChannels, Rate, 0.4f) != 0)
        return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "make_default_sounds");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The stream's serial number is fixed, so it does not make the bytes differ from run to run.
    ogg_stream_init(&stream, 1);

    std::FILE* pFile = std::fopen(_strPath.c_str(), "wb");
    if (!pFile)
        return false;
    const auto Write = [pFile](const ogg_page& _Page) {
        std::fwrite(_Page.header, 1, size_t(_Page.header_len), pFile);
        std::fwrite(_Page.body, 1, size_t(_Page.body_len), pFile);
    };

    ogg_packet header, headerComment, headerCode;
    // A decoder needs these three header packets first and in this order, before any audio.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces out pages that are not full yet, so the audio begins on a page of its own,
    // as Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        Write(page);

    const size_t uFrames = _Samples.size() / size_t(_iChannels);
    size_t uDone = 0;
    bool bEnd = false;
    while (!bEnd)
    {
        // The chime's 70560 frames go in as 68 chunks of 1024 and one of 928; the next count is 0.
        const size_t uCount = std::min<size_t>(1024, uFrames - uDone);
        if (uCount == 0)
        {
            // Zero frames tell the encoder that the input is over. Without this call no page would
            // carry the end mark that stops the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            // The encoder wants one array per channel, so the frames are taken apart here.
            float** ppBuffer = vorbis_analysis_buffer(&dsp, int(uCount));
            for (size_t i = 0; i < uCount; ++i)
                for (int c = 0; c < _iChannels; ++c)
                    ppBuffer[c][i] = _Samples[(uDone + i) * size_t(_iChannels) + size_t(c)];
            vorbis_analysis_wrote(&dsp, int(uCount));
            uDone += uCount;
        }
        // Blocks do not match the chunks one to one: a chunk may complete none or several, so all
        // that are ready are drained before more input.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                // A page normally comes out only once enough packets have gathered, so often there
                // is none to write yet.
                while (!bEnd && ogg_stream_pageout(&stream, &page) != 0)
                {
                    Write(page);
                    bEnd = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // The order matters: the block goes before the analysis state it belongs to, and the info,
    // which that state refers to, goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(pFile) == 0;
}
} // namespace

int main()
{
    const std::string strPath = "Data/Sounds/Start.ogg";
    if (!WriteOgg(strPath, MakeStartChime(), 2))
    {
        std::fprintf(stderr, "Cannot write %s\n", strPath.c_str());
        return 1;
    }
    std::printf("Wrote %s\n", strPath.c_str());
    return 0;
}
