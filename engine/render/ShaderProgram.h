#pragma once

// Engine::CShaderProgram: the compiled form of one shader source (a program of
// the shader compilers, ShaderCompiler.h), with its parameters by name.
// Engine::CShaderParameter: a named constant of a program, reference counted;
// its register is where the renderer sets its value (a uniform location in
// the OpenGL back end, -1 when the program has no such uniform).

#include "engine/resources/Program.h"

#include "foundation/CRCString.h"
#include "foundation/Managed.h"

#include <map>

namespace Engine
{
class CShaderParameter : public Base::IManaged
{
    ZK_DECLARE_TYPE(CShaderParameter, Base::IManaged)

    explicit CShaderParameter(int32_t _iRegister) : m_iRegister(_iRegister) {}
    ~CShaderParameter() override = default;

    int32_t GetRegister() const { return m_iRegister; }

private:
    int32_t m_iRegister;
};

class CShaderProgram : public CProgram
{
    ZK_DECLARE_TYPE(CShaderProgram, CProgram)

    using ParameterMap = std::map<Base::CCRCString, CShaderParameter*>;

    CShaderProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint);
    // Deletes the parameters still registered.
    ~CShaderProgram() override;

    // Releases every parameter once; those no longer referenced are deleted.
    void Shutdown() override;
    // The compiler's paths: an object script, or the source set by SetSource.
    bool LoadObject(const CTypedResourceHandle<CObjectScript>& _Script) override { return CompileFromObject(_Script); }
    bool Compile() override { return CompileFromSource(); }
    // Shader programs are not called.
    bool Call(const std::vector<CScriptArgument>*, int32_t, int32_t) override { return false; }

    virtual bool CompileFromObject(const CTypedResourceHandle<CObjectScript>& _Script) = 0;
    virtual bool CompileFromSource() = 0;
    // A new parameter for the name (not registered).
    virtual CShaderParameter* CreateParameter(const Base::CString& _strName) = 0;

    // The registered parameter with one more reference, or a new one made by
    // CreateParameter, referenced and registered under the name.
    CShaderParameter* GetParameter(const Base::CString& _strName);
    // The registered parameter, or null; adds no reference.
    CShaderParameter* FindParameter(const Base::CCRCString& _Name) const;
    // Removes a reference; the last one deletes the parameter.
    void ReleaseParameter(CShaderParameter* _pParameter);
    const ParameterMap& GetParameters() const { return m_Parameters; }

    void SetSource(const CTypedResourceHandle<CScript>& _Source) { m_Source = _Source; }
    const CTypedResourceHandle<CScript>& GetSource() const { return m_Source; }

private:
    CTypedResourceHandle<CScript> m_Source;
    ParameterMap m_Parameters;
};
} // namespace Engine
