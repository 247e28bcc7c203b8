/*
 * Moves the player's tools in and out of the hand and passes each frame's time on to them.
 * ToggleTool and ToggleBuildTower empty the hand through DropCurrentTool before they grab, so at
 * most one tool is held. The tools are reached through the player and are not deleted here.
 */
#include "towerdefense/actors/Pointer.h"

#include "towerdefense/actors/BuildTower.h"
#include "towerdefense/actors/CowBell.h"
#include "towerdefense/actors/VUNPlayer.h"
#include "towerdefense/actors/Wrench.h"
#include "towerdefense/actors/Zapper.h"

namespace TD
{
CPointer::~CPointer()
{
    UnregisterFromEvents();
}

void CPointer::Update(float _fDt)
{
    if (!m_pPlayer)
        return;
    // The casts give the four tool types one pointer type, as the braced list needs. A tool is
    // updated whether or not it is in hand.
    for (CPlayerSkill* pTool :
         {static_cast<CPlayerSkill*>(m_pPlayer->GetCowBellTool()), static_cast<CPlayerSkill*>(m_pPlayer->GetBuildTowerTool()),
          static_cast<CPlayerSkill*>(m_pPlayer->GetZapperTool()), static_cast<CPlayerSkill*>(m_pPlayer->GetScrapperTool())})
    {
        if (pTool)
            pTool->Update(_fDt);
    }
}

void CPointer::RegisterToEvents()
{
    m_bSubscribed = true;
}

void CPointer::UnregisterFromEvents()
{
    m_bSubscribed = false;
}

bool CPointer::ToggleTool(CPlayerSkill* _pTool)
{
    if (!_pTool || _pTool->IsLocked())
        return false;
    // Read before DropCurrentTool clears it: asking for the tool already in hand only puts it
    // down.
    CPlayerSkill* pOld = m_pToolInHand;
    if (m_pSetAsideTool && m_pSetAsideTool != _pTool && !m_pToolInHand)
        m_pToolInHand = m_pSetAsideTool;
    DropCurrentTool();
    if (_pTool != pOld)
    {
        _pTool->Grab();
        m_pToolInHand = _pTool;
    }
    m_pSetAsideTool = nullptr;
    return true;
}

void CPointer::ToggleBuildTower(const Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>& _Template)
{
    CBuildTower* pBuilder = m_pPlayer ? m_pPlayer->GetBuildTowerTool() : nullptr;
    if (!pBuilder)
        return;
    bool bRearm = false;
    // Compared before SetTemplate overwrites the old element. With A in hand, asking for B drops
    // the builder and grabs it again below; asking for A just drops it.
    if (m_pToolInHand == pBuilder)
        bRearm = Base::DynamicCast<CBuildTower>(m_pToolInHand, true)->GetTemplate() != _Template;
    pBuilder->SetTemplate(_Template);
    ToggleTool(pBuilder);
    if (bRearm)
    {
        pBuilder->Grab();
        m_pToolInHand = pBuilder;
    }
}

void CPointer::DropCurrentTool()
{
    if (m_pToolInHand)
        m_pToolInHand->Drop();
    if (m_pSetAsideTool)
        m_pSetAsideTool->Drop();
    m_pToolInHand = nullptr;
    m_pSetAsideTool = nullptr;
}
} // namespace TD
