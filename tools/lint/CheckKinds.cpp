// The kinds' checks: every template of the names table loads with its real
// loader; its ClassName is an actor factory's (the ice block's "Frost" only
// as game resource path 9); every name of the table is in it and every sound
// it names by name; its skin holds the joints its family needs and every
// joint its animations key; one-tile collision stays within 37 units of the
// pivot (the ice block's rises 80 over the tile above); every file an
// animation message names exists with the right extension and every sound
// has its mix entry; the chains of generated
// templates end; the 21 resource paths are named as the game asks for them
// and name files of the types their ids need (TD::ResourcePathRows); every
// modifier's Type is one the game makes. (The texts a template names are the
// TextIdentifiers check's, their two languages the Texts check's.)

#include "tools/lint/Lint.h"
#include "tools/kinds/KindFiles.h"

#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/formats/ZapperTemplate.h"
#include "towerdefense/kinds/ActorFactoryRows.h"

#include "game/GameParamsData.h"
#include "game/ModifierData.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Joint.h"
#include "engine/animation/SkinData.h"
#include "engine/app/Application.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include "foundation/FileName.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace
{
using namespace Tools::Kinds;

// One tile's collision stays within this distance of the pivot on both axes.
constexpr float OneTileReach = 37.0f;
// The ice block is filed on no tile: its collision is where the zapper's beam
// reaches its tower, and it rises over the tile above the tower (the zapper
// looks there too), so upward it may reach this far.
constexpr float IceRise = 80.0f;

// "Data\A\B.wav" -> "Data/A/B.wav".
std::string Slashed(std::string _strPath)
{
    std::replace(_strPath.begin(), _strPath.end(), '\\', '/');
    return _strPath;
}

std::string FileOf(const Engine::IResource& _Resource)
{
    return Slashed(_Resource.GetFileName().GetFullFileName().c_str());
}

std::string ExtensionOf(const std::string& _strFile)
{
    const size_t uDot = _strFile.rfind('.');
    return uDot == std::string::npos ? std::string() : _strFile.substr(uDot + 1);
}

// The message type's registered name.
std::string MessageName(int32_t _iTypeId)
{
    const Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    const Engine::CAnimationPlayer* pPlayer = pApplication ? pApplication->GetAnimationPlayer() : nullptr;
    for (uint32_t i = 0; pPlayer && i < pPlayer->GetMessageHandlerCount(); ++i)
        if (pPlayer->GetMessageHandler(i)->GetMessageTypeId() == _iTypeId)
            return pPlayer->GetMessageHandler(i)->GetName().c_str();
    return "";
}

std::set<std::string> JointsOf(const Engine::CSkinData& _Skin)
{
    std::set<std::string> joints;
    for (const Engine::CJoint* pJoint = _Skin.GetSkeleton()->GetRoot()->GetFirstChild(); pJoint;
         pJoint = pJoint->GetNextSibling())
        joints.insert(pJoint->GetName().GetString().c_str());
    return joints;
}

std::set<std::string> MixKeys(const Tools::Lint::SContext& _Context)
{
    std::set<std::string> keys;
    Engine::CTvkDocument document;
    if (_Context.HasFile("Data/Sounds/Game.tvksoundmixdata") &&
        _Context.ReadTextTree("Data/Sounds/Game.tvksoundmixdata", document))
        for (const Engine::CTvkNode* pEntry = document.GetRoot()->GetFirstChild(); pEntry;
             pEntry = pEntry->GetNextSibling())
            keys.insert(Slashed(pEntry->GetValue().c_str()));
    return keys;
}

// The checks of one animation: its messages' files, the joints it keys.
void CheckAnimation(const Tools::Lint::SContext& _Context, const std::string& _strOwner,
                    const Engine::CAnimation& _Animation, const std::set<std::string>& _Joints,
                    const std::set<std::string>& _MixKeys)
{
    const std::string strFile = FileOf(_Animation);
    std::set<std::string> reported;
    for (uint32_t i = 0; i < _Animation.GetKeyCount(); ++i)
    {
        const std::string strJoint = _Animation.GetKey(i).m_JointName.GetString().c_str();
        if (!_Joints.count(strJoint) && reported.insert(strJoint).second)
            _Context.Add(strFile,
                         "keys the joint " + strJoint + ", which the skin of " + _strOwner + " lacks");
    }
    for (uint32_t i = 0; i < _Animation.GetMessageCount(); ++i)
    {
        const Engine::CAnimationMessage& message = _Animation.GetMessage(i);
        const std::string strType = MessageName(message.m_iMessageTypeID);
        if (strType != "PlaySound" && strType != "PlayVunVfx")
            continue;
        const std::string strTarget =
            message.m_ParamArray.empty() ? std::string() : Slashed(message.m_ParamArray[0].c_str());
        const std::string strExtension = ExtensionOf(strTarget);
        const bool bRightType = strType == "PlaySound" ? strExtension == "wav" || strExtension == "ogg"
                                                       : strExtension == "tvkvfx";
        if (!bRightType || !_Context.HasFile(strTarget))
            _Context.Add(strFile, strType + " names \"" + strTarget + "\", no file of its type");
        else if (strType == "PlaySound" && !_MixKeys.count(strTarget))
            _Context.Add(strFile, "plays " + strTarget + ", which has no entry in the sound mix");
    }
}

// The generated template of a template (whichever key names it), or null.
const TD::CTDActorTemplate* Generated(const TD::CTDActorTemplate& _Template)
{
    if (_Template.GetGeneratedActorTemplate().IsValid())
        return _Template.GetGeneratedActorTemplate().Get();
    if (const auto* pTower = Base::DynamicCast<TD::CTowerTemplate>(&_Template, false))
        if (pTower->GetGeneratedObjectTemplate().IsValid())
            return pTower->GetGeneratedObjectTemplate().Get();
    if (const auto* pCrate = Base::DynamicCast<TD::CCrateTemplate>(&_Template, false))
        if (pCrate->GetObjectTemplate().IsValid())
            return pCrate->GetObjectTemplate().Get();
    if (const auto* pGrave = Base::DynamicCast<TD::CGraveTemplate>(&_Template, false))
        if (pGrave->GetAlienTemplate().IsValid())
            return pGrave->GetAlienTemplate().Get();
    if (const auto* pBarney = Base::DynamicCast<TD::CBarneyTemplate>(&_Template, false))
        if (pBarney->GetGeneratedCog().IsValid())
            return pBarney->GetGeneratedCog().Get();
    return nullptr;
}

// Forgets the template's generated template (whichever key names it): a
// ring of templates holds itself and would never unload.
void BreakChain(TD::CTDActorTemplate& _Template)
{
    _Template.SetGeneratedActorTemplate({});
    if (auto* pTower = Base::DynamicCast<TD::CTowerTemplate>(&_Template, false))
        pTower->SetGeneratedObjectTemplate({});
    if (auto* pCrate = Base::DynamicCast<TD::CCrateTemplate>(&_Template, false))
        pCrate->SetObjectTemplate({});
    if (auto* pGrave = Base::DynamicCast<TD::CGraveTemplate>(&_Template, false))
        pGrave->SetAlienTemplate({});
    if (auto* pBarney = Base::DynamicCast<TD::CBarneyTemplate>(&_Template, false))
        pBarney->SetGeneratedCog({});
}

// The file of the ice block's template (game resource path FrostTemplate).
std::string FrostPath(const Tools::Lint::SContext& _Context)
{
    Engine::CResourceHandle handle;
    if (!_Context.HasFile("Data/ResourcePaths.tvkgameresourcepaths") ||
        !_Context.Load("Data/ResourcePaths.tvkgameresourcepaths", &handle))
        return "";
    const auto* pPaths = Base::DynamicCast<Game::CGameResourcePathsData>(handle.Get(), false);
    constexpr uint32_t uFrost = TD::ResourcePath::FrostTemplate;
    if (!pPaths || pPaths->GetCount() <= uFrost || !pPaths->GetPath(uFrost).IsValid())
        return "";
    return Slashed(pPaths->GetPath(uFrost).GetFullFileName().c_str());
}

void CheckTemplate(const Tools::Lint::SContext& _Context, const SKindNames& _Kind,
                   const TD::CTDActorTemplate& _Template, const std::string& _strFrostPath,
                   const std::set<std::string>& _MixKeys)
{
    const std::string strFile = TemplateFile(_Kind);
    const std::string strClass = _Template.GetClassName().c_str();
    bool bFactory = false;
    for (const TD::SActorFactoryRow& row : Tools::Kinds::GetFactoryRows())
        bFactory = bFactory || strClass == row.m_pName;
    if (strClass == "Frost" ? strFile != _strFrostPath : !bFactory)
        _Context.Add(strFile, "has the ClassName \"" + strClass + "\", which no actor factory makes" +
                                  (strClass == "Frost" ? " (only game resource path 9 may)" : ""));

    // Names and sounds.
    for (const SAnimationName& name : _Kind.m_Animations)
        if (!_Template.GetAnimation(name.m_strName.c_str()).IsValid())
            _Context.Add(strFile, "has no animation \"" + name.m_strName + "\"");
    for (const SSoundName& sound : _Kind.m_Sounds)
    {
        const auto& handle = _Template.GetSound(sound.m_strName.c_str(), nullptr);
        if (!handle.IsValid())
        {
            if (!sound.m_bOptional)
                _Context.Add(strFile, "has no sound \"" + sound.m_strName + "\"");
        }
        else if (!_MixKeys.count(FileOf(*handle)))
            _Context.Add(strFile, "plays " + FileOf(*handle) + ", which has no entry in the sound mix");
    }

    // The skin's joints.
    if (!_Template.GetSkin().IsValid())
    {
        _Context.Add(strFile, "has no skin");
        return;
    }
    const std::set<std::string> joints = JointsOf(*_Template.GetSkin());
    std::vector<std::string> needed = {"ROOT/Pivot"};
    if (_Kind.m_eFamily == EFamily::Towers && _Kind.m_bDeckElement)
        needed.push_back("ROOT/DUMMY_FIRE");
    if (Base::DynamicCast<TD::CCreepTemplate>(&_Template, false))
        for (const char* pJoint :
             {"ROOT/DUMMY_DAMAGE_0", "ROOT/DUMMY_DAMAGE_1", "ROOT/DUMMY_DAMAGE_2", "ROOT/DUMMY_DAMAGE_3"})
            needed.push_back(pJoint);
    for (const std::string& strJoint : needed)
        if (!joints.count(strJoint))
            _Context.Add(FileOf(*_Template.GetSkin()), "lacks the joint " + strJoint);
    for (const auto& [strName, animation] : _Template.GetAnimations())
        if (animation.IsValid())
            CheckAnimation(_Context, strFile, *animation, joints, _MixKeys);

    // Collision within one tile.
    if (!_Template.GetCollisionData().IsValid())
        _Context.Add(strFile, "names no collision data");
    else
    {
        const Maths::CRect box = _Template.GetCollisionData()->GetBoundingBox();
        const float fUp = strClass == "Frost" ? IceRise : OneTileReach;
        if (box.m_Min.x < -OneTileReach || box.m_Min.y < -fUp || box.m_Max.x > OneTileReach ||
            box.m_Max.y > OneTileReach)
            _Context.Add(FileOf(*_Template.GetCollisionData()),
                         strClass == "Frost" ? "reaches further than 37 units from the pivot (80 upward)"
                                             : "reaches further than 37 units from the pivot");
    }

    // The chain of generated templates ends. A ring is reported at the
    // template whose link closes it (seen from the first of its templates
    // checked) and broken there, once: the lint keeps what it loaded, and a
    // ring of templates would hold itself and never unload.
    std::set<const TD::CTDActorTemplate*> seen = {&_Template};
    const TD::CTDActorTemplate* pAt = &_Template;
    while (const TD::CTDActorTemplate* pNext = Generated(*pAt))
    {
        if (!seen.insert(pNext).second)
        {
            _Context.Add(FileOf(*pAt), "generates templates that come back to one already generated");
            BreakChain(const_cast<TD::CTDActorTemplate&>(*pAt));
            break;
        }
        pAt = pNext;
    }

}
} // namespace

namespace
{
// A set of the kinds: it has actors, or its resource paths name files (a set
// without kinds, such as a test's, is not checked for them).
bool HasKinds(const Tools::Lint::SContext& _Context)
{
    for (const std::string& strFile : _Context.m_Files)
        if (strFile.rfind("Data/Actors/", 0) == 0)
            return true;
    Engine::CResourceHandle handle;
    if (!_Context.HasFile("Data/ResourcePaths.tvkgameresourcepaths") ||
        !_Context.Load("Data/ResourcePaths.tvkgameresourcepaths", &handle))
        return false;
    const auto* pPaths = Base::DynamicCast<Game::CGameResourcePathsData>(handle.Get(), false);
    for (uint32_t uId = 0; pPaths && uId < pPaths->GetCount(); ++uId)
        if (pPaths->GetPath(uId).IsValid())
            return true;
    return false;
}
} // namespace

QM_LINT_CHECK(Kinds, 50)
{
    if (!HasKinds(_Context))
        return;
    const std::string strFrost = FrostPath(_Context);
    const std::set<std::string> mixKeys = MixKeys(_Context);
    for (const SKindNames& kind : GetKindNames())
    {
        const std::string strFile = TemplateFile(kind);
        if (kind.m_strKind == "Zapper")
        {
            Engine::CResourceHandle handle;
            if (!_Context.HasFile(strFile))
                _Context.Add(strFile, "is missing");
            else if (_Context.Load(strFile, &handle))
            {
                const auto* pZapper = Base::DynamicCast<TD::CZapperTemplate>(handle.Get(), false);
                if (!pZapper || !pZapper->GetSkin().IsValid() || !pZapper->GetTrail().IsValid())
                    _Context.Add(strFile, "has no skin or no trail");
                for (const SAnimationName& name : kind.m_Animations)
                    if (!pZapper || !pZapper->GetAnimations().count(name.m_strName.c_str()))
                        _Context.Add(strFile, "has no animation \"" + name.m_strName + "\"");
                for (const SSoundName& sound : kind.m_Sounds)
                    if (pZapper && !pZapper->GetSounds().count(sound.m_strName.c_str()) && !sound.m_bOptional)
                        _Context.Add(strFile, "has no sound \"" + sound.m_strName + "\"");
                for (const std::string& strEffect : kind.m_Effects)
                    if (!pZapper || !pZapper->GetVfx().count(strEffect.c_str()))
                        _Context.Add(strFile, "has no effect \"" + strEffect + "\"");
            }
            continue;
        }
        if (strFile.empty())
        {
            // The cursors: their skin and animations.
            for (const SAnimationName& name : kind.m_Animations)
                if (!_Context.HasFile(AnimationFile(kind, name.m_strName)))
                    _Context.Add(AnimationFile(kind, name.m_strName), "is missing");
            if (!_Context.HasFile(SkinFile(kind)))
                _Context.Add(SkinFile(kind), "is missing");
            continue;
        }
        Engine::CResourceHandle handle;
        if (!_Context.HasFile(strFile))
        {
            _Context.Add(strFile, "is missing");
            continue;
        }
        if (!_Context.Load(strFile, &handle))
            continue;
        const auto* pTemplate = Base::DynamicCast<TD::CTDActorTemplate>(handle.Get(), false);
        if (!pTemplate)
            _Context.Add(strFile, "is no actor template");
        else
            CheckTemplate(_Context, kind, *pTemplate, strFrost, mixKeys);
    }
    for (const auto& [strTower, strProjectile] : GetProjectiles())
        if (!_Context.HasFile(ProjectileFile(strProjectile)))
            _Context.Add(ProjectileFile(strProjectile), "is missing");
    for (const SEffect& effect : GetEffects())
        if (!_Context.HasFile(EffectFile(effect.m_strName)))
            _Context.Add(EffectFile(effect.m_strName), "is missing");
}

QM_LINT_CHECK(ResourcePaths, 51)
{
    if (!HasKinds(_Context))
        return;
    const std::string strFile = "Data/ResourcePaths.tvkgameresourcepaths";
    // Each id's name and the extension of its file (TD::ResourcePathRows).
    const uint32_t uCount = TD::ResourcePath::Count;
    Engine::CResourceHandle handle;
    if (!_Context.HasFile(strFile) || !_Context.Load(strFile, &handle))
        return;
    const auto* pPaths = Base::DynamicCast<Game::CGameResourcePathsData>(handle.Get(), false);
    if (!pPaths || pPaths->GetCount() != uCount)
    {
        _Context.Add(strFile, "does not hold " + std::to_string(uCount) + " paths");
        return;
    }
    for (const TD::SResourcePathRow& row : TD::ResourcePathRows)
    {
        const uint32_t uId = row.m_eId;
        const bool bValid = pPaths->GetPath(uId).IsValid();
        const std::string strPath = bValid ? Slashed(pPaths->GetPath(uId).GetFullFileName().c_str()) : "";
        const std::string strId = "path " + std::to_string(uId);
        if (pPaths->GetName(uId) != row.m_pName)
            _Context.Add(strFile, strId + " is named \"" + pPaths->GetName(uId).c_str() + "\", not \"" +
                                      row.m_pName + "\" as the game asks for it");
        if (uId == 0)
        {
            if (bValid)
                _Context.Add(strFile, strId + " names a file; it stays empty");
            continue;
        }
        if (ExtensionOf(strPath) != row.m_pExtension || !_Context.HasFile(strPath))
            _Context.Add(strFile, strId + " names \"" + strPath + "\", no file of type " + row.m_pExtension);
    }
}

QM_LINT_CHECK(Modifiers, 52)
{
    for (const std::string& strFile : _Context.m_Files)
    {
        if (ExtensionOf(strFile) != "tvkmodifier")
            continue;
        Engine::CResourceHandle handle;
        if (!_Context.Load(strFile, &handle))
            continue;
        const auto* pData = Base::DynamicCast<Game::CModifierData>(handle.Get(), false);
        const std::string strType = pData ? pData->GetType().c_str() : "";
        if (strType != "LifeDot" && strType != "SpeedDebuff" && strType != "SpeedBuff")
            _Context.Add(strFile, "has the Type \"" + strType + "\", not LifeDot, SpeedDebuff or SpeedBuff");
        if (pData && (pData->GetSubtype() < 0 || pData->GetSubtype() > 2))
            _Context.Add(strFile, "has a Subtype other than 0, 1 or 2");
    }
}
