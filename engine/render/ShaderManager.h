#pragma once

// Engine::CShaderManager: the base of the shader facility that a renderer
// creates at Init (CRenderer::CreateShaderManager) and deletes at Shutdown. It
// hands out the built-in default shader sources; the concrete manager adds
// the compilers. The game draws with the fixed-function emulation: no shader
// is built or bound while it runs.

#include "foundation/Uncopyable.h"

namespace Base
{
class CBuffer;
}

namespace Engine
{
class CShaderManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CShaderManager, Base::IUncopyable)

    CShaderManager() = default;
    ~CShaderManager() override = default;

    virtual const Base::CBuffer& GetDefaultPixelShaderSource() = 0;
    virtual const Base::CBuffer& GetDefaultVertexShaderSource() = 0;
};
} // namespace Engine
