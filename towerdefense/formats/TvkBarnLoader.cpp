/*
 * Reads and writes two small text formats through one pair of templates, instantiated for barn and
 * ship data. Load parses the stream into a document and copies the keys it finds into the resource
 * behind the handle; Save builds a document from the resource and writes it out at the end. Both
 * cast the handle's resource to TData and check the result before they touch the stream.
 */
#include "towerdefense/formats/TvkBarnLoader.h"

#include "towerdefense/formats/BarnData.h"
#include "towerdefense/formats/ShipData.h"
#include "towerdefense/formats/TextFormatHelpers.h"

#include "engine/animation/RtcData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/MathsConversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace TD
{
namespace
{
const Base::CCRCString& RtcKey()
{
    static const Base::CCRCString s_Key("Rtc");
    return s_Key;
}

const Base::CCRCString& SizeKey()
{
    static const Base::CCRCString s_Key("Size");
    return s_Key;
}
} // namespace

template <class TData>
void TTvkPreviewSceneLoader<TData>::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                         uint32_t /*_uSize*/)
{
    TData* pData = Base::DynamicCast<TData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A barn or ship is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    // An absent key leaves the scene as it is, while a key with an empty value passes an invalid
    // handle to SetRtc.
    if (const Engine::CTvkNode* pNode = document.GetRoot()->FindNode(RtcKey()))
        pData->SetRtc(LoadReference(*pNode));
    if (const Engine::CTvkNode* pNode = document.GetRoot()->FindNode(SizeKey()))
        pData->SetSize(pNode->GetValueFloat2());
}

template <class TData>
Engine::CResourceHandle TTvkPreviewSceneLoader<TData>::CreateHandle(const Base::CString& _strName)
{
    // Must ask for the same class that Load casts to, or the check there fails.
    return GetResourceManager().GetResource<TData>(_strName);
}

template <class TData>
void TTvkPreviewSceneSaver<TData>::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const TData* pData = Base::DynamicCast<TData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Cannot save an empty barn or ship handle");
    Engine::CTvkDocument document;
    if (pData->GetRtc().IsValid())
        document.GetRoot()->AddChild("Rtc", ReferenceName(pData->GetRtc()));
    document.GetRoot()->AddChild("Size", Maths::ToString(pData->GetSize()));
    document.Write(_Writer);
}

// The template bodies are in this file and the header declares these instantiations extern, so a
// further data class needs its lines in both places.
template class TTvkPreviewSceneLoader<CBarnData>;
template class TTvkPreviewSceneSaver<CBarnData>;
template class TTvkPreviewSceneLoader<CShipData>;
template class TTvkPreviewSceneSaver<CShipData>;
} // namespace TD
