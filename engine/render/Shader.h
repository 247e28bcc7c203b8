#pragma once

// Engine::CShader: a renderer shader object made from a shader program's code
// (Engine::CVertexShader, Engine::CPixelShader). The shader manager creates
// and destroys them (ShaderManager.h).

#include "engine/render/ShaderProgram.h"

namespace Engine
{
class CLibShaderWrap;
class CRenderer;

class CShader
{
    ZK_DECLARE_ROOT_TYPE(CShader)

    CShader(CShaderProgram* _pProgram, CRenderer* _pRenderer) : m_pProgram(_pProgram), m_pRenderer(_pRenderer) {}
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;
    virtual ~CShader() = default;

    // Makes the renderer's shader object from the program's code.
    virtual bool Init() = 0;
    // Destroys the renderer's shader object.
    virtual void Shutdown() = 0;
    // Binds the shader object.
    virtual void Activate() = 0;

    // Sets a 4 x 4 constant: the program's parameter of that name (made and
    // registered when the program has none yet) through the renderer's
    // SetVertexShaderConstant.
    void SetParameter(const Base::CString& _strName, const float* _pValue);

    CShaderProgram* GetProgram() const { return m_pProgram; }
    CLibShaderWrap* GetShaderObject() const { return m_pShaderObject; }

protected:
    CShaderProgram* m_pProgram;
    CRenderer* m_pRenderer;
    CLibShaderWrap* m_pShaderObject = nullptr;
};

class CVertexShader : public CShader
{
    ZK_DECLARE_TYPE(CVertexShader, CShader)

    using CShader::CShader;

    bool Init() override;
    void Shutdown() override;
    void Activate() override;
};

class CPixelShader : public CShader
{
    ZK_DECLARE_TYPE(CPixelShader, CShader)

    using CShader::CShader;

    bool Init() override;
    void Shutdown() override;
    void Activate() override;
};
} // namespace Engine
