#pragma once

// Engine::CShaderManager: the base of the shader facility that a renderer
// creates at Init (CRenderer::CreateShaderManager) and deletes at Shutdown. It
// hands out the built-in default shader sources, holds the vertex and pixel
// shader compilers (given by the concrete manager) and makes shaders from
// shader scripts, sharing their programs by name. The game draws with the
// fixed-function emulation: no shader is built or bound while it runs.

#include "engine/resources/ResourceHandle.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

namespace Base
{
class CBuffer;
}

namespace Engine
{
class CPixelShader;
class CRenderer;
class CScript;
class CShaderCompiler;
class CVertexShader;

class CShaderManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CShaderManager, Base::IUncopyable)

    CShaderManager() = default;
    // Shuts the compilers down and deletes them.
    ~CShaderManager() override;

    virtual const Base::CBuffer& GetDefaultPixelShaderSource() = 0;
    virtual const Base::CBuffer& GetDefaultVertexShaderSource() = 0;

    // The program of that name from the kind's compiler (made from the script
    // on the first request), a new shader over it, its Init done.
    CVertexShader* CreateVertexShader(const Base::CString& _strName, const CTypedResourceHandle<CScript>& _Script);
    CPixelShader* CreatePixelShader(const Base::CString& _strName, const CTypedResourceHandle<CScript>& _Script);
    // Releases the program through its compiler, shuts the shader down and deletes it.
    void DestroyVertexShader(CVertexShader* _pShader);
    void DestroyPixelShader(CPixelShader* _pShader);

    CShaderCompiler* GetVertexShaderCompiler() const { return m_pVertexCompiler; }
    CShaderCompiler* GetPixelShaderCompiler() const { return m_pPixelCompiler; }
    CRenderer* GetRenderer() const { return m_pRenderer; }

protected:
    // Takes ownership of the compilers (their Init is run).
    void SetCompilers(CShaderCompiler* _pVertexCompiler, CShaderCompiler* _pPixelCompiler);
    void SetRenderer(CRenderer* _pRenderer) { m_pRenderer = _pRenderer; }

private:
    CShaderCompiler* m_pVertexCompiler = nullptr;
    CShaderCompiler* m_pPixelCompiler = nullptr;
    CRenderer* m_pRenderer = nullptr;
};
} // namespace Engine
