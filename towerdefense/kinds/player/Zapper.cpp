/*
 * Runs the beam from press to release and keeps the heat, the overheat level and the broken flag.
 * Mouse handlers only record the pointer and start or stop the beam; the hits come from Update,
 * which acts once per frame while the beam is held. OnAction picks one target and its Accept calls
 * back into a Visit method, which applies the hit and switches between the hit and miss effects.
 * Heat changes go through SetHeat, which derives the level from the heat, and the level in turn
 * selects the shot sound and the cursor animation.
 */
#include "towerdefense/kinds/player/Zapper.h"

#include "towerdefense/actors/TDObject.h"
#include "towerdefense/actors/VunTrail.h"
#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/towers/Frost.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/ZapperStates.h"

#include "ui/Cursor.h"
#include "ui/GuiManager.h"

#include "engine/animation/Animation.h"
#include "engine/app/Application.h"
#include "engine/platform/Mouse.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/sound/SoundTrack.h"

#include <cmath>
#include <string>

namespace TD
{
namespace
{
// The beam's effects are drawn in front of the actors.
constexpr int32_t EffectLayer = 5;

// Null when there is no GUI manager, so callers test the result before using it.
GUI::CCursor* GetCursor()
{
    GUI::CGuiManager* pManager = GUI::GetGuiManager();
    return pManager ? pManager->GetCursor() : nullptr;
}

// A missing name gives a reference to a static empty value, one for each map type, so the result
// stays valid after the call and callers need only test the handle.
template <class TMap> const typename TMap::mapped_type& Lookup(const TMap& _Map, const Base::CString& _strName)
{
    static const typename TMap::mapped_type s_Empty;
    auto it = _Map.find(_strName);
    return it == _Map.end() ? s_Empty : it->second;
}
} // namespace

CZapper::CZapper() = default;

// The looped sounds run in the application's sound player, not in this object, so they have to be
// stopped before their handles go.
CZapper::~CZapper()
{
    StopZapping();
}

CMap* CZapper::GetCurrentMap() const
{
    return GetLevelMap();
}

// A template that is set but not yet loaded counts as none: lookups then give empty handles, and
// the timings and damage use their defaults.
const CZapperTemplate* CZapper::GetTemplateData() const
{
    if (!m_Template.IsValid() || !m_Template->IsLoaded())
        return nullptr;
    return m_Template.Get();
}

const Engine::CTypedResourceHandle<Engine::CSound>& CZapper::GetSound(const Base::CString& _strName) const
{
    static const Engine::CTypedResourceHandle<Engine::CSound> s_Empty;
    const CZapperTemplate* pTemplate = GetTemplateData();
    return pTemplate ? Lookup(pTemplate->GetSounds(), _strName) : s_Empty;
}

const Engine::CTypedResourceHandle<Engine::CVfxData>& CZapper::GetVfx(const Base::CString& _strName) const
{
    static const Engine::CTypedResourceHandle<Engine::CVfxData> s_Empty;
    const CZapperTemplate* pTemplate = GetTemplateData();
    return pTemplate ? Lookup(pTemplate->GetVfx(), _strName) : s_Empty;
}

const Engine::CTypedResourceHandle<Engine::CAnimation>& CZapper::GetAnimation(const Base::CString& _strName) const
{
    static const Engine::CTypedResourceHandle<Engine::CAnimation> s_Empty;
    const CZapperTemplate* pTemplate = GetTemplateData();
    return pTemplate ? Lookup(pTemplate->GetAnimations(), _strName) : s_Empty;
}

CVunVfx* CZapper::GetInteractionEffect() const
{
    return m_pInteractionEffect.Get();
}

CVunVfx* CZapper::GetNoInteractionEffect() const
{
    return m_pNoInteractionEffect.Get();
}

// When the base update answers false, neither the trail nor the beam advances in that frame.
bool CZapper::Update(float _fDt)
{
    if (!CPlayerSkill::Update(_fDt))
        return false;
    if (m_pTrail)
        m_pTrail->Update(_fDt);
    // Stored before Action because VisitCreep scales its damage by it.
    m_fLastDt = _fDt;
    if (m_bZapping && IsPointerTileInside())
        Action();
    return true;
}

// Heat, level and broken flag are put back directly, without the events that Repair raises. The
// template is dropped too, so it has to be set again before the next activation.
void CZapper::Reset()
{
    CPlayerSkill::Reset();
    StopZapping();
    m_bBroken = false;
    m_fHeat = 0.0f;
    m_uOverheatLevel = 0;
    m_Template = TemplateHandle();
    m_CurrentAnimation = Engine::CTypedResourceHandle<Engine::CAnimation>();
    m_pTrail.reset();
}

void CZapper::Activate()
{
    CPlayerSkill::Activate();
    ChangeState<CZapperIdleInGUIState>(CZapperStateParams(this));
    // A trail left from an earlier activation goes first.
    m_pTrail.reset();
    // The trail is made only here, so a template set or loaded after activation brings no trail
    // until the next one.
    const CZapperTemplate* pTemplate = GetTemplateData();
    if (pTemplate && pTemplate->GetTrail().IsValid())
        m_pTrail = std::make_unique<CVunTrail>(pTemplate->GetTrail(), GetCurrentMap());
}

// Leaves the trail in place; the next Activate or Reset removes it.
void CZapper::Deactivate()
{
    PopAllStates();
    CPlayerSkill::Deactivate();
}

void CZapper::OnGrabbed()
{
    if (IsLocked())
        return;
    if (GUI::CCursor* pCursor = GetCursor())
    {
        if (const CZapperTemplate* pTemplate = GetTemplateData())
            pCursor->SetSkin(pTemplate->GetSkin());
        // PlayAnimation touches the cursor only while the zapper is in hand, so an animation
        // chosen before the grab is applied here.
        if (m_CurrentAnimation.IsValid())
            pCursor->SetAnimation(m_CurrentAnimation);
    }
}

bool CZapper::OnMouseButtonDown(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    // A press while the time in hand is still 0 is left unhandled and can't start the beam.
    if (_eButton != Engine::MouseButton::LeftButton || !(GetTimeInHand() > 0.0f))
        return false;
    // Broken, the press is the zapper's but fires nothing.
    if (m_bBroken)
        return true;
    m_vPointerPosition = _Mouse.GetPosition();
    // Cleared first, so that a press without a map doesn't keep the tile of an earlier shot.
    m_uPointerColumn = m_uPointerRow = 0xFF;
    if (CMap* pMap = GetCurrentMap())
    {
        const CMap::TileCoordinates tile = pMap->GetTileCoordinates(m_vPointerPosition, false);
        m_uPointerColumn = tile.first;
        m_uPointerRow = tile.second;
    }
    PlaySound(Base::CString("StartShoot"), false);
    // A beam still running is ended before the new loop starts; otherwise the assignment below
    // would overwrite the only handle that can stop the old sound.
    if (m_bZapping)
        StopZapping();
    m_ShotSound = PlaySound(ShotSoundName(), true);
    m_bZapping = true;
    return true;
}

bool CZapper::OnMouseMove(const Engine::CMouse& _Mouse, const Maths::CFloat2& /*_vDelta*/)
{
    if (!m_bZapping)
        return false;
    // A release that reached another listener first.
    if (!_Mouse.IsLeftButtonDown())
    {
        StopZapping();
        return false;
    }
    m_vPointerPosition = _Mouse.GetPosition();
    if (m_pTrail)
        m_pTrail->AddSample(m_vPointerPosition);
    if (CMap* pMap = GetCurrentMap())
    {
        const CMap::TileCoordinates tile = pMap->GetTileCoordinates(m_vPointerPosition, true);
        m_uPointerColumn = tile.first;
        m_uPointerRow = tile.second;
    }
    if (CVunVfx* pEffect = m_pInteractionEffect.Get())
        pEffect->SetPosition(m_vPointerPosition);
    if (CVunVfx* pEffect = m_pNoInteractionEffect.Get())
        pEffect->SetPosition(m_vPointerPosition);
    return true;
}

// A left release is reported as handled even when no beam was running.
bool CZapper::OnMouseButtonUp(const Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type _eButton)
{
    if (_eButton != Engine::MouseButton::LeftButton)
        return false;
    StopZapping();
    return true;
}

bool CZapper::IsPointerTileInside() const
{
    CMap* pMap = GetCurrentMap();
    return pMap && pMap->IsInside(CMap::TileCoordinates(m_uPointerColumn, m_uPointerRow));
}

void CZapper::OnAction()
{
    CMap* pMap = GetCurrentMap();
    if (!pMap || !pMap->IsInside(CMap::TileCoordinates(m_uPointerColumn, m_uPointerRow)))
        return;
    // The topmost actor under the pointer; cows and decoys are never hit.
    CTDActor* pCandidate = nullptr;
    // Shared by both searches below. A candidate must be strictly deeper than the best so far, so
    // on a tie the first one found stays: of the depths 3, 7 and 7, the first 7 wins.
    uint32_t uBestDepth = 0;
    if (!pMap->IsTileFree(m_uPointerRow, m_uPointerColumn))
    {
        for (CTDActor* pActor : pMap->GetActorsOnTile(m_uPointerRow, m_uPointerColumn))
        {
            const uint32_t uDepth = pActor->GetRenderDepth();
            if (uDepth <= uBestDepth || pActor->IsKindOf(ICreepObjective::StaticTypeId()))
                continue;
            if (pActor->HasCollisionData() && !pActor->ContainsPoint(m_vPointerPosition))
                continue;
            pCandidate = pActor;
            uBestDepth = uDepth;
        }
    }
    // A tower's ice is taller than the tower and rises over the tile above
    // it, drawn in front of what stands there: wherever the ice shows, the
    // beam reaches its tower.
    for (uint8_t uRow : {m_uPointerRow, uint8_t(m_uPointerRow + 1)})
    {
        if (!pMap->IsInside(CMap::TileCoordinates(m_uPointerColumn, uRow)))
            continue;
        for (CTower* pTower : pMap->GetTowersOnTile(uRow, m_uPointerColumn))
        {
            const CFrost* pFrost = pTower->GetFrost();
            const uint32_t uDepth = pTower->GetRenderDepth();
            if (!pFrost || uDepth <= uBestDepth || !pFrost->ContainsPoint(m_vPointerPosition))
                continue;
            pCandidate = pTower;
            uBestDepth = uDepth;
        }
    }
    // The target is called back only once both walks are over, so whatever the hit does to the
    // tile's lists can't disturb them.
    if (pCandidate)
        pCandidate->Accept(this);
    else
    {
        m_bHitting = false;
        StartNoInteraction();
    }
}

void CZapper::VisitCreep(CCreep* _pCreep)
{
    _pCreep->Zap();
    // Asked after Zap, so the shield state that Zap leaves behind decides whether this frame does
    // damage.
    if (!_pCreep->HasShield())
    {
        const CZapperTemplate* pTemplate = GetTemplateData();
        // Damage follows the frame time: a DPS of 20 over a frame of 0.05 s takes 1. Without a
        // loaded template the DPS is 1.
        _pCreep->TakeDamage(m_fLastDt * (pTemplate ? pTemplate->GetDPS() : 1.0f));
    }
    StartInteraction();
    m_bHitting = true;
}

void CZapper::VisitTower(CTower* _pTower)
{
    _pTower->Zap();
    m_bHitting = true;
    StartInteraction();
}

void CZapper::VisitObject(CTDObject* _pObject)
{
    // The object's own answer decides whether this frame counts as a hit or a miss.
    m_bHitting = _pObject->OnZapped();
    if (m_bHitting)
        StartInteraction();
    else
        StartNoInteraction();
}

void CZapper::VisitDeckObject(CDeckObject* _pDeckObject)
{
    m_bHitting = _pDeckObject->OnZapped();
    if (m_bHitting)
        StartInteraction();
    else
        StartNoInteraction();
}

void CZapper::VisitTile(CTile* /*_pTile*/)
{
    m_bHitting = false;
    StartNoInteraction();
}

// Ends the beam but leaves the heat alone. It may be called with nothing playing, as the drop, use
// and break paths do, because the helpers skip empty handles.
void CZapper::StopZapping()
{
    m_bHitting = false;
    m_bZapping = false;
    StopSound(m_InteractionSound);
    StopSound(m_ShotSound);
    StopEffect(m_pInteractionEffect);
    StopEffect(m_pNoInteractionEffect);
}

// Runs on every frame of a hit, so the sound and the effect are started only when missing; without
// these tests each frame would add another one.
void CZapper::StartInteraction()
{
    if (!m_InteractionSound.IsValid())
        m_InteractionSound = PlaySound(Base::CString("Interaction"), true);
    if (!m_pInteractionEffect.Get())
        m_pInteractionEffect = PlayEffect(Base::CString("Interaction"));
    StopEffect(m_pNoInteractionEffect);
}

void CZapper::StartNoInteraction()
{
    StopSound(m_InteractionSound);
    StopEffect(m_pInteractionEffect);
    if (!m_pNoInteractionEffect.Get())
        m_pNoInteractionEffect = PlayEffect(Base::CString("NoInteraction"));
}

// The new effect is kept by the zapper only through a weak pointer and is never deleted here.
CVunVfx* CZapper::PlayEffect(const Base::CString& _strName)
{
    const Engine::CTypedResourceHandle<Engine::CVfxData>& data = GetVfx(_strName);
    if (!data.IsValid())
        return nullptr;
    CVunVfx* pEffect = new CVunVfx(GetCurrentMap(), data, EffectLayer);
    pEffect->SetPosition(m_vPointerPosition);
    pEffect->Play();
    return pEffect;
}

void CZapper::StopEffect(Base::CWeakPtr<CVunVfx>& _pEffect)
{
    if (CVunVfx* pEffect = _pEffect.Get())
        pEffect->Stop();
    // Forgotten even if the effect lives on for a while after Stop, so the next start makes a new
    // one instead of finding the stopped one.
    _pEffect = Base::CWeakPtr<CVunVfx>();
}

void CZapper::StopSound(Engine::CSoundTrackHandle& _Sound)
{
    if (Engine::CSoundTrack* pTrack = _Sound.Get())
        pTrack->Stop(0.0f);
    _Sound.Reset();
}

// Gives an empty handle when the template lacks the sound or there is no application or sound
// player; callers can store it unchecked.
Engine::CSoundTrackHandle CZapper::PlaySound(const Base::CString& _strName, bool _bLoop)
{
    const Engine::CTypedResourceHandle<Engine::CSound>& sound = GetSound(_strName);
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::CSoundPlayer* pPlayer = pApplication ? pApplication->GetSoundPlayer() : nullptr;
    if (!sound.IsValid() || !pPlayer)
        return Engine::CSoundTrackHandle();
    return Engine::CSoundTrackHandle(pPlayer->Play(sound, _bLoop, 0.0f));
}

Base::CString CZapper::ShotSoundName() const
{
    // Sound names count from 1 while levels count from 0: level 0 plays "Shoot1", level 2
    // "Shoot3". The sum is made in 64 bits so that it can't wrap.
    return Base::CString("Shoot" + std::to_string(uint64_t(m_uOverheatLevel) + 1));
}

float CZapper::GetOverheatTime() const
{
    const CZapperTemplate* pTemplate = GetTemplateData();
    return pTemplate ? pTemplate->GetOverheatTime() : 1.0f;
}

float CZapper::GetHeatLevel() const
{
    const float fOverheatTime = GetOverheatTime();
    return fOverheatTime != 0.0f ? m_fHeat / fOverheatTime : 0.0f;
}

// Handlers of HeatChanged read the new heat but still the old level, which is updated afterwards.
void CZapper::SetHeat(float _fHeat)
{
    const float fHeat = _fHeat < 0.0f ? 0.0f : _fHeat;
    if (fHeat != m_fHeat)
    {
        m_fHeat = fHeat;
        m_EventHeatChanged.Raise(this);
    }
    const float fOverheatTime = GetOverheatTime();
    // Only whole levels count: a heat of 5 with an overheat time of 2 gives 2.5, so level 2. With
    // a time of 0 the level stays as it is.
    if (fOverheatTime != 0.0f)
        SetOverheatLevel(uint32_t(std::trunc(m_fHeat / fOverheatTime)));
}

void CZapper::AddHeat(float _fAmount)
{
    SetHeat(m_fHeat + _fAmount);
}

void CZapper::RemoveHeat(float _fAmount)
{
    SetHeat(m_fHeat - _fAmount);
}

void CZapper::SetOverheatLevel(uint32_t _uLevel)
{
    if (_uLevel == m_uOverheatLevel)
        return;
    m_uOverheatLevel = _uLevel;
    m_EventOverHeatLevelChanged.Raise(this);
    // A valid handle means that a shot loop was started, so it is swapped for the new level's
    // sound. This has to follow the assignment above, since ShotSoundName reads the level.
    if (m_ShotSound.IsValid())
    {
        StopSound(m_ShotSound);
        m_ShotSound = PlaySound(ShotSoundName(), true);
    }
}

// The flag is set and the beam ended before the event, so handlers already see a broken, idle
// zapper. The heat is kept for the cooling that follows.
void CZapper::Break()
{
    m_bBroken = true;
    StopZapping();
    m_EventBroken.Raise(this);
    PlaySound(Base::CString("Break"), false);
}

void CZapper::Repair()
{
    m_bBroken = false;
    // Raised before the heat and level are cleared, so handlers still read the old values of both.
    m_EventRepaired.Raise(this);
    if (m_fHeat != 0.0f)
    {
        m_fHeat = 0.0f;
        m_EventHeatChanged.Raise(this);
    }
    // Set explicitly because SetHeat leaves the level alone when the overheat time is 0.
    SetOverheatLevel(0);
}

float CZapper::PlayAnimation(const Base::CString& _strName)
{
    const Engine::CTypedResourceHandle<Engine::CAnimation>& animation = GetAnimation(_strName);
    if (!animation.IsValid())
        return 0.0f;
    if (animation != m_CurrentAnimation)
    {
        m_CurrentAnimation = animation;
        // Out of hand or in use, the animation is only remembered and the cursor is left
        // untouched.
        if (IsGrabbed() && !IsUsed())
        {
            if (GUI::CCursor* pCursor = GetCursor())
                pCursor->SetAnimation(m_CurrentAnimation);
        }
    }
    // Also returned when the animation was already the current one, so a caller can time itself by
    // it either way.
    return animation->GetLength();
}

float CZapper::PlayLevelAnimation()
{
    static const char* const s_Names[] = {"Idle", "OverHeating", "OverHeatingPlus"};
    // Keeps the index inside the three names; beyond level 2 the current animation stays.
    if (m_uOverheatLevel > 2)
        return 0.0f;
    return PlayAnimation(Base::CString(s_Names[m_uOverheatLevel]));
}
} // namespace TD
