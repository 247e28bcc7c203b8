#pragma once

// Engine::CLibShaderWrap: a shader object of the renderer's device, made from a
// program's code by CRenderer::CreateVertexShader / CreatePixelShader.
// Engine::CGLShaderWrap (GLShaderWrap.h) is the OpenGL back end's.

#include "foundation/TypeId.h"

namespace Engine
{
class CLibShaderWrap
{
    ZK_DECLARE_ROOT_TYPE(CLibShaderWrap)

    CLibShaderWrap() = default;
    CLibShaderWrap(const CLibShaderWrap&) = delete;
    CLibShaderWrap& operator=(const CLibShaderWrap&) = delete;
    virtual ~CLibShaderWrap() = default;
};
} // namespace Engine
