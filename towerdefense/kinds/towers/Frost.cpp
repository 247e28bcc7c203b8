/*
 * Implements an ice block that is created, grows, melts and is then removed from its map and
 * parent. Grow and Melt only change the level; the idle state compares it with the last one seen
 * and starts the matching animation state. The destroy state removes the block once its animation
 * is over.
 */
#include "towerdefense/kinds/towers/Frost.h"

#include "towerdefense/field/Map.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace TD
{
CFrost::CFrost(const TemplateHandle& _Template) : CTDActor(_Template) {}

CFrost::~CFrost()
{
    // Remove has already cleared the map by the time it destroys the block, so this serves blocks
    // destroyed by another route.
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

namespace
{
Base::CString FrostVariant(const Base::CString& _strName, uint8_t _uLevel)
{
    // Levels 0 and 1 share the plain name; level 2 turns "Idle" into "Idle2". That is why listing
    // levels 1 and 2 covers all names.
    if (_uLevel < 2)
        return _strName;
    return _strName + Base::ConvertToString(uint32_t(_uLevel));
}
} // namespace

Base::CString CFrost::GetVariantName(const Base::CString& _strName) const
{
    return FrostVariant(_strName, m_uLevel);
}

void CFrost::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    std::vector<Base::CString> states;
    AppendStateAnimations<CFrostCreateState, CFrostIdleState, CFrostGrowState, CFrostDestroyState>(states);
    for (uint8_t uLevel : {uint8_t(1), uint8_t(2)})
        for (const Base::CString& strName : states)
            _Names.push_back(FrostVariant(strName, uLevel));
}

void CFrost::UpdateRenderDepth()
{
    CTDActor::UpdateRenderDepth();
    m_uRenderDepth |= 0x14000u;
}

void CFrost::Render(Engine::CRenderer& _Renderer)
{
    CTDActor::Render(_Renderer);
    // Draws the block a second time while its flash runs.
    if (GetFlash().IsRunning())
        RenderInMap(_Renderer);
}

uint8_t CFrost::Grow()
{
    // Level 2 is the top; further calls leave it there.
    if (m_uLevel < 2)
        ++m_uLevel;
    return m_uLevel;
}

bool CFrost::Melt()
{
    m_uLevel = 0;
    return false;
}

void CFrost::Remove()
{
    if (CMap* pMap = GetMap())
        pMap->RemoveRenderable(this);
    SetMap(nullptr);
    // The order matters: the map is needed to unregister the renderable, and the states are popped
    // while the block still exists. DestroyChild may end this object, so nothing follows it but
    // the return.
    PopAllStates();
    if (Base::CActor* pParent = GetParent())
    {
        pParent->DestroyChild(this);
        return;
    }
    Base::CLogger::GetInstance().Log("An ice block is removed without a parent to destroy it", Base::LogLevel::Warning);
}

bool CFrostCreateState::Update(float _fDt)
{
    if (!CFrostState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CFrostIdleState>();
    return true;
}

void CFrostIdleState::OnEnter(Base::CState* _pPrevious)
{
    CFrostState::OnEnter(_pPrevious);
    // Growth during the create or grow animation is taken as already seen here, so it plays no
    // grow animation of its own.
    m_uLastLevel = m_pActor->GetLevel();
}

bool CFrostIdleState::Update(float _fDt)
{
    if (!CFrostState::Update(_fDt))
        return false;
    const uint8_t uLevel = m_pActor->GetLevel();
    if (uLevel > m_uLastLevel)
        ChangeTo<CFrostGrowState>();
    else if (uLevel < m_uLastLevel || uLevel == 0)
        ChangeTo<CFrostDestroyState>();
    m_uLastLevel = uLevel;
    return true;
}

bool CFrostGrowState::Update(float _fDt)
{
    if (!CFrostState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        ChangeTo<CFrostIdleState>();
    return true;
}

bool CFrostDestroyState::Update(float _fDt)
{
    if (!CFrostState::Update(_fDt))
        return false;
    return RemoveActorWhenAnimationOver();
}
} // namespace TD
