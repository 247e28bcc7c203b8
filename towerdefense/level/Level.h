#pragma once

// TD::CLevel: the level being played. The game application creates it for a
// level info, under its main actor, and drops it again; nothing is built until
// the application asks it to start (StartWhenLoaded): then, once its level
// data is loaded, SetUp builds the map (a sibling of the level), the player's
// tools and deck, the cows, the tile actors, Barney (under the main actor),
// the barn and the ship, activates the level and raises LevelStarted, and
// LaunchScript requests the level's script project. The level's updates make
// the level program once the project has loaded and run it once; the script
// then drives the level (previews, Start).
//
// The level's state machine runs the previews (see-field, travels, see-barn,
// see-ship) and the play sequence (start, launch first / next / last assault,
// won, lost): LevelStates.h. It owns the current creep assault, a child actor.
//
// Endings: Win, Lose, End and Restart set the ended flag, clear the started
// flag and raise LevelEnded with their value. Win and Lose are called by the
// won and lost states, End and Restart by the game application.
//
// Cows taken out of play (RemoveCow) are destroyed at the start of the next
// level update. TearDown (run when the application drops the level, and by
// the destructor) takes everything down again; it does nothing on an inactive
// level, so it runs once.
//
// The alien objects that hold the level: while the current assault has sent
// every wave and no creep of it lives, the graves and ninja logs on the field
// alone keep it from being over (CCreepAssault::IsOver). Each update of the
// play lists them, each with the top of its picture on screen in whole
// pixels; HoldingObjectsChanged is raised when the list changes (to none
// too, as the last goes or a creep comes; or as one grows into sight), for
// the level program to tell the player what holds the level and where.
//
// A level data without script project ("ScriptProjectFileName" empty) is a
// level without program: LaunchScript loads nothing and warns, Barney stays
// without state, and scripted actor states cannot run.
//
// The level is the actors' and the tools' ILevelServices: the map hands it
// to what stands on the field, the game to the player when the level starts.

#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/formats/LevelData.h"

#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"
#include "engine/sound/SoundTrackHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/String.h"
#include "foundation/WeakPtr.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CProgram;
class CScriptProject;
} // namespace Engine

namespace TD
{
class CBarn;
class CBarney;
class CCow;
class CCreepAssault;
class CMap;
class CObstacleTemplate;
class CPlayerSkill;
class CShip;
class CTDActor;
class CTDLevelInfo;
class CVunVfx;

namespace LevelEnding
{
enum Type : int32_t
{
    Lose = 0,
    Win = 1,
    Restart = 2,
    End = 3,
};
} // namespace LevelEnding

namespace TravelRequest
{
enum Type : int32_t
{
    None = 0,
    Field = 1,
    Barn = 2,
    Ship = 3,
};
} // namespace TravelRequest

class CLevel : public Base::CActor, public Engine::IRenderable, public ILevelServices
{
    ZK_DECLARE_TYPE2(CLevel, Base::CActor, Engine::IRenderable)

    using LevelDataHandle = Engine::CTypedResourceHandle<CLevelData>;
    using LevelEndedSignature = void(LevelEnding::Type);
    using LevelEndedSubscriber = Base::CEventSubscriber<LevelEndedSignature>;
    using LevelEventSubscriber = Base::CEventSubscriber<void()>;
    using ToolUnlockedSignature = void(CPlayerSkill*);
    using ToolUnlockedSubscriber = Base::CEventSubscriber<ToolUnlockedSignature>;

    // Inactive, nothing built; the level adds itself under the parent (when
    // there is one). The level info is not owned.
    CLevel(const LevelDataHandle& _LevelData, CTDLevelInfo* _pLevelInfo, Base::CActor* _pParent);
    // A level without data, info or parent (tests of the actor layers).
    CLevel();
    // TearDown (nothing when it ran), the map through its parent when it
    // still exists, then the remaining children.
    ~CLevel() override;

    // 1. the actors queued for destruction; 2. the actor's update (false when
    // inactive); 3. the level program made and run once, then Barney's
    // default state; 4. the player's update; 5. the alien objects that hold
    // the level listed (see the file comment).
    bool Update(float _fDt) override;
    // The ship, the barn, then the map.
    void Render(Engine::CRenderer& _Renderer) override;

    // Lifecycle (the game application's).
    void StartWhenLoaded();
    void SetUp();
    void TearDown();
    void Win();
    void Lose();
    void End();
    void Restart();
    bool IsEnded() const { return m_bEnded; }
    bool IsStarted() const { return m_bStarted; }
    const Base::CFileName& GetLevelDataFileName() const;

    // The script API.
    // Nothing while started; otherwise: started, the hand listens to its
    // input, the map is activated, the top state popped and the start state
    // entered.
    void Start();
    CMap* GetMap() const override { return m_pMap; }
    CBarn* GetBarn() const { return m_pBarn; }
    CShip* GetShip() const { return m_pShip; }
    CTDLevelInfo* GetLevelInfo() const { return m_pLevelInfo; }
    // The barn's choice (a bit per element) becomes the level info's, for the
    // next play of the level in this run; nothing without a level info.
    void KeepBarnChoice(uint32_t _uChoice);
    CBarney* GetBarney() const { return m_pBarney; }
    const LevelDataHandle& GetLevelData() const { return m_pLevelData; }
    void StartPreviews();
    void StopPreviews();
    void PauseAssault();
    void ResumeAssault();
    bool IsAssaultPaused() const { return m_bAssaultPaused; }
    bool IsThereLivingAlien() const;
    // The graves and ninja logs that alone hold the level (see the file
    // comment), in the map's order, as counted at the last update: how many,
    // and each one's kind ("Grave", "NinjaLog") and the point on screen at
    // the middle of its picture's top, in whole pixels; "" and (0, 0) past
    // the last.
    uint32_t GetHoldingObjectCount() const { return uint32_t(m_HoldingObjects.size()); }
    Base::CString GetHoldingObjectKind(uint32_t _uIndex) const;
    Maths::CFloat2 GetHoldingObjectTop(uint32_t _uIndex) const;
    // While a pause would freeze the view between two places: the view
    // travels between the field, the barn and the ship, or the previews have
    // stopped and the play has not begun (the game application serves a
    // pause once this is over).
    bool IsChangingView() const;
    bool IsLastWave() const;
    bool IsNextToLastWave() const;
    void GoToBarn() { m_eTravelRequest = TravelRequest::Barn; }
    void GoToShip() { m_eTravelRequest = TravelRequest::Ship; }
    void GoToField() { m_eTravelRequest = TravelRequest::Field; }
    void UnlockZapper();
    void UnlockBoomer();
    void UnlockCowBell();
    void LaunchScript();
    bool IsBarnAvailable() const;
    bool IsShipAvailable() const;
    void ChangeMusic(const Base::CFileName& _FileName);
    const Base::CFileName& GetLevelMusicFileName() const;
    float GetLevelLength() const;

    // For the level states, the assault and the actors.
    bool IsGoingToField() const { return m_eTravelRequest == TravelRequest::Field; }
    bool IsGoingToBarn() const { return m_eTravelRequest == TravelRequest::Barn; }
    bool IsGoingToShip() const { return m_eTravelRequest == TravelRequest::Ship; }
    bool HasTravelRequest() const { return m_eTravelRequest != TravelRequest::None; }
    int32_t GetTravelRequest() const { return m_eTravelRequest; }
    bool ArePreviewsStopped() const { return m_bPreviewsStopped; }
    // From StartPreviews to the previews' first view: the first view is
    // reached at once, with no travel from the field.
    bool AreOpeningPreviews() const { return m_bOpeningPreviews; }
    void SetPreviewsOpened() { m_bOpeningPreviews = false; }
    void EndPreviews();
    CCreepAssault* GetCurrentAssault() const { return m_pCurrentAssault; }
    uint32_t GetLaunchedAssaultCount() const { return m_uiLaunchedAssaults; }
    // Drops the current assault and creates the next (not launched yet).
    void LaunchNextAssault();
    bool IsLastAssault() const;
    bool IsNextToLastAssault() const;
    // Fades the music out over 4 s.
    void StopMusic();
    // The level program, or null before it is made.
    Engine::CProgram* GetScriptProgram() const override { return m_pLevelProgram; }
    // A cow in play is queued for destruction at the next update (deactivated
    // and out of the list at once); any other cow is ignored.
    void RemoveCow(CCow* _pCow) override;
    const std::vector<CCow*>& GetCows() const { return m_Cows; }
    bool IsFrostEnabled() const override;
    const Engine::CTypedResourceHandle<CObstacleTemplate>& GetMushroomsTemplate() const override;
    // The game's actor manager and player.
    CTDActorManager* GetActorManager() const override;
    CVUNPlayer* GetPlayer() const override;
    // Under the level (AddChild).
    void AddActor(Base::CActor* _pActor) override;
    // The current assault counts the creep (nothing without one).
    void OnCreepSpawned(CCreep* _pCreep) override;
    // The player's (nothing without player).
    void AddCogs(uint32_t _uCount) override;
    const CLevelData::ElementList& GetAvailableElements() const;
    uint32_t GetWaveCount() const;
    const CCreepWaveInfo& GetWave(uint32_t _uIndex) const;
    CVunVfx* GetWeatherVfx() const { return m_pWeatherVfx.Get(); }

    ZK_EVENT_ACCESSORS(LevelStarted, LevelEventSubscriber)
    ZK_EVENT_ACCESSORS(LevelEnded, LevelEndedSubscriber)
    ZK_EVENT_ACCESSORS(PreviewsStarted, LevelEventSubscriber)
    ZK_EVENT_ACCESSORS(PreviewsStopped, LevelEventSubscriber)
    ZK_EVENT_ACCESSORS(ToolUnlocked, ToolUnlockedSubscriber)
    ZK_EVENT_ACCESSORS(HoldingObjectsChanged, LevelEventSubscriber)

protected:
    Engine::CProgram* m_pLevelProgram = nullptr;

private:
    void OnLevelDataLoaded();
    void CreateAssault();
    void DropCurrentAssault();
    // Top state popped, released by a carrying creep, out of the children,
    // destroyed through the actor manager.
    void DestroyQueuedActor(CTDActor* _pActor);
    void CreateCows();
    void CreateTileActors();
    void CreateBarney();
    void CreateBarn();
    void CreateShip();
    void DropBarn();
    void DropShip();
    void RaiseEnded(LevelEnding::Type _eEnding);
    void RaiseToolUnlocked(CPlayerSkill* _pTool) { m_EventToolUnlocked.Raise(_pTool); }
    // Lists the alien objects that hold the level (step 5 of Update).
    void CountHoldingObjects();

    Base::CEvent<LevelEndedSignature> m_EventLevelEnded;
    Base::CEvent<void()> m_EventLevelStarted;
    Base::CEvent<void()> m_EventPreviewsStarted;
    Base::CEvent<void()> m_EventPreviewsStopped;
    Base::CEvent<ToolUnlockedSignature> m_EventToolUnlocked;
    Base::CEvent<void()> m_EventHoldingObjectsChanged;
    Base::CEventMemberSubscriber<CLevel, void()> m_LoadedSubscriber;
    LevelDataHandle m_pLevelData;
    CMap* m_pMap = nullptr;
    CBarn* m_pBarn = nullptr;
    CShip* m_pShip = nullptr;
    CTDLevelInfo* m_pLevelInfo = nullptr;
    uint32_t m_uiLaunchedAssaults = 0;
    CCreepAssault* m_pCurrentAssault = nullptr;
    std::vector<CCow*> m_Cows;
    std::vector<CTDActor*> m_ActorsToDestroy;
    // The alien objects that hold the level, as counted at the last update.
    struct SHoldingObject
    {
        Base::CString m_strKind;
        Maths::CFloat2 m_vTop;
    };
    std::vector<SHoldingObject> m_HoldingObjects;
    CBarney* m_pBarney = nullptr;
    Engine::CTypedResourceHandle<Engine::CScriptProject> m_ScriptProject;
    int32_t m_eTravelRequest = TravelRequest::None;
    Engine::CSoundTrackHandle m_MusicTrack;
    Base::CWeakPtr<CVunVfx> m_pWeatherVfx;
    bool m_bAssaultPaused = false;
    bool m_bPreviewsStopped = true;
    bool m_bOpeningPreviews = false;
    bool m_bEnded = false;
    bool m_bStarted = false;
    bool m_bLoadedSubscribed = false;
};
} // namespace TD
