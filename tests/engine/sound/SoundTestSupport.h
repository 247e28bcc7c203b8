/*
 * Builds WAV images from the inside out: Format and Samples make payloads, Chunk wraps a payload
 * in tag and size, and Wave joins the chunks under the RIFF header. The bytes then go to a decoder
 * in memory, through ToBuffer and DecodeAll, or to disk and through the resource manager with
 * CResourceTest::LoadBytes. LogHas searches the logger shared by the whole process, which
 * CResourceTest clears before each of its tests; a test outside that fixture also sees older
 * records.
 */
#pragma once

// Helpers of the sound tests: a started resource manager that loads at once,
// WAV files made from chunks, whole decodes, and log checks.

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/SoundInfo.h"
#include "foundation/Buffer.h"
#include "foundation/Logger.h"
#include "foundation/StreamReader.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace SoundTest
{
using Bytes = std::vector<uint8_t>;

// Low byte first; bits above the lowest 16 are dropped, so 0x12345 is written as 45 23.
inline void Put16(Bytes& _Bytes, uint32_t _uValue)
{
    _Bytes.push_back(uint8_t(_uValue));
    _Bytes.push_back(uint8_t(_uValue >> 8));
}

inline void Put32(Bytes& _Bytes, uint32_t _uValue)
{
    Put16(_Bytes, _uValue & 0xFFFF);
    Put16(_Bytes, _uValue >> 16);
}

// One RIFF chunk: tag, little-endian size, payload, pad byte when odd.
inline Bytes Chunk(const char* _pTag, const Bytes& _Payload, uint32_t _uSizeField = 0xFFFFFFFFu)
{
    // Copies exactly four characters, so a shorter tag needs its trailing space, as in "fmt ".
    Bytes bytes(_pTag, _pTag + 4);
    // A given size field may disagree with the payload, for tests of damaged files. 0xFFFFFFFF
    // means "use the real size" and so cannot itself be written.
    Put32(bytes, _uSizeField == 0xFFFFFFFFu ? uint32_t(_Payload.size()) : _uSizeField);
    bytes.insert(bytes.end(), _Payload.begin(), _Payload.end());
    // The pad byte is not counted in the size field: a 3-byte payload gives size 3 but 12 bytes in
    // all.
    if (_Payload.size() & 1)
        bytes.push_back(0);
    return bytes;
}

// The payload of a "fmt " chunk: the 16 standard bytes, then the extra bytes.
inline Bytes Format(uint16_t _uAudioFormat, uint16_t _uChannels, uint32_t _uRate, uint16_t _uBits,
                    const Bytes& _Extra = {})
{
    // Bytes per sample frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400.
    // The division truncates, so one channel of 4 bits gives 0 for both.
    const uint16_t uAlign = uint16_t(_uChannels * _uBits / 8);
    Bytes bytes;
    Put16(bytes, _uAudioFormat);
    Put16(bytes, _uChannels);
    Put32(bytes, _uRate);
    Put32(bytes, _uRate * uAlign);
    Put16(bytes, uAlign);
    Put16(bytes, _uBits);
    bytes.insert(bytes.end(), _Extra.begin(), _Extra.end());
    return bytes;
}

// n bytes counting 1, 2, 3...
inline Bytes Samples(uint32_t _uCount)
{
    Bytes bytes;
    // Byte 249 is 250 and byte 250 starts again at 1. No sample is 0, so a pad byte cannot pass
    // for one.
    for (uint32_t i = 0; i < _uCount; ++i)
        bytes.push_back(uint8_t(1 + i % 250));
    return bytes;
}

// "RIFF", size, "WAVE" and the chunks.
inline Bytes Wave(const std::vector<Bytes>& _Chunks)
{
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : _Chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes bytes{'R', 'I', 'F', 'F'};
    // Counts "WAVE" and the chunks but not the 8 bytes before them: a 40-byte body makes a 48-byte
    // file.
    Put32(bytes, uint32_t(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

inline Base::CBuffer ToBuffer(const Bytes& _Bytes)
{
    Base::CBuffer buffer;
    buffer.Append(_Bytes.data(), uint32_t(_Bytes.size()));
    return buffer;
}

// A file that cannot be opened gives no bytes, just like an empty one.
inline Bytes ReadFileBytes(const std::string& _strPath)
{
    Bytes bytes;
    if (FILE* pFile = std::fopen(_strPath.c_str(), "rb"))
    {
        uint8_t chunk[65536];
        size_t uRead = 0;
        while ((uRead = std::fread(chunk, 1, sizeof(chunk), pFile)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + uRead);
        std::fclose(pFile);
    }
    return bytes;
}

inline void WriteFileBytes(const std::string& _strPath, const Bytes& _Bytes)
{
    FILE* pFile = std::fopen(_strPath.c_str(), "wb");
    // A fatal assertion leaves only this function, so LoadBytes still goes on to load the path.
    ASSERT_NE(pFile, nullptr) << _strPath;
    std::fwrite(_Bytes.data(), 1, _Bytes.size(), pFile);
    std::fclose(pFile);
}

// Every byte the decoder gives, chunk by chunk.
inline Bytes DecodeAll(Engine::CSoundDecoder& _Decoder, Base::CStreamReader& _Reader,
                       Engine::CSoundInfo* _pInfo, uint32_t _uChunk = 88200)
{
    Bytes pcm;
    Base::CBuffer buffer;
    while (uint32_t uRead = _Decoder.Read(buffer, _uChunk, _Reader, _pInfo))
    {
        // The buffer is reused, so each Read has to replace its content rather than append to it.
        EXPECT_EQ(buffer.GetSize(), uRead);
        pcm.insert(pcm.end(), buffer.GetData(), buffer.GetData() + uRead);
    }
    return pcm;
}

// True when a record of the log holds the text.
inline bool LogHas(const std::string& _strText)
{
    for (const Base::CLogger::CLog& log : Base::CLogger::GetInstance().GetLogs())
    {
        if (log.m_strText.find(_strText) != std::string::npos)
            return true;
    }
    return false;
}

// A started resource manager that loads at once.
class CResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the manager exists, so that records of its start stay visible to LogHas.
        Base::CLogger::GetInstance().ClearLogs();
        m_pManager = std::make_unique<Engine::CResourceManager>(Engine::GetEngineResourceRows());
        ASSERT_TRUE(m_pManager->Start());
        m_pManager->SetDeferredLoading(false);
    }

    void TearDown() override
    {
        m_pManager->Stop();
        m_pManager.reset();
    }

    static std::string DataFile(const std::string& _strName)
    {
        return TestSupport::DataPath("sound/" + _strName);
    }

    Engine::CTypedResourceHandle<Engine::CSound> LoadSound(const std::string& _strPath)
    {
        return m_pManager->LoadResource(Base::CFileName(Base::CString(_strPath)));
    }

    Engine::CTypedResourceHandle<Engine::CSound> StreamSound(const std::string& _strPath)
    {
        return m_pManager->StreamResource(Base::CFileName(Base::CString(_strPath)));
    }

    // The bytes written to a file of the test's own folder, loaded whole.
    Engine::CTypedResourceHandle<Engine::CSound> LoadBytes(const std::string& _strName, const Bytes& _Bytes)
    {
        // The folder is made on first use and shared by later calls of the test; the same name
        // overwrites the earlier file.
        if (m_strDir.empty())
            m_strDir = TestSupport::MakeTempDir("sound");
        const std::string strPath = m_strDir + "/" + _strName;
        WriteFileBytes(strPath, _Bytes);
        return LoadSound(strPath);
    }

    std::unique_ptr<Engine::CResourceManager> m_pManager;
    std::string m_strDir;
};
} // namespace SoundTest
