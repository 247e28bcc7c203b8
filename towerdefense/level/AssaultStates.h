#pragma once

// The states of an assault (CreepAssault.h) and of a wave (CreepWave.h).
//
// Assault: start -> (no wave) end, or launch the first wave -> (launch a
// wave)* -> launch the last wave -> end. A wave is launched when the one
// before has spawned all its creeps; only the last wave waits for the field
// to be clear (CCreepAssault::IsOver) before the end state stops the assault.
// With a single wave the first-wave state waits for IsOver itself.
//
// Wave: start (one update) -> running (spawns what is due at its elapsed
// time; the update after the last spawn goes on) -> end (stops the wave,
// which is then over).
//
// Parameters of the wrong class fail the check "Bad cast, object type is not
// this one".

#include "foundation/State.h"

namespace TD
{
class CCreepAssault;
class CCreepWave;

class CAssaultStateParams : public Base::CStateParams
{
    ZK_DECLARE_TYPE(CAssaultStateParams, Base::CStateParams)

    explicit CAssaultStateParams(CCreepAssault* _pAssault) : m_pAssault(_pAssault) {}
    ~CAssaultStateParams() override = default;

    CCreepAssault* m_pAssault;
};

class CWaveStateParams : public Base::CStateParams
{
    ZK_DECLARE_TYPE(CWaveStateParams, Base::CStateParams)

    explicit CWaveStateParams(CCreepWave* _pWave) : m_pWave(_pWave) {}
    ~CWaveStateParams() override = default;

    CCreepWave* m_pWave;
};

class CAssaultState : public Base::CState
{
    ZK_DECLARE_TYPE(CAssaultState, Base::CState)

    CAssaultState() : m_Params(nullptr) {}
    ~CAssaultState() override = default;

    bool Init(const Base::CStateParams* _pParams) override;
    CCreepAssault* GetAssault() const { return m_pAssault; }

protected:
    CAssaultStateParams m_Params;
    CCreepAssault* m_pAssault = nullptr;
};

class CAssaultStartState : public CAssaultState
{
    ZK_DECLARE_TYPE(CAssaultStartState, CAssaultState)

    bool Update(float _fDt) override;
};

class CAssaultLaunchFirstWaveState : public CAssaultState
{
    ZK_DECLARE_TYPE(CAssaultLaunchFirstWaveState, CAssaultState)

    // Creates and starts the first wave.
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CAssaultLaunchWaveState : public CAssaultState
{
    ZK_DECLARE_TYPE(CAssaultLaunchWaveState, CAssaultState)

    // Starts the current wave.
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CAssaultLaunchLastWaveState : public CAssaultState
{
    ZK_DECLARE_TYPE(CAssaultLaunchLastWaveState, CAssaultState)

    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CAssaultEndState : public CAssaultState
{
    ZK_DECLARE_TYPE(CAssaultEndState, CAssaultState)

    // Stops the assault.
    bool Update(float _fDt) override;
};

class CWaveState : public Base::CState
{
    ZK_DECLARE_TYPE(CWaveState, Base::CState)

    CWaveState() : m_Params(nullptr) {}
    ~CWaveState() override = default;

    bool Init(const Base::CStateParams* _pParams) override;
    CCreepWave* GetWave() const { return m_pWave; }

protected:
    CWaveStateParams m_Params;
    CCreepWave* m_pWave = nullptr;
};

class CWaveStartState : public CWaveState
{
    ZK_DECLARE_TYPE(CWaveStartState, CWaveState)

    bool Update(float _fDt) override;
};

class CWaveRunningState : public CWaveState
{
    ZK_DECLARE_TYPE(CWaveRunningState, CWaveState)

    bool Update(float _fDt) override;
};

class CWaveEndState : public CWaveState
{
    ZK_DECLARE_TYPE(CWaveEndState, CWaveState)

    bool Update(float _fDt) override;
};
} // namespace TD
