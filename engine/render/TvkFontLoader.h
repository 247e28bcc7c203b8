#pragma once

// The "tvkfont" format of bitmap fonts (ZKFont.h): a text tree with
//   Material <material file>    loaded through the resource manager
//   Bold true|false             true when the upper-cased value is "TRUE"
//   Italic true|false           the same
//   Size <n>                    unsigned, low 8 bits kept; 10 when absent
//   Chars
//   {
//       Char <code>             signed, low 8 bits kept (any node name)
//       {
//           RectMin <x> <y>     the glyph's texel rectangle; a missing
//           RectMax <x> <y>     number reads as 0
//       }
//   }
// A file that ends inside a block fails the check naming the file and the
// block's node. Engine::CTvkFontLoader fills a CZKFont (a later character of the same code
// replaces the earlier one; the line height stays the tallest seen);
// Engine::CTvkFontSaver writes one back, characters in signed-byte order
// (codes 128 to 255 first) and an empty "Material" for a font without one.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvkFontLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkFontLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkFontSaver : public CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkFontSaver, CResourceSaver)

    void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkFontLoaderFactory = CTypedResourceLoaderFactory<CTvkFontLoader>;
using CTvkFontSaverFactory = CTypedResourceSaverFactory<CTvkFontSaver>;
} // namespace Engine
