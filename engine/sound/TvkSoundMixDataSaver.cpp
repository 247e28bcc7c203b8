/*
 * Writes a sound mix as a text tree, the counterpart of the mix loader. Save builds a temporary
 * document through WriteSoundMix and only then writes it to the stream.
 */
#include "engine/sound/TvkSoundMixDataSaver.h"

#include "engine/resources/TvkDocument.h"
#include "engine/sound/SoundMixData.h"
#include "foundation/StreamWriter.h"

namespace Engine
{
void CTvkSoundMixDataSaver::Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CSoundMixData* pMix = Base::DynamicCast<CSoundMixData>(_Handle.Get(), true);
    ZK_CHECK(pMix != nullptr, "Cannot save an empty sound mix handle");
    CTvkDocument document;
    WriteSoundMix(*pMix, document);
    document.Write(_Writer);
}

void CTvkSoundMixDataSaver::WriteSoundMix(const CSoundMixData& _Mix, CTvkDocument& _Document)
{
    for (const auto& [strName, entry] : _Mix.GetEntries())
    {
        // The key names below must match those the loader looks up, because it ignores a key it
        // does not know and keeps the default. All six are written, even when they equal the
        // defaults.
        CTvkNode* pSound = _Document.GetRoot()->AddChild("Sound", strName);
        pSound->AddChild("Volume")->SetValueFloat(entry.m_fVolume);
        pSound->AddChild("MinPitchRatio")->SetValueFloat(entry.m_fMinPitchRatio);
        pSound->AddChild("MaxPitchRatio")->SetValueFloat(entry.m_fMaxPitchRatio);
        pSound->AddChild("Priority")->SetValueUInt(entry.m_uPriority);
        pSound->AddChild("MaxInstance")->SetValueUInt(entry.m_uMaxInstance);
        pSound->AddChild("Type", SoundTypeToString(entry.m_eType));
    }
}
} // namespace Engine
