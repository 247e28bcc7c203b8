// The animations of the kinds, the tools and the effects, over the skins the
// art step wrote.
//
// Every kind of the names table gets, for each animation name its code plays,
// a file of its own (Data/Anims/<Family>/<Kind><Name>.tvkanimation; the three
// gears share theirs): the name's motion from its family's motion source
// (tools/content/Kinds/Motions/<Family>.txt, MotionSource.h), in the look of
// its variant, with the messages of its moments (the sounds it makes, the
// effects it shows, the "DoEvent" where the act is seen). The effects' motions
// come from Kinds/Motions/Effects.txt, first: the kinds' messages name them.

#include "tools/anims/AnimationBuilder.h"
#include "tools/core/ContentSteps.h"
#include "tools/kinds/KindFiles.h"
#include "tools/kinds/KindTables.h"
#include "tools/anims/Motion.h"
#include "tools/anims/MotionPrimitives.h"
#include "tools/anims/MotionSource.h"
#include "tools/core/SourcePlace.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <set>

namespace
{
using namespace Tools::Kinds;

Maths::CColor Color(double _fR, double _fG, double _fB, double _fA = 1.0)
{
    return Maths::CColor(float(_fR), float(_fG), float(_fB), float(_fA));
}

const Maths::CColor White = Color(1.0, 1.0, 1.0);

SMessage Event(double _fTime)
{
    return SMessage{_fTime, "DoEvent", {}};
}

double Seconds(const SClip& _Clip)
{
    return double(_Clip.m_iTicks) / Tools::Anim::TicksPerSecond;
}

SClip Clip(double _fSeconds, FrameFunction _Frame)
{
    return SClip{Ticks(_fSeconds), std::move(_Frame), {}, std::string(), 0};
}

// The look of a variant (SLook): its colour, scale and offset.
SLook LookOf(const SAnimationName& _Name)
{
    SLook look;
    switch (_Name.m_eVariant)
    {
    case EVariant::None:
        break;
    case EVariant::UnderCover:
        look.m_Color = Color(0.62, 0.62, 0.66);
        break;
    case EVariant::Berserk:
        look.m_Color = Color(1.0, 0.45, 0.4);
        break;
    case EVariant::Unarmed:
        // The rocket pack is spent: gone once it has flown.
        look.m_Color = Color(0.95, 0.93, 0.86);
        if (_Name.m_strMotion != "Jumping")
            look.m_Hidden.push_back("Item");
        break;
    case EVariant::Charge1:
        look.m_Color = Color(1.0, 0.78, 0.5);
        break;
    case EVariant::Charge2:
        look.m_Color = Color(1.0, 0.93, 0.82);
        break;
    case EVariant::UsedLevel:
    {
        const double fShade = 1.0 - 0.2 * _Name.m_iLevel;
        look.m_Color = Color(fShade, fShade, fShade);
        break;
    }
    case EVariant::Level:
    {
        const double fShade = 1.0 - 0.1 * (_Name.m_iLevel - 1);
        look.m_Color = Color(fShade, fShade, fShade);
        look.m_fScale = float(1.0 - 0.15 * (_Name.m_iLevel - 1));
        break;
    }
    case EVariant::Closed:
        // A closed portal is its bare ring, dimmed: only an open one swirls
        // and glows.
        look.m_Color = Color(0.5, 0.5, 0.62);
        look.m_Hidden.push_back("Swirl");
        look.m_Hidden.push_back("Glow");
        break;
    case EVariant::Pos:
    {
        // The boss holds its cows in a cluster, three a row.
        const int iIndex = _Name.m_iLevel - 1;
        look.m_fX = float((iIndex % 3 - 1) * 12);
        look.m_fY = float(-(iIndex / 3) * 9 - 6);
        break;
    }
    case EVariant::Thick:
        look.m_fScale = 1.1f;
        look.m_Color = Color(0.85, 0.95, 1.0);
        break;
    }
    return look;
}

// The deck's animations (the HUD, the barn, the builder's cursor and
// preview): the idle motion, seen through, or tinted green and red.
bool DeckClip(const std::string& _strName, const SClip& _Idle, SClip& _Clip)
{
    Maths::CColor tint;
    if (_strName == "IdlePreview" || _strName == "IdleBarn")
        tint = White;
    else if (_strName == "CursorAnim")
        tint = Color(1.0, 1.0, 1.0, 0.65);
    else if (_strName == "SnapOn")
        tint = Color(0.65, 1.0, 0.65, 0.85);
    else if (_strName == "SnapOff")
        tint = Color(1.0, 0.45, 0.45, 0.7);
    else
        return false;
    _Clip = _Idle;
    _Clip.m_Messages.clear();
    const FrameFunction idle = _Idle.m_Frame;
    _Clip.m_Frame = [idle, tint](double _fTime, double _fPhase, SFrame& _Frame)
    {
        idle(_fTime, _fPhase, _Frame);
        _Frame.m_Figure.m_Color = _Frame.m_Figure.m_Color * tint;
    };
    return true;
}

// ---------------------------------------------------------------------------
// Creeps: their motions are text (tools/content/Kinds/Motions/Creeps.txt).

// The held item goes with the arm or the body it hangs on.
FrameFunction WithItem(const CRig& _Rig, FrameFunction _Frame)
{
    if (!_Rig.HasPart("Item"))
        return _Frame;
    const Maths::CFloat3 vItem = _Rig.GetRest("Item");
    const Maths::CFloat3 vArm = _Rig.GetRest("ArmR");
    const bool bInHand = vItem.x == vArm.x && vItem.y == vArm.y;
    return [_Frame, bInHand](double _fTime, double _fPhase, SFrame& _Out)
    {
        _Frame(_fTime, _fPhase, _Out);
        SPartPose item = _Out[bInHand ? "ArmR" : "Body"];
        item.m_Color = _Out["Item"].m_Color;
        _Out["Item"] = item;
    };
}

// ---------------------------------------------------------------------------
// Towers.

// The recoil: 6 units back from the muzzle towards the barrel's mount.
Maths::CFloat3 Recoil(const CRig& _Rig)
{
    const Maths::CFloat3 vMount = _Rig.GetRest("Barrel");
    const Maths::CFloat3 vMuzzle = _Rig.GetMarker("DUMMY_FIRE");
    Maths::CFloat3 vRecoil(vMount.x - vMuzzle.x, vMount.y - vMuzzle.y, 0.0f);
    const float fLength = std::sqrt(vRecoil.x * vRecoil.x + vRecoil.y * vRecoil.y);
    return fLength > 0.0f ? Maths::CFloat3(vRecoil.x * 6.0f / fLength, vRecoil.y * 6.0f / fLength, 0.0f)
                          : Maths::CFloat3(0.0f, 4.0f, 0.0f);
}

// The length of a tower's shot.
double FireSeconds(const std::string& _strKind)
{
    if (_strKind == "Radiator")
        return 1.0;
    const SKindRow* pRow = GetKindTables().Find(_strKind);
    const double fDelay = pRow ? pRow->GetFloat("ShootingDelay", 0.5f) : 0.5;
    // No longer than the shooting delay, in whole ticks.
    return std::floor(std::min(0.5, fDelay) * Tools::Anim::TicksPerSecond) / Tools::Anim::TicksPerSecond;
}

// ---------------------------------------------------------------------------
// Deck objects, the field and the tools: their motions are text
// (tools/content/Kinds/Motions).
// A motion without a block plays the kind's Idle; the deck's animations are
// the Idle seen through or tinted.

SClip SourceClip(const CMotionSource& _Motions, const SKindNames& _Kind, const SAnimationName& _Name,
                 const CRig& _Rig)
{
    SClipGivens givens;
    if (_Kind.m_eFamily == EFamily::Towers)
    {
        const Maths::CFloat3 vRecoil = Recoil(_Rig);
        givens = SClipGivens{FireSeconds(_Kind.m_strKind), vRecoil.x, vRecoil.y};
    }
    // A kind without an Idle block holds still for a second.
    const std::shared_ptr<const SMotionBlock> pIdle = _Motions.Find(_Kind.m_strKind, "Idle");
    const SClip idle = pIdle ? MakeClip(pIdle, givens) : Clip(1.0, [](double, double, SFrame&) {});
    SClip clip;
    if (DeckClip(_Name.m_strMotion, idle, clip))
        return clip;
    const std::shared_ptr<const SMotionBlock> pBlock = _Motions.Find(_Kind.m_strKind, _Name.m_strMotion);
    clip = pBlock ? MakeClip(pBlock, givens) : idle;
    // The moment the kind acts, where its name asks for it: at the block's
    // "event", else halfway.
    auto& messages = clip.m_Messages;
    const auto isEvent = [](const SMessage& _Message) { return _Message.m_strType == "DoEvent"; };
    if (!_Name.m_bDoEvent)
        messages.erase(std::remove_if(messages.begin(), messages.end(), isEvent), messages.end());
    else if (std::none_of(messages.begin(), messages.end(), isEvent))
        messages.push_back(Event(Seconds(clip) * 0.5));
    return clip;
}

// ---------------------------------------------------------------------------
// The steps.

using ClipMaker = std::function<SClip(const SKindNames&, const SAnimationName&, const CRig&)>;

// Saves the clip; a clip from a motion source is told against its block.
bool SaveKindClip(const CRig& _Rig, const SClip& _Clip, const SAnimationName& _Name, const std::string& _strFile,
                  Engine::CResourceManager& _Manager)
{
    if (_Clip.m_strSource.empty())
        return SaveClip(_Rig, _Clip, LookOf(_Name), _strFile, _Manager);
    const Tools::CSourceScope scope(_Clip.m_strSource, _Clip.m_iSourceLine);
    Tools::NoteSource(_strFile, Tools::CurrentSourcePlace());
    return SaveClip(_Rig, _Clip, LookOf(_Name), _strFile, _Manager);
}

// _Made: the files the family made so far.
bool SaveKind(const SKindNames& _Kind, Engine::CResourceManager& _Manager, const ClipMaker& _pMake,
              std::set<std::string>& _Made)
{
    CRig rig;
    if (!rig.Load(SkinFile(_Kind), _Manager))
        return false;
    for (const SAnimationName& name : _Kind.m_Animations)
    {
        const std::string strFile = AnimationFile(_Kind, name.m_strName);
        // Shared files (the gears) are made once. What lies in Data already
        // does not count: a file left there is no proof it is this build's.
        if (!_Made.insert(strFile).second)
            continue;
        SClip clip = _pMake(_Kind, name, rig);
        clip.m_Frame = WithItem(rig, clip.m_Frame);
        if (!SaveKindClip(rig, clip, name, strFile, _Manager))
            return false;
    }
    return true;
}

bool SaveFamily(EFamily _eFamily, Engine::CResourceManager& _Manager, const ClipMaker& _pMake)
{
    std::set<std::string> made;
    for (const SKindNames& kind : GetKindNames())
        if (kind.m_eFamily == _eFamily && ArtOf(kind) == kind.m_strKind && !SaveKind(kind, _Manager, _pMake, made))
            return Tools::Fail("the animations of " + kind.m_strKind + " are not made");
    return true;
}
// The family's motions written as text (tools/content/Kinds/Motions); false,
// with the fault told, when they do not read.
bool ReadMotions(EFamily _eFamily, CMotionSource& _Motions)
{
    const std::string strName = "Kinds/Motions/" + FamilyName(_eFamily) + ".txt";
    std::string strError;
    return _Motions.Read(Tools::GetSourceRoot() / strName, strName, strError) || Tools::Fail(strError);
}

// A family whose motions are all text.
bool SaveSourceFamily(EFamily _eFamily, Engine::CResourceManager& _Manager)
{
    CMotionSource motions;
    return ReadMotions(_eFamily, motions) &&
           SaveFamily(_eFamily, _Manager,
                      [&motions](const SKindNames& _Kind, const SAnimationName& _Name, const CRig& _Rig)
                      { return SourceClip(motions, _Kind, _Name, _Rig); });
}
} // namespace

QM_ANIMATION_SET(Effects, 10)
{
    CMotionSource motions;
    const std::string strName = "Kinds/Motions/Effects.txt";
    std::string strError;
    if (!motions.Read(Tools::GetSourceRoot() / strName, strName, strError))
        return Tools::Fail(strError);
    for (const SEffect& effect : GetEffects())
    {
        CRig rig;
        if (!rig.Load(EffectSkinFile(effect.m_strName), _Manager))
            return false;
        const std::shared_ptr<const SMotionBlock> pBlock = motions.Find(effect.m_strName, "Play");
        if (!pBlock)
        {
            const Tools::CSourceScope scope(strName);
            return Tools::Fail("no block plays the effect " + effect.m_strName);
        }
        // A part the effect's picture lacks is a typo.
        for (const auto& [strPart, iLine] : pBlock->GetParts())
            if (!rig.HasPart(strPart))
            {
                const Tools::CSourceScope scope(strName, iLine);
                return Tools::Fail("the effect " + effect.m_strName + " has no part " + strPart);
            }
        const Tools::CSourceScope scope(strName, pBlock->m_iLine);
        const std::string strFile = EffectAnimationFile(effect.m_strName);
        Tools::NoteSource(strFile, Tools::CurrentSourcePlace());
        if (!SaveClip(rig, MakeClip(pBlock), SLook(), strFile, _Manager))
            return false;
    }
    return true;
}

QM_ANIMATION_SET(Towers, 20)
{
    return SaveSourceFamily(EFamily::Towers, _Manager);
}

QM_ANIMATION_SET(Creeps, 21)
{
    return SaveSourceFamily(EFamily::Creeps, _Manager);
}

QM_ANIMATION_SET(Objects, 22)
{
    return SaveSourceFamily(EFamily::Objects, _Manager);
}

QM_ANIMATION_SET(Field, 23)
{
    return SaveSourceFamily(EFamily::Field, _Manager);
}

QM_ANIMATION_SET(Tools, 24)
{
    return SaveSourceFamily(EFamily::Tools, _Manager);
}
