#pragma once

// Engine::CGLShaderWrap: a GLSL shader stage as a separable program object
// (glCreateShaderProgramv), the OpenGL back end's shader object. CGLRenderer
// binds the stages into its program pipeline while its shader switches are on
// (never in the game).

#include "engine/render/LibShaderWrap.h"

#include "foundation/String.h"

#include <cstdint>

namespace Engine
{
class CGLShaderWrap : public CLibShaderWrap
{
    ZK_DECLARE_TYPE(CGLShaderWrap, CLibShaderWrap)

    ~CGLShaderWrap() override;

    uint32_t GetProgram() const { return m_uProgram; }
    bool IsVertex() const { return m_bVertex; }

    // True when the current context has separable programs (GL 4.1 or
    // ARB_separate_shader_objects); without them no stage can be made.
    static bool IsSupported();
    // The stage made from the GLSL code, or null (logged) when the driver
    // refuses it or has no separable programs. A GL context must be current.
    static CGLShaderWrap* Create(bool _bVertex, const Base::CString& _strCode);

private:
    CGLShaderWrap(bool _bVertex, uint32_t _uProgram) : m_uProgram(_uProgram), m_bVertex(_bVertex) {}

    uint32_t m_uProgram;
    bool m_bVertex;
};
} // namespace Engine
