#include "towerdefense/kinds/towers/Tesla.h"

#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/kinds/creeps/Creep.h"

#include "game/Game.h"

namespace TD
{
namespace
{
// Game parameters of the tesla.
constexpr uint32_t TeslaLevel1BoltParam = 50;
constexpr uint32_t TeslaLevel2BoltParam = 51;
constexpr uint32_t TeslaLevel1TimeParam = 52;
constexpr uint32_t TeslaNextLevelTimeParam = 53;
constexpr uint32_t TeslaArcLengthParam = 63;
// Render layer of the arc and the bolts.
constexpr int32_t TeslaEffectLayer = 6;
} // namespace

CTesla::CTesla(const TowerTemplateHandle& _Template)
    : CChargedTower(_Template), m_fArcLength(GetGameParam(TeslaArcLengthParam))
{
}

CTesla::~CTesla()
{
    StopArc();
}

bool CTesla::Update(float _fDt)
{
    if (!CChargedTower::Update(_fDt))
        return false;
    if (IsOverclocked())
        m_fLevelTime += 2.0f * _fDt;
    else if (!IsDown())
        m_fLevelTime += _fDt;
    const float fThreshold = GetGameParam(m_iLevel == 0 ? TeslaLevel1TimeParam : TeslaNextLevelTimeParam);
    if (fThreshold <= m_fLevelTime)
        SetLevel(m_iLevel + 1);
    CVunVfx* pArc = m_pVfx.Get();
    if (!HasTarget())
        StopArc();
    else if (pArc)
        AimAndStretch(*pArc);
    return true;
}

void CTesla::Destroy()
{
    CTower::Destroy();
    StopArc();
}

void CTesla::Shoot()
{
    if (CCreep* pTarget = GetTarget())
    {
        const float fPower = float(GetParams().GetImpactPower());
        pTarget->TakeDamage(fPower * m_fLastFrameTime);
        // The strike may have taken the creep off the map.
        PlaceModifiers(GetTarget());
        if (GetTarget())
        {
            if (!m_pVfx.Get())
                m_pVfx = PlayEffect(ResourcePath::TeslaArcVfx, TeslaEffectLayer, true);
            if (CVunVfx* pArc = m_pVfx.Get())
                AimAndStretch(*pArc);
        }
        if (GetTarget() && (m_iLevel == 1 || m_iLevel == 2))
        {
            // The bolt is the effects manager's once played.
            if (CVunVfx* pBolt =
                    PlayEffect(ResourcePath::TeslaBolt1 + uint32_t(m_iLevel - 1), TeslaEffectLayer, false))
                AimAndStretch(*pBolt);
            GetTarget()->TakeDamage(
                fPower * GetGameParam(m_iLevel == 1 ? TeslaLevel1BoltParam : TeslaLevel2BoltParam));
        }
    }
    SetTarget(nullptr);
    ChangeLevel(0);
    m_fLevelTime = 0.0f;
    EmptyCharge();
}

void CTesla::OnDismantlingStarted()
{
    StopArc();
    StopSound(Base::CString("Shoot"));
}

void CTesla::OnWentDown()
{
    Discharge();
}

void CTesla::OnFrozen()
{
    Discharge();
}

void CTesla::SetLevel(int32_t _iLevel)
{
    if (_iLevel <= TopLevel)
        ChangeLevel(_iLevel);
}

void CTesla::Discharge()
{
    StopArc();
    StopSound(Base::CString("Shoot"));
    m_fLevelTime = 0.0f;
    m_iLevel = 0;
}

void CTesla::AimAndStretch(CVunVfx& _Effect)
{
    if (!GetTarget())
        return;
    const float fDistance = AimEffect(_Effect, GetTarget()->GetPosition());
    const float fScale = m_fArcLength != 0.0f ? fDistance / m_fArcLength : 1.0f;
    _Effect.GetTransform().SetScaleX(fScale);
    _Effect.GetTransform().SetScaleY(fScale);
}
} // namespace TD
