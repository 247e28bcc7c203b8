#pragma once

// Engine::CScriptCompiler: turns one script or a whole script project into a
// program (Program.h) and caches the programs by the CRC of their name, so each
// is compiled once and shared. The concrete compilers (the script layer's and
// the shaders') make the programs (CreateProgram) and hand them the pending
// sources (Build).
//
// The pending sources are a map keyed by file name: Build sees each file once
// and in ascending order of its full file name, whatever the project's order.
// The cache keeps a program whether it compiled or not.

#include "engine/resources/Program.h"
#include "engine/resources/ResourceHandle.h"
#include "engine/resources/Script.h"
#include "engine/resources/ScriptProject.h"

#include "foundation/CRCString.h"
#include "foundation/FileName.h"

#include <map>

namespace Engine
{
class CScriptCompiler
{
    ZK_DECLARE_ROOT_TYPE(CScriptCompiler)

    using SourceMap = std::map<Base::CFileName, CTypedResourceHandle<CSourceScript>>;
    using ProgramMap = std::map<Base::CCRCString, CProgram*>;

    CScriptCompiler() = default;
    CScriptCompiler(const CScriptCompiler&) = delete;
    CScriptCompiler& operator=(const CScriptCompiler&) = delete;

    virtual bool Init() { return true; }
    // Shuts down and deletes every cached program. A program still referenced
    // is logged first: whoever holds it must not use it afterwards.
    virtual void Shutdown();
    // Deletes the programs still cached (without shutting them down).
    virtual ~CScriptCompiler();
    // Hands the pending sources to the program; nothing here.
    virtual void Build(CProgram* /*_pProgram*/) {}
    // The program's Compile.
    virtual void Compile(CProgram* _pProgram);
    // Frees a bounded share of the programs' garbage; called once a frame.
    // Nothing here.
    virtual void CollectGarbageStep() {}
    // A new program (its Init done) of the compiler's kind.
    virtual CProgram* CreateProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint) = 0;

    // The program cached under the name, with one more reference; made on the
    // first request: from a source script, it is built and compiled; from an
    // object script, it loads the object.
    CProgram* GetProgram(const Base::CString& _strName, const CTypedResourceHandle<CScript>& _Script);
    // The program of the project (cached under the project's resource name),
    // built from its sources and compiled on the first request.
    CProgram* GetProgram(const CTypedResourceHandle<CScriptProject>& _Project);
    // Drops one reference; the last one removes the program from the cache,
    // shuts it down and deletes it. Null does nothing.
    void ReleaseProgram(CProgram* _pProgram);
    // The cached program, or null; adds no reference.
    CProgram* FindProgram(const Base::CCRCString& _Name) const;

    // Adds the script to the pending sources under its file name; false, adding
    // nothing, when that file is pending already.
    bool AddSource(const CTypedResourceHandle<CSourceScript>& _Script);
    const SourceMap& GetSources() const { return m_Sources; }
    const ProgramMap& GetPrograms() const { return m_Programs; }

protected:
    void ClearSources() { m_Sources.clear(); }

private:
    class CSourcesGuard;

    SourceMap m_Sources;
    ProgramMap m_Programs;
};
} // namespace Engine
