#pragma once

// GUI::CDefaultStyleManager: the built-in look that needs no file. It draws a
// 64 x 64 texture "DefaultStyle" in code (radio buttons, check boxes, a grey
// patch, opaque white elsewhere) and cuts seven named materials from it:
//
//   "DefaultStyleUnselectedImage"  texels (0, 8) - (15, 23)   empty radio button
//   "DefaultStyleSelectedImage"    texels (14, 8) - (29, 23)  radio button with a dot
//   "DefaultStyleUncheckedImage"   texels (0, 23) - (15, 39)  empty check box
//   "DefaultStyleCheckedImage"     texels (15, 23) - (30, 39) check box with a tick
//   "DefaultGray"                  texels (0, 4) - (2, 6)     grey 0xCA
//   "DefaultMaterial"              texels (0, 8) - (1, 9)     one opaque white texel
//   "DefaultTexture"               UV (0, 0) - (1, 1)         the whole texture
//
// Style sheets name these materials like any other. "DefaultMaterial" is one
// opaque white texel (its neighbours are white too, so filtering keeps it
// white): tinted, it fills a rectangle with one colour.
//
// It lives from the GUI manager's start to its stop; its destructor releases
// the process-wide default style handle, then the materials.

#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/String.h"
#include "foundation/TypeId.h"

#include <vector>

namespace GUI
{
class CDefaultStyleManager
{
    ZK_DECLARE_ROOT_TYPE(CDefaultStyleManager)

    static constexpr uint32_t TextureSize = 64;

    // Builds the texture and the materials through the resource manager,
    // which must exist.
    CDefaultStyleManager();
    virtual ~CDefaultStyleManager();
    CDefaultStyleManager(const CDefaultStyleManager&) = delete;
    CDefaultStyleManager& operator=(const CDefaultStyleManager&) = delete;

    // The built-in material whose resource has that name, or an invalid handle.
    Engine::CTypedResourceHandle<Engine::CMaterial> GetMaterial(const Base::CString& _strName) const;
    const std::vector<Engine::CTypedResourceHandle<Engine::CMaterial>>& GetMaterials() const
    {
        return m_Materials;
    }

    // The built-in picture: TextureSize x TextureSize pixels of R, G, B, A
    // bytes (pixel format 3), top row first.
    static Base::CBuffer MakePicture();

private:
    std::vector<Engine::CTypedResourceHandle<Engine::CMaterial>> m_Materials;
};
} // namespace GUI
