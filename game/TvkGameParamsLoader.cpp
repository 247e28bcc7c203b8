/*
 * Fills parameter and resource path data from text documents. Both loaders follow the same path:
 * CreateHandle obtains a resource of the matching type by name, and Load casts the handle back to
 * that type, parses the stream and walks the root's direct children.
 */
#include "game/TvkGameParamsLoader.h"

#include "game/GameParamsData.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"

namespace Game
{
void CTvkGameParamsLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                uint32_t /*_uSize*/)
{
    CGameParamsData* pData = Base::DynamicCast<CGameParamsData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Game parameters are loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    // Nothing is cleared or filtered here: entries are added to whatever the data already holds,
    // and a repeated name is passed to Add again.
    for (const Engine::CTvkNode* pEntry = document.GetRoot()->GetFirstChild(); pEntry;
         pEntry = pEntry->GetNextSibling())
        pData->Add(pEntry->GetName(), Base::ConvertToFloat(pEntry->GetValue()));
}

Engine::CResourceHandle CTvkGameParamsLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CGameParamsData>(_strName);
}

void CTvkGameResourcePathsLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                       uint32_t /*_uSize*/)
{
    CGameResourcePathsData* pData = Base::DynamicCast<CGameResourcePathsData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Game resource paths are loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    // The values are only wrapped as file names; the resources they name are not loaded here.
    for (const Engine::CTvkNode* pEntry = document.GetRoot()->GetFirstChild(); pEntry;
         pEntry = pEntry->GetNextSibling())
        pData->Add(pEntry->GetName(), Base::CFileName(pEntry->GetValue()));
}

Engine::CResourceHandle CTvkGameResourcePathsLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CGameResourcePathsData>(_strName);
}
} // namespace Game
