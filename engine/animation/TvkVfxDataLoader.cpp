/*
 * Fills a visual effect resource with its figure, animation and loop flag from a text tree. Each
 * key is looked up separately, so an effect can load without a figure or an animation; CVfx::Play
 * handles that case when it is played.
 */
#include "engine/animation/TvkVfxDataLoader.h"

#include "engine/animation/VfxData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"

namespace Engine
{
CResourceHandle CTvkVfxDataLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CVfxData>(_strName);
}

void CTvkVfxDataLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t /*_uSize*/)
{
    CVfxData* pData = Base::DynamicCast<CVfxData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A visual effect is loaded into no resource");
    CTvkDocument Document;
    Document.Read(_Reader);
    const CTvkNode* pRoot = Document.GetRoot();
    // The generic handle from the resource manager is wrapped in a typed one here, and likewise
    // for the animation below.
    if (const CTvkNode* pNode = pRoot->FindNode("CompositeController"))
        pData->SetCompositeController(
            CTypedResourceHandle<CCompositeControllerData>(GetResourceManager().LoadResource(pNode->GetValueString())));
    if (const CTvkNode* pNode = pRoot->FindNode("Animation"))
        pData->SetAnimation(CTypedResourceHandle<CAnimation>(GetResourceManager().LoadResource(pNode->GetValueString())));
    if (const CTvkNode* pNode = pRoot->FindNode("Loop"))
        pData->SetLoop(Base::ConvertToBool(pNode->GetValue()));
}
} // namespace Engine
