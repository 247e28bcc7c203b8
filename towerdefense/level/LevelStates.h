#pragma once

// The level's states (Level.h). Two sequences share the level's state machine.
//
// The previews (pushed by CLevel::StartPreviews over whatever runs): a tour
// between three views, following the level's travel request (1 field,
// 2 barn, 3 ship), until StopPreviews; then the field view ends the previews
// (CLevel::EndPreviews). With W the barn's width and H the ship's height:
//
//   view    map                       barn                      ship
//   field   (0, 0)                    (-W, 0)                   (0, -H)
//   barn    (W - 1, 0)                (0, 0)                    (0, -H)
//   ship    (0, H + 1024), or         (-W, H + 1024), or        (0, 0)
//           (W - 1, H + 1024) from    (0, H + 1024) from
//           the barn                  the barn
//
// Every travel lasts 1 s. Field <-> barn slides: each coordinate eases
// linearly towards its target (never past it) and is rounded to a whole
// number every frame. Travels to or from the ship fade through black: the
// screen fades out over half the time, the actors jump to their targets, and
// it fades in again (without a GUI manager they jump at once). The previews'
// first travel, to the ship, starts on a black screen instead (the field is
// never seen before the ship), taking the same second. The barn's and
// the ship's targets apply only while they are available. Leaving the ship for
// the barn first puts the barn at (0, y) and the map at (W - 10, y).
//
// The play sequence (CLevel::Start): start -> launch the first assault ->
// (launch an assault ->)* launch the last assault -> won, or lost as soon as
// the map has no cow left. The won and lost states drop the tool in the
// player's hand, stop the music and wait 1.2 s: the lost state then ends the
// level lost and pops itself; the won state pops itself, and only that pop
// (not a pop by the tear-down) advances the progression and ends the level
// won. Winning the story line's current level while the story line is not
// over advances it by one step and unlocks the challenge level it names; a
// replayed story level moves nothing (its score is still recorded); a level
// outside the story line makes each challenge category holding it unlock its
// next level.
//
// Parameters of the wrong class fail the check "Bad cast, object type is not
// this one".

#include "foundation/2DVector.h"
#include "foundation/Event.h"
#include "foundation/State.h"

namespace TD
{
class CLevel;

class CLevelStateParams : public Base::CStateParams
{
    ZK_DECLARE_TYPE(CLevelStateParams, Base::CStateParams)

    explicit CLevelStateParams(CLevel* _pLevel) : m_pLevel(_pLevel) {}
    ~CLevelStateParams() override = default;

    CLevel* m_pLevel;
};

class CLevelTravelStateParams : public CLevelStateParams
{
    ZK_DECLARE_TYPE(CLevelTravelStateParams, CLevelStateParams)

    CLevelTravelStateParams(CLevel* _pLevel, const Maths::CFloat2& _vMapTarget, const Maths::CFloat2& _vBarnTarget,
                            const Maths::CFloat2& _vShipTarget, float _fDuration, bool _bFade,
                            bool _bFromBlack = false)
        : CLevelStateParams(_pLevel), m_vMapTarget(_vMapTarget), m_vBarnTarget(_vBarnTarget),
          m_vShipTarget(_vShipTarget), m_fDuration(_fDuration), m_bFade(_bFade), m_bFromBlack(_bFromBlack)
    {
    }
    ~CLevelTravelStateParams() override = default;

    Maths::CFloat2 m_vMapTarget;
    Maths::CFloat2 m_vBarnTarget;
    Maths::CFloat2 m_vShipTarget;
    float m_fDuration;
    bool m_bFade;
    // A fading travel that starts on a black screen: everything jumps at
    // once and the screen uncovers over the second half.
    bool m_bFromBlack;
};

class CLevelState : public Base::CState
{
    ZK_DECLARE_TYPE(CLevelState, Base::CState)

    CLevelState() : m_Params(nullptr) {}
    ~CLevelState() override = default;

    bool Init(const Base::CStateParams* _pParams) override;
    CLevel* GetLevel() const { return m_pLevel; }
    // Parameters carrying the level, for the next state.
    const CLevelStateParams& GetParams() const { return m_Params; }

protected:
    CLevelStateParams m_Params;
    CLevel* m_pLevel = nullptr;
};

// The end of a fade, kept track of so that a state that goes during a fade
// takes its handler out of the fade form's event.
class CFadeEndSubscriber : public Base::CEventSubscriber<void()>
{
public:
    using Callback = void (*)(void*);

    CFadeEndSubscriber(void* _pOwner, Callback _pCallback) : m_pOwner(_pOwner), m_pCallback(_pCallback) {}
    ~CFadeEndSubscriber() override { Unsubscribe(); }

    void operator()() override { m_pCallback(m_pOwner); }
    bool OnSubscribed(Base::CEvent<void()>& _Event) override;
    void OnUnsubscribed(Base::CEvent<void()>& _Event) override;
    // Leaves the event that still holds it.
    void Unsubscribe();

private:
    void* m_pOwner;
    Callback m_pCallback;
    Base::CEvent<void()>* m_pEvent = nullptr;
};

class CLevelTravelState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelTravelState, CLevelState)

    CLevelTravelState();
    ~CLevelTravelState() override;

    bool Init(const Base::CStateParams* _pParams) override;
    bool Update(float _fDt) override;
    void OnEnter(Base::CState* _pPrevious) override;
    void OnLeave(Base::CState* _pNext) override;

    // The fade has covered the screen: everything jumps to its target, and the
    // screen is uncovered again.
    void OnFadedOut();
    float GetDuration() const { return m_fDuration; }

protected:
    // The travel's update; true once the duration has passed.
    bool Travel(float _fDt);
    // The travel's update; once the duration has passed, changes to TNext.
    template <class TNext> bool TravelThen(float _fDt);
    // Places the barn and the ship (when available) and the map at their
    // targets.
    void JumpToTargets();

    Maths::CFloat2 m_vMapTarget;
    Maths::CFloat2 m_vBarnTarget;
    Maths::CFloat2 m_vShipTarget;
    float m_fDuration = 1.0f;
    bool m_bFade = false;
    bool m_bFromBlack = false;
    CFadeEndSubscriber m_FadedOutSubscriber;
};

class CLevelGoToFieldState : public CLevelTravelState
{
    ZK_DECLARE_TYPE(CLevelGoToFieldState, CLevelTravelState)

    bool Update(float _fDt) override;
};

class CLevelGoToBarnState : public CLevelTravelState
{
    ZK_DECLARE_TYPE(CLevelGoToBarnState, CLevelTravelState)

    bool Update(float _fDt) override;
};

class CLevelGoToShipState : public CLevelTravelState
{
    ZK_DECLARE_TYPE(CLevelGoToShipState, CLevelTravelState)

    bool Update(float _fDt) override;
};

class CLevelStartState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelStartState, CLevelState)

    bool Update(float _fDt) override;
};

class CLevelSeeFieldState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelSeeFieldState, CLevelState)

    bool Update(float _fDt) override;
};

class CLevelSeeBarnState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelSeeBarnState, CLevelState)

    bool Update(float _fDt) override;
};

class CLevelSeeShipState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelSeeShipState, CLevelState)

    bool Update(float _fDt) override;
};

class CLevelLaunchFirstAssaultState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelLaunchFirstAssaultState, CLevelState)

    // Launches the level's first assault.
    bool Init(const Base::CStateParams* _pParams) override;
    bool Update(float _fDt) override;
};

class CLevelLaunchAssaultState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelLaunchAssaultState, CLevelState)

    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CLevelLaunchLastAssaultState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelLaunchLastAssaultState, CLevelState)

    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};

class CLevelEndState : public CLevelState
{
    ZK_DECLARE_TYPE(CLevelEndState, CLevelState)

    // Drops the tool in the player's hand and stops the music.
    void OnEnter(Base::CState* _pPrevious) override;
};

class CLevelWonState : public CLevelEndState
{
    ZK_DECLARE_TYPE(CLevelWonState, CLevelEndState)

    // The seconds the won and lost states wait.
    static constexpr float Delay = 1.2f;

    bool Update(float _fDt) override;
    void OnLeave(Base::CState* _pNext) override;

private:
    bool m_bPoppingItself = false;
};

class CLevelLostState : public CLevelEndState
{
    ZK_DECLARE_TYPE(CLevelLostState, CLevelEndState)

    bool Update(float _fDt) override;
};
} // namespace TD
