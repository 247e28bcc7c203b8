#pragma once

// Engine::CScriptLoader: the loader base of script texts: the file's content
// becomes the script's source. Each concrete loader makes its own script form
// in CreateHandle: the four shader loaders below, and the script layer's.
//
// The shader scripts are typed by kind (0 pixel, 1 vertex) and form (0 source,
// 1 object): Engine::CShaderScript<kind, form>.
//
//   "pssource"  CPixelShaderSourceLoader   CShaderScript<0, 0>
//   "psobject"  CPixelShaderObjectLoader   CShaderScript<0, 1>
//   "vssource"  CVertexShaderSourceLoader  CShaderScript<1, 0>
//   "vsobject"  CVertexShaderObjectLoader  CShaderScript<1, 1>

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Script.h"

namespace Engine
{
namespace ShaderKind
{
enum Type : int
{
    Pixel = 0,
    Vertex = 1
};
}

template <int Kind, int Form>
class CShaderScript : public CTypedScript<Form>
{
    ZK_DECLARE_TYPE(CShaderScript, CTypedScript<Form>)

    CShaderScript() = default;
    ~CShaderScript() override = default;

    static CShaderScript* CreateResource() { return new CShaderScript(); }
};

class CScriptLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CScriptLoader, CResourceLoader)

    // Reads _uSize characters and stores them as the script's source.
    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
};

template <int Kind, int Form>
class CShaderScriptLoader : public CScriptLoader
{
    ZK_DECLARE_TYPE(CShaderScriptLoader, CScriptLoader)

    CResourceHandle CreateHandle(const Base::CString& _strName) override
    {
        return GetResourceManager().template GetResource<CShaderScript<Kind, Form>>(_strName);
    }
};

class CPixelShaderSourceLoader : public CShaderScriptLoader<ShaderKind::Pixel, ScriptForm::Source>
{
    ZK_DECLARE_TYPE(CPixelShaderSourceLoader, CShaderScriptLoader)
};
class CPixelShaderObjectLoader : public CShaderScriptLoader<ShaderKind::Pixel, ScriptForm::Object>
{
    ZK_DECLARE_TYPE(CPixelShaderObjectLoader, CShaderScriptLoader)
};
class CVertexShaderSourceLoader : public CShaderScriptLoader<ShaderKind::Vertex, ScriptForm::Source>
{
    ZK_DECLARE_TYPE(CVertexShaderSourceLoader, CShaderScriptLoader)
};
class CVertexShaderObjectLoader : public CShaderScriptLoader<ShaderKind::Vertex, ScriptForm::Object>
{
    ZK_DECLARE_TYPE(CVertexShaderObjectLoader, CShaderScriptLoader)
};

using CPixelShaderSourceLoaderFactory = CTypedResourceLoaderFactory<CPixelShaderSourceLoader>;
using CPixelShaderObjectLoaderFactory = CTypedResourceLoaderFactory<CPixelShaderObjectLoader>;
using CVertexShaderSourceLoaderFactory = CTypedResourceLoaderFactory<CVertexShaderSourceLoader>;
using CVertexShaderObjectLoaderFactory = CTypedResourceLoaderFactory<CVertexShaderObjectLoader>;
} // namespace Engine
