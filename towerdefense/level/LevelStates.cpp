/*
 * Runs a level as a chain of states: a state's Update first runs the shared update, then reads the
 * level's requests, cows or assault and changes state when a step is due. The level pointer
 * travels in the state parameters; Init takes it out and keeps a copy in m_Params for the next
 * state, so Init has to run before OnEnter and Update. The view states work out target positions
 * and hand them to a travel state, which slides or jumps the map, barn and ship there. The play
 * states pass from assault to assault, and leaving the won state updates the progression.
 */
#include "towerdefense/level/LevelStates.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/Ship.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "ui/GuiManager.h"

#include "foundation/Assert.h"
#include "foundation/Color.h"

#include <cmath>

namespace TD
{
namespace
{
// The offset of the ship view below the field.
constexpr float ShipViewOffset = 1024.0f;
constexpr float TravelDuration = 1.0f;

// To the nearest whole number, halves away from zero.
float RoundToNearest(float _fValue)
{
    return std::round(_fValue);
}

// One step of a linear approach that ends on the target when the time left
// runs out; it never passes the target.
float EaseTowards(float _fCurrent, float _fTarget, float _fRemaining, float _fDt)
{
    // Written as a negated test so that a NaN time also lands on the target; a zero time left
    // would otherwise divide by zero below.
    if (!(_fRemaining > 0.0f) || _fCurrent == _fTarget)
        return _fTarget;
    // The speed is worked out afresh from what is left: from 0 to 100 with 0.5 s left and a frame
    // of 0.1 s, the step is 20.
    const float fStep = (_fTarget - _fCurrent) / _fRemaining * _fDt;
    // Comparing magnitudes covers both directions. A frame longer than the time left, say 0.1 s
    // with 0.05 s to go, gives a step of twice the distance and is cut to the target.
    if (std::fabs(fStep) >= std::fabs(_fTarget - _fCurrent))
        return _fTarget;
    return _fCurrent + fStep;
}

// The rounded result is the next frame's starting point, but errors do not pile up because each
// step is derived from the remaining distance and time. From 0 to 10 in 1 s with frames of 0.25 s,
// a coordinate goes 3, 5, 8, 10.
Maths::CFloat2 EaseTowards(const Maths::CFloat2& _vCurrent, const Maths::CFloat2& _vTarget, float _fRemaining,
                           float _fDt)
{
    return Maths::CFloat2(RoundToNearest(EaseTowards(_vCurrent.x, _vTarget.x, _fRemaining, _fDt)),
                          RoundToNearest(EaseTowards(_vCurrent.y, _vTarget.y, _fRemaining, _fDt)));
}

// W: the barn's width; H: the ship's height (0 without them).
float BarnWidth(const CLevel& _Level)
{
    return _Level.GetBarn() ? _Level.GetBarn()->GetSize().x : 0.0f;
}

float ShipHeight(const CLevel& _Level)
{
    return _Level.GetShip() ? _Level.GetShip()->GetSize().y : 0.0f;
}

GUI::CGuiManager* Gui()
{
    return GUI::GetGuiManager();
}

// Targets are fixed when the travel begins, from the sizes known at that moment; the travel state
// does not work them out again.
template <class TState>
void Travel(Base::CState& _From, CLevel* _pLevel, const Maths::CFloat2& _vMap, const Maths::CFloat2& _vBarn,
            const Maths::CFloat2& _vShip, bool _bFade, bool _bFromBlack = false)
{
    _From.GetStateMachine()->ChangeState<TState>(
        CLevelTravelStateParams(_pLevel, _vMap, _vBarn, _vShip, TravelDuration, _bFade, _bFromBlack));
}

// A level without a map counts as having no cow, so the play states end it as lost.
bool HasNoCowLeft(const CLevel& _Level)
{
    return !_Level.GetMap() || _Level.GetMap()->GetCowCount() == 0;
}

void DropToolInHand()
{
    CTD* pGame = CTD::GetInstance();
    CVUNPlayer* pPlayer = pGame ? pGame->GetPlayer() : nullptr;
    if (pPlayer && pPlayer->GetPlayerHand())
        pPlayer->GetPlayerHand()->DropCurrentTool();
}

// Launches the assault the level holds as current, if there is one. LaunchNextAssault has to run
// before this, either in the same Init or in the Update of the state being left.
void LaunchCurrentAssault(CLevel& _Level)
{
    if (CCreepAssault* pAssault = _Level.GetCurrentAssault())
        pAssault->Launch();
}

// The progression of a won level (see the file comment of LevelStates.h).
void Progress(CLevel& _Level)
{
    CTD* pGame = CTD::GetInstance();
    CTDLevelInfo* pInfo = _Level.GetLevelInfo();
    if (!pGame || !pInfo)
        return;
    const Base::CFileName& levelFile = pInfo->GetLevelName();
    CLevelProgression* pStoryLine = pGame->GetStoryLine();
    CChallengeCategories* pCategories = pGame->GetChallengeCategories();
    // -1 covers both a missing story line and a level that is not part of it; either way the
    // challenge categories are handled at the end.
    const int32_t iStoryIndex = pStoryLine ? pStoryLine->GetIndexOf(levelFile) : -1;
    if (iStoryIndex != -1)
    {
        // Only a win of the story's current step moves it on: a replay of an
        // earlier level (from the level list) opens nothing new.
        if (pStoryLine->IsOver() || uint32_t(iStoryIndex) != pStoryLine->GetCurrentIndex())
            return;
        // The story moves on before the challenge level is looked at, so a story level that names
        // none still advances it.
        pStoryLine->Progress();
        const Base::CFileName& unlocked = pInfo->GetLevelUnlocked();
        if (!unlocked.IsValid() || !pCategories)
            return;
        // The map's key is the category's file name and its value the category's own list of
        // levels; both are needed, first to find the level and then to open the category itself.
        for (const auto& [categoryFile, pCategory] : pCategories->GetCategories())
        {
            bool bUnlocked = false;
            for (uint32_t i = 0; i < pCategory->GetCount(); ++i)
            {
                Game::CProgressionStep* pStep = pCategory->GetStep(i);
                if (pStep && pStep->GetStepFileName() == unlocked)
                {
                    pStep->Unlock();
                    bUnlocked = true;
                }
            }
            if (!bUnlocked)
                continue;
            // A category is also a step in the list of categories, matched by file name. It is
            // unlocked only when it holds the level just unlocked, otherwise the player would have
            // the level open inside a closed category.
            for (uint32_t i = 0; i < pCategories->GetCount(); ++i)
            {
                Game::CProgressionStep* pEntry = pCategories->GetStep(i);
                if (pEntry && pEntry->GetStepFileName() == categoryFile)
                    pEntry->Unlock();
            }
        }
        // A story level stops here, so it does not also unlock its successor in a category that
        // happens to contain it.
        return;
    }
    if (!pCategories)
        return;
    for (const auto& entry : pCategories->GetCategories())
    {
        CLevelProgression* pCategory = entry.second;
        // An index of -1 becomes 4294967295 as unsigned, which fails the test below, so a category
        // without this level is left alone. In a category of 5 levels, index 2 unlocks index 3,
        // while index 4 fails 4 < 4 because nothing follows it.
        const uint32_t uIndex = uint32_t(pCategory->GetIndexOf(levelFile));
        if (uIndex < pCategory->GetCount() - 1)
            if (Game::CProgressionStep* pNext = pCategory->GetStep(uIndex + 1))
                pNext->Unlock();
    }
}
} // namespace

bool CLevelState::Init(const Base::CStateParams* _pParams)
{
    Base::CState::Init(_pParams);
    // The travel parameters derive from CLevelStateParams, so this one cast serves the travel
    // states as well.
    const CLevelStateParams* pParams = Base::DynamicCast<CLevelStateParams>(_pParams, true);
    ZK_CHECK_AS(pParams, "!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    m_pLevel = pParams->m_pLevel;
    // m_Params is built with a null level; filling it here is what lets a ChangeState with
    // m_Params hand the level on.
    m_Params.m_pLevel = m_pLevel;
    return true;
}

bool CFadeEndSubscriber::OnSubscribed(Base::CEvent<void()>& _Event)
{
    m_pEvent = &_Event;
    return true;
}

void CFadeEndSubscriber::OnUnsubscribed(Base::CEvent<void()>& _Event)
{
    // Only the event being tracked clears the pointer; notice from a different one leaves it in
    // place.
    if (m_pEvent == &_Event)
        m_pEvent = nullptr;
}

void CFadeEndSubscriber::Unsubscribe()
{
    if (Base::CEvent<void()>* pEvent = m_pEvent)
    {
        // Cleared before the call, so an OnUnsubscribed arriving from inside it finds nothing to
        // do, and a second Unsubscribe is harmless.
        m_pEvent = nullptr;
        pEvent->Unsubscribe(this);
    }
}

// The callback is a plain function pointer, so the state travels as a void pointer. It is stored
// and cast back as the same CLevelTravelState type, which keeps the round trip valid for the
// derived states too.
CLevelTravelState::CLevelTravelState()
    : m_FadedOutSubscriber(this, [](void* _pState) { static_cast<CLevelTravelState*>(_pState)->OnFadedOut(); })
{
}

CLevelTravelState::~CLevelTravelState()
{
    // Leaves the fade's event before the members are destroyed, so a fade that ends later cannot
    // call into a dead state.
    m_FadedOutSubscriber.Unsubscribe();
}

bool CLevelTravelState::Init(const Base::CStateParams* _pParams)
{
    CLevelState::Init(_pParams);
    const CLevelTravelStateParams* pParams = Base::DynamicCast<CLevelTravelStateParams>(_pParams, true);
    ZK_CHECK_AS(pParams, "!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    m_vMapTarget = pParams->m_vMapTarget;
    m_vBarnTarget = pParams->m_vBarnTarget;
    m_vShipTarget = pParams->m_vShipTarget;
    m_fDuration = pParams->m_fDuration;
    m_bFade = pParams->m_bFade;
    m_bFromBlack = pParams->m_bFromBlack;
    return true;
}

void CLevelTravelState::OnEnter(Base::CState* _pPrevious)
{
    CLevelState::OnEnter(_pPrevious);
    // A slide is moved frame by frame in Travel and needs no set-up. A fade covers the screen for
    // half the duration, 0.5 s of 1 s, and OnFadedOut uses the other half to uncover it.
    if (!m_bFade)
        return;
    // From black: covered at once, so the jump comes now (OnFadedOut).
    if (GUI::CGuiManager* pGui = Gui())
        pGui->FadeIn(Maths::CColor(0.0f, 0.0f, 0.0f, 1.0f), m_bFromBlack ? 0.0f : m_fDuration * 0.5f,
                     &m_FadedOutSubscriber, nullptr);
    else
        JumpToTargets();
}

void CLevelTravelState::OnLeave(Base::CState* _pNext)
{
    // A fade may still be running when the state is left early; without this its end would move
    // everything to the targets of an abandoned travel.
    m_FadedOutSubscriber.Unsubscribe();
    CLevelState::OnLeave(_pNext);
}

// FadeIn brings the black cover in and FadeOut takes it away, so the jump has to come before
// FadeOut to stay unseen.
void CLevelTravelState::OnFadedOut()
{
    JumpToTargets();
    if (GUI::CGuiManager* pGui = Gui())
        pGui->FadeOut(m_fDuration * 0.5f, nullptr);
}

void CLevelTravelState::JumpToTargets()
{
    if (!m_pLevel)
        return;
    // An unavailable barn or ship keeps its position, while the map only has to exist.
    if (m_pLevel->IsBarnAvailable())
        m_pLevel->GetBarn()->SetPosition(m_vBarnTarget);
    if (m_pLevel->IsShipAvailable())
        m_pLevel->GetShip()->SetPosition(m_vShipTarget);
    if (CMap* pMap = m_pLevel->GetMap())
        pMap->SetPosition(m_vMapTarget);
}

bool CLevelTravelState::Update(float _fDt)
{
    // The result is ignored, so this base version stays in place once the time is up; the derived
    // states use TravelThen to move on.
    Travel(_fDt);
    return true;
}

bool CLevelTravelState::Travel(float _fDt)
{
    // The time left when this step begins: the last step of the travel lands
    // on the targets as the elapsed time reaches the duration (the time left
    // after the step would land one step early).
    const float fRemaining = m_fDuration - m_fElapsedTime;
    CLevelState::Update(_fDt);
    // A fading travel only counts time here, since its actors are placed in one go by
    // JumpToTargets.
    if (!m_bFade && m_pLevel)
    {
        if (m_pLevel->IsBarnAvailable())
        {
            CBarn* pBarn = m_pLevel->GetBarn();
            pBarn->SetPosition(EaseTowards(pBarn->GetPosition(), m_vBarnTarget, fRemaining, _fDt));
        }
        if (m_pLevel->IsShipAvailable())
        {
            CShip* pShip = m_pLevel->GetShip();
            pShip->SetPosition(EaseTowards(pShip->GetPosition(), m_vShipTarget, fRemaining, _fDt));
        }
        if (CMap* pMap = m_pLevel->GetMap())
            pMap->SetPosition(EaseTowards(pMap->GetPosition(), m_vMapTarget, fRemaining, _fDt));
    }
    return m_fElapsedTime >= m_fDuration;
}

template <class TNext> bool CLevelTravelState::TravelThen(float _fDt)
{
    // m_Params carries only the level; the view states need no targets.
    if (Travel(_fDt))
        GetStateMachine()->ChangeState<TNext>(m_Params);
    return true;
}

bool CLevelGoToFieldState::Update(float _fDt)
{
    return TravelThen<CLevelSeeFieldState>(_fDt);
}

bool CLevelGoToBarnState::Update(float _fDt)
{
    return TravelThen<CLevelSeeBarnState>(_fDt);
}

bool CLevelGoToShipState::Update(float _fDt)
{
    return TravelThen<CLevelSeeShipState>(_fDt);
}

bool CLevelStartState::Update(float _fDt)
{
    CLevelState::Update(_fDt);
    GetStateMachine()->ChangeState<CLevelLaunchFirstAssaultState>(m_Params);
    return true;
}

bool CLevelSeeFieldState::Update(float _fDt)
{
    CLevelState::Update(_fDt);
    CLevel& level = *m_pLevel;
    if (!level.HasTravelRequest())
        return true;
    // Tested before the destinations, so once the previews are stopped a pending request for the
    // barn or ship starts no travel from here.
    if (level.ArePreviewsStopped())
    {
        level.EndPreviews();
        return true;
    }
    const float W = BarnWidth(level);
    const float H = ShipHeight(level);
    // With W = 300 the barn slides from x -300 to 0 and the map from 0 to 299, so the two views
    // overlap by one pixel and show no gap.
    if (level.IsGoingToBarn())
        Travel<CLevelGoToBarnState>(*this, m_pLevel, Maths::CFloat2(W - 1.0f, 0.0f), Maths::CFloat2(0.0f, 0.0f),
                                    Maths::CFloat2(0.0f, -H), false);
    else if (level.IsGoingToShip())
        // The previews' first travel starts on black: the field is not seen
        // before the ship.
        Travel<CLevelGoToShipState>(*this, m_pLevel, Maths::CFloat2(0.0f, H + ShipViewOffset),
                                    Maths::CFloat2(-W, H + ShipViewOffset), Maths::CFloat2(0.0f, 0.0f), true,
                                    level.AreOpeningPreviews());
    // Comes after the travel above has read AreOpeningPreviews, which picks the start on black.
    level.SetPreviewsOpened();
    return true;
}

bool CLevelSeeBarnState::Update(float _fDt)
{
    CLevelState::Update(_fDt);
    CLevel& level = *m_pLevel;
    const float W = BarnWidth(level);
    const float H = ShipHeight(level);
    // Stopped previews are not tested here: the way out leads through the field view, which ends
    // them.
    if (level.IsGoingToField())
        Travel<CLevelGoToFieldState>(*this, m_pLevel, Maths::CFloat2(0.0f, 0.0f), Maths::CFloat2(-W, 0.0f),
                                     Maths::CFloat2(0.0f, -H), false);
    else if (level.IsGoingToShip())
        Travel<CLevelGoToShipState>(*this, m_pLevel, Maths::CFloat2(W - 1.0f, H + ShipViewOffset),
                                    Maths::CFloat2(0.0f, H + ShipViewOffset), Maths::CFloat2(0.0f, 0.0f), true);
    return true;
}

bool CLevelSeeShipState::Update(float _fDt)
{
    CLevelState::Update(_fDt);
    CLevel& level = *m_pLevel;
    const float W = BarnWidth(level);
    const float H = ShipHeight(level);
    CMap* pMap = level.GetMap();
    if (level.IsGoingToBarn())
    {
        // From the ship the barn view is entered from its left edge (10 pixels in).
        if (CBarn* pBarn = level.GetBarn())
            pBarn->SetPosition(Maths::CFloat2(0.0f, pBarn->GetPosition().y));
        // Only x changes, so the map stays at the ship view's height until the fade covers it.
        // With W = 300 it waits at x 290 and then jumps to 299 under black.
        if (pMap)
            pMap->SetPosition(Maths::CFloat2(W - 10.0f, pMap->GetPosition().y));
        Travel<CLevelGoToBarnState>(*this, m_pLevel, Maths::CFloat2(W - 1.0f, 0.0f), Maths::CFloat2(0.0f, 0.0f),
                                    Maths::CFloat2(0.0f, -H), true);
    }
    else if (level.IsGoingToField())
    {
        // The ship view may have been reached from the barn, with the barn at x 0 and the map at W
        // - 1. Both get the field view's x here and keep their y until the jump.
        if (level.IsBarnAvailable())
            level.GetBarn()->SetPosition(Maths::CFloat2(-W, level.GetBarn()->GetPosition().y));
        if (pMap)
            pMap->SetPosition(Maths::CFloat2(0.0f, pMap->GetPosition().y));
        Travel<CLevelGoToFieldState>(*this, m_pLevel, Maths::CFloat2(0.0f, 0.0f), Maths::CFloat2(-W, 0.0f),
                                     Maths::CFloat2(0.0f, -H), true);
    }
    return true;
}

bool CLevelLaunchFirstAssaultState::Init(const Base::CStateParams* _pParams)
{
    // Has to come first, as it sets the level used by the two launches below.
    CLevelState::Init(_pParams);
    m_pLevel->LaunchNextAssault();
    LaunchCurrentAssault(*m_pLevel);
    return true;
}

bool CLevelLaunchFirstAssaultState::Update(float _fDt)
{
    CLevelState::Update(_fDt);
    CLevel& level = *m_pLevel;
    // The herd is tested before the assault, so losing the last cow in the frame that ends the
    // assault is a loss.
    if (HasNoCowLeft(level))
        GetStateMachine()->ChangeState<CLevelLostState>(m_Params);
    else if (level.GetCurrentAssault() && level.GetCurrentAssault()->IsOver())
    {
        // A level with one assault is won from here, one with two goes straight to the last
        // assault, and one with three or more goes through the state for those in between.
        if (level.IsLastAssault())
            GetStateMachine()->ChangeState<CLevelWonState>(m_Params);
        else if (level.IsNextToLastAssault())
        {
            // Done before the change of state, because the next state's OnEnter launches whatever
            // assault is current by then.
            level.LaunchNextAssault();
            GetStateMachine()->ChangeState<CLevelLaunchLastAssaultState>(m_Params);
        }
        else
        {
            level.LaunchNextAssault();
            GetStateMachine()->ChangeState<CLevelLaunchAssaultState>(m_Params);
        }
    }
    return true;
}

void CLevelLaunchAssaultState::OnEnter(Base::CState* _pPrevious)
{
    CLevelState::OnEnter(_pPrevious);
    LaunchCurrentAssault(*m_pLevel);
}

bool CLevelLaunchAssaultState::Update(float _fDt)
{
    CLevelState::Update(_fDt);
    CLevel& level = *m_pLevel;
    if (HasNoCowLeft(level))
        GetStateMachine()->ChangeState<CLevelLostState>(m_Params);
    else if (level.GetCurrentAssault() && level.GetCurrentAssault()->IsOver())
    {
        // Asked before LaunchNextAssault, so that the answer concerns the assault that has just
        // ended.
        const bool bNextIsLast = level.IsNextToLastAssault();
        level.LaunchNextAssault();
        // The last assault has its own state, so this one needs no test for a win. For an assault
        // in between it changes to its own class, because OnEnter is what launches it.
        if (bNextIsLast)
            GetStateMachine()->ChangeState<CLevelLaunchLastAssaultState>(m_Params);
        else
            GetStateMachine()->ChangeState<CLevelLaunchAssaultState>(m_Params);
    }
    return true;
}

void CLevelLaunchLastAssaultState::OnEnter(Base::CState* _pPrevious)
{
    CLevelState::OnEnter(_pPrevious);
    LaunchCurrentAssault(*m_pLevel);
}

bool CLevelLaunchLastAssaultState::Update(float _fDt)
{
    CLevelState::Update(_fDt);
    CLevel& level = *m_pLevel;
    if (HasNoCowLeft(level))
        GetStateMachine()->ChangeState<CLevelLostState>(m_Params);
    else if (level.GetCurrentAssault() && level.GetCurrentAssault()->IsOver())
        GetStateMachine()->ChangeState<CLevelWonState>(m_Params);
    return true;
}

// Runs again when a won state turns into a lost one, since both share this entry.
void CLevelEndState::OnEnter(Base::CState* _pPrevious)
{
    CLevelState::OnEnter(_pPrevious);
    DropToolInHand();
    m_pLevel->StopMusic();
}

bool CLevelWonState::Update(float _fDt)
{
    CLevelEndState::Update(_fDt);
    // The last creep can leave the field a step before the cow it carries
    // does: the assault is then over while that cow still counts. A herd
    // that is gone by now loses the level after all.
    if (HasNoCowLeft(*m_pLevel))
    {
        GetStateMachine()->ChangeState<CLevelLostState>(m_Params);
        return true;
    }
    if (m_fElapsedTime >= Delay)
    {
        // Set before the pop, because OnLeave reads it to tell this pop from other ways of
        // leaving.
        m_bPoppingItself = true;
        GetStateMachine()->PopState();
    }
    return true;
}

// The change to the lost state also leaves through here, with the flag still false, so it credits
// no win either.
void CLevelWonState::OnLeave(Base::CState* _pNext)
{
    CLevelEndState::OnLeave(_pNext);
    // A pop by the tear-down (an end, restart or switch during the wait)
    // credits no win.
    if (!m_bPoppingItself)
        return;
    m_bPoppingItself = false;
    Progress(*m_pLevel);
    m_pLevel->Win();
}

bool CLevelLostState::Update(float _fDt)
{
    CLevelEndState::Update(_fDt);
    if (m_fElapsedTime >= CLevelWonState::Delay)
    {
        // Called here and not on leaving, so a lost state popped from outside during its wait does
        // not report the loss.
        m_pLevel->Lose();
        GetStateMachine()->PopState();
    }
    return true;
}
} // namespace TD
