/*
 * Puts Barney among his map's renderables for as long as he lives there, answers questions about
 * cogs from his template, and builds gears on request. GenerateCog reaches the level and its actor
 * manager through the map, so it yields nothing until he is on a map that a level owns. Getters
 * fall back to zero or false when the template handle is invalid.
 */
#include "towerdefense/kinds/farm/Barney.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/GearStates.h"
#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"

#include "game/Game.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

namespace TD
{
CBarney::CBarney(const TemplateHandle& _Template) : CTDActor(_Template), m_BarneyTemplate(_Template) {}

CBarney::~CBarney()
{
    // The map's list holds this object's pointer, so it must be withdrawn before the object goes.
    if (CMap* pMap = GetMap())
        pMap->RemoveRenderable(this);
}

void CBarney::ChangeToDefaultState()
{
    ZK_CHECK_AS(!m_strDefaultStateName.IsEmpty(), "!m_strDefaultStateName.IsEmpty()",
                "Call SetDefaultStateName from script on barney before launching the level");
    // Tested again after the check, so that an empty name never reaches ChangeState even if
    // execution continues.
    if (m_strDefaultStateName.IsEmpty())
        return;
    ChangeState(m_strDefaultStateName);
}

void CBarney::OnAddedToMap()
{
    if (CMap* pMap = GetMap())
        pMap->AddRenderable(this);
}

void CBarney::UpdateRenderDepth()
{
    CTDActor::UpdateRenderDepth();
    m_uRenderDepth |= 0xE0000000u;
}

float CBarney::GetGenerationDelay() const
{
    return m_BarneyTemplate.IsValid() ? m_BarneyTemplate->GetGenerationDelay() : 0.0f;
}

uint32_t CBarney::GetMinGearLimit() const
{
    return m_BarneyTemplate.IsValid() ? m_BarneyTemplate->GetCogLimit() : 0u;
}

bool CBarney::DoesGenerateCogs() const
{
    return m_BarneyTemplate.IsValid() && m_BarneyTemplate->GetGeneratedCog().IsValid();
}

CGear* CBarney::GenerateCog()
{
    ZK_CHECK_AS(DoesGenerateCogs(), "m_pTemplate->GetGearTemplate().IsValidHandle()",
                "Do not change to this state if gearTemplate is invalid!!");
    if (!DoesGenerateCogs())
        return nullptr;
    CMap* pMap = GetMap();
    ILevelServices* pLevel = pMap ? pMap->GetLevel() : nullptr;
    CTDActorManager* pManager = pLevel ? pLevel->GetActorManager() : nullptr;
    if (!pLevel || !pManager)
    {
        Base::CLogger::GetInstance().Log(Base::CString("Barney has no ") + (pLevel ? "actor manager" : "level") +
                                             ": no gear is generated",
                                         Base::LogLevel::Warning);
        return nullptr;
    }
    CGear* pGear = pManager->CreateGear(m_BarneyTemplate->GetGeneratedCog());
    if (!pGear)
        return nullptr;
    // The gear joins the level before it is placed, activated and given the map. Its spawn state
    // comes last, so the state starts on a gear that already has its position and map.
    pLevel->AddActor(pGear);
    pGear->SetPosition(Maths::CFloat2(GetGameParam(20), GetGameParam(21)));
    pGear->Activate();
    pGear->SetMap(pMap);
    pGear->ChangeState<CGearSpawnFromBarneyState>(CGearStateParams(pGear));
    return pGear;
}
} // namespace TD
