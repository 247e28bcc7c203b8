#pragma once

// TD::CFrost: the block of ice that forms on a tower exposed to frost or hit
// by a freezing skill. Level 0 is no ice (melted), 1 growing, 2 frozen (the
// tower neither charges nor fires). The tower makes it (from the actor
// template of game resource path 9), gives it its levels, reads its level and
// its flash (the zapper reaches the ice through its tower) and forgets it
// when it melts; the ice never touches its tower. It is a child of the
// tower's parent, drawn through the map's renderables (key | 0x14000, in
// front of its tower), not filed in the map's tiles.
//
// States: Create ("Create") -> Idle; Idle ("Idle") -> Grow ("Freeze") when
// the level rose since Idle was entered or last updated, -> Destroy
// ("Destroy") when it fell or is 0; Grow -> Idle; Destroy -> Remove. At level
// 2 the animations are the "2" variants (Create2, Idle2, Freeze2, Destroy2).
// The ice removes itself only at level 0, once its Destroy animation played.

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorKindState.h"

#include <cstdint>

namespace TD
{
class CFrost : public CTDActor
{
    ZK_DECLARE_TYPE(CFrost, CTDActor)

    explicit CFrost(const TemplateHandle& _Template);
    ~CFrost() override;

    // Tools do not act on the ice itself.
    void Accept(CPlayerSkill* /*_pTool*/) override {}
    // The create state.
    void ChangeToDefaultState() override;
    // Puts the ice on the map's renderables.
    void OnAddedToMap() override;
    // The name, with "2" at level 2.
    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // Its states' names at both looks (growing, frozen).
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    void UpdateRenderDepth() override;
    // The ice, then the hit-flash pass while it is zapped.
    void Render(Engine::CRenderer& _Renderer) override;

    // Adds a level below 2; returns the new level.
    uint8_t Grow();
    void SetFrozen() { m_uLevel = 2; }
    // Level 0; false (the tower forgets its pointer to the ice).
    bool Melt();
    bool IsGrowing() const { return m_uLevel == 1; }
    bool IsFrozen() const { return m_uLevel == 2; }
    uint8_t GetLevel() const { return m_uLevel; }

    // Off the map's renderables, the map forgotten, the states popped, then
    // the parent destroys the ice (nothing of it may be used afterwards).
    void Remove();

private:
    uint8_t m_uLevel = 0;
};

class CFrostStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CFrostStateParams, CTDActorStateParams)

    explicit CFrostStateParams(CFrost* _pFrost = nullptr) : CTDActorStateParams(_pFrost), m_pFrost(_pFrost) {}
    ~CFrostStateParams() override = default;

    CFrost* m_pFrost = nullptr;
};

class CFrostState : public CTDActorKindState<CFrost, CFrostStateParams, &CFrostStateParams::m_pFrost>
{
    ZK_DECLARE_TYPE(CFrostState, CTDActorState)

    CFrost* GetFrost() const { return m_pActor; }
};

class CFrostCreateState : public CFrostState
{
    ZK_DECLARE_TYPE(CFrostCreateState, CFrostState)
    const char* GetAnimationName() const override { return "Create"; }
    bool Update(float _fDt) override;
};

class CFrostIdleState : public CFrostState
{
    ZK_DECLARE_TYPE(CFrostIdleState, CFrostState)
    const char* GetAnimationName() const override { return "Idle"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;

private:
    uint8_t m_uLastLevel = 0;
};

class CFrostGrowState : public CFrostState
{
    ZK_DECLARE_TYPE(CFrostGrowState, CFrostState)
    const char* GetAnimationName() const override { return "Freeze"; }
    bool Update(float _fDt) override;
};

class CFrostDestroyState : public CFrostState
{
    ZK_DECLARE_TYPE(CFrostDestroyState, CFrostState)
    const char* GetAnimationName() const override { return "Destroy"; }
    bool Update(float _fDt) override;
};
} // namespace TD
