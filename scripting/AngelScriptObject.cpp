/*
 * Drops the handle's one reference at destruction and bounds-checks property lookups before they
 * reach the script object.
 */
#include "scripting/AngelScriptObject.h"

namespace Scripting
{
CAngelScriptObject::~CAngelScriptObject()
{
    if (m_pObject)
        m_pObject->Release();
}

void* CAngelScriptObject::GetPropertyAddress(uint32_t _uIndex) const
{
    if (!m_pObject || _uIndex >= m_pObject->GetPropertyCount())
        return nullptr;
    return m_pObject->GetAddressOfProperty(_uIndex);
}
} // namespace Scripting
