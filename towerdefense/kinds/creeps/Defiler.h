#pragma once

// TD::CDefiler: the creep kind "Saboteur". It walks towards the cows like any
// creep, but whenever a tower stands on a tile edge-next to its own (above,
// below, left, right, in that order) it leaves its path, walks straight to the
// tower, takes it apart and walks back to the centre of the tile where it
// left the path. It may grab a cow on its way and then carries it as a plain
// creep. Between the start and the end of dismantling its threat is 0.5
// higher. Dying (or zapped) while dismantling, it lets go of the tower; a cow
// it holds stays held.
//
//   DefilerGoToCow       "GoToCow"; as the creep's GoToCow (a portal pushes
//                        the creep's TeleportIn), then, before walking, a
//                        tower next to it: DefilerGoToTower
//   DefilerGoToTower     "GoToCow" straight to the tower, facing it; there:
//                        DefilerStartDisassemble; tower gone or taken:
//                        DefilerReturnToPath
//   DefilerStartDisassembleTower  "StartSkill", threat + 0.5; after L:
//                        DefilerDisassembleTower
//   DefilerDisassembleTower  "Skill"; dismantles while the tower stays;
//                        then DefilerEndDisassembleTower
//   DefilerEndDisassembleTower  "EndSkill", threat - 0.5; after L:
//                        DefilerReturnToPath
//   DefilerReturnToPath  "GoToCow" straight back; there: onto the path under
//                        the point, DefilerGoToCow

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/creeps/CreepStates.h"

#include "foundation/Event.h"
#include "foundation/WeakPtr.h"

namespace TD
{
class CTower;

class CDefiler : public CCreep
{
    ZK_DECLARE_TYPE(CDefiler, CCreep)

    explicit CDefiler(const CreepTemplateHandle& _Template);
    // Stops listening to its map.
    ~CDefiler() override;

    // The creep's, then it listens for destroyed towers.
    void OnAddedToMap() override;
    // Lets go of the target tower only (a held cow stays held).
    void ReleaseObjective() override;
    // Threat := Threat; the saboteur's walking state.
    void ResumeGoToCow() override;
    // Every creep's names and its own states'.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The creep's, then the tower is let go.
    void OnLifeDepleted() override;

    // The first tower on an edge neighbour of its tile that it may dismantle.
    CTower* FindAdjacentTower() const;

    CTower* GetTargetTower() const { return m_pTargetTower.Get(); }
    void SetTargetTower(CTower* _pTower);

private:
    void OnTowerDestroyed(CTower* _pTower);

    Base::CEventMemberSubscriber<CDefiler, void(CTower*)> m_TowerDestroyedSubscriber;
    // Cleared by the map's TowerDestroyed, and by any other end of the tower.
    Base::CWeakPtr<CTower> m_pTargetTower;
    CMap* m_pSubscribedMap = nullptr;
};

class CDefilerStateParams : public CCreepStateParams
{
    ZK_DECLARE_TYPE(CDefilerStateParams, CCreepStateParams)

    explicit CDefilerStateParams(CDefiler* _pDefiler = nullptr)
        : CCreepStateParams(_pDefiler), m_pDefiler(_pDefiler)
    {
    }
    ~CDefilerStateParams() override = default;

    Maths::CFloat2 m_vReturnPoint;
    Maths::CFloat2 m_vTowerPosition;
    Maths::CFloat2 m_vStartPosition;
    CDefiler* m_pDefiler = nullptr;
};

class CDefilerState : public CCreepState
{
    ZK_DECLARE_TYPE(CDefilerState, CCreepState)

    // The creep state's Init; the parameters must be saboteur parameters.
    bool Init(const Base::CStateParams* _pParams) override;
    CDefiler* GetDefiler() const { return m_pDefiler; }
    const CDefilerStateParams& GetParams() const { return m_Params; }

protected:
    // The next saboteur state, with the same parameters.
    template <class T> void ChangeToDefiler() { m_pDefiler->template ChangeState<T>(m_Params); }
    // Mirrored exactly when the direction points left.
    void Face(const Maths::CFloat2& _vDirection);
    // The opening of a walking state's Update: the creep state's Update, the
    // walk's animation rate, and the change to dying when the saboteur is
    // dead. False when the state is to stop here.
    bool UpdateWalk(float _fDt);
    // One step of _fDt along _vDirection at the saboteur's speed.
    void Step(const Maths::CFloat2& _vDirection, float _fDt);

    CDefilerStateParams m_Params;
    CDefiler* m_pDefiler = nullptr;
};

class CDefilerGoToCowState : public CDefilerState
{
    ZK_DECLARE_TYPE(CDefilerGoToCowState, CDefilerState)
    const char* GetAnimationName() const override { return "GoToCow"; }
    bool Update(float _fDt) override;
};

class CDefilerGoToTowerState : public CDefilerState
{
    ZK_DECLARE_TYPE(CDefilerGoToTowerState, CDefilerState)
    const char* GetAnimationName() const override { return "GoToCow"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;

private:
    Maths::CFloat2 m_vDirection;
};

class CDefilerStartDisassembleTowerState : public CDefilerState
{
    ZK_DECLARE_TYPE(CDefilerStartDisassembleTowerState, CDefilerState)
    const char* GetAnimationName() const override { return "StartSkill"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CDefilerDisassembleTowerState : public CDefilerState
{
    ZK_DECLARE_TYPE(CDefilerDisassembleTowerState, CDefilerState)
    const char* GetAnimationName() const override { return "Skill"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CDefilerEndDisassembleTowerState : public CDefilerState
{
    ZK_DECLARE_TYPE(CDefilerEndDisassembleTowerState, CDefilerState)
    const char* GetAnimationName() const override { return "EndSkill"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CDefilerReturnToPathState : public CDefilerState
{
    ZK_DECLARE_TYPE(CDefilerReturnToPathState, CDefilerState)
    const char* GetAnimationName() const override { return "GoToCow"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;

private:
    Maths::CFloat2 m_vDirection;
};

using CDefilerFactory = CTDActorFactoryOf<CDefiler, CCreepTemplate>;
} // namespace TD
