#pragma once

// Engine::CGLShaderWrap: a GLSL shader stage as a separable program object
// (glCreateShaderProgramv), the OpenGL back end's shader object. The stages
// bound by SetVertexShader / SetPixelShader are remembered as the device's
// state (one context per process); SetConstant sets a 4 x 4 matrix constant
// (the engine's 16 floats as they are, like the fixed-function transform) on
// the bound vertex stage, or the pixel stage when no vertex stage is bound.
// The shader switches of the renderer stay off in the game: nothing draws
// with these stages.

#include "engine/render/LibShaderWrap.h"

#include "foundation/String.h"

#include <cstdint>

namespace Engine
{
class CShaderParameter;

class CGLShaderWrap : public CLibShaderWrap
{
    ZK_DECLARE_TYPE(CGLShaderWrap, CLibShaderWrap)

    ~CGLShaderWrap() override;

    uint32_t GetProgram() const { return m_uProgram; }
    bool IsVertex() const { return m_bVertex; }

    // The stage made from the GLSL code, or null (logged) when the driver
    // refuses it. A GL context must be current.
    static CGLShaderWrap* Create(bool _bVertex, const Base::CString& _strCode);
    static void Destroy(CLibShaderWrap* _pShader);
    static void Bind(bool _bVertex, CLibShaderWrap* _pShader);
    static CGLShaderWrap* GetBound(bool _bVertex);
    static void SetConstant(const CShaderParameter* _pParameter, const float* _pData);

private:
    CGLShaderWrap(bool _bVertex, uint32_t _uProgram) : m_uProgram(_uProgram), m_bVertex(_bVertex) {}

    uint32_t m_uProgram;
    bool m_bVertex;
};
} // namespace Engine
