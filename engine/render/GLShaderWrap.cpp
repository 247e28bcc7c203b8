/*
 * Builds a separable program holding one shader stage and ties its lifetime to a wrapper object.
 * Create returns null after logging the reason when the driver lacks support or the link fails.
 */
#include "engine/render/GLShaderWrap.h"

#include "foundation/Logger.h"

#include <epoxy/gl.h>

#include <vector>

namespace Engine
{
CGLShaderWrap::~CGLShaderWrap()
{
    // Needs the context current; GL ignores the name 0.
    glDeleteProgram(m_uProgram);
}

bool CGLShaderWrap::IsSupported()
{
    // epoxy gives the version as ten times major plus minor: 4.1 is 41, while 3.3 is 33 and needs
    // the extension.
    return epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_separate_shader_objects");
}

CGLShaderWrap* CGLShaderWrap::Create(bool _bVertex, const Base::CString& _strCode)
{
    if (!IsSupported())
    {
        Base::CLogger::GetInstance().Log(
            "The shader could not be created: the driver has no separable programs", Base::LogLevel::Error);
        return nullptr;
    }
    const char* pText = _strCode.c_str();
    const GLuint uProgram =
        glCreateShaderProgramv(_bVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, 1, &pText);
    // Starting at 0 sends a failed creation down the same path as a failed link.
    GLint iLinked = 0;
    if (uProgram != 0)
        glGetProgramiv(uProgram, GL_LINK_STATUS, &iLinked);
    if (!iLinked)
    {
        Base::CString strLog;
        if (uProgram != 0)
        {
            GLint iLength = 0;
            glGetProgramiv(uProgram, GL_INFO_LOG_LENGTH, &iLength);
            std::vector<char> log(size_t(std::max(iLength, 1)), '\0');
            glGetProgramInfoLog(uProgram, GLsizei(log.size()), nullptr, log.data());
            strLog = log.data();
            glDeleteProgram(uProgram);
        }
        Base::CLogger::GetInstance().Log("The shader could not be created: " + strLog, Base::LogLevel::Error);
        return nullptr;
    }
    return new CGLShaderWrap(_bVertex, uProgram);
}
} // namespace Engine
