#pragma once

// Engine::CTvkSoundMixDataLoader: reads a sound mix ("tvksoundmixdata") from the
// text tree. Each child of the root is one sound (the saver names it "Sound";
// the name is not examined): its value is the sound's path, and its optional
// children "Volume", "MinPitchRatio", "MaxPitchRatio" (floats), "Priority",
// "MaxInstance" (unsigned decimals) and "Type" ("FX", "Music", "Jingle" or
// "Voice") override the defaults of CSoundMixEntry. Each key is found by a
// depth-first search below the sound's node; a sound named twice keeps the
// entry read last.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CTvkDocument;
class CSoundMixData;

class CTvkSoundMixDataLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkSoundMixDataLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    // The sound mix of that name (get or create).
    CResourceHandle CreateHandle(const Base::CString& _strName) override;

    // Fills the mix from a parsed document.
    static void ReadSoundMix(const CTvkDocument& _Document, CSoundMixData& _Mix);
};

using CTvkSoundMixDataLoaderFactory = CTypedResourceLoaderFactory<CTvkSoundMixDataLoader>;
} // namespace Engine
