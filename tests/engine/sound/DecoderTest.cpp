// The WAV and Ogg Vorbis decoders: header variants, bounds, rewinds, and the
// PCM they deliver compared with vorbisfile's own reading.

#include "engine/sound/OggDecoder.h"
#include "engine/sound/WaveDecoder.h"
#include "foundation/File.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>

using namespace SoundTest;
using Engine::COggDecoder;
using Engine::CSoundInfo;
using Engine::CWaveDecoder;

namespace
{
// One row of the header table: a file built in memory and what Open has to make of it. The failure
// text picks the branch HeaderVariants takes, so a row is checked either for its message or for
// its byte count, not for both.
struct SWaveCase
{
    const char* m_pName;
    Bytes m_File;
    // Empty when the header is accepted.
    const char* m_pFailure;
    // Accepted: the PCM bytes delivered.
    uint32_t m_uPcmBytes;
};

// The 24 bytes that follow the 16 of a format chunk in an extensible header:
// extra size 22, valid bits, channel mask, the sub-format GUID, then
// _uExtra more bytes.
Bytes Extensible(const Bytes& _Guid, uint32_t _uExtra = 0)
{
    // Little-endian fields: 22, 0 is the extra size, 16, 0 the valid bits and 3, 0, 0, 0 the
    // channel mask, 8 bytes before the 16 of the GUID. They stay the same whatever the row's
    // Format says: the 8-bit mono row also carries 16 valid bits and a two-channel mask, and is
    // expected to be accepted.
    Bytes bytes = {22, 0, 16, 0, 3, 0, 0, 0};
    bytes.insert(bytes.end(), _Guid.begin(), _Guid.end());
    // The extra size above stays 22, so with _uExtra = 2 the chunk is two bytes longer than its
    // own extension declares.
    bytes.insert(bytes.end(), _uExtra, 0);
    return bytes;
}

// Builds the table anew at each call. The refusal texts also pin down which complaint is made when
// several would fit: the 32-bit float row expects the one about compression, while the 24-bit
// extensible PCM row expects the one about bits, so its sub-format has to pass as PCM first.
std::vector<SWaveCase> WaveCases()
{
    // The two GUIDs differ in their first byte alone, 1 for PCM and 3 for float, the same numbers
    // as the plain format tags used in the rows.
    const Bytes pcmGuid = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    const Bytes floatGuid = {3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    const Bytes fmt16 = Chunk("fmt ", Format(1, 2, 44100, 16));
    // 400 bytes are 100 frames of 16-bit stereo. The row that declares 100000 bytes still expects
    // 400, what the file really holds.
    const Bytes data = Chunk("data", Samples(400));
    // The payload has 15 bytes (4 + 4 + 4 + 3), an odd number. RIFF follows such a chunk with a
    // pad byte that its size does not count, so a parser that forgets it looks for the next chunk
    // one byte too early.
    const Bytes list = Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 0});
    return {
        {"canonical 16-byte format", Wave({fmt16, data}), "", 400},
        {"18-byte format with a zero extra count",
         Wave({Chunk("fmt ", Format(1, 2, 44100, 16, {0, 0})), data}), "", 400},
        {"extended format and fact",
         Wave({Chunk("fmt ", Format(1, 2, 44100, 16, {2, 0, 7, 7})), Chunk("fact", {100, 0, 0, 0}), data}),
         "", 400},
        {"list before data", Wave({fmt16, list, data}), "", 400},
        {"list after data (not played)", Wave({fmt16, data, list}), "", 400},
        {"odd chunk with its pad byte", Wave({fmt16, Chunk("junk", {1, 2, 3}), data}), "", 400},
        {"junk before the format", Wave({Chunk("JUNK", Bytes(28, 0)), fmt16, data}), "", 400},
        {"data size beyond the file", Wave({fmt16, Chunk("data", Samples(400), 100000)}), "", 400},
        {"empty data", Wave({fmt16, Chunk("data", {})}), "", 0},
        {"8-bit mono", Wave({Chunk("fmt ", Format(1, 1, 8000, 8)), Chunk("data", Samples(33))}), "", 33},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "Not a wave file (RIFF)", 0},
        {"not WAVE", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "Not a wave file (WAVE)", 0},
        {"data before any format", Wave({data, fmt16}), "Not a wave file (fmt)", 0},
        {"format chunk too short", Wave({Chunk("fmt ", Bytes(14, 1)), data}), "Not a wave file (fmt)", 0},
        {"no data chunk", Wave({fmt16, list}), "Wave header is ill-formed (data)", 0},
        {"floating point", Wave({Chunk("fmt ", Format(3, 2, 44100, 32)), data}), "Uncompressed wave wanted",
         0},
        // An extensible header is PCM when its sub-format GUID says so (as
        // many tools write 16-bit stereo).
        {"extensible PCM", Wave({Chunk("fmt ", Format(0xFFFE, 2, 44100, 16, Extensible(pcmGuid))), data}), "",
         400},
        {"extensible PCM with a longer chunk",
         Wave({Chunk("fmt ", Format(0xFFFE, 1, 8000, 8, Extensible(pcmGuid, 2))), Chunk("data", Samples(33))}),
         "", 33},
        {"extensible float", Wave({Chunk("fmt ", Format(0xFFFE, 2, 44100, 16, Extensible(floatGuid))), data}),
         "Uncompressed wave wanted", 0},
        {"extensible without its extension", Wave({Chunk("fmt ", Format(0xFFFE, 2, 44100, 16, Bytes(2, 0))), data}),
         "Uncompressed wave wanted", 0},
        {"extensible PCM, 24 bits", Wave({Chunk("fmt ", Format(0xFFFE, 2, 44100, 24, Extensible(pcmGuid))), data}),
         "8 or 16 bits wanted", 0},
        {"24 bits", Wave({Chunk("fmt ", Format(1, 2, 44100, 24)), data}), "8 or 16 bits wanted", 0},
        {"three channels", Wave({Chunk("fmt ", Format(1, 3, 44100, 16)), data}), "mono or stereo wanted", 0},
        {"no sample rate", Wave({Chunk("fmt ", Format(1, 2, 0, 16)), data}), "no sample rate", 0},
        {"empty file", Bytes{}, "Not a wave file (RIFF)", 0},
    };
}
} // namespace

// Runs each row through the shared decoder instance with its own reader. A failed ASSERT leaves
// the whole test, so the rows after it are not tried, while a failed EXPECT lets the loop go on.
TEST(WaveDecoderTest, HeaderVariants)
{
    for (const SWaveCase& test : WaveCases())
    {
        SCOPED_TRACE(test.m_pName);
        // The logger is one for the process. Without this, a message left by an earlier row could
        // satisfy LogHas for the current one.
        Base::CLogger::GetInstance().ClearLogs();
        const Base::CBuffer file = ToBuffer(test.m_File);
        Base::CStreamReader reader(file);
        CSoundInfo* pInfo = nullptr;
        const bool bOpened = CWaveDecoder::GetInstance().Open(reader, pInfo);
        // Open hands the info over as a raw pointer. Taking ownership at once frees it on the
        // early exits too, and pInfo stays usable as a plain alias. After a refusal both are null.
        std::unique_ptr<CSoundInfo> pOwned(pInfo);
        if (*test.m_pFailure)
        {
            EXPECT_FALSE(bOpened);
            EXPECT_EQ(pInfo, nullptr);
            EXPECT_TRUE(LogHas(test.m_pFailure));
            const auto& logs = Base::CLogger::GetInstance().GetLogs();
            ASSERT_FALSE(logs.empty());
            // The refusal has to be the last thing logged, and at Error level, so a later message
            // of a lower level fails the row.
            EXPECT_EQ(logs.back().m_uLevel, Base::LogLevel::Error);
            continue;
        }
        ASSERT_TRUE(bOpened);
        ASSERT_NE(pInfo, nullptr);
        // Decoding starts where Open left the reader. For the empty data row this means an
        // accepted header followed by no PCM at all, which is not an error.
        EXPECT_EQ(DecodeAll(CWaveDecoder::GetInstance(), reader, pInfo).size(), test.m_uPcmBytes);
    }
}

TEST(WaveDecoderTest, CanonicalHeaderDescribesThePcmAndDeliversTheDataChunk)
{
    const Bytes samples = Samples(1000);
    // The LIST chunk after the data is filled with 0xEE, so that a read past the end of the data
    // chunk would show up in the comparison.
    const Base::CBuffer file = ToBuffer(Wave(
        {Chunk("fmt ", Format(1, 1, 22050, 16)), Chunk("data", samples), Chunk("LIST", Bytes(40, 0xEE))}));
    Base::CStreamReader reader(file);
    CSoundInfo* pInfo = nullptr;
    ASSERT_TRUE(CWaveDecoder::GetInstance().Open(reader, pInfo));
    std::unique_ptr<CSoundInfo> pOwned(pInfo);
    // This is the engine's own number, not the header's format tag, which is 1 here. The Ogg tests
    // expect 1 in this field.
    EXPECT_EQ(pInfo->m_uFormat, 0);
    EXPECT_EQ(pInfo->m_uChannels, 1);
    EXPECT_EQ(pInfo->m_uSampleRate, 22050u);
    // 22050 frames x 1 channel x 2 bytes. The block alignment below is the same product without
    // the rate.
    EXPECT_EQ(pInfo->m_uBytesPerSecond, 44100u);
    EXPECT_EQ(pInfo->m_uBlockAlignment, 2);
    EXPECT_EQ(pInfo->m_uBitsPerSample, 16);
    // 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data chunk header make 44. Open
    // also has to leave the reader there, on the first sample.
    EXPECT_EQ(pInfo->m_uDataOffset, 44u);
    EXPECT_EQ(reader.GetPosition(), 44u);

    // In chunks of 300: the data chunk's bytes exactly, the trailing LIST never.
    EXPECT_EQ(DecodeAll(CWaveDecoder::GetInstance(), reader, pInfo, 300), samples);
    Base::CBuffer buffer;
    // The 1000 bytes came as 300, 300, 300 and 100. A further read gives 0 and must not run on
    // into the LIST chunk.
    EXPECT_EQ(CWaveDecoder::GetInstance().Read(buffer, 300, reader, pInfo), 0u);

    // A reader moved back to the file's start (a looping track) goes on at the
    // first sample, not through the header.
    reader.SetPosition(0);
    EXPECT_EQ(DecodeAll(CWaveDecoder::GetInstance(), reader, pInfo, 512), samples);
}

namespace
{
// vorbisfile's own reading of a file: its PCM and its length.
struct SReference
{
    // Interleaved signed 16-bit little-endian samples, the layout the engine's decoder is compared
    // against byte for byte.
    Bytes m_Pcm;
    // Counted in frames, so a comparison with a byte count needs the factor channels x 2.
    int64_t m_iPcmTotal = 0;
    int m_iChannels = 0;
    long m_iRate = 0;
};

// Reads the file by its path, independently of the engine's streams. A failed open is recorded as
// a test failure and gives an empty reference. The ASSERT macros are no choice here, as they need
// a function that returns void.
SReference ReadWithVorbisfile(const std::string& _strPath)
{
    SReference reference;
    OggVorbis_File file;
    if (ov_fopen(_strPath.c_str(), &file) != 0)
    {
        ADD_FAILURE() << "vorbisfile cannot open " << _strPath;
        return reference;
    }
    // The -1 asks for the total over the whole file, chained streams included, not for one logical
    // stream.
    reference.m_iPcmTotal = ov_pcm_total(&file, -1);
    reference.m_iChannels = ov_info(&file, -1)->channels;
    reference.m_iRate = ov_info(&file, -1)->rate;
    char chunk[4096];
    int iBitStream = 0;
    long iRead = 0;
    // The 0, 2, 1 ask for little-endian, two bytes per sample, signed. ov_read may fill less than
    // the buffer, so a short count does not mean the end; 0 does.
    while ((iRead = ov_read(&file, chunk, sizeof(chunk), 0, 2, 1, &iBitStream)) != 0)
    {
        // A negative result reports a gap or damage in the stream. There is nothing to append
        // then, but the loop goes on, since more PCM may follow.
        if (iRead > 0)
            reference.m_Pcm.insert(reference.m_Pcm.end(), chunk, chunk + iRead);
    }
    // Also closes the file that ov_fopen opened.
    ov_clear(&file);
    return reference;
}
} // namespace

TEST(OggDecoderTest, MonoFileGivesItsShapeAndTheWholePcm)
{
    const std::string strPath = TestSupport::DataPath("sound/tone_22050_mono.ogg");
    const SReference reference = ReadWithVorbisfile(strPath);
    const Base::CBuffer file = ToBuffer(ReadFileBytes(strPath));
    Base::CStreamReader reader(file);
    CSoundInfo* pInfo = nullptr;
    ASSERT_TRUE(COggDecoder::GetInstance().Open(reader, pInfo));
    std::unique_ptr<CSoundInfo> pOwned(pInfo);
    // Read depends on this type: given a plain CSoundInfo it fails its cast, as
    // RefusalsAreLoggedAndLeaveNoInfo shows.
    EXPECT_TRUE(pInfo->IsKindOf(Engine::COggSoundInfo::StaticTypeId()));
    EXPECT_EQ(pInfo->m_uFormat, 1);
    EXPECT_EQ(pInfo->m_uChannels, 1);
    EXPECT_EQ(pInfo->m_uSampleRate, 22050u);
    EXPECT_EQ(pInfo->m_uBitsPerSample, 16);
    // What the Ogg decoder does not set keeps the defaults.
    EXPECT_EQ(pInfo->m_uBytesPerSecond, 176400u);
    // The defaults describe 44.1 kHz 16-bit stereo (44100 x 4 = 176400), not this file, whose own
    // figures would be 44100 and 2. Code that sizes buffers from them gets the same size for each
    // Ogg file.
    EXPECT_EQ(pInfo->m_uBlockAlignment, 4);

    const Bytes pcm = DecodeAll(COggDecoder::GetInstance(), reader, pInfo);
    EXPECT_EQ(int64_t(pcm.size()), reference.m_iPcmTotal * 1 * 2);
    EXPECT_EQ(pcm, reference.m_Pcm);
    // Signed 16-bit little-endian: the tone's first sample, 0.3 x sin(0.3).
    ASSERT_GE(pcm.size(), 2u);
    // The low byte comes first, and the cast to int16_t brings back the sign. The expected value
    // is about 0.0887, or 2905 as a 16-bit sample. The tolerance is wide because Vorbis is lossy.
    EXPECT_NEAR(int16_t(pcm[0] | pcm[1] << 8) / 32768.0, 0.3 * std::sin(0.3), 0.05);
}

// Both readers go through the one decoder instance, so the decoding state has to belong to the
// reader and its info. State kept in the decoder itself would mix the two streams here.
TEST(OggDecoderTest, TwoReadersDecodeIndependentlyAndARewindStartsOver)
{
    const std::string strPath = TestSupport::DataPath("sound/tone_44100_stereo.ogg");
    const SReference reference = ReadWithVorbisfile(strPath);
    // Makes sure the reference is complete first, at 2 channels x 2 bytes per frame; the
    // comparisons below would otherwise be made against a partial reading.
    ASSERT_EQ(int64_t(reference.m_Pcm.size()), reference.m_iPcmTotal * 2 * 2);
    const Base::CBuffer file = ToBuffer(ReadFileBytes(strPath));

    Base::CStreamReader first(file), second(file);
    CSoundInfo* pFirst = nullptr;
    CSoundInfo* pSecond = nullptr;
    ASSERT_TRUE(COggDecoder::GetInstance().Open(first, pFirst));
    ASSERT_TRUE(COggDecoder::GetInstance().Open(second, pSecond));
    std::unique_ptr<CSoundInfo> pOwnedFirst(pFirst), pOwnedSecond(pSecond);
    EXPECT_EQ(pFirst->m_uChannels, 2);
    EXPECT_EQ(pFirst->m_uSampleRate, 44100u);

    // Interleaved reads of different sizes.
    Bytes pcmFirst, pcmSecond;
    Base::CBuffer buffer;
    bool bMore = true;
    // Goes on until both readers give nothing in the same pass. The first one, with larger reads,
    // ends earlier and is still asked again, so it has to keep returning 0: anything more would be
    // appended and break the comparison.
    while (bMore)
    {
        bMore = false;
        if (uint32_t uRead = COggDecoder::GetInstance().Read(buffer, 88200, first, pFirst))
        {
            // The two readers share this buffer, so its bytes are copied out before the next Read.
            // The return value tells how many of them count.
            pcmFirst.insert(pcmFirst.end(), buffer.GetData(), buffer.GetData() + uRead);
            bMore = true;
        }
        if (uint32_t uRead = COggDecoder::GetInstance().Read(buffer, 10000, second, pSecond))
        {
            pcmSecond.insert(pcmSecond.end(), buffer.GetData(), buffer.GetData() + uRead);
            bMore = true;
        }
    }
    EXPECT_EQ(pcmFirst, reference.m_Pcm);
    EXPECT_EQ(pcmSecond, reference.m_Pcm);

    // Rewound to 0 (a looping track), the first reader plays the sound again
    // from its first sample; so does a rewind halfway through.
    first.SetPosition(0);
    EXPECT_EQ(DecodeAll(COggDecoder::GetInstance(), first, pFirst), reference.m_Pcm);
    second.SetPosition(0);
    // 40000 bytes are 10000 frames, and the request has to be filled completely. It leaves the
    // decoder in the middle of the stream, with state that the rewind below has to discard.
    ASSERT_EQ(COggDecoder::GetInstance().Read(buffer, 40000, second, pSecond), 40000u);
    second.SetPosition(0);
    EXPECT_EQ(DecodeAll(COggDecoder::GetInstance(), second, pSecond), reference.m_Pcm);
}

// The same comparison with the bytes coming from a file on disk instead of a buffer, so the
// decoder's seeks and the rewind go through the file stream.
TEST(OggDecoderTest, DecodesFromAFileStream)
{
    const std::string strPath = TestSupport::DataPath("sound/tone_44100_stereo.ogg");
    const SReference reference = ReadWithVorbisfile(strPath);
    Base::CFile file;
    ASSERT_TRUE(file.OpenForRead(Base::CFileName(Base::CString(strPath)), false));
    Base::CStreamReader reader(file);
    CSoundInfo* pInfo = nullptr;
    ASSERT_TRUE(COggDecoder::GetInstance().Open(reader, pInfo));
    std::unique_ptr<CSoundInfo> pOwned(pInfo);
    EXPECT_EQ(DecodeAll(COggDecoder::GetInstance(), reader, pInfo), reference.m_Pcm);
    reader.SetPosition(0);
    EXPECT_EQ(DecodeAll(COggDecoder::GetInstance(), reader, pInfo), reference.m_Pcm);
}

TEST(OggDecoderTest, RefusalsAreLoggedAndLeaveNoInfo)
{
    // Nothing at all, bytes without an Ogg page, and a well-formed file of another format all have
    // to end in the same message.
    for (const Bytes& data :
         {Bytes{}, Bytes(300, 0x55), ReadFileBytes(TestSupport::DataPath("sound/tone_8000_mono8.wav"))})
    {
        Base::CLogger::GetInstance().ClearLogs();
        const Base::CBuffer file = ToBuffer(data);
        Base::CStreamReader reader(file);
        CSoundInfo* pInfo = nullptr;
        EXPECT_FALSE(COggDecoder::GetInstance().Open(reader, pInfo));
        EXPECT_EQ(pInfo, nullptr);
        EXPECT_TRUE(LogHas("cannot read OGG header"));
    }

    // A truncated file opens and gives what vorbisfile itself gets from it.
    Bytes truncated = ReadFileBytes(TestSupport::DataPath("sound/tone_44100_stereo.ogg"));
    truncated.resize(truncated.size() * 3 / 4);
    // vorbisfile is given a path and the decoder a buffer, so the shortened bytes are used both
    // ways.
    const std::string strTruncated = TestSupport::MakeTempDir("ogg") + "/truncated.ogg";
    WriteFileBytes(strTruncated, truncated);
    const SReference reference = ReadWithVorbisfile(strTruncated);
    const Base::CBuffer file = ToBuffer(truncated);
    Base::CStreamReader reader(file);
    CSoundInfo* pInfo = nullptr;
    ASSERT_TRUE(COggDecoder::GetInstance().Open(reader, pInfo));
    std::unique_ptr<CSoundInfo> pOwned(pInfo);
    EXPECT_EQ(DecodeAll(COggDecoder::GetInstance(), reader, pInfo), reference.m_Pcm);

    // Reading with another format's info is a failed cast.
    CSoundInfo waveInfo;
    Base::CBuffer buffer;
    // The reader is one that decoded a moment ago, so the info alone can be the reason for the
    // failure.
    EXPECT_CHECK_FAILS(COggDecoder::GetInstance().Read(buffer, 100, reader, &waveInfo),
                       "Bad cast, object type is not this one");
}

// The sound files of Debian's alsa-utils (WAV) and sound-theme-freedesktop
// (Ogg Vorbis, .oga) packages, when they are installed.
TEST(SystemSoundFilesTest, DecodeWhole)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> Waves, Oggs;
    // With an error code the directory iterator does not throw for a missing folder but starts at
    // its end, so the loop simply has nothing to do.
    std::error_code error;
    for (const char* pDir : {"/usr/share/sounds/alsa", "/usr/share/sounds/freedesktop/stereo"})
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(pDir, error))
        {
            const fs::path path = entry.path();
            if (path.extension() == ".wav")
                Waves.push_back(path);
            else if (path.extension() == ".oga" || path.extension() == ".ogg")
                Oggs.push_back(path);
        }
    }
    // One kind of file is enough to run. With neither, the test is reported as skipped instead of
    // passing without having checked anything.
    if (Waves.empty() && Oggs.empty())
        GTEST_SKIP() << "alsa-utils and sound-theme-freedesktop are not installed";

    for (const fs::path& path : Waves)
    {
        SCOPED_TRACE(path.string());
        const Bytes bytes = ReadFileBytes(path.string());
        const Base::CBuffer file = ToBuffer(bytes);
        Base::CStreamReader reader(file);
        CSoundInfo* pInfo = nullptr;
        ASSERT_TRUE(CWaveDecoder::GetInstance().Open(reader, pInfo));
        std::unique_ptr<CSoundInfo> pOwned(pInfo);
        EXPECT_EQ(pInfo->GetFrameSize(), pInfo->m_uBlockAlignment);
        // A header may declare more data than the file holds. With 1000 bytes, an offset of 44 and
        // 2000 declared, 956 are expected; chunks after the data are left out by the smaller
        // declared size.
        EXPECT_EQ(DecodeAll(CWaveDecoder::GetInstance(), reader, pInfo).size(),
                  std::min<size_t>(pInfo->m_uDataSize, bytes.size() - pInfo->m_uDataOffset));
    }
    for (const fs::path& path : Oggs)
    {
        SCOPED_TRACE(path.string());
        const SReference reference = ReadWithVorbisfile(path.string());
        const Base::CBuffer file = ToBuffer(ReadFileBytes(path.string()));
        Base::CStreamReader reader(file);
        CSoundInfo* pInfo = nullptr;
        ASSERT_TRUE(COggDecoder::GetInstance().Open(reader, pInfo));
        std::unique_ptr<CSoundInfo> pOwned(pInfo);
        EXPECT_EQ(int(pInfo->m_uChannels), reference.m_iChannels);
        EXPECT_EQ(long(pInfo->m_uSampleRate), reference.m_iRate);
        const Bytes pcm = DecodeAll(COggDecoder::GetInstance(), reader, pInfo);
        EXPECT_EQ(int64_t(pcm.size()), reference.m_iPcmTotal * reference.m_iChannels * 2);
        EXPECT_EQ(pcm, reference.m_Pcm);
    }
}

// The first codebook of tone_22050_mono.ogg rewritten to one used entry: the
// decoding library takes a codeword of length 1 and refuses any other length
// when it gets ready to decode, keeping the codebooks behind as empty ones
// that a later try divides by.
TEST(OggDecoderTest, ACodebookOfOneEntryOpensOnlyWithACodewordOfLengthOne)
{
    // The last one's overfull codebook stands behind bytes that are no page,
    // which the library skips.
    for (const auto& [pName, bOpens] : {std::pair{"codebook_one_entry_length1.ogg", true},
                                        std::pair{"codebook_one_entry_length2.ogg", false},
                                        std::pair{"codebook_overfull_after_skipped_bytes.ogg", false}})
    {
        Base::CLogger::GetInstance().ClearLogs();
        const Base::CBuffer file =
            ToBuffer(ReadFileBytes(TestSupport::DataPath(std::string("sound/") + pName)));
        Base::CStreamReader reader(file);
        CSoundInfo* pInfo = nullptr;
        EXPECT_EQ(COggDecoder::GetInstance().Open(reader, pInfo), bOpens) << pName;
        std::unique_ptr<CSoundInfo> pOwned(pInfo);
        // The message has to appear exactly when Open refuses, so a false alarm on the good
        // codebook fails as well.
        EXPECT_EQ(LogHas("damaged OGG codebook"), !bOpens) << pName;
    }
}
