// The kinds step: every template of the kinds (towers, the ice block,
// creeps, the shield, deck objects, the shock wave, obstacles, alien
// objects, the cow, Barney, gears, the crate), the towers' projectiles and
// the zapper, filled in memory from the kind tables (tools/content/Kinds:
// stats in tiles and seconds) and the names table, and written through the
// game's savers. It runs after the art, sounds and anims steps, whose files
// the templates name; loading is immediate, so every file a template names is
// loaded (and so checked) before the template is saved, but for the
// animations and sounds: a template writes only their names, so the step
// asks only that they exist, and a changed motion or sound does not make
// every template again (the lint loads each template with all it names). A
// template is saved after the templates it names.

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"
#include "tools/kinds/KindFiles.h"
#include "tools/kinds/KindTables.h"

#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/formats/TemplateFormat.h"
#include "towerdefense/formats/TowerProjectileTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "game/GameParamsData.h"
#include "game/ModifierData.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/TrailData.h"
#include "engine/animation/VfxData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourcePack.h"

#include "foundation/FileName.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace Tools
{
namespace
{
using namespace Kinds;

// Read by ResourcePathFile at the first kind that has extra resources, and named in its error when
// an entry is missing.
const std::string ResourcePathsFile = "Data/ResourcePaths.tvkgameresourcepaths";

// A failure while filling a template, naming the file at fault.
// A kind that cannot be made; the message starts with the source place of
// the kind being made (its table row) when there is one.
struct SKindError : std::runtime_error
{
    // The place is looked up while the error is being built, when the CSourceScope of the row is
    // still alive. In the catch blocks of BuildKinds that scope has been left, so it would be too
    // late to ask there.
    explicit SKindError(const std::string& _strMessage) : std::runtime_error(WithPlace(_strMessage)) {}

    // Static because the constructor calls it to build the argument of its base class, before the
    // object itself exists.
    static std::string WithPlace(const std::string& _strMessage)
    {
        const SSourcePlace place = CurrentSourcePlace();
        return place.IsKnown() ? SourceText(place) + ": " + _strMessage : _strMessage;
    }
};

// Makes the templates depth first: Template picks the row and the class, a Make method fills the
// object, and any template it names goes through Template or Projectile and is saved before the
// outer one. A finished template is kept by name, so the order in which BuildKinds asks does not
// matter and a template named by several others is made once. Every failure is thrown as an
// exception and ends the whole step.
class CKindsBuilder
{
public:
    explicit CKindsBuilder(Engine::CResourceManager& _Manager) : m_Manager(_Manager) {}

    // The template of the kind, saved (with what it names) if it is not yet.
    Engine::CResourceHandle Template(const std::string& _strKind);
    // Projectiles share m_Templates with the kinds, so a projectile must not have the name of a
    // kind: whichever was made first would be returned for both.
    Engine::CTypedResourceHandle<TD::CTowerProjectileTemplate> Projectile(const std::string& _strKind);
    void Zapper();

    // Every resource saved, kept until the step ends.
    std::vector<Engine::CResourceHandle>& Saved() { return m_Saved; }

private:
    template <class T> Engine::CTypedResourceHandle<T> Load(const std::string& _strFile);
    // The file's resource, not loaded: named as a load names it.
    template <class T> Engine::CTypedResourceHandle<T> Named(const std::string& _strFile);
    // The reference points into the kind tables, not to a copy, so the tables must not be read
    // again while it is in use.
    const SKindRow& Row(const std::string& _strKind) const;
    template <class T> Engine::CTypedResourceHandle<T> Make(const std::string& _strFile);
    void Save(const Engine::CResourceHandle& _Handle, const std::string& _strFile);

    void FillActor(TD::CTDActorTemplate& _Template, const SKindNames& _Kind, const SKindRow& _Row);
    void FillDeck(TD::CTDActorFromDeckTemplate& _Template, const SKindNames& _Kind, const SKindRow& _Row);
    void FillObstacle(TD::CObstacleTemplate& _Template, const SKindRow& _Row);
    Engine::CResourceHandle MakeTemplate(const SKindNames& _Kind, const SKindRow& _Row);
    Engine::CResourceHandle MakeTower(const SKindNames& _Kind, const SKindRow& _Row);
    Engine::CResourceHandle MakeCreep(const SKindNames& _Kind, const SKindRow& _Row);
    Engine::CResourceHandle MakeGrave(const SKindNames& _Kind, const SKindRow& _Row);
    Engine::CResourceHandle MakeGear(const SKindNames& _Kind, const SKindRow& _Row);

    // The file of the game resource path (ResourcePaths.tvkgameresourcepaths).
    std::string ResourcePathFile(TD::ResourcePath::Value _ePath);

    // Not owned; it must outlive the builder and the handles the builder keeps.
    Engine::CResourceManager& m_Manager;
    // Empty until ResourcePathFile first needs it, so a content set whose kinds have no extra
    // resources can do without the file.
    Engine::CTypedResourceHandle<Game::CGameResourcePathsData> m_Paths;
    // The finished templates by kind or projectile name. An entry is added only after Save has
    // succeeded, so a handle found here can be named by another template at once.
    std::map<std::string, Engine::CResourceHandle> m_Templates;
    // The kinds whose Template call has begun but not finished, which is how a ring of templates
    // is noticed. A throw leaves its names behind, which does no harm because the builder is not
    // used after an error.
    std::set<std::string> m_InProgress;
    // In the order of saving: a template stands after the templates that were made for it.
    std::vector<Engine::CResourceHandle> m_Saved;
};

template <class T> Engine::CTypedResourceHandle<T> CKindsBuilder::Load(const std::string& _strFile)
{
    // Tested apart from the load so that the message tells a missing file from one that is there
    // but cannot be used.
    if (!std::filesystem::exists(_strFile))
        throw SKindError(_strFile + " does not exist");
    Engine::CResourceHandle handle = m_Manager.LoadResource(Base::CFileName(_strFile.c_str()));
    // Validity comes first because the other two tests go through the handle. The type test is
    // what allows the typed handle below: a file of another class is refused here instead of being
    // used as a T.
    if (!handle.IsValid() || !handle.Get()->IsLoaded() || !handle.Get()->IsKindOf(T::StaticTypeId()))
        throw SKindError(_strFile + " does not load as it should");
    return Engine::CTypedResourceHandle<T>(handle);
}

template <class T> Engine::CTypedResourceHandle<T> CKindsBuilder::Named(const std::string& _strFile)
{
    if (!std::filesystem::exists(_strFile))
        throw SKindError(_strFile + " does not exist");
    // Whether it exists is what the templates take from it: the names its
    // folder lists.
    NoteInput(std::filesystem::path(_strFile).parent_path());
    const Base::CFileName file(_strFile.c_str());
    Engine::CTypedResourceHandle<T> handle = m_Manager.GetResource<T>(file.GetFullFileName());
    // A resource that is already loaded keeps the file name it has. One that is not gets the
    // file's name, so that it can be written into a template without loading the file.
    if (!handle.Get()->IsLoaded())
        handle->SetFileName(file);
    return handle;
}

const SKindRow& CKindsBuilder::Row(const std::string& _strKind) const
{
    // A kind of the names table need not have a row, since the two are separate tables; the null
    // is turned into an error here so that callers can use the reference without a test.
    const SKindRow* pRow = GetKindTables().Find(_strKind);
    if (!pRow)
        throw SKindError("no row of the kind " + _strKind + " in the kind tables");
    return *pRow;
}

template <class T> Engine::CTypedResourceHandle<T> CKindsBuilder::Make(const std::string& _strFile)
{
    // This untyped lookup has to come before the typed one below, which gives the name a resource;
    // the other way round every template would seem to be made twice. It also refuses a template
    // that something has already loaded or named through the manager, since filling it would
    // change an object in use.
    if (m_Manager.GetResource(_strFile.c_str()).IsValid())
        throw SKindError(_strFile + " is made twice");
    return m_Manager.GetResource<T>(_strFile.c_str());
}

void CKindsBuilder::Save(const Engine::CResourceHandle& _Handle, const std::string& _strFile)
{
    // Taken so that create_directories does not throw. Its value is not read: a folder that could
    // not be made shows up when the file is saved.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(_strFile).parent_path(), error);
    // The template was filled in memory, so no load has marked it as loaded.
    m_Manager.SetLoaded(_Handle);
    // Uses the current place, so Save must be called while the CSourceScope of the template's row
    // is alive, as Template, Projectile and Zapper do.
    NoteSource(_strFile, CurrentSourcePlace());
    if (m_Manager.SaveResource(_Handle, Base::CFileName(_strFile.c_str())) == Base::CCRC32::Null() &&
        !std::filesystem::exists(_strFile))
        throw SKindError(_strFile + " cannot be written");
    m_Saved.push_back(_Handle);
}

// The part common to all templates that MakeTemplate makes. It can make and save other templates
// on the way, through the generated actor and the extra resources, so the kind must already be in
// m_InProgress when it runs.
void CKindsBuilder::FillActor(TD::CTDActorTemplate& _Template, const SKindNames& _Kind, const SKindRow& _Row)
{
    _Template.SetClassName(_Kind.m_strClassName.c_str());
    // Skin and collision are really loaded, so a broken file stops the step here, while the
    // animations and sounds below are only checked to exist.
    _Template.SetSkin(Load<Engine::CSkinData>(SkinFile(_Kind)));
    _Template.SetCollisionData(Load<Engine::C2DCollisionData>(CollisionFile(_Kind)));
    for (const SAnimationName& name : _Kind.m_Animations)
        _Template.AddAnimation(name.m_strName.c_str(),
                               Named<Engine::CAnimation>(AnimationFile(_Kind, name.m_strName)));
    for (const SSoundName& sound : _Kind.m_Sounds)
    {
        // The names table says which sounds the kind has and whether they loop; the row says which
        // file each one plays. With "Sound.Impact Towers/CannonImpact" the sound "Impact" gets
        // "Data/Sounds/Towers/CannonImpact.wav".
        const std::string strFile = SoundFile(_Row, sound.m_strName);
        // Every sound of the names table is required here, unlike in Zapper, which leaves out a
        // sound its row does not name.
        if (strFile.empty())
            throw SKindError(_Kind.m_strKind + "'s row names no Sound." + sound.m_strName);
        _Template.AddSound(sound.m_strName.c_str(), Named<Engine::CSound>(strFile), sound.m_bLoop);
    }
    if (_Row.Has("GeneratedActorTemplate"))
        _Template.SetGeneratedActorTemplate(
            Engine::CTypedResourceHandle<TD::CTDActorTemplate>(Template(_Row.Get("GeneratedActorTemplate"))));
    // The files of the game resource paths its code loads while it plays,
    // kept loaded with the template (but its own: the ice block's template
    // is what the towers make by its path).
    std::vector<std::string> extras;
    // Leaving its own file in would ask for the template while it is still being made. The
    // comparison works on plain text, which is why ResourcePathFile returns forward slashes.
    for (const TD::ResourcePath::Value eExtra : _Kind.m_ExtraResources)
        if (const std::string strExtra = ResourcePathFile(eExtra); strExtra != TemplateFile(_Kind))
            extras.push_back(strExtra);
    if (!extras.empty())
    {
        // Named after the template's file with a suffix, so each template with extras has a pack
        // of its own. A kind without extras gets none.
        Engine::CTypedResourceHandle<Engine::CResourcePack> pack =
            m_Manager.GetResource<Engine::CResourcePack>(
                (TemplateFile(_Kind) + Engine::CResourcePack::NameSuffix).c_str());
        for (const std::string& strExtra : extras)
        {
            // A file under Actors is itself a template of this step, so it may not be written yet
            // or may be left from an earlier build; Template makes it first. The kind is the file
            // name without its extension: "CannonTower.tvktowertemplate" gives "CannonTower".
            // Other files come from earlier steps and can be loaded as they are.
            if (strExtra.find("/Actors/") != std::string::npos)
                pack->AddHandle(Template(std::filesystem::path(strExtra).stem().string()));
            else
                pack->AddHandle(Load<Engine::IResource>(strExtra));
        }
        _Template.SetExtraData(pack);
    }
}

std::string CKindsBuilder::ResourcePathFile(TD::ResourcePath::Value _ePath)
{
    // Loaded once and kept for the later calls.
    if (!m_Paths.IsValid())
        m_Paths = Load<Game::CGameResourcePathsData>(ResourcePathsFile);
    const std::string strName = TD::ResourcePathRows[_ePath].m_pName;
    // The count is tested before GetPath, so a file with fewer entries than the enum gives this
    // error instead of a read past its end.
    if (_ePath >= m_Paths->GetCount() || !m_Paths->GetPath(_ePath).IsValid())
        throw SKindError(ResourcePathsFile + " has no path " + std::to_string(uint32_t(_ePath)) + " (" +
                         strName + ")");
    std::string strFile = m_Paths->GetPath(_ePath).GetFullFileName().c_str();
    // FillActor compares the result with TemplateFile and searches it for "/Actors/"; a path
    // written with backslashes would match neither.
    std::replace(strFile.begin(), strFile.end(), '\\', '/');
    return strFile;
}

// The part common to what can be placed from the deck: towers and deck objects. It expects
// FillActor to handle the rest and sets nothing of the actor itself.
void CKindsBuilder::FillDeck(TD::CTDActorFromDeckTemplate& _Template, const SKindNames& _Kind,
                             const SKindRow& _Row)
{
    // Built from the class name, not from the kind, so kinds of one class share their texts. A
    // class name "CannonTower" gives "KIND_CannonTower_NAME", "KIND_CannonTower_COST" and so on;
    // changing the class name means changing the keys of the texts too.
    const std::string strId = "KIND_" + _Kind.m_strClassName;
    // The cast drops any fraction, so 10.9 would cost 10, and the value must not be negative.
    _Template.SetCost(uint32_t(_Row.Number("Cost")));
    _Template.SetCoolDownDuration(_Row.Number("CoolDownDuration"));
    _Template.SetDeckPreview(Load<Engine::CMaterial>(PictureMaterial(_Kind)));
    _Template.AddCanBeBuiltOn(TD::TileFlagsFromString(_Row.Value("CanBeBuiltOn").c_str()));
    _Template.AddCannotBeBuiltOn(TD::TileFlagsFromString(_Row.Value("CannotBeBuiltOn").c_str()));
    _Template.SetBuiltOnEmptyTile(_Row.Flag("BuiltOnEmptyTile"));
    // A row without modifiers gives an empty list and the loop does nothing.
    for (const std::string& strModifier : _Row.List("Modifiers"))
        _Template.AddModifierToPlace(Load<Game::CModifierData>(ModifierFile(strModifier)));
    _Template.SetNameIdentifier((strId + "_NAME").c_str());
    _Template.SetDescriptionIdentifier((strId + "_DESC").c_str());
    _Template.SetDamageIdentifier((strId + "_DAMAGE").c_str());
    _Template.SetRangeIdentifier((strId + "_RANGE").c_str());
    _Template.SetRateIdentifier((strId + "_RATE").c_str());
    _Template.SetCooldownIdentifier((strId + "_COOLDOWN").c_str());
    _Template.SetCostIdentifier((strId + "_COST").c_str());
}

// Shared by plain obstacles and graves, and called after FillActor.
void CKindsBuilder::FillObstacle(TD::CObstacleTemplate& _Template, const SKindRow& _Row)
{
    _Template.SetDestroyedByZapper(_Row.Flag("DestroyedByZapper"));
    _Template.SetDestructionTime(_Row.Number("DestructionTime"));
    if (_Row.Has("DestructingObject"))
    {
        // Only the file name is stored, so the object is neither made nor loaded here. It may
        // therefore be saved later than the obstacle, and may even name the obstacle back without
        // being taken for a ring; the lookup just makes sure that the kind exists.
        const SKindNames* pObject = FindKindNames(_Row.Get("DestructingObject"));
        if (!pObject)
            throw SKindError("the DestructingObject " + _Row.Get("DestructingObject") + " is no kind");
        _Template.SetDestructingObject(Base::CFileName(TemplateFile(*pObject).c_str()));
    }
}

Engine::CResourceHandle CKindsBuilder::MakeTower(const SKindNames& _Kind, const SKindRow& _Row)
{
    const std::string strFile = TemplateFile(_Kind);
    auto tower = Make<TD::CTowerTemplate>(strFile);
    FillActor(*tower, _Kind, _Row);
    FillDeck(*tower, _Kind, _Row);
    TD::CTowerParams params;
    params.SetImpactPower(int32_t(_Row.Number("ImpactPower")));
    params.SetAreaPower(int32_t(_Row.Number("AOEPower")));
    // Range stays in whole tiles, any fraction being dropped, while DamageRange is turned into
    // world units. The two numbers cannot be compared with each other once they are in the params.
    params.SetRange(uint32_t(_Row.Number("Range")));
    params.SetDamageRange(TD::TemplateFormat::TilesToWorld(_Row.Number("DamageRange")));
    params.SetOverclockDuration(_Row.Number("OverclockDuration"));
    params.SetDownDuration(_Row.Number("DownDuration"));
    params.SetShootingDelay(_Row.Number("ShootingDelay"));
    tower->SetParams(params);
    // Optional, like FiredObject below. Template returns it already saved, so the tower's file
    // never names one that is still to be made.
    if (_Row.Has("GeneratedObject"))
        tower->SetGeneratedObjectTemplate(
            Engine::CTypedResourceHandle<TD::CTDActorTemplate>(Template(_Row.Get("GeneratedObject"))));
    // Projectiles have their own file names and class, so they go through Projectile and not
    // Template. Towers that fire the same one share its handle.
    if (_Row.Has("FiredObject"))
        tower->SetFiredObjectTemplate(Projectile(_Row.Get("FiredObject")));
    return tower;
}

Engine::CResourceHandle CKindsBuilder::MakeCreep(const SKindNames& _Kind, const SKindRow& _Row)
{
    const std::string strFile = TemplateFile(_Kind);
    auto creep = Make<TD::CCreepTemplate>(strFile);
    FillActor(*creep, _Kind, _Row);
    TD::CCreepTemplate::SParams params;
    // From tiles per second in the row to world units per second.
    params.m_fSpeed = TD::TemplateFormat::TilesToWorld(_Row.Number("Speed"));
    params.m_fHitPoints = _Row.Number("HitPoints");
    params.m_fThreat = _Row.Number("Threat");
    creep->SetParams(params);
    creep->SetPreview(Load<Engine::CMaterial>(PictureMaterial(_Kind)));
    // The same materials for every creep, added in the order in which DamageMaterials lists them.
    for (const std::string& strDamage : DamageMaterials())
        creep->AddDamage(Load<Engine::CMaterial>(strDamage));
    // The same scheme as in FillDeck, repeated here because a creep is not a deck object and has
    // its own set of texts.
    const std::string strId = "KIND_" + _Kind.m_strClassName;
    creep->SetNameIdentifier((strId + "_NAME").c_str());
    creep->SetDescriptionIdentifier((strId + "_DESC").c_str());
    creep->SetResistanceIdentifier((strId + "_RESISTANCE").c_str());
    creep->SetSpeedIdentifier((strId + "_SPEED").c_str());
    creep->SetInPreview(_Row.Flag("AppearsInPreview"));
    return creep;
}

// A grave is an obstacle that also lets out creeps, so it is filled as an actor, then as an
// obstacle, then with the squads' timing and sizes.
Engine::CResourceHandle CKindsBuilder::MakeGrave(const SKindNames& _Kind, const SKindRow& _Row)
{
    const std::string strFile = TemplateFile(_Kind);
    auto grave = Make<TD::CGraveTemplate>(strFile);
    FillActor(*grave, _Kind, _Row);
    FillObstacle(*grave, _Row);
    grave->SetTimeBeforeFirstSquad(_Row.Number("TimeBeforeFirstSquad"));
    grave->SetTimeBetween2Aliens(_Row.Number("TimeBetween2Aliens"));
    grave->SetSquadCount(uint32_t(_Row.Number("SquadCount")));
    grave->SetTimeBetween2Squads(_Row.Number("TimeBetween2Squads"));
    grave->SetAlienPerSquad(uint32_t(_Row.Number("AlienPerSquad")));
    // Must name a kind whose template is a creep's, since the handle is typed as one. That creep
    // is made and saved before the grave.
    grave->SetAlienTemplate(
        Engine::CTypedResourceHandle<TD::CCreepTemplate>(Template(_Row.Get("AlienTemplate"))));
    return grave;
}

Engine::CResourceHandle CKindsBuilder::MakeGear(const SKindNames& _Kind, const SKindRow& _Row)
{
    const std::string strFile = TemplateFile(_Kind);
    auto gear = Make<TD::CGearTemplate>(strFile);
    FillActor(*gear, _Kind, _Row);
    TD::CGearParams params;
    params.SetGearValue(uint32_t(_Row.Number("GearValue")));
    params.SetLifeTime(_Row.Number("LifeTime"));
    // The only length among these stats, so the only one converted; the times stay in seconds.
    params.SetGrabRange(TD::TemplateFormat::TilesToWorld(_Row.Number("GrabRange")));
    params.SetAlertTime(_Row.Number("AlertTime"));
    gear->SetParams(params);
    return gear;
}

// The extension in the names table, written without its dot, decides the class and which keys of
// the row are read. A new template class needs a branch here; until then its kinds end at the
// error below.
Engine::CResourceHandle CKindsBuilder::MakeTemplate(const SKindNames& _Kind, const SKindRow& _Row)
{
    const std::string strFile = TemplateFile(_Kind);
    const std::string& strExtension = _Kind.m_strExtension;
    if (strExtension == "tvktowertemplate")
        return MakeTower(_Kind, _Row);
    if (strExtension == "tvkalientemplate")
        return MakeCreep(_Kind, _Row);
    if (strExtension == "tvkobjecttemplate")
    {
        auto object = Make<TD::CDeckObjectTemplate>(strFile);
        FillActor(*object, _Kind, _Row);
        FillDeck(*object, _Kind, _Row);
        return object;
    }
    if (strExtension == "tvkgravetemplate")
        return MakeGrave(_Kind, _Row);
    if (strExtension == "tvkobstacletemplate")
    {
        auto obstacle = Make<TD::CObstacleTemplate>(strFile);
        FillActor(*obstacle, _Kind, _Row);
        FillObstacle(*obstacle, _Row);
        return obstacle;
    }
    if (strExtension == "tvkcowtemplate")
    {
        auto cow = Make<TD::CCowTemplate>(strFile);
        FillActor(*cow, _Kind, _Row);
        cow->SetParams(TD::CCowTemplate::SParams{TD::TemplateFormat::TilesToWorld(_Row.Number("Speed"))});
        return cow;
    }
    if (strExtension == "tvkgeartemplate")
        return MakeGear(_Kind, _Row);
    if (strExtension == "tvkbarneytemplate")
    {
        auto barney = Make<TD::CBarneyTemplate>(strFile);
        FillActor(*barney, _Kind, _Row);
        barney->SetGenerationDelay(_Row.Number("GenerationDelay"));
        barney->SetCogLimit(uint32_t(_Row.Number("CogLimit")));
        // The gear is made and saved before Barney, and its kind must be one with a gear template.
        barney->SetGeneratedCog(
            Engine::CTypedResourceHandle<TD::CGearTemplate>(Template(_Row.Get("GeneratedCog"))));
        return barney;
    }
    if (strExtension == "tvkcratetemplate")
    {
        auto crate = Make<TD::CCrateTemplate>(strFile);
        FillActor(*crate, _Kind, _Row);
        // Takes either a tower or a deck object, the two templates that FillDeck fills.
        crate->SetObjectTemplate(
            Engine::CTypedResourceHandle<TD::CTDActorFromDeckTemplate>(Template(_Row.Get("ObjectTemplate"))));
        return crate;
    }
    // For kinds that need nothing beyond skin, collision, animations, sounds and extras.
    if (strExtension == "tvkactortemplate")
    {
        auto actor = Make<TD::CTDActorTemplate>(strFile);
        FillActor(*actor, _Kind, _Row);
        return actor;
    }
    throw SKindError(strFile + ": no template class for the extension " + strExtension);
}

Engine::CResourceHandle CKindsBuilder::Template(const std::string& _strKind)
{
    // Looked up before the ring test, so a finished kind can be named by any number of others.
    const auto it = m_Templates.find(_strKind);
    if (it != m_Templates.end())
        return it->second;
    const SKindNames* pKind = FindKindNames(_strKind);
    // The Tools family is refused because it is not made from MakeTemplate; the zapper has its own
    // method.
    if (!pKind || TemplateFile(*pKind).empty() || pKind->m_eFamily == EFamily::Tools)
        throw SKindError("no template of the kind " + _strKind);
    // The insert fails when the kind is already being made further up the call stack. If A
    // generates B and B generates A, the calls go Template(A), Template(B), Template(A), and the
    // third one throws instead of recursing without end.
    if (!m_InProgress.insert(_strKind).second)
        throw SKindError("the templates of " + _strKind + " name each other in a ring");
    // Read before the scope below is opened, so a missing row is reported at the place of the
    // template that names the kind, which is where the mistake can be mended.
    const SKindRow& row = Row(_strKind);
    CSourceScope scope(row.m_strSource, row.m_iLine);
    const Engine::CResourceHandle handle = MakeTemplate(*pKind, row);
    // Must stay before the entry in m_Templates and within the scope: whoever gets the handle may
    // save at once a file that names this one, and Save notes the row as the file's source.
    Save(handle, TemplateFile(*pKind));
    m_InProgress.erase(_strKind);
    m_Templates[_strKind] = handle;
    return handle;
}

Engine::CTypedResourceHandle<TD::CTowerProjectileTemplate>
CKindsBuilder::Projectile(const std::string& _strKind)
{
    // No ring test is needed here, because a projectile names no other template.
    const std::string strFile = ProjectileFile(_strKind);
    const auto it = m_Templates.find(_strKind);
    if (it != m_Templates.end())
        return Engine::CTypedResourceHandle<TD::CTowerProjectileTemplate>(it->second);
    const SKindRow& row = Row(_strKind);
    CSourceScope scope(row.m_strSource, row.m_iLine);
    auto projectile = Make<TD::CTowerProjectileTemplate>(strFile);
    projectile->SetMaterial(Load<Engine::CMaterial>(ProjectileMaterial(_strKind)));
    projectile->SetMaxLifeTime(row.Number("MaxLifeTime"));
    projectile->SetSpeed(TD::TemplateFormat::TilesToWorld(row.Number("Speed")));
    // "Size x y" in skin units.
    const std::string strSize = row.Value("Size");
    // A row is borrowed only for its number reading: each half of the text is stored as a value
    // and read back with GetFloat, which gives 0 for text that is not a number.
    SKindRow size;
    // "0.5 0.25" gives x 0.5 and y 0.25. Without a space, find returns npos, so x takes the whole
    // text, and npos + 1 wraps round to 0, so y takes it too: "0.5" is a square of 0.5 by 0.5.
    size.m_Values["x"] = strSize.substr(0, strSize.find(' '));
    size.m_Values["y"] = strSize.substr(strSize.find(' ') + 1);
    projectile->SetSize(Maths::CFloat2(size.GetFloat("x"), size.GetFloat("y")));
    if (row.Has("VfxOnImpact"))
        projectile->SetImpactEffect(Load<Engine::CVfxData>(EffectFile(row.Get("VfxOnImpact"))));
    Save(projectile, strFile);
    m_Templates[_strKind] = projectile;
    return projectile;
}

// The zapper's template is not an actor's, so none of the Fill methods apply and it is filled here
// in full. Nothing else names it, so it is not entered in m_Templates, and a second call would
// fail in Make.
void CKindsBuilder::Zapper()
{
    const SKindNames* pKind = FindKindNames("Zapper");
    const SKindRow& row = Row("Zapper");
    CSourceScope scope(row.m_strSource, row.m_iLine);
    const std::string strFile = TemplateFile(*pKind);
    auto zapper = Make<TD::CZapperTemplate>(strFile);
    zapper->SetSkin(Load<Engine::CSkinData>(SkinFile(*pKind)));
    for (const SAnimationName& name : pKind->m_Animations)
        zapper->SetAnimation(name.m_strName.c_str(),
                             Named<Engine::CAnimation>(AnimationFile(*pKind, name.m_strName)));
    zapper->SetHandCoolDownTime(row.Number("HandCoolDownTime"));
    zapper->SetGUICoolDownTime(row.Number("GUICoolDownTime"));
    zapper->SetOverheatTime(row.Number("OverheatTime"));
    zapper->SetDownTime(row.Number("DownTime"));
    zapper->SetDPS(row.Number("DPS"));
    zapper->SetTrail(Load<Engine::CTrailData>(TrailFile()));
    // A sound without a row entry is left out of the map, where FillActor would throw.
    for (const SSoundName& sound : pKind->m_Sounds)
        if (const std::string strSound = SoundFile(row, sound.m_strName); !strSound.empty())
            zapper->GetSounds()[sound.m_strName.c_str()] = Named<Engine::CSound>(strSound);
    // Stored under the short name but read from a file with the prefix: an effect "Hit" would be
    // kept as "Hit" and loaded from EffectFile("ZapperHit").
    for (const std::string& strEffect : pKind->m_Effects)
        zapper->GetVfx()[strEffect.c_str()] = Load<Engine::CVfxData>(EffectFile("Zapper" + strEffect));
    Save(zapper, strFile);
}
} // namespace

bool BuildKinds(const SContentBuild& _Build)
{
    // A content set without kind tables has no kinds.
    if (!std::filesystem::is_directory(_Build.m_Sources / "Kinds"))
        return true;
    // A table that could not be read also leaves the rows empty, with its reason already on
    // stderr, so this turns that failure into a failed step.
    if (GetKindTables().GetRows().empty())
        return Fail("the kind tables of " + (_Build.m_Sources / "Kinds").string() + " are empty");
    CKindsBuilder builder(*_Build.m_pManager);
    try
    {
        // Any order will do, since each call first makes what the kind needs; kinds already made
        // on behalf of others are just looked up.
        for (const SKindNames& kind : GetKindNames())
            if (kind.m_eFamily != EFamily::Tools)
                builder.Template(kind.m_strKind);
        // Most of the work may be done already through the towers' FiredObject; this makes sure
        // that a listed projectile is written even if no row fires it.
        for (const auto& [strTower, strProjectile] : GetProjectiles())
            builder.Projectile(strProjectile);
        builder.Zapper();
    }
    catch (const SKindError& _Error)
    {
        // This catch has to stand before the one for std::exception, from which SKindError
        // derives. Its text already carries the row's place. Files saved before the error stay on
        // disk.
        return Fail(_Error.what());
    }
    catch (const std::exception& _Error)
    {
        // For errors thrown by the standard library or the engine, which know nothing of the row,
        // hence the words put in front.
        return Fail(std::string("a template is not made: ") + _Error.what());
    }
    return true;
}
} // namespace Tools
