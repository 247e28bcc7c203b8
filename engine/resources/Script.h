#pragma once

// Engine::CScript: a program text as a resource. Game-logic scripts and shaders
// share it: the source text (the whole file), the entry point a program made
// from it starts at (empty: programs fall back to "main") and the arguments
// handed to a compiler. Engine::CTypedScript<0> is a source script,
// Engine::CTypedScript<1> an object script (the precompiled form); the script
// loaders (ScriptLoader.h) fill them.

#include "engine/resources/Resource.h"

#include "foundation/String.h"

#include <vector>

namespace Engine
{
namespace ScriptForm
{
enum Type : int
{
    Source = 0,
    Object = 1
};
}

class CScript : public IResource
{
    ZK_DECLARE_TYPE(CScript, IResource)

    CScript() = default;
    ~CScript() override = default;

    // True when the source is not empty.
    virtual bool HasSource() const { return !m_strSource.IsEmpty(); }

    const Base::CString& GetSource() const { return m_strSource; }
    void SetSource(const Base::CString& _strSource) { m_strSource = _strSource; }
    const Base::CString& GetEntryPoint() const { return m_strEntryPoint; }
    void SetEntryPoint(const Base::CString& _strEntryPoint) { m_strEntryPoint = _strEntryPoint; }
    const std::vector<Base::CString>& GetArguments() const { return m_Arguments; }
    void AddArgument(const Base::CString& _strArgument) { m_Arguments.push_back(_strArgument); }

    // New empty scripts of the two forms.
    static CScript* CreateSourceScript();
    static CScript* CreateObjectScript();

private:
    Base::CString m_strEntryPoint;
    Base::CString m_strSource;
    std::vector<Base::CString> m_Arguments;
};

template <int Form>
class CTypedScript : public CScript
{
    ZK_DECLARE_TYPE(CTypedScript, CScript)

    CTypedScript() = default;
    ~CTypedScript() override = default;

    static CTypedScript* CreateResource() { return new CTypedScript(); }
};

using CSourceScript = CTypedScript<ScriptForm::Source>;
using CObjectScript = CTypedScript<ScriptForm::Object>;

inline CScript* CScript::CreateSourceScript()
{
    return new CSourceScript();
}

inline CScript* CScript::CreateObjectScript()
{
    return new CObjectScript();
}
} // namespace Engine
