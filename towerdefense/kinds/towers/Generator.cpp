#include "towerdefense/kinds/towers/Generator.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/GearStates.h"

#include "game/Game.h"

#include "engine/animation/Animation.h"

namespace TD
{
namespace
{
constexpr int32_t GeneratorDoEventMessage = 5;
constexpr uint32_t GeneratorCountLowParam = 36;
constexpr uint32_t GeneratorCountHighParam = 37;
constexpr uint32_t GeneratorDelayLowParam = 38;
constexpr uint32_t GeneratorDelayMidParam = 39;
constexpr uint32_t GeneratorDelayHighParam = 40;
} // namespace

CGenerator::CGenerator(const TowerTemplateHandle& _Template) : CTower(_Template)
{
    EmptyCharge();
    ++s_uGeneratorCount;
}

CGenerator::~CGenerator()
{
    --s_uGeneratorCount;
}

void CGenerator::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    CTower::OnAnimationMessage(_Message);
    if (_Message.m_iMessageTypeID != GeneratorDoEventMessage)
        return;
    CTDActor* pObject = SpawnGeneratedObject();
    if (!pObject)
        return;
    CGear* pGear = Base::DynamicCast<CGear>(pObject, true);
    if (pGear)
        pGear->ChangeState<CGearSpawnFromTowerState>(CGearStateParams(pGear));
}

float CGenerator::GetShotDelay() const
{
    return GetParams().GetShootingDelay() * GetDelayFactor();
}

float CGenerator::GetDelayFactor()
{
    const float fCount = float(s_uGeneratorCount);
    if (fCount <= GetGameParam(GeneratorCountLowParam))
        return GetGameParam(GeneratorDelayLowParam);
    if (fCount <= GetGameParam(GeneratorCountHighParam))
        return GetGameParam(GeneratorDelayMidParam);
    return GetGameParam(GeneratorDelayHighParam);
}
} // namespace TD
