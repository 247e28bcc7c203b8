/*
 * Turns the text tree of a sound mix into entries of a CSoundMixData. Load parses the stream into
 * a temporary document and hands it to ReadSoundMix, which needs no stream and so also works on a
 * document built elsewhere. That function walks the root's children and sets one entry for each.
 */
#include "engine/sound/TvkSoundMixDataLoader.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "engine/sound/SoundMixData.h"
#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"

namespace Engine
{
void CTvkSoundMixDataLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                  uint32_t /*_uSize*/)
{
    CSoundMixData* pMix = Base::DynamicCast<CSoundMixData>(_Handle.Get(), true);
    ZK_CHECK(pMix != nullptr, "A sound mix is loaded into no resource");
    CTvkDocument document;
    document.Read(_Reader);
    ReadSoundMix(document, *pMix);
}

CResourceHandle CTvkSoundMixDataLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CSoundMixData>(_strName);
}

void CTvkSoundMixDataLoader::ReadSoundMix(const CTvkDocument& _Document, CSoundMixData& _Mix)
{
    for (const CTvkNode* pSound = _Document.GetRoot()->GetFirstChild(); pSound;
         pSound = pSound->GetNextSibling())
    {
        // Built anew for each sound, so a key that is absent gives the default and not the value
        // of the sound before.
        CSoundMixEntry entry;
        if (const CTvkNode* pNode = pSound->FindNode("Volume"))
            entry.m_fVolume = Base::ConvertToFloat(pNode->GetValue());
        if (const CTvkNode* pNode = pSound->FindNode("MinPitchRatio"))
            entry.m_fMinPitchRatio = Base::ConvertToFloat(pNode->GetValue());
        if (const CTvkNode* pNode = pSound->FindNode("MaxPitchRatio"))
            entry.m_fMaxPitchRatio = Base::ConvertToFloat(pNode->GetValue());
        if (const CTvkNode* pNode = pSound->FindNode("Priority"))
            entry.m_uPriority = Base::ConvertToUInt(pNode->GetValue());
        if (const CTvkNode* pNode = pSound->FindNode("MaxInstance"))
            entry.m_uMaxInstance = Base::ConvertToUInt(pNode->GetValue());
        if (const CTvkNode* pNode = pSound->FindNode("Type"))
            entry.m_eType = SoundTypeFromString(pNode->GetValue());
        // Set only after the optional keys are read, since the mix is given the finished entry.
        // Nothing here empties the mix first.
        _Mix.SetEntry(pSound->GetValue(), entry);
    }
}
} // namespace Engine
