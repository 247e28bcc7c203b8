#pragma once

// Engine::CGLShaderManager: the shader manager of the OpenGL back end, with the
// GLSL vertex and pixel compilers and the two default sources (each held as
// its text followed by one zero byte):
// - pixel: the interpolated colour times the texture at the coordinates;
// - vertex: the position as a row vector times "ModelProjMatrix" (the engine's
//   16 floats as they are), texture coordinates and colour passed on.
// The varyings have explicit locations, so that the stages also match as
// separable programs.

#include "engine/render/ShaderManager.h"

namespace Engine
{
class CGLShaderManager : public CShaderManager
{
    ZK_DECLARE_TYPE(CGLShaderManager, CShaderManager)

    // Makes the compilers; shaders are created through _pRenderer.
    explicit CGLShaderManager(CRenderer* _pRenderer);
    ~CGLShaderManager() override;

    const Base::CBuffer& GetDefaultPixelShaderSource() override;
    const Base::CBuffer& GetDefaultVertexShaderSource() override;
};
} // namespace Engine
