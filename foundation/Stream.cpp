/*
 * Fallback ReadTo for streams that supply only Read: the bytes pass through a temporary buffer,
 * and at most _uLength are copied out.
 */
#include "foundation/Stream.h"

#include "foundation/Buffer.h"

#include <cstring>

namespace Base
{
uint32_t CStream::ReadTo(uint8_t* _pDestination, uint32_t _uOffset, uint32_t _uLength)
{
    CBuffer bytes;
    Read(bytes, _uOffset, _uLength);
    const uint32_t uCount = bytes.GetSize() < _uLength ? bytes.GetSize() : _uLength;
    if (uCount > 0)
        std::memcpy(_pDestination, bytes.GetData(), uCount);
    return uCount;
}
} // namespace Base
