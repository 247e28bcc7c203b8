/*
 * Builds shaders by pairing a program from the matching compiler with a renderer shader object,
 * and takes them apart again. SetCompilers has to run before the first shader is created. Shaders
 * have to be destroyed before the manager, because releasing their programs needs the compilers
 * that its destructor deletes.
 */
#include "engine/render/ShaderManager.h"

#include "engine/render/Shader.h"
#include "engine/render/ShaderCompiler.h"

#include "foundation/Assert.h"

namespace Engine
{
namespace
{
template <class TShader>
TShader* CreateShader(CShaderCompiler* _pCompiler, CRenderer* _pRenderer, const Base::CString& _strName,
                      const CTypedResourceHandle<CScript>& _Script)
{
    ZK_CHECK(_pCompiler != nullptr, "The shader manager has no compiler");
    // The program belongs to the compiler: the shader only borrows it, and DestroyShader gives it
    // back through ReleaseProgram.
    CShaderProgram* pProgram = Base::DynamicCast<CShaderProgram>(_pCompiler->GetProgram(_strName, _Script), true);
    TShader* pShader = new TShader(pProgram, _pRenderer);
    pShader->Init();
    return pShader;
}

// The compiler has to be the one that supplied the shader's program; a null shader is ignored
// before the compiler is touched.
void DestroyShader(CShaderCompiler* _pCompiler, CShader* _pShader)
{
    if (!_pShader)
        return;
    // The program is read from the shader, so this comes before the delete. Shutdown may follow
    // it, since it uses only the renderer and the shader object.
    _pCompiler->ReleaseProgram(_pShader->GetProgram());
    _pShader->Shutdown();
    delete _pShader;
}
} // namespace

CShaderManager::~CShaderManager()
{
    for (CShaderCompiler* pCompiler : {m_pVertexCompiler, m_pPixelCompiler})
    {
        // Both pointers are null when SetCompilers was never called.
        if (!pCompiler)
            continue;
        pCompiler->Shutdown();
        delete pCompiler;
    }
}

// The manager takes ownership: its destructor shuts down and deletes both compilers. Neither may
// be null, as Init is called on each without a test.
void CShaderManager::SetCompilers(CShaderCompiler* _pVertexCompiler, CShaderCompiler* _pPixelCompiler)
{
    m_pVertexCompiler = _pVertexCompiler;
    m_pPixelCompiler = _pPixelCompiler;
    m_pVertexCompiler->Init();
    m_pPixelCompiler->Init();
}

CVertexShader* CShaderManager::CreateVertexShader(const Base::CString& _strName,
                                                  const CTypedResourceHandle<CScript>& _Script)
{
    return CreateShader<CVertexShader>(m_pVertexCompiler, m_pRenderer, _strName, _Script);
}

CPixelShader* CShaderManager::CreatePixelShader(const Base::CString& _strName,
                                                const CTypedResourceHandle<CScript>& _Script)
{
    return CreateShader<CPixelShader>(m_pPixelCompiler, m_pRenderer, _strName, _Script);
}

void CShaderManager::DestroyVertexShader(CVertexShader* _pShader)
{
    DestroyShader(m_pVertexCompiler, _pShader);
}

void CShaderManager::DestroyPixelShader(CPixelShader* _pShader)
{
    DestroyShader(m_pPixelCompiler, _pShader);
}
} // namespace Engine
