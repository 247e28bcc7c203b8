#pragma once

// Engine::CGLShaderProgram: a shader program of the OpenGL back end. Its
// sources are GLSL; the code handed to the renderer is the source text. When
// an OpenGL renderer is active (a context is current), compiling validates the
// text with the driver, and a compile error fails the check
// "error != CG_COMPILER_ERROR" with the driver's log as the compiler output.
// A parameter's register is the uniform location of its name (-1 when the
// program has none). Without a context, compiling keeps the text and
// parameters get -1.
//
// Every step is logged in the category "Cg Library", as the shader facility
// always has.

#include "engine/render/ShaderProgram.h"
#include "engine/resources/ScriptLoader.h"

namespace Engine
{
class CGLShaderProgram : public CShaderProgram
{
    ZK_DECLARE_TYPE(CGLShaderProgram, CShaderProgram)

    CGLShaderProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint, ShaderKind::Type _eKind);
    ~CGLShaderProgram() override = default;

    // The object script's text, compiled like a source.
    bool CompileFromObject(const CTypedResourceHandle<CObjectScript>& _Script) override;
    bool CompileFromSource() override;
    CShaderParameter* CreateParameter(const Base::CString& _strName) override;

    ShaderKind::Type GetKind() const { return m_eKind; }

    // Logs the message in the category "Cg Library" (registered on first use);
    // with a compile log, fails the check "error != CG_COMPILER_ERROR" with
    // the message, the error and the log as the compiler output.
    static void Check(const Base::CString& _strMessage, const Base::CString& _strError = Base::CString(),
                      const Base::CString& _strCompilerOutput = Base::CString());

private:
    bool CompileText(const CScript& _Script);

    ShaderKind::Type m_eKind;
};
} // namespace Engine
