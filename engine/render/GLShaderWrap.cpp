#include "engine/render/GLShaderWrap.h"

#include "engine/render/ShaderProgram.h"

#include "foundation/Logger.h"

#include <epoxy/gl.h>

#include <vector>

namespace Engine
{
namespace
{
CGLShaderWrap* g_pBoundVertex = nullptr;
CGLShaderWrap* g_pBoundPixel = nullptr;
} // namespace

CGLShaderWrap::~CGLShaderWrap()
{
    if (g_pBoundVertex == this)
        g_pBoundVertex = nullptr;
    if (g_pBoundPixel == this)
        g_pBoundPixel = nullptr;
    glDeleteProgram(m_uProgram);
}

CGLShaderWrap* CGLShaderWrap::Create(bool _bVertex, const Base::CString& _strCode)
{
    const char* pText = _strCode.c_str();
    const GLuint uProgram = glCreateShaderProgramv(_bVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, 1, &pText);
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

void CGLShaderWrap::Destroy(CLibShaderWrap* _pShader)
{
    delete Base::DynamicCast<CGLShaderWrap>(_pShader, true);
}

void CGLShaderWrap::Bind(bool _bVertex, CLibShaderWrap* _pShader)
{
    CGLShaderWrap* pShader = Base::DynamicCast<CGLShaderWrap>(_pShader, true);
    (_bVertex ? g_pBoundVertex : g_pBoundPixel) = pShader;
}

CGLShaderWrap* CGLShaderWrap::GetBound(bool _bVertex)
{
    return _bVertex ? g_pBoundVertex : g_pBoundPixel;
}

void CGLShaderWrap::SetConstant(const CShaderParameter* _pParameter, const float* _pData)
{
    const CGLShaderWrap* pShader = g_pBoundVertex ? g_pBoundVertex : g_pBoundPixel;
    if (!pShader || !_pParameter || !_pData || _pParameter->GetRegister() < 0)
        return;
    glProgramUniformMatrix4fv(pShader->m_uProgram, _pParameter->GetRegister(), 1, GL_FALSE, _pData);
}
} // namespace Engine
