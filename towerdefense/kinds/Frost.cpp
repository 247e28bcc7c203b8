/*
 * Runs a block of ice through creating, idling, growing and being destroyed. Grow and Melt only
 * change the level; the idle state compares it with the level it last saw and chooses what
 * follows. The other states play one animation and move on when its length has passed, the last of
 * them by removing the ice. A level changed during their animations is therefore noticed only once
 * idle is entered.
 */
#include "towerdefense/kinds/Frost.h"

#include "towerdefense/level/Map.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace TD
{
CFrost::CFrost(const TemplateHandle& _Template) : CTDActor(_Template) {}

CFrost::~CFrost()
{
    // After Remove the map is already null, so the ice is not taken out twice.
    if (CMap* pMap = GetMap())
        pMap->RemoveRenderable(this);
}

void CFrost::ChangeToDefaultState()
{
    ChangeState<CFrostCreateState>(CFrostStateParams(this));
}

void CFrost::OnAddedToMap()
{
    if (CMap* pMap = GetMap())
        pMap->AddRenderable(this);
}

Base::CString CFrost::GetVariantName(const Base::CString& _strName) const
{
    // Levels 0 and 1 share the plain name, level 2 turns "Idle" into "Idle2". The cast matters
    // because uint8_t is a character type.
    if (m_uLevel < 2)
        return _strName;
    return _strName + Base::ConvertToString(uint32_t(m_uLevel));
}

void CFrost::UpdateRenderDepth()
{
    CTDActor::UpdateRenderDepth();
    // Adds bits 14 and 16 to the inherited depth and leaves the others: 0x12 becomes 0x14012.
    m_uRenderDepth |= 0x14000u;
}

void CFrost::Render(Engine::CRenderer& _Renderer)
{
    CTDActor::Render(_Renderer);
    // While the flash runs, the ice is drawn a second time on top of its normal drawing.
    if (GetFlash().IsRunning())
        RenderInMap(_Renderer);
}

uint8_t CFrost::Grow()
{
    // Stops at 2 and returns the level reached: 1 gives 2, and 2 stays 2.
    if (m_uLevel < 2)
        ++m_uLevel;
    return m_uLevel;
}

bool CFrost::Melt()
{
    // Melts from any level straight to 0, which idle answers with the destroying state.
    m_uLevel = 0;
    return false;
}

void CFrost::Remove()
{
    if (CMap* pMap = GetMap())
        pMap->RemoveRenderable(this);
    // The order matters: the ice leaves the map and its states while it still exists, and
    // DestroyChild comes last because no member may be touched after it.
    SetMap(nullptr);
    PopAllStates();
    if (Base::CActor* pParent = GetParent())
    {
        pParent->DestroyChild(this);
        return;
    }
    Base::CLogger::GetInstance().Log("An ice block is removed without a parent to destroy it", Base::LogLevel::Warning);
}

bool CFrostState::Init(const Base::CStateParams* _pParams)
{
    if (!CTDActorState::Init(_pParams))
        return false;
    const CFrostStateParams* pParams = Base::DynamicCast<CFrostStateParams>(_pParams, true);
    if (!pParams)
        return false;
    m_pFrost = pParams->m_pFrost;
    return true;
}

void CFrostState::PlayAnimation(const char* _pName)
{
    m_fAnimationLength = m_pFrost->SetAnimation(Base::CString(_pName));
}

void CFrostCreateState::OnEnter(Base::CState* _pPrevious)
{
    CFrostState::OnEnter(_pPrevious);
    PlayAnimation("Create");
}

bool CFrostCreateState::Update(float _fDt)
{
    if (!CFrostState::Update(_fDt))
        return false;
    if (m_fElapsedTime >= m_fAnimationLength)
        ChangeTo<CFrostIdleState>();
    return true;
}

void CFrostIdleState::OnEnter(Base::CState* _pPrevious)
{
    CFrostState::OnEnter(_pPrevious);
    PlayAnimation("Idle");
    // Takes the current level as the starting point, so growth during the creating animation shows
    // in the idle variant without a separate "Freeze".
    m_uLastLevel = m_pFrost->GetLevel();
}

bool CFrostIdleState::Update(float _fDt)
{
    if (!CFrostState::Update(_fDt))
        return false;
    const uint8_t uLevel = m_pFrost->GetLevel();
    if (uLevel > m_uLastLevel)
        ChangeTo<CFrostGrowState>();
    else if (uLevel < m_uLastLevel || uLevel == 0)
        ChangeTo<CFrostDestroyState>();
    m_uLastLevel = uLevel;
    return true;
}

void CFrostGrowState::OnEnter(Base::CState* _pPrevious)
{
    CFrostState::OnEnter(_pPrevious);
    PlayAnimation("Freeze");
}

bool CFrostGrowState::Update(float _fDt)
{
    if (!CFrostState::Update(_fDt))
        return false;
    if (m_fElapsedTime >= m_fAnimationLength)
        ChangeTo<CFrostIdleState>();
    return true;
}

void CFrostDestroyState::OnEnter(Base::CState* _pPrevious)
{
    CFrostState::OnEnter(_pPrevious);
    PlayAnimation("Destroy");
}

bool CFrostDestroyState::Update(float _fDt)
{
    if (!CFrostState::Update(_fDt))
        return false;
    if (m_fElapsedTime < m_fAnimationLength)
        return true;
    // Nothing of the ice or this state may be used after the removal.
    m_pFrost->Remove();
    return false;
}
} // namespace TD
