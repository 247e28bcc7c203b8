/*
 * Hands the first pending script to a shader program as its source; with none pending, the
 * program's source stays as it was.
 */
#include "engine/render/ShaderCompiler.h"

namespace Engine
{
void CShaderCompiler::Build(CProgram* _pProgram)
{
    CShaderProgram* pProgram = Base::DynamicCast<CShaderProgram>(_pProgram, true);
    if (!GetSources().empty())
        pProgram->SetSource(GetSources().begin()->second);
}
} // namespace Engine
