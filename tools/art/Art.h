#pragma once

// The art toolkit of the content tool: a family of pictures drawn in one SVG
// file becomes one atlas (PNG), a material per picture, skins and collision
// data, all written through the engine's savers.
//
// In the SVG, every picture is an element (usually a group) with an id. The
// convention is "<Owner>.<Name>": "Grunt.Body", "CannonTower.Barrel". Point
// markers are small elements the eye does not need (a circle with fill="none"
// and stroke="none" is enough), outside the parts they mark: "Grunt.Pivot",
// "CannonTower.DUMMY_FIRE", "Grunt.DUMMY_DAMAGE_0". A marker's point is the
// centre of its geometry.
//
// Scale: one SVG user unit is one texel unless the family sets another scale
// (texels per unit). Skin space is the SVG's own (y down, 77 units per tile),
// with its origin at the skin's "Pivot" marker (or at the SVG's origin when
// the skin has none); collision shapes are in the same space.
//
//     Tools::Art::CFamily family("Creeps.svg", "Data/Actors/Creeps/Creeps.png");
//     family.AddPicture("Grunt.Preview", "Data/Actors/Creeps/GruntPreview.tvkmaterial");
//     family.AddSkin("Data/Actors/Creeps/Grunt.tvkskin")
//         .Part("Grunt.LegL").Part("Grunt.LegR").Part("Grunt.Body").Part("Grunt.Head", "Grunt.Neck")
//         .Marker("Grunt.Pivot").Marker("Grunt.DUMMY_DAMAGE_0");
//     family.AddCollision("Data/Actors/Creeps/Grunt.tvk2dcollision", "Grunt.Pivot").Disk(0, -20, 22);
//     if (!Tools::Art::Build(family, sourcesFolder / "Art", *pResourceManager)) ... // message on stderr
//
// - A picture gets a material "Diffuse <atlas>", "UV <left> <top> <right>
//   <bottom>" over its region.
// - A skin gets a quad per part, in the order given (later parts are drawn
//   over earlier ones), each on a joint of its own named "ROOT/<name>" (the
//   id's text after its last "."), a direct child of "ROOT"; the joint sits at
//   the anchor marker's point when one is given, else at the centre of the
//   part. A marker becomes a joint "ROOT/<name>" at its point. Vertices never
//   name "ROOT". The skin draws with the atlas material ("<atlas without
//   .png>.tvkmaterial", UV 0 0 1 1), written when the family has a skin.
// - Collision data: rectangles and disks, given in numbers or taken from an
//   element's geometry, relative to the origin marker.
// - The atlas: every picture and part once, in the order first named, packed
//   with a transparent texel around each (texel (0, 0) stays transparent),
//   straight (not premultiplied) 8-bit RGBA.
//
// A missing id, an element that draws nothing, two joints of one name, a
// part or a Pivot moved away from the rest of a skin that stands on its Pivot
// or a file that cannot be written fails the build with a message naming the
// SVG file and the id (at its line), or the file. The output is byte-identical from run to run.
//
// Build needs a started application (its resource manager and renderer's
// texture class); a family of the content set registers itself with
// QM_ART_FAMILY in a file of its own under tools/art/, and the art step builds
// every registered family in the order of their names.

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class CResourceManager;
}

namespace Tools::Art
{
class CSkinSpec
{
public:
    // A quad of the element's picture on the joint "ROOT/<name>", placed at
    // the anchor marker's point (none: the part's centre).
    CSkinSpec& Part(const std::string& _strId, const std::string& _strAnchorId = std::string());
    // A joint "ROOT/<name>" at the marker's point.
    CSkinSpec& Marker(const std::string& _strId);
    // The skin stands on its "Pivot" marker (a kind's): the Pivot lies
    // within half a tile of its nearest part and every part within a tile
    // of the Pivot, else the build fails at the SVG's line of the one moved.
    CSkinSpec& StandsOnPivot()
    {
        m_bStandsOnPivot = true;
        return *this;
    }

    struct SEntry
    {
        std::string m_strId;
        std::string m_strAnchorId;
        bool m_bPart = true;
    };
    std::string m_strPath;
    std::vector<SEntry> m_Entries;
    bool m_bStandsOnPivot = false;
};

class CCollisionSpec
{
public:
    // Shapes in skin units relative to the origin marker.
    CCollisionSpec& Rect(float _fMinX, float _fMinY, float _fMaxX, float _fMaxY);
    CCollisionSpec& Disk(float _fCenterX, float _fCenterY, float _fRadius);
    // The element's bounding box; the disk inside the element's bounding box
    // (centred, the radius half its smaller side).
    CCollisionSpec& RectOf(const std::string& _strId);
    CCollisionSpec& DiskOf(const std::string& _strId);

    struct SShape
    {
        bool m_bDisk = false;
        std::string m_strId;
        float m_Values[4] = {0, 0, 0, 0};
    };
    std::string m_strPath;
    std::string m_strOriginId;
    std::vector<SShape> m_Shapes;
};

class CFamily
{
public:
    // _strSvg: the file name under the art folder; _strAtlas: the PNG to
    // write ("Data/.../<Family>.png").
    CFamily(std::string _strSvg, std::string _strAtlas);

    // Texels per SVG user unit (1 unless set).
    void SetScale(double _fScale) { m_fScale = _fScale; }
    void AddPicture(const std::string& _strId, const std::string& _strMaterialPath);
    CSkinSpec& AddSkin(const std::string& _strSkinPath);
    // Collision data whose origin is the marker (empty: the SVG's origin).
    CCollisionSpec& AddCollision(const std::string& _strPath, const std::string& _strOriginId);

    const std::string& GetSvg() const { return m_strSvg; }
    const std::string& GetAtlas() const { return m_strAtlas; }
    // "<atlas without .png>.tvkmaterial".
    std::string GetAtlasMaterial() const;
    double GetScale() const { return m_fScale; }

    struct SPicture
    {
        std::string m_strId;
        std::string m_strMaterialPath;
    };
    const std::vector<SPicture>& GetPictures() const { return m_Pictures; }
    // The references AddSkin and AddCollision give stay valid (deques).
    const std::deque<CSkinSpec>& GetSkins() const { return m_Skins; }
    const std::deque<CCollisionSpec>& GetCollisions() const { return m_Collisions; }

private:
    std::string m_strSvg;
    std::string m_strAtlas;
    double m_fScale = 1.0;
    std::vector<SPicture> m_Pictures;
    std::deque<CSkinSpec> m_Skins;
    std::deque<CCollisionSpec> m_Collisions;
};

// Writes the family's atlas, materials, skins and collision data (paths
// relative to the working folder, folders made as needed). False, with the
// message on stderr, on the first failure.
bool Build(const CFamily& _Family, const std::filesystem::path& _ArtFolder,
           Engine::CResourceManager& _Manager);

// The families of the content set, by name.
using FamilyFunction = CFamily (*)();
struct SFamilyRegistrar
{
    SFamilyRegistrar(const char* _pName, FamilyFunction _pFunction);
};
// (name, function) pairs in name order.
std::vector<std::pair<std::string, FamilyFunction>> GetRegisteredFamilies();
} // namespace Tools::Art

// Defines and registers a family function:
//     QM_ART_FAMILY(Towers) { Tools::Art::CFamily family(...); ...; return family; }
#define QM_ART_FAMILY(Name)                                                                                  \
    static Tools::Art::CFamily QmArtFamily_##Name();                                                         \
    static const Tools::Art::SFamilyRegistrar s_QmArtFamilyRegistrar_##Name(#Name, &QmArtFamily_##Name);     \
    static Tools::Art::CFamily QmArtFamily_##Name()
