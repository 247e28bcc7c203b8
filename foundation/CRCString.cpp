/*
 * Hashes names through the inherited CRC, from a whole text or by chaining onto the stored value.
 */
#include "foundation/CRCString.h"

namespace Base
{
CCRCString::CCRCString() = default;

CCRCString::CCRCString(const CString& _strText)
{
    Compute(_strText);
}

CCRCString::CCRCString(const char* _pText)
{
    Compute(CString(_pText));
}

CCRCString::~CCRCString() = default;

void CCRCString::Append(const CString& _strText)
{
    // An empty string still inverts the stored value: 0 becomes 0xFFFFFFFF.
    Update(_strText.data(), _strText.GetLength(), m_uValue);
}

const CCRCString& CCRCString::Null()
{
    static const CCRCString s_Null;
    return s_Null;
}
} // namespace Base
