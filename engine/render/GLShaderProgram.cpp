/*
 * Compiles GLSL text by giving it to the driver for a trial and finds where its uniforms are. Both
 * compile entry points end in CompileText, which stores the code, tries it when a context exists,
 * reports through Check and records the result. CreateParameter relies on that stored code and
 * result, so compiling has to come first. The GL objects made here are temporary and are deleted
 * before each function returns.
 */
#include "engine/render/GLShaderProgram.h"

#include "engine/render/GLRenderer.h"
#include "engine/render/GLShaderWrap.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <epoxy/gl.h>

#include <vector>

namespace Engine
{
namespace
{
// A GL context is current while an OpenGL renderer is active.
bool HasGLContext()
{
    return Base::DynamicCast<CGLRenderer>(CRenderer::GetActive(), false) != nullptr;
}

GLenum StageOf(ShaderKind::Type _eKind)
{
    return _eKind == ShaderKind::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
}

// Compiles the text; false with the driver's log when it fails.
bool CompileWithDriver(ShaderKind::Type _eKind, const Base::CString& _strCode, Base::CString& _strLog)
{
    const GLuint uShader = glCreateShader(StageOf(_eKind));
    const char* pText = _strCode.c_str();
    // The null length array makes GL read the text up to its zero byte.
    glShaderSource(uShader, 1, &pText, nullptr);
    glCompileShader(uShader);
    GLint iStatus = 0;
    glGetShaderiv(uShader, GL_COMPILE_STATUS, &iStatus);
    if (!iStatus)
    {
        GLint iLength = 0;
        glGetShaderiv(uShader, GL_INFO_LOG_LENGTH, &iLength);
        // The reported length counts the terminator and is 0 when there is no log; at least one
        // byte keeps the string terminated even then.
        std::vector<char> log(size_t(std::max(iLength, 1)), '\0');
        glGetShaderInfoLog(uShader, GLsizei(log.size()), nullptr, log.data());
        _strLog = log.data();
    }
    // Only the status and the log are needed, so the shader goes whether or not it compiled.
    glDeleteShader(uShader);
    return iStatus != 0;
}
} // namespace

CGLShaderProgram::CGLShaderProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint,
                                   ShaderKind::Type _eKind)
    : CShaderProgram(_strName, _strEntryPoint), m_eKind(_eKind)
{
}

void CGLShaderProgram::Check(const Base::CString& _strMessage, const Base::CString& _strError,
                             const Base::CString& _strCompilerOutput)
{
    static const uint32_t s_uCategory = Base::CLogger::GetInstance().RegisterCategory("Cg Library");
    Base::CLogger::GetInstance().Log(_strMessage, Base::LogLevel::Information, s_uCategory);
    // An empty error means success, so such a call only logs its message.
    if (_strError.IsEmpty())
        return;
    const Base::CString strReport =
        _strMessage + "\nError:" + _strError + "\r\n" + "Compiler Output:" + _strCompilerOutput;
    Base::FailCheck("error != CG_COMPILER_ERROR", strReport);
}

bool CGLShaderProgram::CompileText(const CScript& _Script)
{
    // GLSL starts at main(); another entry point has no meaning for it.
    SetCode(_Script.GetSource());
    // Stays true without a context, so text that no driver has seen counts as compiled.
    bool bCompiled = true;
    Base::CString strLog;
    if (HasGLContext())
        bCompiled = CompileWithDriver(m_eKind, GetCode(), strLog);
    Check("Compiling " + GetName(),
          bCompiled ? Base::CString() : Base::CString("The program has compile errors"), strLog);
    SetCompiled(bCompiled);
    return bCompiled;
}

bool CGLShaderProgram::CompileFromSource()
{
    const CScript* pSource = GetSource().Get();
    if (!pSource)
        return false;
    return CompileText(*pSource);
}

bool CGLShaderProgram::CompileFromObject(const CTypedResourceHandle<CObjectScript>& _Script)
{
    if (!_Script.IsValid())
        return false;
    return CompileText(*_Script.Get());
}

CShaderParameter* CGLShaderProgram::CreateParameter(const Base::CString& _strName)
{
    GLint iLocation = -1;
    // The support test comes before glCreateShaderProgramv, which needs GL 4.1 or the separable
    // programs extension; if any condition fails, the location stays -1.
    if (HasGLContext() && IsCompiled() && CGLShaderWrap::IsSupported())
    {
        // The location in a program linked from the same text, as the
        // renderer's stage object is.
        const char* pText = GetCode().c_str();
        const GLuint uProgram = glCreateShaderProgramv(StageOf(m_eKind), 1, &pText);
        if (uProgram != 0)
        {
            // GL also answers -1 for a uniform that is declared but has no effect on the output,
            // so -1 does not prove a misspelt name.
            iLocation = glGetUniformLocation(uProgram, _strName.c_str());
            glDeleteProgram(uProgram);
        }
    }
    Check("Getting parameter");
    return new CShaderParameter(iLocation);
}
} // namespace Engine
