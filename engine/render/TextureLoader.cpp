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
    Base::CBuffer bytes;
    _Reader.ReadBuffer(bytes, _uSize);
    Decode(bytes, _Handle);
}

CResourceHandle CTextureLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CTexture>(_strName);
}

void CTextureLoader::Decode(Base::CBuffer& /*_Bytes*/, const CResourceHandle& _Handle)
{
    LogResource(_Handle.Get()->GetName() + ": unsupported image format", Base::LogLevel::Error);
}
} // namespace Engine
