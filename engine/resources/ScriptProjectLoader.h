#pragma once

// Engine::CScriptProjectLoader: the script project format "pvkproj", a text
// tree without the resource header:
//
//     ROOT
//     {
//         Name VUN
//         Files
//         {
//             File Data\Scripts\Main.zkass
//             File Data\Scripts\Level.zkass
//         }
//     }
//
// "Name" renames the project resource (the compiler caches its program under
// that name); a project without "Name" keeps its path name. Every child of
// "Files", whatever its name, is a script source loaded through the resource
// manager, kept in file order.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CScriptProjectLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CScriptProjectLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CScriptProjectLoaderFactory = CTypedResourceLoaderFactory<CScriptProjectLoader>;
} // namespace Engine
