/*
 * Turns one SVG drawing into the files a family of sprites needs: a packed PNG atlas, a material
 * per picture, skins and 2D collision data. Build opens the SVG, checks the skins that stand on
 * their Pivot, measures and rasterises each named element, packs the results, then writes what
 * refers to the atlas. SPieces carries the rasters and their atlas places between those steps, so
 * packing must come before anything that asks for texture coordinates. Sizes exist in two spaces:
 * whole pixels for rasters and packing, user units for joints, quads and collision shapes, with
 * the family's scale between them.
 */
#include "tools/art/Art.h"
#include "tools/art/XmlCheck.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/Spelling.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/SkinData.h"
#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/2DBinPacker.h"
#include "foundation/CRC32.h"
#include "foundation/FileName.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace Tools::Art
{
namespace
{
// The largest atlas a family may fill.
constexpr uint32_t MaxAtlasSide = 2048;
// A skin that stands on its Pivot: how far, in units, its Pivot may lie from
// its nearest part (half a tile) and a part from its Pivot (a tile).
constexpr double PivotReach = 38.0;
// Both reaches are measured to a part's box, not to its centre, and a distance equal to the limit
// still passes.
constexpr double PartReach = 77.0;

using Tools::Fail;

// The text after the id's last ".".
std::string LeafName(const std::string& _strId)
{
    // "Tower.Gun.Pivot" gives "Pivot". An id without a dot is returned whole, so a plain "Pivot"
    // is recognised too.
    const size_t uDot = _strId.rfind('.');
    return uDot == std::string::npos ? _strId : _strId.substr(uDot + 1);
}

struct SBox
{
    // Edges rather than an origin and a size: the width is m_fX1 - m_fX0. Nothing here says
    // whether the box is in pixels or user units; that depends on which output of CSvg::Measure
    // filled it.
    double m_fX0 = 0, m_fY0 = 0, m_fX1 = 0, m_fY1 = 0;
    double CenterX() const { return (m_fX0 + m_fX1) / 2; }
    double CenterY() const { return (m_fY0 + m_fY1) / 2; }
};

// An open SVG file whose elements are measured and drawn at the family's
// scale: the viewBox (or the width and height) is mapped so that a user unit
// is _fScale pixels and user point (x, y) is pixel (x, y) x _fScale.
class CSvg
{
public:
    // The object owns its one reference to the handle, so it is passed about by reference; a copy
    // would release the same handle twice.
    ~CSvg()
    {
        if (m_pHandle)
            g_object_unref(m_pHandle);
    }

    // Must succeed before any other method is used, since they rely on the handle, the viewport
    // and the text set here. Meant for one call per object: a second one would replace the handle
    // without releasing the first.
    bool Open(const std::filesystem::path& _Path, double _fScale)
    {
        m_strName = _Path.filename().string();
        m_fScale = _fScale;
        // Not well-formed: told at the line to mend, not where the parser
        // gave up.
        std::string& strText = m_strText;
        int iLine = 0;
        if (!ReadBytes(_Path, strText))
            return Fail("cannot be read");
        if (const std::string strFault = XmlFault(strText, iLine); !strFault.empty())
        {
            // Narrows the current source place to the faulty line while Fail runs; the file name
            // is kept from the scope the caller opened.
            CSourceScope scope(CurrentSourcePlace().m_strFile, iLine);
            return Fail("is not well-formed XML: " + strFault);
        }
        GError* pError = nullptr;
        m_pHandle = rsvg_handle_new_from_file(_Path.c_str(), &pError);
        if (!m_pHandle)
        {
            const std::string strWhy = pError ? pError->message : "unknown error";
            if (pError)
                g_error_free(pError);
            return Fail("cannot be read: " + strWhy);
        }
        gboolean bHasWidth = false, bHasHeight = false, bHasViewBox = false;
        RsvgLength width{}, height{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(m_pHandle, &bHasWidth, &width, &bHasHeight, &height,
                                             &bHasViewBox, &viewBox);
        if (!bHasViewBox)
        {
            // Without a viewBox the drawing is taken to start at (0, 0), with its width and height
            // as user units. That only holds for plain or px lengths, so a size in mm or per cent
            // is refused.
            if (!bHasWidth || !bHasHeight || width.unit != RSVG_UNIT_PX || height.unit != RSVG_UNIT_PX)
                return Fail(_Path.string() + " has neither a viewBox nor a width and height in user units");
            viewBox = RsvgRectangle{0, 0, width.length, height.length};
        }
        // The viewBox's corner is scaled along with its size, which keeps pixel = user point x
        // scale even when the corner is not zero. A viewBox of "10 0 100 50" at scale 2 becomes a
        // viewport at (20, 0) of 200 x 100, so user point (10, 0) lands on pixel (20, 0).
        m_Viewport = RsvgRectangle{viewBox.x * _fScale, viewBox.y * _fScale, viewBox.width * _fScale,
                                   viewBox.height * _fScale};
        return true;
    }

    // The element's drawn extent (ink, in pixels) and geometry (logical, in
    // user units). False (with the message) when the id is missing.
    bool Measure(const std::string& _strId, SBox& _InkPixels, SBox& _LogicalUnits) const
    {
        // librsvg looks elements up by a fragment reference, hence the "#" before the id.
        const std::string strRef = "#" + _strId;
        RsvgRectangle ink{}, logical{};
        GError* pError = nullptr;
        if (!rsvg_handle_has_sub(m_pHandle, strRef.c_str()) ||
            !rsvg_handle_get_geometry_for_layer(m_pHandle, strRef.c_str(), &m_Viewport, &ink, &logical,
                                                &pError))
        {
            // pError stays null when the id was simply not found, because the geometry call is
            // then skipped.
            if (pError)
                g_error_free(pError);
            // A renamed element: the nearest id the file has, at its line.
            std::vector<std::string> ids;
            // Collects each double-quoted id in the text. The offset 4 skips the characters id="
            // so that the piece taken runs up to the closing quote.
            for (size_t uAt = m_strText.find("id=\""); uAt != std::string::npos; uAt = m_strText.find("id=\"", uAt + 1))
                ids.push_back(m_strText.substr(uAt + 4, m_strText.find('"', uAt + 4) - uAt - 4));
            const std::string strNearest = ClosestName(_strId, ids);
            if (strNearest.empty())
                return Fail(m_strName + ": no element with the id " + _strId);
            const size_t uNearest = m_strText.find("id=\"" + strNearest + "\"");
            const int iLine = 1 + int(std::count(m_strText.begin(), m_strText.begin() + long(uNearest), '\n'));
            return Fail(m_strName + ": no element with the id " + _strId + " (is it " + strNearest + ", at line " +
                        std::to_string(iLine) + "?)");
        }
        // librsvg gives the geometry in user units whatever the viewport,
        // while it draws at the viewport's scale.
        _InkPixels = SBox{ink.x * m_fScale, ink.y * m_fScale, (ink.x + ink.width) * m_fScale,
                          (ink.y + ink.height) * m_fScale};
        // The logical box leaves out stroke width, unlike the ink box. Markers, collision shapes
        // and the Pivot check use this one, so a thicker outline does not move them.
        _LogicalUnits = SBox{logical.x, logical.y, logical.x + logical.width, logical.y + logical.height};
        return true;
    }

    // Draws the element into a straight RGBA picture of the pixel rectangle.
    bool Render(const std::string& _strId, int _iX0, int _iY0, int _iWidth, int _iHeight,
                std::vector<uint8_t>& _Rgba) const
    {
        cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _iWidth, _iHeight);
        cairo_t* pCairo = cairo_create(pSurface);
        // Shifts the drawing so that pixel (_iX0, _iY0) of the scaled picture falls on the
        // surface's corner. The viewport must be the one Measure used, or the element would miss
        // the rectangle computed from its ink.
        cairo_translate(pCairo, -_iX0, -_iY0);
        const std::string strRef = "#" + _strId;
        GError* pError = nullptr;
        const bool bDrawn = rsvg_handle_render_layer(m_pHandle, pCairo, strRef.c_str(), &m_Viewport, &pError);
        if (pError)
            g_error_free(pError);
        cairo_destroy(pCairo);
        // Pending drawing has to reach the surface's memory before that memory is read directly
        // below.
        cairo_surface_flush(pSurface);
        if (bDrawn)
        {
            // Cairo's ARGB32: premultiplied, one native-endian 32-bit word per pixel.
            const unsigned char* pData = cairo_image_surface_get_data(pSurface);
            // Cairo may pad its rows, so source rows are stepped by the stride, while the output
            // is packed tightly at width x 4 bytes.
            const int iStride = cairo_image_surface_get_stride(pSurface);
            // Starts fully transparent black; pixels of zero alpha are skipped in the loop and
            // keep this value, which also avoids dividing by zero.
            _Rgba.assign(size_t(_iWidth) * size_t(_iHeight) * 4, 0);
            for (int y = 0; y < _iHeight; ++y)
            {
                const auto* pRow = reinterpret_cast<const uint32_t*>(pData + size_t(y) * size_t(iStride));
                for (int x = 0; x < _iWidth; ++x)
                {
                    const uint32_t uPixel = pRow[x];
                    const uint32_t uAlpha = uPixel >> 24;
                    uint8_t* pOut = &_Rgba[(size_t(y) * size_t(_iWidth) + size_t(x)) * 4];
                    if (uAlpha == 0)
                        continue;
                    for (int c = 0; c < 3; ++c)
                    {
                        // The word holds alpha in its top byte, then red, green and blue, so the
                        // shifts 16, 8 and 0 give the output order R, G, B.
                        const uint32_t uPremultiplied = (uPixel >> (16 - 8 * c)) & 0xFF;
                        // Undoes the premultiplication, rounding to nearest by adding half the
                        // divisor. A stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The
                        // cap keeps the result within a byte.
                        pOut[c] =
                            uint8_t(std::min<uint32_t>(255, (uPremultiplied * 255 + uAlpha / 2) / uAlpha));
                    }
                    pOut[3] = uint8_t(uAlpha);
                }
            }
        }
        // Released on both outcomes, and only after the copy, because pData points into the
        // surface.
        cairo_surface_destroy(pSurface);
        return bDrawn || Fail(m_strName + ": the element " + _strId + " cannot be drawn");
    }

    const std::string& GetName() const { return m_strName; }
    // The 1-based line of the element with the id (0: none).
    int LineOf(const std::string& _strId) const
    {
        // Searches the text rather than the parsed document, so it finds ids written with double
        // quotes only. The 0 for no match is passed on as the line by the callers that open a
        // source scope.
        const size_t uAt = m_strText.find("id=\"" + _strId + "\"");
        return uAt == std::string::npos ? 0 : 1 + int(std::count(m_strText.begin(), m_strText.begin() + long(uAt), '\n'));
    }

private:
    RsvgHandle* m_pHandle = nullptr;
    RsvgRectangle m_Viewport{};
    std::string m_strName;
    // The file's text, for the ids of its messages.
    std::string m_strText;
    double m_fScale = 1.0;
};

// A rasterised element and its place in the atlas.
struct SPiece
{
    std::string m_strId;
    // The raster's rectangle in scaled pixels, in the drawing's own coordinates. The position may
    // be negative, when the element lies left of or above the user origin.
    int m_iX0 = 0, m_iY0 = 0, m_iWidth = 0, m_iHeight = 0;
    std::vector<uint8_t> m_Rgba;
    // Filled in by WriteAtlas; until then it says nothing about where the piece lies.
    Base::C2DBinRect m_Place;
};

bool Saved(Engine::CResourceManager& _Manager, const Engine::CResourceHandle& _Handle,
           const std::string& _strPath)
{
    // The error-code form does not throw.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(_strPath).parent_path(), error);
    const bool bSaved =
        _Manager.SaveResource(_Handle, Base::CFileName(_strPath.c_str())) != Base::CCRC32::Null() ||
        std::filesystem::exists(_strPath);
    NoteSource(_strPath, CurrentSourcePlace());
    return bSaved || Fail("cannot write " + _strPath);
}

// The point of a marker in user units.
bool MarkerPoint(const CSvg& _Svg, const std::string& _strId, double& _fX, double& _fY)
{
    // A marker is any element whose box has a centre worth naming: a circle spanning 10 to 14 on
    // both axes marks the point (12, 12). Only its geometry is read, so it never takes room in the
    // atlas.
    SBox ink, logical;
    if (!_Svg.Measure(_strId, ink, logical))
        return false;
    _fX = logical.CenterX();
    _fY = logical.CenterY();
    return true;
}

std::map<std::string, FamilyFunction>& Registry()
{
    // Built on first use, so a registrar constructed during static initialisation in another
    // source file finds the map ready, whatever the order in which those files are initialised.
    static std::map<std::string, FamilyFunction> s_Registry;
    return s_Registry;
}
} // namespace

CSkinSpec& CSkinSpec::Part(const std::string& _strId, const std::string& _strAnchorId)
{
    // The last field tells parts from markers: a part gets a joint and a quad, a marker a joint
    // alone. An empty anchor puts the part's joint at the centre of its raster.
    m_Entries.push_back(SEntry{_strId, _strAnchorId, true});
    return *this;
}

CSkinSpec& CSkinSpec::Marker(const std::string& _strId)
{
    m_Entries.push_back(SEntry{_strId, std::string(), false});
    return *this;
}

CCollisionSpec& CCollisionSpec::Rect(float _fMinX, float _fMinY, float _fMaxX, float _fMaxY)
{
    // Numbers given here are already relative to the collision's origin and are written as they
    // stand. Only shapes taken from an SVG element have the origin subtracted in SaveCollision.
    m_Shapes.push_back(SShape{false, std::string(), {_fMinX, _fMinY, _fMaxX, _fMaxY}});
    return *this;
}

CCollisionSpec& CCollisionSpec::Disk(float _fCenterX, float _fCenterY, float _fRadius)
{
    // A disk uses three of the four values: centre x, centre y and radius.
    m_Shapes.push_back(SShape{true, std::string(), {_fCenterX, _fCenterY, _fRadius, 0}});
    return *this;
}

CCollisionSpec& CCollisionSpec::RectOf(const std::string& _strId)
{
    // The zeros are placeholders. A non-empty id makes SaveCollision measure the element and fill
    // in the values.
    m_Shapes.push_back(SShape{false, _strId, {0, 0, 0, 0}});
    return *this;
}

CCollisionSpec& CCollisionSpec::DiskOf(const std::string& _strId)
{
    m_Shapes.push_back(SShape{true, _strId, {0, 0, 0, 0}});
    return *this;
}

CFamily::CFamily(std::string _strSvg, std::string _strAtlas)
    : m_strSvg(std::move(_strSvg)), m_strAtlas(std::move(_strAtlas))
{
}

std::string CFamily::GetAtlasMaterial() const
{
    // Derived from the atlas path, so the two stay side by side: "Data/X/Towers.png" gives
    // "Data/X/Towers.tvkmaterial".
    return std::filesystem::path(m_strAtlas).replace_extension(".tvkmaterial").generic_string();
}

void CFamily::AddPicture(const std::string& _strId, const std::string& _strMaterialPath)
{
    m_Pictures.push_back(SPicture{_strId, _strMaterialPath});
}

CSkinSpec& CFamily::AddSkin(const std::string& _strSkinPath)
{
    // The entry is added empty and completed through the returned reference, so that the parts and
    // markers can be chained straight onto the call.
    m_Skins.emplace_back();
    m_Skins.back().m_strPath = _strSkinPath;
    return m_Skins.back();
}

CCollisionSpec& CFamily::AddCollision(const std::string& _strPath, const std::string& _strOriginId)
{
    m_Collisions.emplace_back();
    m_Collisions.back().m_strPath = _strPath;
    m_Collisions.back().m_strOriginId = _strOriginId;
    return m_Collisions.back();
}

namespace
{
// The pieces of a family being built: every picture and part once, in the
// order first named, and the atlas they were packed into.
struct SPieces
{
    std::vector<SPiece> m_Pieces;
    // From an element's id to its position in m_Pieces. Positions stay valid while the vector
    // grows, which pointers to its items would not.
    std::map<std::string, size_t> m_Index;
    float m_fAtlasWidth = 1.0f;
    float m_fAtlasHeight = 1.0f;

    // Throws for an id that was never collected. CollectPieces adds every picture and part
    // beforehand; markers and collision shapes are not in the map and must not be looked up here.
    const SPiece& Of(const std::string& _strId) const { return m_Pieces[m_Index.at(_strId)]; }

    // The piece's texture coordinates in the atlas.
    void Uv(const SPiece& _Piece, Maths::CFloat2& _TopLeft, Maths::CFloat2& _BottomRight) const
    {
        // Needs both the piece's place and the atlas size, so it gives useful values only after
        // WriteAtlas.
        _TopLeft = Maths::CFloat2(float(_Piece.m_Place.m_uX0) / m_fAtlasWidth,
                                  float(_Piece.m_Place.m_uY0) / m_fAtlasHeight);
        _BottomRight = Maths::CFloat2(float(_Piece.m_Place.m_uX1) / m_fAtlasWidth,
                                      float(_Piece.m_Place.m_uY1) / m_fAtlasHeight);
    }
};

// Measures and renders the element once.
bool AddPiece(const CSvg& _Svg, const std::string& _strId, SPieces& _Pieces)
{
    // An element used by several pictures or skins is rendered once and shares one place in the
    // atlas.
    if (_Pieces.m_Index.count(_strId))
        return true;
    SBox ink, logical;
    if (!_Svg.Measure(_strId, ink, logical))
        return false;
    SPiece piece;
    piece.m_strId = _strId;
    // The ink box is widened to whole pixels so that no antialiased edge is cut off. Ink from 10.3
    // to 20.2 starts at pixel 10 and is 21 - 10 = 11 pixels wide.
    piece.m_iX0 = int(std::floor(ink.m_fX0));
    piece.m_iY0 = int(std::floor(ink.m_fY0));
    piece.m_iWidth = int(std::ceil(ink.m_fX1)) - piece.m_iX0;
    piece.m_iHeight = int(std::ceil(ink.m_fY1)) - piece.m_iY0;
    // From here on a fault is told at the element's own line in the SVG.
    CSourceScope scope(CurrentSourcePlace().m_strFile, _Svg.LineOf(_strId));
    if (piece.m_iWidth <= 0 || piece.m_iHeight <= 0)
        return Fail("the element " + _strId + " draws nothing");
    // The 2 is the one-texel border on each side, so the widest piece that can pass is 2046
    // pixels.
    if (uint32_t(piece.m_iWidth) + 2 > MaxAtlasSide || uint32_t(piece.m_iHeight) + 2 > MaxAtlasSide)
        return Fail("the element " + _strId + " is larger than an atlas");
    if (!_Svg.Render(_strId, piece.m_iX0, piece.m_iY0, piece.m_iWidth, piece.m_iHeight, piece.m_Rgba))
        return false;
    // The index is taken before the push, while the size still equals the position the piece is
    // about to get.
    _Pieces.m_Index[_strId] = _Pieces.m_Pieces.size();
    _Pieces.m_Pieces.push_back(std::move(piece));
    return true;
}

bool CollectPieces(const CFamily& _Family, const CSvg& _Svg, SPieces& _Pieces)
{
    for (const CFamily::SPicture& picture : _Family.GetPictures())
        if (!AddPiece(_Svg, picture.m_strId, _Pieces))
            return false;
    // Only parts are rasterised; a skin's markers are measured later, when its joints are placed.
    for (const CSkinSpec& skin : _Family.GetSkins())
        for (const CSkinSpec::SEntry& entry : skin.m_Entries)
            if (entry.m_bPart && !AddPiece(_Svg, entry.m_strId, _Pieces))
                return false;
    // Collision shapes do not count: a family has to name at least one picture or part, or there
    // would be no atlas to pack.
    if (_Pieces.m_Pieces.empty())
        return Fail(_Svg.GetName() + ": the family " + _Family.GetAtlas() + " has no picture");
    return true;
}

// The atlas: a transparent texel around every piece, texel (0, 0) free.
bool WriteAtlas(const CFamily& _Family, const CSvg& _Svg, SPieces& _Pieces)
{
    std::vector<SPiece>& pieces = _Pieces.m_Pieces;
    // Packing starts from a small 64 x 64 bin, with MaxAtlasSide as the upper limit on each side.
    Base::C2DBinPacker packer(64, 64);
    packer.SetPadding(Base::BinPadding::Everywhere, 1, 1);
    packer.SetMaxSize(MaxAtlasSide, MaxAtlasSide);
    for (size_t i = 0; i < pieces.size(); ++i)
        packer.Add(int(i), uint32_t(pieces[i].m_iWidth), uint32_t(pieces[i].m_iHeight));
    // Every material and skin of the family refers to one texture, so a second bin is an error
    // rather than a second atlas.
    if (packer.GetBinCount() != 1)
        return Fail(_Svg.GetName() + ": the pictures do not fit one " + std::to_string(MaxAtlasSide) + " x " +
                    std::to_string(MaxAtlasSide) + " atlas");
    const Base::C2DBinSize atlasSize = packer.GetBinSize(0);
    std::vector<uint8_t> atlas(size_t(atlasSize.m_uWidth) * atlasSize.m_uHeight * 4, 0);
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        SPiece& piece = pieces[i];
        // The index given to Add is the key to get the place back, so the pieces must not be
        // reordered between the two loops.
        packer.GetBin(0)->GetItemRect(int(i), &piece.m_Place);
        // Copies row by row, as the atlas is wider than the piece. For a piece placed at (1, 1) in
        // an atlas 64 wide, row 0 starts at texel 1 * 64 + 1 = 65, which is byte 260.
        for (int y = 0; y < piece.m_iHeight; ++y)
            std::copy_n(&piece.m_Rgba[size_t(y) * size_t(piece.m_iWidth) * 4], size_t(piece.m_iWidth) * 4,
                        &atlas[((size_t(piece.m_Place.m_uY0) + size_t(y)) * atlasSize.m_uWidth +
                                piece.m_Place.m_uX0) *
                               4]);
    }
    // Kept for SPieces::Uv, which divides by them; until now they are 1.
    _Pieces.m_fAtlasWidth = float(atlasSize.m_uWidth);
    _Pieces.m_fAtlasHeight = float(atlasSize.m_uHeight);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(_Family.GetAtlas()).parent_path(), error);
    if (!Engine::CPngWriter::Save(_Family.GetAtlas().c_str(), atlas.data(), atlasSize.m_uWidth,
                                  atlasSize.m_uHeight, 4))
        return Fail("cannot write " + _Family.GetAtlas());
    return true;
}

bool SavePictures(const CFamily& _Family, const SPieces& _Pieces,
                  const Engine::CTypedResourceHandle<Engine::CTexture>& _Texture, Engine::CResourceManager& _Manager)
{
    for (const CFamily::SPicture& picture : _Family.GetPictures())
    {
        Engine::CTypedResourceHandle<Engine::CMaterial> material =
            _Manager.GetResource<Engine::CMaterial>(picture.m_strMaterialPath.c_str());
        // All pictures share the atlas texture and differ only in the rectangle of it that their
        // material shows.
        material->SetTexture(_Texture);
        Maths::CFloat2 topLeft, bottomRight;
        _Pieces.Uv(_Pieces.Of(picture.m_strId), topLeft, bottomRight);
        material->SetUVTopLeft(topLeft);
        material->SetUVBottomRight(bottomRight);
        if (!Saved(_Manager, material, picture.m_strMaterialPath))
            return false;
    }
    return true;
}

// The mesh of a skin being built.
struct SSkinMesh
{
    std::vector<Engine::CSkinVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
};

// The quad covers the piece's texels exactly, in the space of the joint at
// (_fX, _fY).
void AddQuad(const SPieces& _Pieces, const SPiece& _Piece, double _fScale, double _fX, double _fY,
             Engine::CJoint* _pJoint, SSkinMesh& _Mesh)
{
    // Pixels go back to user units and then become relative to the joint. With scale 2, a piece at
    // pixel 20 that is 11 wide, and a joint at 12.75, the quad runs from 10 - 12.75 = -2.75 to
    // 15.5 - 12.75 = 2.75.
    const float fLeft = float(_Piece.m_iX0 / _fScale - _fX);
    const float fTop = float(_Piece.m_iY0 / _fScale - _fY);
    const float fRight = float((_Piece.m_iX0 + _Piece.m_iWidth) / _fScale - _fX);
    const float fBottom = float((_Piece.m_iY0 + _Piece.m_iHeight) / _fScale - _fY);
    Maths::CFloat2 topLeft, bottomRight;
    _Pieces.Uv(_Piece, topLeft, bottomRight);
    // The mesh is shared by all parts of the skin, so each quad's indices are offset by the
    // vertices already there.
    const uint32_t uFirst = uint32_t(_Mesh.m_Vertices.size());
    const float Corners[4][4] = {{fLeft, fTop, topLeft.x, topLeft.y},
                                 {fRight, fTop, bottomRight.x, topLeft.y},
                                 {fRight, fBottom, bottomRight.x, bottomRight.y},
                                 {fLeft, fBottom, topLeft.x, bottomRight.y}};
    for (const auto& corner : Corners)
    {
        Engine::CSkinVertex vertex;
        vertex.m_vPosition = Maths::CFloat3(corner[0], corner[1], 0.0f);
        vertex.m_vUV = Maths::CFloat2(corner[2], corner[3]);
        vertex.m_pJoint = _pJoint;
        _Mesh.m_Vertices.push_back(vertex);
    }
    // Two triangles over the corners listed clockwise from the top left, sharing the diagonal from
    // corner 0 to corner 2.
    for (const uint32_t uIndex : {0u, 1u, 2u, 0u, 2u, 3u})
        _Mesh.m_Indices.push_back(uFirst + uIndex);
}

// The joint's point in user units: a marker's, a part's anchor, or the
// centre of the part's piece.
bool JointPoint(const CSvg& _Svg, const CSkinSpec::SEntry& _Entry, const SPiece* _pPiece, double _fScale,
                double& _fX, double& _fY)
{
    if (!_Entry.m_bPart)
        return MarkerPoint(_Svg, _Entry.m_strId, _fX, _fY);
    if (!_Entry.m_strAnchorId.empty())
        return MarkerPoint(_Svg, _Entry.m_strAnchorId, _fX, _fY);
    // The centre of the whole-pixel raster, not of the exact ink, so the quad is symmetrical about
    // its joint. _pPiece may be null only for markers, which have returned above.
    _fX = (_pPiece->m_iX0 + _pPiece->m_iWidth / 2.0) / _fScale;
    _fY = (_pPiece->m_iY0 + _pPiece->m_iHeight / 2.0) / _fScale;
    return true;
}

bool SaveSkin(const CSkinSpec& _Skin, const CSvg& _Svg, const SPieces& _Pieces, double _fScale,
              const Engine::CTypedResourceHandle<Engine::CMaterial>& _AtlasMaterial,
              Engine::CResourceManager& _Manager)
{
    // The origin: the skin's "Pivot" marker.
    double fOriginX = 0, fOriginY = 0;
    // A skin without a Pivot marker keeps the SVG's own user origin (0, 0).
    for (const CSkinSpec::SEntry& entry : _Skin.m_Entries)
        if (!entry.m_bPart && LeafName(entry.m_strId) == "Pivot" &&
            !MarkerPoint(_Svg, entry.m_strId, fOriginX, fOriginY))
            return false;

    Engine::CTypedResourceHandle<Engine::CSkinData> data =
        _Manager.GetResource<Engine::CSkinData>(_Skin.m_strPath.c_str());
    Engine::CJoint* pRoot = data->GetSkeleton()->GetRoot();
    std::set<std::string> jointNames;
    SSkinMesh mesh;
    for (const CSkinSpec::SEntry& entry : _Skin.m_Entries)
    {
        const std::string strJoint = "ROOT/" + LeafName(entry.m_strId);
        // Joints are named by the leaf of the id alone, so "Tower.Body" and "Gun.Body" cannot
        // share a skin. This also rules out a second Pivot, which would make the origin ambiguous.
        if (!jointNames.insert(strJoint).second)
            return Fail(_Svg.GetName() + ": two joints " + strJoint + " in " + _Skin.m_strPath + " (at " +
                        entry.m_strId + ")");
        double fX = 0, fY = 0;
        const SPiece* pPiece = entry.m_bPart ? &_Pieces.Of(entry.m_strId) : nullptr;
        if (!JointPoint(_Svg, entry, pPiece, _fScale, fX, fY))
            return false;
        // Every joint is a direct child of the root, created in the order of the entries.
        Engine::CJoint* pJoint = pRoot->AddNewChild();
        pJoint->SetName(Base::CHierarchicalName(strJoint.c_str()));
        // The joint holds its offset from the origin and the quad its offset from the joint, so
        // the two add up to the drawn point relative to the Pivot.
        pJoint->SetPosition(Maths::CFloat3(float(fX - fOriginX), float(fY - fOriginY), 0.0f));
        if (pPiece)
            AddQuad(_Pieces, *pPiece, _fScale, fX, fY, pJoint, mesh);
    }
    data->SetVertices(mesh.m_Vertices, true, true, false);
    data->SetIndices(mesh.m_Indices);
    data->SetMaterial(_AtlasMaterial);
    return Saved(_Manager, data, _Skin.m_strPath);
}

bool SaveSkins(const CFamily& _Family, const CSvg& _Svg, const SPieces& _Pieces,
               const Engine::CTypedResourceHandle<Engine::CTexture>& _Texture, Engine::CResourceManager& _Manager)
{
    // The material of the whole atlas serves skins only, so a family without any does not write
    // one.
    if (_Family.GetSkins().empty())
        return true;
    Engine::CTypedResourceHandle<Engine::CMaterial> atlasMaterial =
        _Manager.GetResource<Engine::CMaterial>(_Family.GetAtlasMaterial().c_str());
    atlasMaterial->SetTexture(_Texture);
    // Covers the full atlas, because a skin's vertices already carry atlas coordinates; a narrower
    // rectangle belongs to the pictures' materials.
    atlasMaterial->SetUVTopLeft(Maths::CFloat2(0, 0));
    atlasMaterial->SetUVBottomRight(Maths::CFloat2(1, 1));
    if (!Saved(_Manager, atlasMaterial, _Family.GetAtlasMaterial()))
        return false;
    for (const CSkinSpec& skin : _Family.GetSkins())
        if (!SaveSkin(skin, _Svg, _Pieces, _Family.GetScale(), atlasMaterial, _Manager))
            return false;
    return true;
}

bool SaveCollision(const CCollisionSpec& _Collision, const CSvg& _Svg, Engine::CResourceManager& _Manager)
{
    // With no origin id the shapes stay relative to the SVG's user origin.
    double fOriginX = 0, fOriginY = 0;
    if (!_Collision.m_strOriginId.empty() && !MarkerPoint(_Svg, _Collision.m_strOriginId, fOriginX, fOriginY))
        return false;
    Engine::CTypedResourceHandle<Engine::C2DCollisionData> data =
        _Manager.GetResource<Engine::C2DCollisionData>(_Collision.m_strPath.c_str());
    for (const CCollisionSpec::SShape& shape : _Collision.m_Shapes)
    {
        float Values[4] = {shape.m_Values[0], shape.m_Values[1], shape.m_Values[2], shape.m_Values[3]};
        if (!shape.m_strId.empty())
        {
            SBox ink, box;
            if (!_Svg.Measure(shape.m_strId, ink, box))
                return false;
            if (shape.m_bDisk)
            {
                Values[0] = float(box.CenterX() - fOriginX);
                Values[1] = float(box.CenterY() - fOriginY);
                // The largest disk that fits the element's box: one of 30 x 20 units gives a
                // radius of 10.
                Values[2] = float(std::min(box.m_fX1 - box.m_fX0, box.m_fY1 - box.m_fY0) / 2);
            }
            else
            {
                Values[0] = float(box.m_fX0 - fOriginX);
                Values[1] = float(box.m_fY0 - fOriginY);
                Values[2] = float(box.m_fX1 - fOriginX);
                Values[3] = float(box.m_fY1 - fOriginY);
            }
        }
        if (shape.m_bDisk)
            data->AddDisk(Engine::CCollisionDisk(Values[0], Values[1], Values[2]));
        else
            data->AddRect(Engine::CCollisionRect(Values[0], Values[1], Values[2], Values[3]));
    }
    return Saved(_Manager, data, _Collision.m_strPath);
}
// How far the point lies from the box (0 inside it).
double DistanceToBox(const SBox& _Box, double _fX, double _fY)
{
    // On each axis at most one of the two differences is positive, and the 0 wins when the point
    // is within the box's span. For a box from 0 to 10 on both axes, the point (13, 14) is 3 and 4
    // away, so 5 in all.
    const double fDx = std::max({_Box.m_fX0 - _fX, 0.0, _fX - _Box.m_fX1});
    const double fDy = std::max({_Box.m_fY0 - _fY, 0.0, _fY - _Box.m_fY1});
    return std::sqrt(fDx * fDx + fDy * fDy);
}

// A skin that stands on its Pivot (a kind's): the Pivot lies within half a
// tile of its nearest part, and every part within a tile of the Pivot. A
// Pivot moved away draws every actor of the kind off its place (a tower
// shoots at an empty road); a part moved away makes the kind's picture as
// large as the field. Told at the SVG's line of the marker or the part.
bool CheckStandsOnPivot(const CSkinSpec& _Skin, const CSvg& _Svg)
{
    const auto pivot = std::find_if(_Skin.m_Entries.begin(), _Skin.m_Entries.end(),
                                    [](const CSkinSpec::SEntry& _Entry)
                                    { return !_Entry.m_bPart && LeafName(_Entry.m_strId) == "Pivot"; });
    double fX = 0, fY = 0;
    // Two cases leave here: with no Pivot marker there is nothing to check and the result is true;
    // with one that cannot be measured it is false, and Measure has already told why.
    if (pivot == _Skin.m_Entries.end() || !MarkerPoint(_Svg, pivot->m_strId, fX, fY))
        return pivot == _Skin.m_Entries.end();
    std::vector<std::pair<const CSkinSpec::SEntry*, double>> parts;
    for (const CSkinSpec::SEntry& entry : _Skin.m_Entries)
    {
        SBox ink, box;
        if (!entry.m_bPart)
            continue;
        if (!_Svg.Measure(entry.m_strId, ink, box))
            return false;
        parts.emplace_back(&entry, DistanceToBox(box, fX, fY));
    }
    if (parts.empty())
        return true;
    const auto units = [](double _fUnits) { return std::to_string(int(std::lround(_fUnits))); };
    const auto nearest = std::min_element(parts.begin(), parts.end(),
                                          [](const auto& _A, const auto& _B) { return _A.second < _B.second; });
    // Tested before the single parts to blame the right element: when even the nearest part is too
    // far, it is the Pivot that is out of place, while one far part among near ones is itself at
    // fault.
    if (nearest->second > PivotReach)
    {
        CSourceScope scope(CurrentSourcePlace().m_strFile, _Svg.LineOf(pivot->m_strId));
        return Fail("the marker " + pivot->m_strId + " lies " + units(nearest->second) +
                    " units from the nearest of its parts (" + nearest->first->m_strId +
                    "): the Pivot is where the kind stands, on its parts (at most " + units(PivotReach) +
                    " units away); every " + pivot->m_strId.substr(0, pivot->m_strId.rfind('.')) +
                    " would be drawn that far off its place");
    }
    for (const auto& [pEntry, fDistance] : parts)
        if (fDistance > PartReach)
        {
            CSourceScope scope(CurrentSourcePlace().m_strFile, _Svg.LineOf(pEntry->m_strId));
            return Fail("the part " + pEntry->m_strId + " lies " + units(fDistance) +
                        " units from " + pivot->m_strId + ", where the kind stands: its parts lie within a tile (" +
                        units(PartReach) + " units) of it (moved by a slip?)");
        }
    return true;
}
} // namespace

bool Build(const CFamily& _Family, const std::filesystem::path& _ArtFolder,
           Engine::CResourceManager& _Manager)
{
    // What fails or is written comes from the family's SVG.
    CSourceScope scope("Art/" + _Family.GetSvg());
    CSvg svg;
    if (!svg.Open(_ArtFolder / _Family.GetSvg(), _Family.GetScale()))
        return false;
    // Checked before anything is rasterised or written, so a misplaced Pivot or part leaves the
    // family's existing files as they were.
    for (const CSkinSpec& skin : _Family.GetSkins())
        if (skin.m_bStandsOnPivot && !CheckStandsOnPivot(skin, svg))
            return false;
    SPieces pieces;
    if (!CollectPieces(_Family, svg, pieces) || !WriteAtlas(_Family, svg, pieces))
        return false;
    // Requested once the atlas has been written, then shared by the pictures' materials and the
    // skins' atlas material.
    Engine::CTypedResourceHandle<Engine::CTexture> texture =
        _Manager.GetResource<Engine::CTexture>(_Family.GetAtlas().c_str());
    if (!SavePictures(_Family, pieces, texture, _Manager) || !SaveSkins(_Family, svg, pieces, texture, _Manager))
        return false;
    for (const CCollisionSpec& collision : _Family.GetCollisions())
        if (!SaveCollision(collision, svg, _Manager))
            return false;
    return true;
}

SFamilyRegistrar::SFamilyRegistrar(const char* _pName, FamilyFunction _pFunction)
{
    // Registering a name again replaces the earlier function.
    Registry()[_pName] = _pFunction;
}

std::vector<std::pair<std::string, FamilyFunction>> GetRegisteredFamilies()
{
    // A copy in the map's order, sorted by name, so the result does not depend on the order in
    // which the registrars ran.
    return std::vector<std::pair<std::string, FamilyFunction>>(Registry().begin(), Registry().end());
}
} // namespace Tools::Art
