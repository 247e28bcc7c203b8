// The art families of the kinds: towers, creeps, deck objects, the field's
// actors, the effects and the tools' cursors, each one atlas drawn from its
// SVG (tools/content/Art). Every kind of the names table gets its skin (a
// quad per part on a joint at the part's hinge marker, the Pivot and the
// family's markers), its collision data and its picture; the parts come from
// the kind tables (tools/content/Kinds).

#include "tools/art/Art.h"
#include "tools/kinds/KindFiles.h"
#include "tools/kinds/KindTables.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace
{
using namespace Tools::Kinds;

// "Rect x0 y0 x1 y1" or "Disk cx cy r", in skin units about the pivot.
void AddShape(Tools::Art::CCollisionSpec& _Collision, const std::string& _strShape)
{
    std::istringstream words(_strShape);
    std::string strType;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    words >> strType;
    for (float& fValue : values)
    {
        std::string strWord;
        if (words >> strWord)
            std::from_chars(strWord.data(), strWord.data() + strWord.size(), fValue);
    }
    if (strType == "Disk")
        _Collision.Disk(values[0], values[1], values[2]);
    else
        _Collision.Rect(values[0], values[1], values[2], values[3]);
}

// The skin and collision of a kind drawn in the family's SVG; kinds of one
// shape share its collision file (KindFiles.h), written once.
void AddKind(Tools::Art::CFamily& _Family, const SKindNames& _Kind, const std::vector<std::string>& _Markers)
{
    const SKindRow* pRow = GetKindTables().Find(_Kind.m_strKind);
    if (!pRow)
        return;
    const std::string strArt = ArtOf(_Kind);
    Tools::Art::CSkinSpec& skin = _Family.AddSkin(SkinFile(_Kind)).StandsOnPivot();
    for (const std::string& strPart : pRow->m_Parts)
        skin.Part(strArt + "." + strPart, strArt + "." + strPart + "Hinge");
    skin.Marker(strArt + ".Pivot");
    for (const std::string& strMarker : _Markers)
        skin.Marker(strArt + "." + strMarker);
    if (_Kind.m_eFamily == EFamily::Tools)
        return;
    const std::string strCollision = CollisionFile(_Kind);
    const auto& collisions = _Family.GetCollisions();
    if (std::none_of(collisions.begin(), collisions.end(),
                     [&](const Tools::Art::CCollisionSpec& _Spec) { return _Spec.m_strPath == strCollision; }))
        AddShape(_Family.AddCollision(strCollision, strArt + ".Pivot"), CollisionShape(_Kind));
}

// Two texels a unit: the pictures stay sharp when the game is shown larger
// than its 1024 x 768 reference.
constexpr double TexelsPerUnit = 2.0;

// Every kind of the family that has its own art (NinjaBlueReturn shares).
template <class TAdd> void ForEachDrawnKind(EFamily _eFamily, TAdd _Add)
{
    for (const SKindNames& kind : GetKindNames())
        if (kind.m_eFamily == _eFamily && ArtOf(kind) == kind.m_strKind)
            _Add(kind);
}
} // namespace

QM_ART_FAMILY(Towers)
{
    Tools::Art::CFamily family("Towers.svg", AtlasFile(EFamily::Towers));
    family.SetScale(TexelsPerUnit);
    ForEachDrawnKind(EFamily::Towers,
                     [&](const SKindNames& _Kind)
                     {
                         if (_Kind.m_bDeckElement)
                         {
                             family.AddPicture(_Kind.m_strKind, PictureMaterial(_Kind));
                             AddKind(family, _Kind, {"DUMMY_FIRE"});
                         }
                         else
                         {
                             AddKind(family, _Kind, {});
                         }
                     });
    for (const auto& [strTower, strProjectile] : GetProjectiles())
        family.AddPicture(strProjectile, ProjectileMaterial(strProjectile));
    // The ice on a tower, for the hint that speaks of it.
    if (const SKindNames* pFrost = FindKindNames("Frost"))
        family.AddPicture("Frost.Ice", PictureMaterial(*pFrost));
    return family;
}

QM_ART_FAMILY(Creeps)
{
    Tools::Art::CFamily family("Creeps.svg", AtlasFile(EFamily::Creeps));
    family.SetScale(TexelsPerUnit);
    const std::vector<std::string> damages = DamageMaterials();
    for (size_t i = 0; i < damages.size(); ++i)
        family.AddPicture("Crack" + std::to_string(i + 1), damages[i]);
    ForEachDrawnKind(EFamily::Creeps,
                     [&](const SKindNames& _Kind)
                     {
                         if (_Kind.m_strClassName == "Shield")
                         {
                             AddKind(family, _Kind, {});
                             return;
                         }
                         family.AddPicture(_Kind.m_strKind, PictureMaterial(_Kind));
                         AddKind(family, _Kind,
                                 {"DUMMY_DAMAGE_0", "DUMMY_DAMAGE_1", "DUMMY_DAMAGE_2", "DUMMY_DAMAGE_3"});
                     });
    return family;
}

QM_ART_FAMILY(Objects)
{
    Tools::Art::CFamily family("DeckObjects.svg", AtlasFile(EFamily::Objects));
    family.SetScale(TexelsPerUnit);
    ForEachDrawnKind(EFamily::Objects,
                     [&](const SKindNames& _Kind)
                     {
                         if (_Kind.m_bDeckElement)
                             family.AddPicture(_Kind.m_strKind, PictureMaterial(_Kind));
                         AddKind(family, _Kind, {});
                     });
    return family;
}

QM_ART_FAMILY(Field)
{
    Tools::Art::CFamily family("Field.svg", AtlasFile(EFamily::Field));
    family.SetScale(TexelsPerUnit);
    ForEachDrawnKind(EFamily::Field,
                     [&](const SKindNames& _Kind) { AddKind(family, _Kind, {}); });
    // The grown mushrooms, for the hint that speaks of them.
    if (const SKindNames* pMushrooms = FindKindNames("Mushrooms"))
        family.AddPicture("Mushrooms.Big", PictureMaterial(*pMushrooms));
    // The alien objects that may hold a level, for the hint that tells it.
    for (const char* pKind : {"NinjaLog", "Grave"})
        if (const SKindNames* pObject = FindKindNames(pKind))
            family.AddPicture(pKind, PictureMaterial(*pObject));
    return family;
}

QM_ART_FAMILY(Effects)
{
    Tools::Art::CFamily family("Effects.svg", EffectsAtlasFile());
    family.SetScale(TexelsPerUnit);
    // Each effect's parts, back to front.
    for (const SEffect& effect : GetEffects())
    {
        Tools::Art::CSkinSpec& skin = family.AddSkin(EffectSkinFile(effect.m_strName)).StandsOnPivot();
        for (const std::string& strPart : effect.m_Parts)
            skin.Part(effect.m_strName + "." + strPart, effect.m_strName + "." + strPart + "Hinge");
        skin.Marker(effect.m_strName + ".Pivot");
    }
    family.AddPicture("ZapperTrail", TrailMaterial());
    // The weather's pieces, for the levels' weather effects.
    for (const char* pPiece : {"Snow", "Rain", "Leaf"})
        family.AddPicture(std::string("Weather.") + pPiece,
                          std::string("Data/Vfx/Weather") + pPiece + ".tvkmaterial");
    return family;
}

QM_ART_FAMILY(Tools)
{
    Tools::Art::CFamily family("Tools.svg", "Data/Tools/Tools.png");
    family.SetScale(TexelsPerUnit);
    ForEachDrawnKind(EFamily::Tools, [&](const SKindNames& _Kind) { AddKind(family, _Kind, {}); });
    return family;
}
