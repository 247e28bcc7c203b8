#pragma once

// The engine-side handle of one instance of a script class: made, copied and
// freed by the script program (AngelScriptProgram.h) and held by scripted actor
// states. Scripting::CAngelScriptObject owns one reference to its script object.

#include "scripting/AngelScript.h"

#include "foundation/TypeId.h"

#include <cstdint>

namespace Scripting
{
class CBaseScriptObject
{
    ZK_DECLARE_ROOT_TYPE(CBaseScriptObject)

    CBaseScriptObject() = default;
    CBaseScriptObject(const CBaseScriptObject&) = delete;
    CBaseScriptObject& operator=(const CBaseScriptObject&) = delete;
    virtual ~CBaseScriptObject() = default;

    // The address of the property at the index, or null.
    virtual void* GetPropertyAddress(uint32_t _uIndex) const = 0;
};

class CAngelScriptObject : public CBaseScriptObject
{
    ZK_DECLARE_TYPE(CAngelScriptObject, CBaseScriptObject)

    // Takes over the caller's reference (may be null).
    explicit CAngelScriptObject(AS::asIScriptObject* _pObject) : m_pObject(_pObject) {}
    // Releases the script object.
    ~CAngelScriptObject() override;

    // Null past the last property, or without a script object.
    void* GetPropertyAddress(uint32_t _uIndex) const override;

    AS::asIScriptObject* GetScriptObject() const { return m_pObject; }

private:
    AS::asIScriptObject* m_pObject;
};
} // namespace Scripting
