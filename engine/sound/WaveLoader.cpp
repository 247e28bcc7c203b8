#include "engine/sound/WaveLoader.h"

#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/WaveDecoder.h"
#include "foundation/Assert.h"
#include "foundation/File.h"
#include "foundation/NativePath.h"
#include "foundation/StreamReader.h"

#include <algorithm>

namespace Engine
{
namespace
{
// The most reserved up front for a sound's file; bigger files grow as they come.
constexpr uint32_t MaxReserve = 64u << 20;

// Reads the header and gives the sound the decoder and a plain copy of the
// description (the decoding state of the header's reading is not kept).
void DescribeSound(CSound& _Sound, CSoundDecoder& _Decoder, Base::CStreamReader& _Reader)
{
    const Base::CReadScope scope(_Sound.GetName());
    CSoundInfo* pInfo = nullptr;
    CSoundInfo* pDescription = nullptr;
    if (_Decoder.Open(_Reader, pInfo))
        pDescription = new CSoundInfo(*pInfo);
    else
        // The decoder said why; this says which file (it will not be played).
        LogResource("Cannot read the sound file " + Base::ToNativePath(_Sound.GetName()),
                    Base::LogLevel::Error);
    delete pInfo;
    _Sound.SetDecoder(&_Decoder);
    _Sound.SetSoundInfo(pDescription);
}
} // namespace

void CSoundLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize)
{
    CSound* pSound = Base::DynamicCast<CSound>(_Handle.Get(), true);
    ZK_CHECK(pSound != nullptr, "A sound is loaded into no resource");
    Base::CBuffer& data = pSound->GetData();
    data.Clear();
    data.Reserve(std::min<uint32_t>(_uSize, MaxReserve));
    _Reader.ReadBuffer(data, _uSize);
    Base::CStreamReader reader(data);
    DescribeSound(*pSound, m_Decoder, reader);
}

CResourceHandle CSoundLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CSound>(_strName);
}

void CSoundLoader::OpenStream(const CResourceHandle& _Handle, Base::CFile& _File)
{
    CSound* pSound = Base::DynamicCast<CSound>(_Handle.Get(), true);
    ZK_CHECK(pSound != nullptr, "A sound is streamed into no resource");
    {
        Base::CStreamReader reader(_File);
        DescribeSound(*pSound, m_Decoder, reader);
    }
    pSound->SetStream(&_File);
}

CWaveLoader::CWaveLoader() : CSoundLoader(CWaveDecoder::GetInstance()) {}
} // namespace Engine
