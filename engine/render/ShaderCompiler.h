#pragma once

// The shader compilers: script compilers (ScriptCompiler.h) whose programs are
// shader programs, cached by name like every program. Build hands the program
// the one pending source; Compile runs its compile-from-source.
// Engine::CGLShaderCompiler<kind> makes the OpenGL back end's programs
// (GLSL compiled by the driver).

#include "engine/render/GLShaderProgram.h"
#include "engine/resources/ScriptCompiler.h"
#include "engine/resources/ScriptLoader.h"

namespace Engine
{
class CShaderCompiler : public CScriptCompiler
{
    ZK_DECLARE_TYPE(CShaderCompiler, CScriptCompiler)

    // The program's source := the first pending script.
    void Build(CProgram* _pProgram) override;
    // The stage of the compiler's programs.
    virtual ShaderKind::Type GetKind() const = 0;
};

class CVertexShaderCompiler : public CShaderCompiler
{
    ZK_DECLARE_TYPE(CVertexShaderCompiler, CShaderCompiler)

    ShaderKind::Type GetKind() const override { return ShaderKind::Vertex; }
};

class CPixelShaderCompiler : public CShaderCompiler
{
    ZK_DECLARE_TYPE(CPixelShaderCompiler, CShaderCompiler)

    ShaderKind::Type GetKind() const override { return ShaderKind::Pixel; }
};

template <class TKind>
class CGLShaderCompiler : public TKind
{
    ZK_DECLARE_TYPE(CGLShaderCompiler, TKind)

    // A new GLSL program of the compiler's stage, its Init done.
    CProgram* CreateProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint) override
    {
        CGLShaderProgram* pProgram = new CGLShaderProgram(_strName, _strEntryPoint, this->GetKind());
        pProgram->Init();
        return pProgram;
    }
};

using CGLVertexShaderCompiler = CGLShaderCompiler<CVertexShaderCompiler>;
using CGLPixelShaderCompiler = CGLShaderCompiler<CPixelShaderCompiler>;
} // namespace Engine
