/*
 * Supplies the shader manager with its GLSL compilers and with two built-in shader texts, each
 * turned into a buffer when first asked for. Construction sets the renderer, then the compilers,
 * and logs through the shader program's check, as destruction does.
 */
#include "engine/render/GLShaderManager.h"

#include "engine/render/ShaderCompiler.h"

#include "foundation/Buffer.h"

#include <cstring>

namespace Engine
{
namespace
{
const char* const DefaultPixelShader = R"(#version 330 core
#extension GL_ARB_separate_shader_objects : enable
layout(location = 0) in vec4 color;
layout(location = 1) in vec2 texCoord;
uniform sampler2D decal;
out vec4 outColor;
void main()
{
    outColor = color * texture(decal, texCoord);
}
)";

// The matrix uniform is named ModelProjMatrix because the renderer looks it up by that name.
const char* const DefaultVertexShader = R"(#version 330 core
#extension GL_ARB_separate_shader_objects : enable
layout(location = 0) in vec3 pos;
layout(location = 1) in vec4 col;
layout(location = 2) in vec2 tex;
uniform mat4 ModelProjMatrix;
layout(location = 0) out vec4 color;
layout(location = 1) out vec2 texCoord;
void main()
{
    gl_Position = ModelProjMatrix * vec4(pos, 1.0);
    texCoord = tex;
    color = col;
}
)";

Base::CBuffer MakeSource(const char* _pText)
{
    Base::CBuffer buffer;
    // strlen leaves out the terminator, so one byte is added to keep it: a text of 3 characters
    // gives a buffer of 4 bytes.
    buffer.Append(_pText, uint32_t(std::strlen(_pText) + 1));
    return buffer;
}
} // namespace

CGLShaderManager::CGLShaderManager(CRenderer* _pRenderer)
{
    SetRenderer(_pRenderer);
    SetCompilers(new CGLVertexShaderCompiler(), new CGLPixelShaderCompiler());
    CGLShaderProgram::Check("Creating Context");
}

CGLShaderManager::~CGLShaderManager()
{
    CGLShaderProgram::Check("Destroying Context");
}

const Base::CBuffer& CGLShaderManager::GetDefaultPixelShaderSource()
{
    // Built once and shared by all managers, so the returned reference outlives each of them.
    static const Base::CBuffer s_Source = MakeSource(DefaultPixelShader);
    return s_Source;
}

const Base::CBuffer& CGLShaderManager::GetDefaultVertexShaderSource()
{
    static const Base::CBuffer s_Source = MakeSource(DefaultVertexShader);
    return s_Source;
}
} // namespace Engine
