#pragma once

// Scripting::CAngelScriptSourceLoader: the loader of script source files
// ("zkass"): plain text without the resource header, the whole file becoming
// the source of an Engine::CSourceScript. The game registers it through its
// factory:
//
//     CAngelScriptSourceLoaderFactory factory("zkass");
//     loaders.RegisterLoader("zkass", new Engine::CResourceInfo(Engine::ResourceEncoding::Text, "", "zkass",
//                                                               1, false, factory.Create("zkass"), nullptr));

#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/Script.h"
#include "engine/resources/ScriptLoader.h"

namespace Scripting
{
class CAngelScriptSourceLoader : public Engine::CScriptLoader
{
    ZK_DECLARE_TYPE(CAngelScriptSourceLoader, Engine::CScriptLoader)

    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override
    {
        return GetResourceManager().GetResource<Engine::CSourceScript>(_strName);
    }
};

using CAngelScriptSourceLoaderFactory = Engine::CTypedResourceLoaderFactory<CAngelScriptSourceLoader>;
} // namespace Scripting
