#pragma once

// Engine::CWaveLoader ("wav") and Engine::COggLoader ("ogg"): the loaders of
// sound files. Load keeps the whole file in the sound and reads its header
// from a reader over it; OpenStream keeps the open file in the sound (which
// is then streamed) and reads the header from it. Either way the sound gets
// the format's shared decoder and the description of its PCM (none when the
// header is refused: the refusal is logged, and tracks of that sound end by
// themselves).

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace Engine
{
class CSoundDecoder;

// What the two sound loaders share.
class CSoundLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CSoundLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    // The sound of that name (get or create).
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
    void OpenStream(const CResourceHandle& _Handle, Base::CFile& _File) override;

protected:
    explicit CSoundLoader(CSoundDecoder& _Decoder) : m_Decoder(_Decoder) {}

private:
    CSoundDecoder& m_Decoder;
};

class CWaveLoader : public CSoundLoader
{
    ZK_DECLARE_TYPE(CWaveLoader, CSoundLoader)

    CWaveLoader();
};

using CWaveLoaderFactory = CTypedResourceLoaderFactory<CWaveLoader>;
} // namespace Engine
