#pragma once

// Engine::CFont: the base of the two font kinds: the bitmap font CZKFont
// (ZKFont.h), which draws every text of the game, and the system font
// CSystemFont (SystemFont.h) of "ttf" resources. A font has a style (italic,
// bold, point size) and a height (-1 until known).

#include "engine/resources/Resource.h"

#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "foundation/String.h"

#include <cstdint>

namespace Engine
{
class CRenderer;

// How a laid-out line sits in its rectangle (the user interface's values).
namespace TextAlign
{
enum Type : uint32_t
{
    LeftAligned = 0,
    RightAligned = 1,
    Centered = 2,
    Justified = 3
};
}

class CFont : public IResource
{
    ZK_DECLARE_TYPE(CFont, IResource)

    CFont() = default;
    ~CFont() override = default;

    // Stores the style; true.
    virtual bool Create(bool _bItalic, bool _bBold, uint8_t _uSize);
    // Draws the text inside the rectangle. _fSize > 0 asks for that height.
    virtual void DrawText(const Maths::CRect& _Rect, const Base::CString& _strText, uint32_t _uAlignment,
                          float _fSize, const Maths::CColor& _Color, CRenderer& _Renderer) = 0;
    // Releases what the font holds of the device.
    virtual void ReleaseDeviceObject() {}

    bool IsItalic() const { return m_bItalic; }
    bool IsBold() const { return m_bBold; }
    uint8_t GetSize() const { return m_uSize; }
    float GetHeight() const { return m_fHeight; }

    // The resource manager's creation function: the active renderer's font, or
    // a system font when the renderer makes none.
    static CFont* CreateResource();

protected:
    void SetHeight(float _fHeight) { m_fHeight = _fHeight; }

private:
    bool m_bItalic = false;
    bool m_bBold = false;
    uint8_t m_uSize = 0;
    float m_fHeight = -1.0f;
};
} // namespace Engine
