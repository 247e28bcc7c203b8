#pragma once

// Base::IAsciiStreamWriter: the text side of a stream writer. Lines end with a
// carriage return and a line feed.

#include "foundation/StreamAttachable.h"
#include "foundation/String.h"

#include <cstdint>

namespace Base
{
class IAsciiStreamWriter : public virtual IStreamAttachable
{
    ZK_DECLARE_TYPE(IAsciiStreamWriter, IStreamAttachable)

    ~IAsciiStreamWriter() override = default;

    virtual void PutChar(char _cChar) = 0;
    // The text, then bytes 13 and 10.
    virtual void WriteLine(const CString& _strText) = 0;
    // The text, then a blank.
    virtual void WriteWord(const CString& _strText) = 0;
    // The text alone.
    virtual void Write(const CString& _strText) = 0;
    // Line feeds written so far.
    virtual uint32_t GetLine() const = 0;
    // Hands the pending bytes to the stream; false when the stream took fewer
    // than all of them.
    virtual bool Flush() = 0;
};
} // namespace Base
