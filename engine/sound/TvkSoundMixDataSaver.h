#pragma once

// Engine::CTvkSoundMixDataSaver: writes a sound mix as a text tree: one root
// child "Sound" per entry, in ascending byte-wise order of the names, valued
// with the name and holding "Volume", "MinPitchRatio", "MaxPitchRatio" (six
// decimals), "Priority", "MaxInstance" (unsigned decimals) and "Type".

#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvkDocument;
class CSoundMixData;

class CTvkSoundMixDataSaver : public CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkSoundMixDataSaver, CResourceSaver)

    void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;

    // Adds the mix's nodes under the document's root.
    static void WriteSoundMix(const CSoundMixData& _Mix, CTvkDocument& _Document);
};

using CTvkSoundMixDataSaverFactory = CTypedResourceSaverFactory<CTvkSoundMixDataSaver>;
} // namespace Engine
