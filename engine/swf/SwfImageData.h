#pragma once

// Engine::Swf::CSwfImageData: one bitmap of a skin file, as the mesh parser
// collects it for the atlas: Height rows of Width pixels, top row first, four
// bytes a pixel in the order alpha, red, green, blue (straight alpha).

#include "foundation/Buffer.h"
#include "foundation/String.h"
#include "foundation/TypeId.h"

#include <cstdint>

namespace Engine::Swf
{
class CSwfImageData
{
    ZK_DECLARE_ROOT_TYPE(CSwfImageData)

    CSwfImageData() = default;
    CSwfImageData(const CSwfImageData&) = default;
    CSwfImageData& operator=(const CSwfImageData&) = default;
    virtual ~CSwfImageData() = default;

    Base::CBuffer m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    // Pixel format code of the texture data (3: A, R, G, B).
    int32_t m_Format = 0;
    Base::CString m_Name;
    // The lowest character id of the shapes that use the bitmap.
    int32_t m_ShapeID = -1;
    // The character id of the bitmap; parts find their image by it.
    int32_t m_BitmapID = -1;
    // The number of parts that use the image.
    int32_t m_UseCount = 0;
};
} // namespace Engine::Swf
