#pragma once

// Base::CStream: the abstract byte source and sink under the stream readers
// and writers (files, sockets). Attaching a reader or writer only counts it in
// the usage counter: IsReferenced tells whether one still uses the stream.

#include "foundation/Managed.h"

#include <cstdint>

namespace Base
{
class CBuffer;
class IStreamAttachable;

class CStream : public IManaged
{
    ZK_DECLARE_TYPE(CStream, IManaged)

    CStream() = default;
    ~CStream() override = default;

    // Total number of bytes the stream can deliver (0xFFFFFFFF when unknown).
    virtual uint32_t GetSize() const = 0;
    // Writes every byte of the buffer at the stream's write end; returns the
    // number of bytes written (fewer on failure).
    virtual uint32_t Write(const CBuffer& _Buffer) = 0;
    // Replaces _Destination's contents with up to _uLength bytes read from
    // _uOffset; its size afterwards is the number of bytes actually read.
    virtual void Read(CBuffer& _Destination, uint32_t _uOffset, uint32_t _uLength) = 0;
    // Reads up to _uLength bytes from _uOffset straight into memory; the number
    // read. Here through Read and a copy; files read in place.
    virtual uint32_t ReadTo(uint8_t* _pDestination, uint32_t _uOffset, uint32_t _uLength);
    // Whether a read would deliver bytes.
    virtual bool IsReadable() const = 0;
    // Stores the position; returns 0 on success.
    virtual int SetPosition(uint32_t _uOffset)
    {
        m_uPosition = _uOffset;
        return 0;
    }
    uint32_t GetPosition() const { return m_uPosition; }

    void Attach(IStreamAttachable*) { AddReference(); }
    void Detach(IStreamAttachable*) { RemoveReference(); }

protected:
    uint32_t m_uPosition = 0;
};
} // namespace Base
