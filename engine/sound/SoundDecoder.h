#pragma once

// Engine::CSoundDecoder: the decoder of one sound file format. A decoder holds
// no state: everything about a decoding in progress lives in the sound info
// that Open creates, so that one shared instance per format serves every sound
// and every track. Each track opens the decoder again on a reader of its own.

#include "foundation/TypeId.h"

#include <cstdint>

namespace Base
{
class CBuffer;
class CStreamReader;
} // namespace Base

namespace Engine
{
class CSoundInfo;

class CSoundDecoder
{
    ZK_DECLARE_ROOT_TYPE(CSoundDecoder)

    CSoundDecoder() = default;
    CSoundDecoder(const CSoundDecoder&) = delete;
    CSoundDecoder& operator=(const CSoundDecoder&) = delete;

    // Creates a sound info, reads the file's header from the reader and fills
    // the info. True on success: _pInfo then holds the new info, which the
    // caller owns. On failure the reason is logged at the level Error, no info
    // is left (_pInfo is null) and the result is false.
    virtual bool Open(Base::CStreamReader& _Reader, CSoundInfo*& _pInfo) = 0;
    // Decodes up to _uCount bytes of PCM from the reader into the buffer (which
    // is resized to the bytes delivered) and returns how many it delivered; 0
    // when there is nothing more to give. The info is the one Open made for
    // this reader.
    virtual uint32_t Read(Base::CBuffer& _Buffer, uint32_t _uCount, Base::CStreamReader& _Reader,
                          CSoundInfo* _pInfo) = 0;

    virtual ~CSoundDecoder() = default;
};

// Logs why a sound file cannot be decoded: the reason at the level Error (the
// program goes on), followed by " (reading <path>)" while a file is being read
// (Base::CReadScope).
void LogSoundFileError(const char* _pReason);
} // namespace Engine
