/*
 * Forwards each shader's life cycle to the renderer: Init makes the shader object from the
 * program's code, Activate binds it and Shutdown destroys it, so Init has to come first.
 */
#include "engine/render/Shader.h"

#include "engine/render/Renderer.h"

namespace Engine
{
void CShader::SetParameter(const Base::CString& _strName, const float* _pValue)
{
    // FindParameter adds no reference, so setting the same constant every frame keeps only the one
    // reference that GetParameter took when it first made the parameter.
    CShaderParameter* pParameter = m_pProgram->FindParameter(Base::CCRCString(_strName));
    if (!pParameter)
        pParameter = m_pProgram->GetParameter(_strName);
    m_pRenderer->SetVertexShaderConstant(pParameter, _pValue);
}

bool CVertexShader::Init()
{
    m_pShaderObject = m_pRenderer->CreateVertexShader(m_pProgram->GetCode());
    return true;
}

void CVertexShader::Shutdown()
{
    m_pRenderer->DestroyVertexShader(m_pShaderObject);
    m_pShaderObject = nullptr;
}

void CVertexShader::Activate()
{
    m_pRenderer->SetVertexShader(m_pShaderObject);
}

bool CPixelShader::Init()
{
    m_pShaderObject = m_pRenderer->CreatePixelShader(m_pProgram->GetCode());
    return true;
}

void CPixelShader::Shutdown()
{
    m_pRenderer->DestroyPixelShader(m_pShaderObject);
    m_pShaderObject = nullptr;
}

void CPixelShader::Activate()
{
    m_pRenderer->SetPixelShader(m_pShaderObject);
}
} // namespace Engine
