/*
 * Encodes interleaved float samples to an Ogg Vorbis stream held in memory, and writes bytes to a
 * file. The encoder sends the three header packets first, then feeds the samples in blocks;
 * packets coming out of libvorbis go into the Ogg stream, and its finished pages are appended to
 * the result. The loop ends on the page marked as the stream's last, not when the samples run out.
 */
#include "tools/sounds/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace Tools
{
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& _Samples, int _iChannels, uint32_t _uRate,
                                     float _fQuality, int _iSerial, const char* _pEncoderName)
{
    std::vector<uint8_t> bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, _iChannels, long(_uRate), _fQuality) != 0)
    {
        // Only the info is set up so far, so it is all there is to clear.
        vorbis_info_clear(&info);
        return bytes;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", _pEncoderName);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, _iSerial);

    // Copies the page at once, as its memory belongs to the Ogg stream and is reused by later
    // calls.
    const auto Append = [&bytes](const ogg_page& _Page)
    {
        bytes.insert(bytes.end(), _Page.header, _Page.header + _Page.header_len);
        bytes.insert(bytes.end(), _Page.body, _Page.body + _Page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing, unlike pageout, closes a page that is not full. Vorbis needs the audio to begin on
    // a fresh page after the headers.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(page);

    constexpr size_t Block = 1024;
    // Samples for each channel; a last incomplete frame is dropped.
    const size_t uFrames = _Samples.size() / size_t(_iChannels);
    bool bEnd = false;
    for (size_t uDone = 0; !bEnd;)
    {
        const size_t uCount = std::min(Block, uFrames - uDone);
        if (uCount == 0)
        {
            // Writing zero samples tells libvorbis that the input is over, so that it marks the
            // last packet. Empty input comes here on the first pass.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** ppBuffer = vorbis_analysis_buffer(&dsp, int(uCount));
            // libvorbis wants one array a channel: in stereo, frame 2 of the right channel comes
            // from sample 2 * 2 + 1 = 5.
            for (size_t i = 0; i < uCount; ++i)
                for (int c = 0; c < _iChannels; ++c)
                    ppBuffer[c][i] = _Samples[(uDone + i) * size_t(_iChannels) + size_t(c)];
            vorbis_analysis_wrote(&dsp, int(uCount));
            uDone += uCount;
        }
        // Blocks do not match the writes one to one: a write may yield none or several, so all
        // that are ready are drained.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                // A page comes out once enough packets have gathered, or when the last packet is
                // in.
                while (!bEnd && ogg_stream_pageout(&stream, &page) != 0)
                {
                    Append(page);
                    bEnd = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

bool WriteBytes(const std::string& _strPath, const std::vector<uint8_t>& _Bytes)
{
    std::FILE* pFile = std::fopen(_strPath.c_str(), "wb");
    bool bWritten = pFile && std::fwrite(_Bytes.data(), 1, _Bytes.size(), pFile) == _Bytes.size();
    // The file is closed even after a short write, and the result of closing counts, since
    // buffered bytes may fail only then.
    if (pFile)
        bWritten = std::fclose(pFile) == 0 && bWritten;
    if (!bWritten)
        std::perror(_strPath.c_str());
    else
        std::printf("%s: %zu bytes\n", _strPath.c_str(), _Bytes.size());
    return bWritten;
}
} // namespace Tools
