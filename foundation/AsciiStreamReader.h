#pragma once

// Base::IAsciiStreamReader: the text side of a stream reader.

#include "foundation/StreamAttachable.h"
#include "foundation/String.h"

#include <cstdint>

namespace Base
{
class IAsciiStreamReader : public virtual IStreamAttachable
{
    ZK_DECLARE_TYPE(IAsciiStreamReader, IStreamAttachable)

    ~IAsciiStreamReader() override = default;

    // The next byte without consuming it; 0 at the end of the data.
    virtual char PeekChar() = 0;
    // The next byte, consumed; 0 at the end of the data (nothing consumed).
    virtual char ReadChar() = 0;
    // Bytes up to a line feed (consumed, not kept) or the end; every carriage
    // return is dropped.
    virtual CString ReadLine() = 0;
    // Bytes up to a blank or a line feed (consumed, not kept) or the end;
    // carriage returns are dropped.
    virtual CString ReadWord() = 0;
    // Every byte left.
    virtual CString ReadAll() = 0;
    // Exactly _uCount characters, NUL bytes standing in for those past the end.
    virtual CString Read(uint32_t _uCount) = 0;
    // Line feeds consumed so far.
    virtual uint32_t GetLine() const = 0;
    // Consumes _uCount bytes (fewer at the end).
    virtual void Skip(uint32_t _uCount) = 0;
    virtual bool IsEndOfStream() const = 0;
    // Offset of the next byte from the start of the data.
    virtual uint32_t GetPosition() const = 0;
};
} // namespace Base
