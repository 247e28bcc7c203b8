#include "engine/render/TextureLoader.h"

#include "engine/render/Texture.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

namespace Engine
{
void CTextureLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize)
{
    CTypedResourceHandle<CTexture> texture(_Handle);
    if (texture->IsCreated())
        return;
    // The loaded file's bytes in place when the reader holds them in one piece
    // (a file opened by the resource manager); a copy otherwise.
    if (const uint8_t* pBytes = _Reader.ReadInPlace(_uSize))
    {
        Decode(pBytes, _uSize, _Handle);
        return;
    }
    Base::CBuffer bytes;
    _Reader.ReadBuffer(bytes, _uSize);
    Decode(bytes.GetData(), bytes.GetSize(), _Handle);
}

CResourceHandle CTextureLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CTexture>(_strName);
}

void CTextureLoader::Decode(const uint8_t* /*_pBytes*/, uint32_t /*_uSize*/, const CResourceHandle& _Handle)
{
    LogResource(_Handle.Get()->GetName() + ": unsupported image format", Base::LogLevel::Error);
}
} // namespace Engine
