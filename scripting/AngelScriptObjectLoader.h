#pragma once

// Scripting::CAngelScriptObjectLoader: the loader of compiled script object
// files ("zkaso"): plain text without the resource header, the whole file
// becoming the content of an Engine::CObjectScript. Programs are always built
// from source, so nothing makes such files; the format is registered like the
// sources' (AngelScriptSourceLoader.h) with the key "zkaso".

#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/Script.h"
#include "engine/resources/ScriptLoader.h"

namespace Scripting
{
class CAngelScriptObjectLoader : public Engine::CScriptLoader
{
    ZK_DECLARE_TYPE(CAngelScriptObjectLoader, Engine::CScriptLoader)

    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override
    {
        return GetResourceManager().GetResource<Engine::CObjectScript>(_strName);
    }
};

using CAngelScriptObjectLoaderFactory = Engine::CTypedResourceLoaderFactory<CAngelScriptObjectLoader>;
} // namespace Scripting
