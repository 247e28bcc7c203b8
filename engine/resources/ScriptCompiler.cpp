/*
 * Builds programs from scripts or projects and caches them under the CRC of their name, counting
 * references. A request returns the cached program or creates one, gathers its sources as pending,
 * builds, compiles and only then caches it. The pending sources are state shared by all builds of
 * a compiler, so each build must leave them empty for the next. Each successful GetProgram call is
 * paired with one ReleaseProgram, and the releases must come before Shutdown.
 */
#include "engine/resources/ScriptCompiler.h"

#include "engine/resources/ResourceLog.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"

#include <memory>

namespace Engine
{
namespace
{
// The key of a source: its file, or, for a script not read from a file, its name.
Base::CFileName GetSourceKey(const CSourceScript& _Script)
{
    return _Script.GetFileName().IsValid() ? _Script.GetFileName() : Base::CFileName(_Script.GetName());
}
} // namespace

// Empties the pending sources when the build ends, however it ends.
class CScriptCompiler::CSourcesGuard
{
public:
    explicit CSourcesGuard(CScriptCompiler& _Compiler) : m_Compiler(_Compiler) {}
    ~CSourcesGuard() { m_Compiler.ClearSources(); }
    CSourcesGuard(const CSourcesGuard&) = delete;
    CSourcesGuard& operator=(const CSourcesGuard&) = delete;

private:
    CScriptCompiler& m_Compiler;
};

// After Shutdown the map is empty, so no program is deleted twice.
CScriptCompiler::~CScriptCompiler()
{
    for (auto& entry : m_Programs)
        delete entry.second;
}

void CScriptCompiler::Shutdown()
{
    for (auto& entry : m_Programs)
    {
        // Outstanding references are only logged: the program is deleted anyway, and pointers
        // still held elsewhere dangle.
        CProgram* pProgram = entry.second;
        if (pProgram->IsReferenced())
            LogResource("Program " + pProgram->GetName() + " is still referenced " +
                            Base::ConvertToString(pProgram->GetReferenceCount()) +
                            " time(s) when its compiler shuts down",
                        Base::LogLevel::Error);
        pProgram->Shutdown();
        delete pProgram;
    }
    m_Programs.clear();
}

void CScriptCompiler::Compile(CProgram* _pProgram)
{
    _pProgram->Compile();
}

CProgram* CScriptCompiler::GetProgram(const Base::CString& _strName, const CTypedResourceHandle<CScript>& _Script)
{
    const Base::CCRCString key(_strName);
    // A hit is decided by name alone; the script passed in is neither compared nor checked for
    // validity.
    if (CProgram* pCached = FindProgram(key))
    {
        pCached->AddReference();
        return pCached;
    }

    ZK_CHECK(_Script.IsValid(), "A program needs a valid script");
    // Owned here until cached, so that a failed check while building leaves
    // neither the program nor pending sources behind.
    std::unique_ptr<CProgram> pProgram(CreateProgram(_strName, _Script->GetEntryPoint()));
    ZK_CHECK(pProgram != nullptr, "The compiler made no program for " + _strName);
    // Declared after pProgram, so on a failure the pending sources are cleared before the program
    // is deleted.
    CSourcesGuard sources(*this);
    if (_Script->IsKindOf(CSourceScript::StaticTypeId()))
    {
        AddSource(CTypedResourceHandle<CSourceScript>(_Script));
        Build(pProgram.get());
        Compile(pProgram.get());
    }
    else
    {
        // Any script that is not a source script is taken as precompiled, so nothing is pending,
        // built or compiled.
        pProgram->LoadObject(CTypedResourceHandle<CObjectScript>(_Script));
    }
    pProgram->AddReference();
    // Cached before release(), so the unique_ptr still owns the program if inserting into the map
    // throws.
    m_Programs[key] = pProgram.get();
    return pProgram.release();
}

CProgram* CScriptCompiler::GetProgram(const CTypedResourceHandle<CScriptProject>& _Project)
{
    ZK_CHECK(_Project.IsValid(), "A program needs a valid script project");
    const Base::CCRCString key(_Project->GetName());
    if (CProgram* pCached = FindProgram(key))
    {
        pCached->AddReference();
        return pCached;
    }

    std::unique_ptr<CProgram> pProgram(CreateProgram(_Project->GetName(), _Project->GetEntryPoint()));
    ZK_CHECK(pProgram != nullptr, "The compiler made no program for " + _Project->GetName());
    CSourcesGuard sources(*this);
    for (const CTypedResourceHandle<CSourceScript>& script : _Project->GetScripts())
        AddSource(script);
    Build(pProgram.get());
    Compile(pProgram.get());
    pProgram->AddReference();
    m_Programs[key] = pProgram.get();
    return pProgram.release();
}

void CScriptCompiler::ReleaseProgram(CProgram* _pProgram)
{
    if (!_pProgram)
        return;
    _pProgram->RemoveReference();
    if (_pProgram->IsReferenced())
        return;
    auto it = m_Programs.find(Base::CCRCString(_pProgram->GetName()));
    // The entry is erased only if it holds this very program, and before the delete, so that the
    // map keeps no dangling pointer.
    if (it != m_Programs.end() && it->second == _pProgram)
        m_Programs.erase(it);
    _pProgram->Shutdown();
    delete _pProgram;
}

CProgram* CScriptCompiler::FindProgram(const Base::CCRCString& _Name) const
{
    auto it = m_Programs.find(_Name);
    return it == m_Programs.end() ? nullptr : it->second;
}

bool CScriptCompiler::AddSource(const CTypedResourceHandle<CSourceScript>& _Script)
{
    ZK_CHECK(_Script.IsValid(), "A pending source must be a valid script");
    // The first script of a key is kept: a project listing one file twice adds it once, and the
    // second call returns false.
    return m_Sources.emplace(GetSourceKey(*_Script.Get()), _Script).second;
}
} // namespace Engine
