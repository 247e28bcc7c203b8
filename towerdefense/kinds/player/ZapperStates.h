#pragma once

// The states of the zapper (TD::CZapper). Each state keeps the zapper of its
// parameters; a change of state replaces the current one. "In hand" is the
// tool being grabbed.
//
//   IdleInGUI   "Idle"; in hand -> Grab; else cools by dt x OverheatTime /
//               GUICoolDownTime (nothing when that time is 0)
//   Grab        "Pickup"; in hand and played -> IdleInHand; out of hand -> Drop
//   Drop        "Drop"; in hand -> Grab; played -> IdleInGUI
//   IdleInHand  the level animation; zapping -> Fire; out of hand -> Drop;
//               else cools by dt x OverheatTime / HandCoolDownTime, plays the
//               level animation, past level 2 -> Broken
//   Fire        "Fire"; out of hand -> Drop; hitting: heats by dt, plays the
//               level animation, past level 2 -> Broken; neither hitting nor
//               zapping -> IdleInHand
//   Broken      Break, then "Broken"; after DownTime -> IdleInGUI; Repair on
//               leaving

#include "foundation/State.h"

namespace TD
{
class CZapper;

class CZapperStateParams : public Base::CStateParams
{
    ZK_DECLARE_TYPE(CZapperStateParams, Base::CStateParams)

    explicit CZapperStateParams(CZapper* _pZapper = nullptr) : m_pZapper(_pZapper) {}
    ~CZapperStateParams() override = default;

    CZapper* m_pZapper = nullptr;
};

class CZapperState : public Base::CState
{
    ZK_DECLARE_TYPE(CZapperState, Base::CState)

    // The parameters must be CZapperStateParams ("Bad cast, object type is
    // not this one" otherwise).
    bool Init(const Base::CStateParams* _pParams) override;
    CZapper* GetZapper() const { return m_pZapper; }

protected:
    // Replaces this state by a new T for the same zapper.
    template <class T> void ChangeTo();
    bool IsInHand() const;

    CZapper* m_pZapper = nullptr;
};

class CZapperIdleInGUIState : public CZapperState
{
    ZK_DECLARE_TYPE(CZapperIdleInGUIState, CZapperState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CZapperGrabbState : public CZapperState
{
    ZK_DECLARE_TYPE(CZapperGrabbState, CZapperState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;

private:
    float m_fLength = 0.0f;
};

class CZapperDropState : public CZapperState
{
    ZK_DECLARE_TYPE(CZapperDropState, CZapperState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;

private:
    float m_fLength = 0.0f;
};

class CZapperIdleInHandState : public CZapperState
{
    ZK_DECLARE_TYPE(CZapperIdleInHandState, CZapperState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CZapperFireState : public CZapperState
{
    ZK_DECLARE_TYPE(CZapperFireState, CZapperState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CZapperBrokenState : public CZapperState
{
    ZK_DECLARE_TYPE(CZapperBrokenState, CZapperState)
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;

private:
    // The heat it broke with: it cools from there to nothing over the down
    // time, so that the gauge shows it cooling until it works again.
    float m_fHeatAtBreak = 0.0f;
};
} // namespace TD
