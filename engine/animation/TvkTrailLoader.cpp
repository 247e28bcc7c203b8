/*
 * Copies the optional settings of a trail from a text tree into its resource. Load parses the
 * document once and then looks up each key on its own, so the keys may stand in any order and none
 * depends on another.
 */
#include "engine/animation/TvkTrailLoader.h"

#include "engine/animation/TrailData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"

namespace Engine
{
CResourceHandle CTvkTrailLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CTrailData>(_strName);
}

void CTvkTrailLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t /*_uSize*/)
{
    CTrailData* pData = Base::DynamicCast<CTrailData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A trail is loaded into no resource");
    CTvkDocument Document;
    Document.Read(_Reader);
    const CTvkNode* pRoot = Document.GetRoot();
    // A setter is called only when its key is found; otherwise the value already in the resource
    // stays, as nothing is reset first.
    if (const CTvkNode* pNode = pRoot->FindNode("SampleLifeTime"))
        pData->SetSampleLifeTime(Base::ConvertToFloat(pNode->GetValue()));
    if (const CTvkNode* pNode = pRoot->FindNode("MaxSampleCount"))
        pData->SetMaxSampleCount(Base::ConvertToUInt(pNode->GetValue()));
    if (const CTvkNode* pNode = pRoot->FindNode("SampleSize"))
        pData->SetSampleSize(pNode->GetValueFloat2());
    if (const CTvkNode* pNode = pRoot->FindNode("SampleMaterial"))
        pData->SetSampleMaterial(CTypedResourceHandle<CMaterial>(GetResourceManager().LoadResource(pNode->GetValueString())));
}
} // namespace Engine
