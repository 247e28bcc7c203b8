#pragma once

// Engine::CScriptProject: the set of script sources compiled together into one
// program, in the order of its file ("pvkproj", ScriptProjectLoader.h). Its
// resource name is the program's name in the compiler's cache.

#include "engine/resources/ResourceHandle.h"
#include "engine/resources/Script.h"

#include <vector>

namespace Engine
{
class CScriptProject : public IResource
{
    ZK_DECLARE_TYPE(CScriptProject, IResource)

    using ScriptList = std::vector<CTypedResourceHandle<CSourceScript>>;

    CScriptProject() = default;
    ~CScriptProject() override = default;

    // Appends a source script.
    void AddScript(const CTypedResourceHandle<CSourceScript>& _Script) { m_Scripts.push_back(_Script); }
    const ScriptList& GetScripts() const { return m_Scripts; }

    // Empty: the project format does not set it.
    const Base::CString& GetEntryPoint() const { return m_strEntryPoint; }
    void SetEntryPoint(const Base::CString& _strEntryPoint) { m_strEntryPoint = _strEntryPoint; }

private:
    ScriptList m_Scripts;
    Base::CString m_strEntryPoint;
};
} // namespace Engine
