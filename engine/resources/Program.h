#pragma once

// Engine::CProgram: a compiled program, made by a compiler (ScriptCompiler.h)
// from one script or a script project and shared by name through the
// compiler's cache; the reference count is the usage counter of IManaged. The
// script layer's and the shaders' programs derive from it.

#include "engine/resources/ResourceHandle.h"
#include "engine/resources/Script.h"
#include "engine/resources/ScriptArgument.h"

#include "foundation/Managed.h"
#include "foundation/String.h"

#include <vector>

namespace Engine
{
class CProgram : public Base::IManaged
{
    ZK_DECLARE_TYPE(CProgram, Base::IManaged)

    // Not compiled, no code.
    CProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint);
    ~CProgram() override = default;

    virtual bool Init() { return true; }
    virtual void Shutdown() {}
    // Takes the precompiled form of an object script.
    virtual bool LoadObject(const CTypedResourceHandle<CObjectScript>& _Script) = 0;
    virtual bool Compile() = 0;
    // Runs the program from its entry point with the arguments (may be null).
    virtual bool Call(const std::vector<CScriptArgument>* _pArguments, int32_t _iFirst, int32_t _iSecond) = 0;
    // Called by SetEntryPoint when the entry point changes.
    virtual void OnEntryPointChanged(const Base::CString& /*_strOld*/, const Base::CString& /*_strNew*/) {}

    bool IsCompiled() const { return m_bCompiled; }
    const Base::CString& GetName() const { return m_strName; }
    const Base::CString& GetCode() const { return m_strCode; }
    // The entry point, or "main" when none is set.
    const Base::CString& GetEntryPoint() const;
    // Stores the name and calls OnEntryPointChanged, when it differs from GetEntryPoint.
    void SetEntryPoint(const Base::CString& _strEntryPoint);

    // "main".
    static const Base::CString& GetDefaultEntryPoint();

protected:
    void SetCompiled(bool _bCompiled) { m_bCompiled = _bCompiled; }
    void SetCode(const Base::CString& _strCode) { m_strCode = _strCode; }

private:
    bool m_bCompiled = false;
    Base::CString m_strCode;
    Base::CString m_strName;
    Base::CString m_strEntryPoint;
};
} // namespace Engine
