/*
 * Paints the default widgets into a byte buffer, turns it into one shared texture and cuts named
 * materials out of it by UV rectangles. The constructor does all of this through the resource
 * manager, and lookups afterwards only search the handles it stored. The drawing coordinates in
 * MakePicture and the rectangles in s_Cuts describe the same layout, so a change to one needs the
 * matching change in the other.
 */
#include "ui/DefaultStyleManager.h"

#include "ui/Style.h"

#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"
#include "foundation/Assert.h"
#include "foundation/Buffer.h"

#include <algorithm>
#include <cmath>

namespace GUI
{
namespace
{
// The grey levels of the picture.
constexpr uint8_t Dark = 0x80;
constexpr uint8_t Edge = 0xAA;
constexpr uint8_t Gray = 0xCA;
constexpr uint8_t Light = 0xDF;

// The canvas MakePicture draws on. All bytes start at 0xFF and Set writes only the three colour
// bytes, so untouched texels are white and alpha stays opaque throughout.
class CPicture
{
public:
    CPicture() : m_Bytes(CDefaultStyleManager::TextureSize * CDefaultStyleManager::TextureSize * 4, 0xFF) {}

    void Set(int _x, int _y, uint8_t _uLevel)
    {
        // Rows are stored one after another, four bytes a texel: (1, 2) starts at (2 * 64 + 1) * 4
        // = 516. Nothing checks the range, so both coordinates must lie in 0 to 63.
        const size_t uOffset = (size_t(_y) * CDefaultStyleManager::TextureSize + size_t(_x)) * 4;
        m_Bytes[uOffset] = _uLevel;
        m_Bytes[uOffset + 1] = _uLevel;
        m_Bytes[uOffset + 2] = _uLevel;
    }

    // A radio button in the 15 x 15 texels from (_x, _y): a dark ring with a
    // soft outer edge and a light inner one, and optionally a dot.
    void Radio(int _x, int _y, bool _bDot)
    {
        const float fCx = float(_x) + 7.5f;
        const float fCy = float(_y) + 7.5f;
        for (int y = _y; y < _y + 15; ++y)
        {
            for (int x = _x; x < _x + 15; ++x)
            {
                // Measured from the texel's centre to the centre of the 15 x 15 square. Along the
                // middle row, offset 0 is 7 away and stays white, offsets 1 and 2 are 6 and 5 away
                // and dark, and with a dot offset 4 (distance 3) is its soft edge and offset 5
                // (distance 2) its dark core.
                const float fD = std::hypot(float(x) + 0.5f - fCx, float(y) + 0.5f - fCy);
                if (fD > 6.6f)
                    continue;
                if (fD > 6.0f)
                    Set(x, y, Edge);
                else if (fD >= 5.0f)
                    Set(x, y, Dark);
                else if (fD >= 4.2f)
                    Set(x, y, Light);
                else if (_bDot && fD <= 2.5f)
                    Set(x, y, Dark);
                else if (_bDot && fD <= 3.1f)
                    Set(x, y, Edge);
            }
        }
    }

    // A check box: a 13 x 13 square from (_x, _y) with a dark border and a
    // light inner border, and optionally a tick.
    void CheckBox(int _x, int _y, bool _bTick)
    {
        for (int y = _y; y < _y + 13; ++y)
        {
            for (int x = _x; x < _x + 13; ++x)
            {
                // Steps to the nearest side of the square, 0 on the outline. Offset (1, 5) gives
                // min(min(1, 11), min(5, 7)) = 1, the light inner border; the tick can only mark
                // texels at 2 or more.
                const int iBorder = std::min(std::min(x - _x, _x + 12 - x), std::min(y - _y, _y + 12 - y));
                if (iBorder == 0)
                    Set(x, y, Dark);
                else if (iBorder == 1)
                    Set(x, y, Light);
                else if (_bTick)
                    Tick(x, y, float(_x), float(_y));
            }
        }
    }

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    // The tick: two strokes, down from (3, 6) to (5.5, 9), up to (10, 3.5).
    void Tick(int _x, int _y, float _fLeft, float _fTop)
    {
        const float fPx = float(_x) + 0.5f - _fLeft;
        const float fPy = float(_y) + 0.5f - _fTop;
        // The nearer stroke decides the shade, which joins the two at their shared point. The
        // texel at offset (5, 8) has its centre at (5.5, 8.5), about 0.32 from the first stroke,
        // so it is dark.
        const float fD =
            std::min(Distance(fPx, fPy, 3.0f, 6.0f, 5.5f, 9.0f), Distance(fPx, fPy, 5.5f, 9.0f, 10.0f, 3.5f));
        if (fD <= 0.9f)
            Set(_x, _y, Dark);
        else if (fD <= 1.4f)
            Set(_x, _y, Edge);
    }

    // Distance from a point to a segment.
    static float Distance(float _fPx, float _fPy, float _fAx, float _fAy, float _fBx, float _fBy)
    {
        const float fDx = _fBx - _fAx;
        const float fDy = _fBy - _fAy;
        // Projects the point on the line through A and B, as a fraction of the way from A to B.
        // The segment needs a length above zero, or this divides by zero. The clamp keeps the
        // nearest point between the ends; without it the strokes would run on past them.
        float fT = ((_fPx - _fAx) * fDx + (_fPy - _fAy) * fDy) / (fDx * fDx + fDy * fDy);
        fT = std::clamp(fT, 0.0f, 1.0f);
        return std::hypot(_fPx - (_fAx + fT * fDx), _fPy - (_fAy + fT * fDy));
    }

    std::vector<uint8_t> m_Bytes;
};

struct SMaterialCut
{
    const char* m_pName;
    float m_fLeft;
    float m_fTop;
    float m_fRight;
    float m_fBottom;
    bool m_bTexels; // texel coordinates, else UV
};

// Right and bottom are exclusive edges. The check box cuts are wider than the 13 x 13 boxes in
// them: the one from (0, 23) to (15, 39) holds a box starting at (1, 25), which leaves a white
// margin on every side.
constexpr SMaterialCut s_Cuts[] = {
    {"DefaultStyleUnselectedImage", 0, 8, 15, 23, true},
    {"DefaultStyleSelectedImage", 14, 8, 29, 23, true},
    {"DefaultStyleUncheckedImage", 0, 23, 15, 39, true},
    {"DefaultStyleCheckedImage", 15, 23, 30, 39, true},
    {"DefaultGray", 0, 4, 2, 6, true},
    {"DefaultMaterial", 0, 8, 1, 9, true},
    {"DefaultTexture", 0, 0, 1, 1, false},
};
} // namespace

Base::CBuffer CDefaultStyleManager::MakePicture()
{
    CPicture picture;
    // The grey patch, a little larger than its material so that filtering at
    // its edges stays grey; rows 8 and below stay clear of it.
    for (int y = 2; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            picture.Set(x, y, Gray);
    picture.Radio(0, 8, false);
    // Starts at column 14, which the first button's square also covers. That is harmless because
    // the outermost rows and columns of a radio square are at least 7 from its centre and never
    // painted. Row 8 stays white for the same reason, and "DefaultMaterial" relies on that.
    picture.Radio(14, 8, true);
    picture.CheckBox(1, 25, false);
    picture.CheckBox(16, 25, true);
    Base::CBuffer buffer;
    buffer.Append(picture.GetBytes().data(), uint32_t(picture.GetBytes().size()));
    return buffer;
}

CDefaultStyleManager::CDefaultStyleManager()
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pManager, "The default style needs the resource manager");

    Engine::CTypedResourceHandle<Engine::CTexture> texture =
        pManager->GetResource<Engine::CTexture>("DefaultStyle");
    // A texture of this name that is already loaded is kept as it is. Otherwise size and format
    // are set before Create, which receives only the bare pixel bytes.
    if (!texture->IsLoaded())
    {
        texture->SetWidth(TextureSize);
        texture->SetHeight(TextureSize);
        texture->SetFormat(Engine::PixelFormat::Converted32);
        texture->Create(MakePicture());
    }
    // Taken from the texture's own size, since a texture loaded earlier need not be 64 wide. At 64
    // a texel is 0.015625, so the cut corner (15, 23) becomes UV (0.234375, 0.359375). A zero size
    // gives 0 rather than a division by zero.
    const float fTexelWidth = texture->GetWidth() > 0 ? 1.0f / float(texture->GetWidth()) : 0.0f;
    const float fTexelHeight = texture->GetHeight() > 0 ? 1.0f / float(texture->GetHeight()) : 0.0f;

    for (const SMaterialCut& cut : s_Cuts)
    {
        Engine::CTypedResourceHandle<Engine::CMaterial> material =
            pManager->GetResource<Engine::CMaterial>(cut.m_pName);
        const float fScaleX = cut.m_bTexels ? fTexelWidth : 1.0f;
        const float fScaleY = cut.m_bTexels ? fTexelHeight : 1.0f;
        material->SetUVTopLeft(Maths::CFloat2(cut.m_fLeft * fScaleX, cut.m_fTop * fScaleY));
        material->SetUVBottomRight(Maths::CFloat2(cut.m_fRight * fScaleX, cut.m_fBottom * fScaleY));
        material->SetTexture(texture);
        m_Materials.push_back(material);
    }
}

CDefaultStyleManager::~CDefaultStyleManager()
{
    GetDefaultStyle().Release();
    m_Materials.clear();
}

Engine::CTypedResourceHandle<Engine::CMaterial>
CDefaultStyleManager::GetMaterial(const Base::CString& _strName) const
{
    for (const Engine::CTypedResourceHandle<Engine::CMaterial>& material : m_Materials)
    {
        if (material.IsValid() && material->GetName() == _strName)
            return material;
    }
    return Engine::CTypedResourceHandle<Engine::CMaterial>();
}
} // namespace GUI
