/*
 * Turns a font resource into a loaded one without reading the stream: CreateHandle gets the CFont
 * resource by name, and Load creates it with a fixed style.
 */
#include "engine/render/TTFontLoader.h"

#include "engine/render/Font.h"
#include "engine/resources/ResourceManager.h"

namespace Engine
{
void CTTFontLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& /*_Reader*/, uint32_t /*_uSize*/)
{
    CTypedResourceHandle<CFont> font(_Handle);
    font->Create(false, false, 15);
}

CResourceHandle CTTFontLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CFont>(_strName);
}
} // namespace Engine
