#include "towerdefense/kinds/towers/Tower.h"

#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/actors/LoadGameResourceNow.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/towers/Frost.h"
#include "towerdefense/kinds/towers/TowerProjectile.h"
#include "towerdefense/kinds/towers/TowerStates.h"

#include "game/Game.h"
#include "game/GameParamsManager.h"
#include "game/Modifier.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/Skin.h"
#include "engine/animation/VfxData.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Conversions.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cmath>

namespace TD
{
namespace
{
// Game parameters of the tower base.
constexpr uint32_t TowerOverclockZapParam = 9;
constexpr uint32_t TowerBreakIceZapParam = 10;
constexpr uint32_t TowerDismantleParam = 11;
constexpr uint32_t TowerIceShowsParam = 12;
constexpr uint32_t TowerFreezeParam = 13;
// A shot's flash and burst draw over the field's actors, as the arcs do.
constexpr int32_t ShotEffectLayer = 6;

Base::CString TowerTemplateName(const CTower::TowerTemplateHandle& _Template)
{
    return _Template.IsValid() ? _Template->GetName() : Base::CString("(none)");
}
} // namespace

CTower::CTower(const TowerTemplateHandle& _Template)
    : CTDActorFromDeck(DeckTemplateHandle(_Template)), m_hTemplate(_Template),
      m_AlienDestroyedSubscriber(this, &CTower::OnAlienDestroyed)
{
    if (m_hTemplate.IsValid())
        m_Params = m_hTemplate->GetParams();
    m_fChargeTime = m_Params.GetShootingDelay();
}

CTower::~CTower()
{
    if (CMap* pMap = GetMap())
        pMap->UnregisterTower(this);
    if (m_pListenedMap)
        m_pListenedMap->UnregisterFromEventAlienDestroyed(&m_AlienDestroyedSubscriber);
}

bool CTower::Update(float _fDt)
{
    if (!CTDActorFromDeck::Update(_fDt))
        return false;
    // Removed by its destruction state during the update: nothing more.
    if (!IsActive())
        return false;

    // Dismantling.
    if (m_fDismantleTime >= 0.0f && !IsBeingDestroyed())
    {
        if (!m_pDismantler.Get())
        {
            StopDismantling();
        }
        else
        {
            m_fDismantleTime += _fDt;
            if (GetGameParam(TowerDismantleParam) <= m_fDismantleTime)
            {
                SetBeingDestroyed();
                // Ice that formed meanwhile goes with the tower.
                MeltFrost();
                ChangeState<CTowerDestructionState>(CTowerStateParams(this));
            }
        }
    }

    // Frost.
    if (m_bFrostEnabled && CanFreeze() && !m_bOverclocked && !IsBeingDestroyed() && !IsFrozen())
    {
        m_fFrostTime += _fDt * m_fFrostRate;
        if (GetGameParam(TowerFreezeParam) <= m_fFrostTime)
        {
            Freeze();
        }
        else if (GetGameParam(TowerIceShowsParam) <= m_fFrostTime)
        {
            if (!m_pFrost)
                CreateFrost(1);
            else if (m_pFrost->GetLevel() != 1)
                m_pFrost->Grow();
        }
        m_fFrostRate = 1.0f;
    }

    // Down countdown.
    if (m_fDownTime > 0.0f)
    {
        m_fDownTime -= _fDt * m_fDownRecoveryRate;
        const CTowerState* pTop = Base::DynamicCast<CTowerState>(GetCurrentState(), false);
        if (!pTop || !pTop->KeepsAnimationSpeed())
            SetSkinAnimationSpeed(m_fDownRecoveryRate);
        m_fDownRecoveryRate = 1.0f;
    }

    // Zap.
    if (!m_pFrost)
    {
        if (!IsDown() && !m_bOverclocked && GetGameParam(TowerOverclockZapParam) <= GetFlashTime())
            Overclock();
    }
    else if (GetGameParam(TowerBreakIceZapParam) <= m_pFrost->GetFlashTime())
    {
        BreakFrost();
        ResetFlashTime();
    }
    return true;
}

void CTower::Accept(CPlayerSkill* _pTool)
{
    if (_pTool)
        _pTool->VisitTower(this);
}

void CTower::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CTDActorFromDeck::ListPlayedAnimations(_Names);
    ListStateAnimations(_Names);
}

void CTower::ListStateAnimations(std::vector<Base::CString>& _Names)
{
    AppendStateAnimations<CTowerSetupState, CTowerIdleState, CTowerFireState, CTowerBeginOverclockedState,
                          CTowerIdleOverclockedState, CTowerFireOverclockedState, CTowerEndOverclockedState,
                          CTowerBeginDownState, CTowerDownState, CTowerEndDownState, CTowerFrozenState,
                          CTowerDisassembleState, CTowerDestructionState>(_Names);
}

void CTower::ChangeToDefaultState()
{
    ChangeState<CTowerSetupState>(CTowerStateParams(this));
}

void CTower::OnAddedToMap()
{
    CMap* pMap = GetMap();
    if (m_pListenedMap && m_pListenedMap != pMap)
    {
        m_pListenedMap->UnregisterTower(this);
        m_pListenedMap->UnregisterFromEventAlienDestroyed(&m_AlienDestroyedSubscriber);
        m_pListenedMap = nullptr;
    }
    if (!pMap)
        return;
    pMap->RegisterTower(this, GetPosition());
    if (!m_pListenedMap)
    {
        pMap->RegisterToEventAlienDestroyed(&m_AlienDestroyedSubscriber);
        m_pListenedMap = pMap;
    }
    const ILevelServices* pLevel = pMap->GetLevel();
    m_bFrostEnabled = pLevel && pLevel->IsFrostEnabled();
}

void CTower::OnPositionChanged(const Maths::CFloat2& /*_vOld*/, const Maths::CFloat2& _vNew)
{
    if (CMap* pMap = GetMap())
        pMap->RegisterTower(this, _vNew);
}

void CTower::UpdateRenderDepth()
{
    CTDActorFromDeck::UpdateRenderDepth();
    m_uRenderDepth |= 0x4000u;
}

void CTower::Destroy()
{
    SetBeingDestroyed();
    ChangeState<CTowerDestructionState>(CTowerStateParams(this));
    MeltFrost();
}

void CTower::Render(Engine::CRenderer& _Renderer)
{
    CTDActorFromDeck::Render(_Renderer);
    if (m_pFrost)
        RenderFrostTint(_Renderer);
    if (GetFlash().IsRunning())
        RenderInMap(_Renderer);
}

void CTower::RenderFrostTint(Engine::CRenderer& _Renderer)
{
    Engine::CSkin* pSkin = GetSkin();
    if (!pSkin)
        return;
    Engine::CMaterial* pMaterial = pSkin->GetMaterial().Get();
    if (pMaterial)
        pMaterial->SetFlags(2);
    pSkin->SetColor(m_pFrost->IsFrozen() ? Maths::CColor(0.5f, 0.78f, 1.0f, 1.0f)
                                         : Maths::CColor(0.0f, 0.02f, 0.784f, 1.0f));
    // The tower only: the range overlay is drawn once, by the first pass.
    CTDActor::Render(_Renderer);
    pSkin->SetColor(Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (pMaterial)
        pMaterial->SetFlags(0);
}

CCreep* CTower::FindTarget(uint32_t _uRange)
{
    CMap* pMap = GetMap();
    if (!pMap || _uRange == 0)
        return nullptr;
    CCreep* pBest = nullptr;
    float fBestScore = 0.0f;
    float fBestDistance = 0.0f;
    pMap->ForEachTileInRadius(GetPosition(), float(_uRange),
                              [&](uint8_t _uColumn, uint8_t _uRow)
                              {
                                  const Maths::CRect tile = pMap->GetTileRect(_uRow, _uColumn);
                                  for (CCreep* pCreep : pMap->GetCreepsOnTile(_uRow, _uColumn))
                                  {
                                      if (!pCreep->IntersectsWorldRect(tile))
                                          continue;
                                      const float fScore = GetTargetScore(pCreep, pCreep->GetThreat());
                                      if (fScore > fBestScore)
                                      {
                                          pBest = pCreep;
                                          fBestScore = fScore;
                                          fBestDistance = pCreep->GetPathDistance();
                                      }
                                      else if (fScore == fBestScore && pCreep->GetPathDistance() > fBestDistance)
                                      {
                                          pBest = pCreep;
                                          fBestDistance = pCreep->GetPathDistance();
                                      }
                                  }
                              });
    return pBest;
}

void CTower::Shoot()
{
    KeepChargeRemainder();
    if (m_pTarget)
        HitTarget();
    m_pTarget = nullptr;
}

bool CTower::IsReadyToShoot() const
{
    return GetShotDelay() <= m_fChargeTime;
}

void CTower::AddChargeTime(float _fDt)
{
    m_fChargeTime += _fDt;
    m_fChargeStep = _fDt;
}

void CTower::KeepChargeRemainder()
{
    // The time the charge ran past the delay belongs to the next shot, or
    // the tower fires slower the longer its frames are. A charge left full
    // while there was nothing to shoot is not banked: at most the growth of
    // two updates is kept (the one that found the tower ready and the one
    // that fires, a state apart).
    m_fChargeTime = std::clamp(m_fChargeTime - GetShotDelay(), 0.0f, 2.0f * m_fChargeStep);
}

float CTower::GetFireRate() const
{
    const float fDelay = m_Params.GetShootingDelay();
    if (fDelay == 0.0f)
        return 0.0f;
    return float(m_Params.GetImpactPower()) / fDelay * 60.0f;
}

float CTower::GetOverclockedFireRate() const
{
    return 2.0f * GetFireRate();
}

float CTower::GetAverageFireRate() const
{
    const float fCycle = m_Params.GetOverclockDuration() + m_Params.GetDownDuration();
    if (fCycle == 0.0f)
        return 0.0f;
    return GetOverclockedFireRate() * m_Params.GetOverclockDuration() / fCycle;
}

void CTower::PlaceModifiers(CCreep* _pCreep) const
{
    if (!_pCreep || !m_hTemplate.IsValid())
        return;
    for (const CTDActorFromDeckTemplate::ModifierHandle& data : m_hTemplate->GetModifiersToPlace())
    {
        if (Game::CModifier* pModifier = Game::CreateModifier(data))
            _pCreep->AddModifier(pModifier);
    }
}

void CTower::HitTarget()
{
    const bool bProjectile = m_hTemplate.IsValid() && m_hTemplate->GetFiredObjectTemplate().IsValid();
    if (!bProjectile)
    {
        Maths::CFloat2 vHit;
        if (m_pTarget)
        {
            const Maths::CRect Box = m_pTarget->GetBoundingBox();
            vHit = m_pTarget->GetPosition() + (Box.m_Min + Box.m_Max) * 0.5f - m_pTarget->GetPivotPosition();
            m_pTarget->TakeDamage(float(m_Params.GetImpactPower()));
        }
        PlaySound(Base::CString("Impact"));
        // The hit may have taken the creep off the map.
        PlaceModifiers(m_pTarget);
        if (m_pTarget)
            OnDirectHit(vHit);
        return;
    }
    if (!m_pTarget)
        return;
    const Maths::CFloat2 vToTarget = m_pTarget->GetPosition() - GetPosition();
    if (!(vToTarget.GetNorm2() > 0.0f))
        return;
    Base::CActor* pParent = GetParent();
    if (!pParent)
    {
        Base::CLogger::GetInstance().Log("The tower of \"" + TowerTemplateName(m_hTemplate) +
                                             "\" has no parent: its projectile is not fired",
                                         Base::LogLevel::Warning);
        return;
    }
    Maths::CFloat2 vDirection = vToTarget;
    vDirection.Normalize();
    auto* pProjectile =
        new CTowerProjectile(GetFirePosition(), vDirection, m_pTarget, m_hTemplate->GetFiredObjectTemplate());
    pProjectile->SetTowerTemplate(m_hTemplate);
    pProjectile->SetImpactSoundName(GetVariantName(Base::CString("Impact")));
    pParent->AddChild(pProjectile);
    OnProjectileFired(pProjectile);
}

Maths::CFloat2 CTower::GetFirePoint() const
{
    Engine::CSkin* pSkin = GetSkin();
    Engine::CSkeleton* pSkeleton = pSkin ? pSkin->GetSkeleton() : nullptr;
    const Engine::CJoint* pJoint =
        pSkeleton ? pSkeleton->GetRoot()->FindDescendantByRelativeName(Base::CString("DUMMY_FIRE")) : nullptr;
    if (!pJoint)
        return GetPivotPosition();
    const Maths::CFloat3 vPosition = pJoint->GetWorldTransformation().GetTranslation();
    return Maths::CFloat2(vPosition.x, vPosition.y);
}

Maths::CFloat2 CTower::GetFirePosition() const
{
    return GetPosition() + GetFirePoint() - GetPivotPosition();
}

CTDActor* CTower::SpawnGeneratedObject()
{
    if (!m_hTemplate.IsValid() || !m_hTemplate->GetGeneratedObjectTemplate().IsValid())
        return nullptr;
    ILevelServices* pLevel = GetLevelServices();
    CTDActorManager* pManager = pLevel ? pLevel->GetActorManager() : nullptr;
    Base::CActor* pParent = GetParent();
    if (!pManager || !pParent)
    {
        Base::CLogger::GetInstance().Log("The tower of \"" + TowerTemplateName(m_hTemplate) + "\" has no " +
                                             (pParent ? "actor manager" : "parent") +
                                             ": its generated object is not made",
                                         Base::LogLevel::Warning);
        return nullptr;
    }
    CTDActor* pActor = pManager->CreateActor(m_hTemplate->GetGeneratedObjectTemplate());
    if (!pActor)
        return nullptr;
    pParent->AddChild(pActor);
    pActor->SetPosition(GetPosition());
    pActor->Activate();
    pActor->SetMap(GetMap());
    return pActor;
}

void CTower::Overclock()
{
    if (!IsActive() || m_bOverclocked || IsFrozen())
        return;
    m_fOverclockTime = 0.0f;
    m_bOverclocked = true;
    m_OverclockedEvent.Raise(this);
}

void CTower::GoDown()
{
    ResetFlashTime();
    m_bOverclocked = false;
    m_fDownTime = m_Params.GetDownDuration();
    m_fDownRecoveryRate = 1.0f;
    m_fChargeTime = 0.0f;
    OnWentDown();
}

float CTower::GetDownDuration() const
{
    return m_Params.GetDownDuration() / m_fDownRecoveryRate;
}

void CTower::EndDown()
{
    m_fDownTime = 0.0f;
    m_fChargeTime = 0.0f;
    SetSkinAnimationSpeed(1.0f);
}

void CTower::SetDownRecoveryRate(float _fRate)
{
    m_fDownRecoveryRate = std::max(m_fDownRecoveryRate, _fRate);
}

bool CTower::IsFrozen() const
{
    return m_pFrost && m_pFrost->IsFrozen();
}

void CTower::Freeze()
{
    if (!IsActive() || IsBeingDestroyed())
        return;
    if (!m_pFrost)
    {
        if (!CreateFrost(2))
            return;
    }
    else
    {
        m_pFrost->SetFrozen();
    }
    m_fChargeTime = 0.0f;
    m_bOverclocked = false;
    ResetFlashTime();
    m_pTarget = nullptr;
    GetFlash().Stop();
    m_fDownTime = 0.0f;
    m_fDownRecoveryRate = 1.0f;
    OnFrozen();
}

void CTower::BreakFrost()
{
    m_fFrostTime = 0.0f;
    MeltFrost();
}

void CTower::MeltFrost()
{
    if (!m_pFrost)
        return;
    m_pFrost->Melt();
    m_pFrost = nullptr;
}

bool CTower::CreateFrost(uint8_t _uLevel)
{
    if (m_bNoIceTemplate)
        return false;
    Base::CActor* pParent = GetParent();
    Engine::CTypedResourceHandle<CTDActorTemplate> iceTemplate;
    if (pParent)
    {
        const Engine::CResourceHandle handle = LoadGameResourceNow(ResourcePath::FrostTemplate);
        if (handle.IsValid() && handle.Get()->IsKindOf(CTDActorTemplate::StaticTypeId()))
            iceTemplate = handle;
    }
    if (!iceTemplate.IsValid())
    {
        m_bNoIceTemplate = true;
        Base::CLogger::GetInstance().Log("The tower of \"" + TowerTemplateName(m_hTemplate) + "\" gets no ice: " +
                                             (pParent ? "the ice template is not a valid actor template"
                                                      : "the tower has no parent"),
                                         Base::LogLevel::Error);
        return false;
    }
    auto* pFrost = new CFrost(iceTemplate);
    pFrost->Activate();
    pFrost->SetMap(GetMap());
    pFrost->SetPosition(GetPosition());
    if (_uLevel >= 2)
    {
        pFrost->SetFrozen();
        pFrost->ChangeToDefaultState();
    }
    else
    {
        pFrost->ChangeToDefaultState();
        pFrost->Grow();
    }
    pParent->AddChild(pFrost);
    m_pFrost = pFrost;
    return true;
}

void CTower::Zap()
{
    if (m_pFrost)
        m_pFrost->GetFlash().Start();
    else if (!m_bOverclocked)
        GetFlash().Start();
}

void CTower::StartDismantling(CTDActor* _pDismantler)
{
    if (!IsActive())
        return;
    m_fDismantleTime = 0.0f;
    m_pDismantler = _pDismantler;
    MeltFrost();
    m_fFrostTime = 0.0f;
    OnDismantlingStarted();
}

void CTower::StopDismantling()
{
    m_pDismantler.Reset();
    m_fDismantleTime = -1.0f;
}

bool CTower::CanBeDismantledBy(const CTDActor* _pActor) const
{
    return (m_fDismantleTime < 0.0f || _pActor == m_pDismantler.Get()) && !IsBeingDestroyed() && IsActive();
}

void CTower::SetSkinAnimationSpeed(float _fSpeed)
{
    if (Engine::CSkin* pSkin = GetSkin())
        pSkin->SetAnimationSpeed(_fSpeed);
}

CVunVfx* CTower::PlayEffect(uint32_t _uResourcePath, int32_t _iLayer, bool _bInFront)
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    Engine::CResourceHandle handle;
    if (pManager)
        handle = pManager->LoadResource(GetGameResourcePath(_uResourcePath));
    if (!handle.IsValid() || !handle.Get()->IsKindOf(Engine::CVfxData::StaticTypeId()))
    {
        // Once per tower: a continuous tower asks at every shot.
        if (m_bEffectMissingLogged)
            return nullptr;
        m_bEffectMissingLogged = true;
        Base::CLogger::GetInstance().Log("The tower of \"" + TowerTemplateName(m_hTemplate) +
                                             "\" has no effect data in the game resource " +
                                             Base::ConvertToString(_uResourcePath),
                                         Base::LogLevel::Error);
        return nullptr;
    }
    // The effects manager deletes the effect once it has finished.
    auto* pEffect = new CVunVfx(GetMap(), Engine::CTypedResourceHandle<Engine::CVfxData>(handle), _iLayer);
    pEffect->SetPosition(GetFirePosition());
    if (_bInFront)
        pEffect->SetRenderDepth(GetRenderDepth() + 1u);
    pEffect->Play();
    return pEffect;
}

CVunVfx* CTower::PlayLoadedEffect(uint32_t _uResourcePath, int32_t _iLayer, bool _bInFront)
{
    const Game::CGame* pGame = Game::CGame::GetInstance();
    const Game::CGameResourcePathManager* pPaths = pGame ? pGame->GetGameResourcePathManager() : nullptr;
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    if (!pPaths || !pManager || _uResourcePath >= pPaths->GetCount())
        return nullptr;
    const Engine::CResourceHandle handle = pManager->GetResource(pPaths->GetPath(_uResourcePath).GetFullFileName());
    if (!handle.IsValid() || !handle.Get()->IsLoaded() || !handle.Get()->IsKindOf(Engine::CVfxData::StaticTypeId()))
        return nullptr;
    auto* pEffect = new CVunVfx(GetMap(), Engine::CTypedResourceHandle<Engine::CVfxData>(handle), _iLayer);
    pEffect->SetPosition(GetFirePosition());
    if (_bInFront)
        pEffect->SetRenderDepth(GetRenderDepth() + 1u);
    pEffect->Play();
    return pEffect;
}

void CTower::PlayShotEffects(const Maths::CFloat2& _vHit)
{
    PlayLoadedEffect(ResourcePath::ShotFlashVfx, ShotEffectLayer, true);
    if (CVunVfx* pHit = PlayLoadedEffect(ResourcePath::ShotHitVfx, ShotEffectLayer, false))
        pHit->SetPosition(_vHit);
}

float CTower::AimEffect(CVunVfx& _Effect, const Maths::CFloat2& _vPoint) const
{
    const Maths::CFloat2 vFrom = GetFirePosition();
    const Maths::CFloat2 vOffset = _vPoint - vFrom;
    Maths::CFloat2 vDirection = vOffset;
    vDirection.Normalize();
    float fAngle = std::acos(std::clamp(vDirection * Maths::float2_Right(), -1.0f, 1.0f));
    if (vDirection.y < 0.0f)
        fAngle = -fAngle;
    _Effect.GetTransform().SetRotationZ(fAngle);
    _Effect.SetPosition(vFrom);
    return vOffset.GetNorm();
}

void CTower::OnAlienDestroyed(CCreep* _pCreep)
{
    if (m_pTarget == _pCreep)
        m_pTarget = nullptr;
}

bool IsThereAGenerator(const CMap& _Map)
{
    std::vector<CTower*> towers;
    _Map.GetAllTowers(towers);
    return std::any_of(towers.begin(), towers.end(),
                       [](const CTower* _pTower) { return _pTower->IsGenerator() && _pTower->IsActive(); });
}
} // namespace TD
