/*
 * Runs one level from the loading of its data to its ending. Once the data has loaded, the level
 * is set up and its script project requested; Update later builds the script program and runs it
 * once. Previews of the field, barn and ship are steered by a travel request, and the fight by one
 * current assault at a time, whose launches are counted against the level data. Actors taken off
 * the field are queued and destroyed at the start of a later update. Every ending goes through
 * RaiseEnded, after a win or loss is written to the level info.
 */
#include "towerdefense/level/Level.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/farm/Grave.h"
#include "towerdefense/kinds/farm/NinjaLog.h"
#include "towerdefense/kinds/player/CowBell.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/LevelStates.h"
#include "towerdefense/level/Ship.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "scripting/BaseScriptProgram.h"

#include "engine/animation/Skin.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptCompiler.h"
#include "engine/resources/ScriptProject.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/sound/SoundTrack.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cmath>

namespace TD
{
namespace
{
CVUNPlayer* Player()
{
    CTD* pGame = CTD::GetInstance();
    return pGame ? pGame->GetPlayer() : nullptr;
}

CPointer* Hand()
{
    CVUNPlayer* pPlayer = Player();
    return pPlayer ? pPlayer->GetPlayerHand() : nullptr;
}

// For callers that cannot go on without a manager: it fails the check, where GetActorManager
// returns null.
CTDActorManager& Actors()
{
    CTD* pGame = CTD::GetInstance();
    CTDActorManager* pManager = pGame ? pGame->GetActorManager() : nullptr;
    ZK_CHECK(pManager, "The level needs the game's actor manager");
    return *pManager;
}
} // namespace

CLevel::CLevel(const LevelDataHandle& _LevelData, CTDLevelInfo* _pLevelInfo, Base::CActor* _pParent)
    : m_LoadedSubscriber(this, &CLevel::OnLevelDataLoaded), m_pLevelData(_LevelData), m_pLevelInfo(_pLevelInfo)
{
    if (_pParent)
        _pParent->AddChild(this);
}

// Leaves the data handle invalid and the level info null, which is why many methods test them
// before use.
CLevel::CLevel() : CLevel(LevelDataHandle(), nullptr, nullptr) {}

CLevel::~CLevel()
{
    // The subscriber is a member of the level, so a registration left on the level data would
    // point into a destroyed object.
    if (m_bLoadedSubscribed && m_pLevelData.IsValid())
        m_pLevelData->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    m_bLoadedSubscribed = false;
    TearDown();
    // A level dropped without its tear-down (never activated again): its
    // assault, creeps and cows go before the map they stand on.
    DropCurrentAssault();
    DestroyAllChildren();
    m_Cows.clear();
    m_ActorsToDestroy.clear();
    if (m_pMap)
    {
        // The map is a sibling of the level: its parent destroys it.
        if (Base::CActor* pParent = m_pMap->GetParent())
            pParent->DestroyChild(m_pMap);
        else
            delete m_pMap;
        m_pMap = nullptr;
    }
    delete m_pBarn;
    delete m_pShip;
}

bool CLevel::Update(float _fDt)
{
    // 1.
    std::vector<CTDActor*> queued;
    // The queue is swapped out first, so an actor queued while these are destroyed waits for the
    // next update instead of changing the vector being walked. This runs ahead of the activity
    // test, so queued actors go even when the level is inactive.
    queued.swap(m_ActorsToDestroy);
    for (CTDActor* pActor : queued)
        DestroyQueuedActor(pActor);

    // 2.
    if (!Base::CActor::Update(_fDt))
        return false;

    // 3. The level program, made once its project has loaded, runs once.
    if (!m_pLevelProgram && m_ScriptProject.IsValid() && m_ScriptProject->IsLoaded())
    {
        CTD* pGame = CTD::GetInstance();
        Engine::CScriptCompiler* pCompiler = pGame ? pGame->GetScriptCompiler() : nullptr;
        ZK_CHECK(pCompiler, "The level program needs the game's script compiler");
        m_pLevelProgram = Base::DynamicCast<Scripting::CBaseScriptProgram>(pCompiler->GetProgram(m_ScriptProject), true);
        ZK_CHECK_AS(m_pLevelProgram, "m_pLevelProgram", "Unable to create level script program");
        ZK_CHECK_AS(m_pLevelProgram->IsCompiled(), "m_pLevelProgram->IsCompiled()",
                    Scripting::CompileFailureText(m_pLevelProgram));
        m_pLevelProgram->Call(nullptr, 0, 0);
        // Barney enters his default state only after the program's call has returned.
        if (m_pBarney)
            m_pBarney->ChangeToDefaultState();
    }

    // 4.
    if (CVUNPlayer* pPlayer = Player())
        pPlayer->Update(_fDt);

    // 5.
    CountHoldingObjects();
    return true;
}

void CLevel::CountHoldingObjects()
{
    // The former list is kept for the comparison at the end; the clear gives the member a known
    // empty state, which a move alone does not promise. When no assault is held by alien objects
    // the list stays empty, and that too counts as a change if it had entries before.
    const std::vector<SHoldingObject> before = std::move(m_HoldingObjects);
    m_HoldingObjects.clear();
    if (m_bStarted && m_pMap && m_pCurrentAssault && m_pCurrentAssault->IsHeldByAlienObjects())
    {
        std::vector<CTDObject*> objects;
        m_pMap->GetAllObjects(objects);
        for (CTDObject* pObject : objects)
        {
            const char* pKind = nullptr;
            if (Base::DynamicCast<CGrave>(pObject, false))
                pKind = "Grave";
            else if (Base::DynamicCast<CNinjaLog>(pObject, false))
                pKind = "NinjaLog";
            if (!pKind)
                continue;
            // The middle of the picture's top, in the pose it has now.
            Maths::CFloat2 vTop = pObject->GetPosition();
            if (const Engine::CSkin* pSkin = pObject->GetSkin())
            {
                const Maths::CRect picture = pSkin->GetPoseRect();
                // A picture reaching from x -20 to 30 with its top at y -64 adds (5, -64) to the
                // object's position.
                vTop += Maths::CFloat2((picture.m_Min.x + picture.m_Max.x) * 0.5f, picture.m_Min.y);
            }
            // Whole pixels: an object growing into sight moves its top a few
            // times, one standing still never.
            vTop = m_pMap->GetPosition() + vTop;
            m_HoldingObjects.push_back(
                SHoldingObject{Base::CString(pKind), Maths::CFloat2(std::round(vTop.x), std::round(vTop.y))});
        }
    }
    // The sizes are compared first because this form of std::equal reads as many elements from the
    // second list as the first one has. Order matters as well: the same objects listed in another
    // order raise the event.
    const bool bSame = before.size() == m_HoldingObjects.size() &&
                       std::equal(before.begin(), before.end(), m_HoldingObjects.begin(),
                                  [](const SHoldingObject& _A, const SHoldingObject& _B)
                                  { return _A.m_strKind == _B.m_strKind && _A.m_vTop == _B.m_vTop; });
    if (!bSame)
        m_EventHoldingObjectsChanged.Raise();
}

// An index past the end gives an empty kind here and (0, 0) in GetHoldingObjectTop, so a caller
// whose index outlived a change of the list reads nothing invalid.
Base::CString CLevel::GetHoldingObjectKind(uint32_t _uIndex) const
{
    return _uIndex < m_HoldingObjects.size() ? m_HoldingObjects[_uIndex].m_strKind : Base::CString();
}

Maths::CFloat2 CLevel::GetHoldingObjectTop(uint32_t _uIndex) const
{
    return _uIndex < m_HoldingObjects.size() ? m_HoldingObjects[_uIndex].m_vTop : Maths::CFloat2(0.0f, 0.0f);
}

bool CLevel::IsChangingView() const
{
    if (Base::DynamicCast<CLevelTravelState>(GetCurrentState(), false))
        return true;
    // Covers the gap after StopPreviews, when the way back to the field is requested but no travel
    // state is current yet; EndPreviews closes it by resetting the request.
    return m_bPreviewsStopped && m_eTravelRequest == TravelRequest::Field && !m_bStarted;
}

void CLevel::Render(Engine::CRenderer& _Renderer)
{
    if (m_pShip)
        m_pShip->Render(_Renderer);
    if (m_pBarn)
        m_pBarn->Render(_Renderer);
    if (m_pMap)
        m_pMap->Render(_Renderer);
}

// Data already loaded starts the level at once; otherwise the loaded event does it through
// OnLevelDataLoaded. The flag keeps repeated calls from subscribing twice.
void CLevel::StartWhenLoaded()
{
    if (!m_pLevelData.IsValid())
    {
        Base::CLogger::GetInstance().Log("A level without level data cannot start", Base::LogLevel::Error);
        return;
    }
    if (m_pLevelData->IsLoaded())
    {
        SetUp();
        LaunchScript();
        return;
    }
    if (!m_bLoadedSubscribed)
    {
        m_pLevelData->RegisterToEventLoaded(&m_LoadedSubscriber);
        m_bLoadedSubscribed = true;
    }
}

void CLevel::OnLevelDataLoaded()
{
    if (m_bLoadedSubscribed)
    {
        m_pLevelData->UnregisterFromEventLoaded(&m_LoadedSubscriber);
        m_bLoadedSubscribed = false;
    }
    SetUp();
    LaunchScript();
}

const Base::CFileName& CLevel::GetLevelDataFileName() const
{
    // Static, so the returned reference stays valid when there is no level data to refer to.
    static const Base::CFileName s_Empty;
    return m_pLevelData.IsValid() ? m_pLevelData->GetFileName() : s_Empty;
}

void CLevel::Start()
{
    // A second call is ignored until RaiseEnded clears the flag.
    if (m_bStarted)
        return;
    m_bStarted = true;
    if (CPointer* pHand = Hand())
        pHand->RegisterToEvents();
    if (m_pMap)
        m_pMap->Activate();
    PopState();
    ChangeState<CLevelStartState>(CLevelStateParams(this));
}

void CLevel::StartPreviews()
{
    m_bPreviewsStopped = false;
    m_bOpeningPreviews = true;
    m_EventPreviewsStarted.Raise();
    PushState<CLevelSeeFieldState>(CLevelStateParams(this));
    if (CPointer* pHand = Hand())
        pHand->DropCurrentTool();
    // The same conditions as IsShipAvailable; when they fail, the travel request keeps its former
    // value.
    if (IsActive() && m_pShip && m_pLevelData->GetShipData().IsValid())
        m_eTravelRequest = TravelRequest::Ship;
}

void CLevel::KeepBarnChoice(uint32_t _uChoice)
{
    if (m_pLevelInfo)
        m_pLevelInfo->SetBarnChoice(_uChoice);
}

// Only records the wish to return to the field. The barn and the ship stay until EndPreviews
// clears the request and drops them.
void CLevel::StopPreviews()
{
    m_eTravelRequest = TravelRequest::Field;
    m_bPreviewsStopped = true;
}

void CLevel::EndPreviews()
{
    m_eTravelRequest = TravelRequest::None;
    // Raised before the drops, so subscribers still find the barn and the ship if they exist.
    m_EventPreviewsStopped.Raise();
    DropBarn();
    DropShip();
}

void CLevel::DropBarn()
{
    if (!m_pBarn)
        return;
    m_pBarn->PopAllStates();
    m_pBarn->Deactivate();
    delete m_pBarn;
    m_pBarn = nullptr;
    // The elements on offer go with the barn, so GetAvailableElements is empty from here on; a
    // call without a barn leaves them alone.
    if (m_pLevelData.IsValid())
        m_pLevelData->ClearAvailableElements();
}

void CLevel::DropShip()
{
    if (!m_pShip)
        return;
    m_pShip->PopAllStates();
    m_pShip->Deactivate();
    delete m_pShip;
    m_pShip = nullptr;
}

void CLevel::PauseAssault()
{
    // The flag is set even without an assault, because an assault launched later consults it and
    // stays inactive while the pause lasts.
    m_bAssaultPaused = true;
    if (m_pCurrentAssault)
        m_pCurrentAssault->Deactivate();
}

void CLevel::ResumeAssault()
{
    m_bAssaultPaused = false;
    if (m_pCurrentAssault)
        m_pCurrentAssault->Activate();
}

bool CLevel::IsThereLivingAlien() const
{
    return m_pCurrentAssault && m_pCurrentAssault->HasLivingCreeps();
}

bool CLevel::IsLastWave() const
{
    return m_pCurrentAssault && m_pCurrentAssault->IsLastWave();
}

bool CLevel::IsNextToLastWave() const
{
    return m_pCurrentAssault && m_pCurrentAssault->IsNextToLastWave();
}

void CLevel::UnlockZapper()
{
    // Tested ahead of the player, so a level that unlocks the zapper without a template fails even
    // when there is no player. The template must be set on the tool before it is unlocked and
    // announced.
    ZK_CHECK_AS(m_pLevelData->GetZapperTemplate().IsValid(), "m_pLevelData->GetZapperTemplate().IsValidHandle()",
                "Use zapper is specified on this map but zapper template is invalid");
    CVUNPlayer* pPlayer = Player();
    if (!pPlayer || !pPlayer->GetZapperTool())
        return;
    CZapper* pZapper = pPlayer->GetZapperTool();
    pZapper->SetTemplate(m_pLevelData->GetZapperTemplate());
    pZapper->Unlock();
    RaiseToolUnlocked(pZapper);
}

void CLevel::UnlockBoomer()
{
    CVUNPlayer* pPlayer = Player();
    if (!pPlayer || !pPlayer->GetScrapperTool())
        return;
    pPlayer->GetScrapperTool()->Unlock();
    RaiseToolUnlocked(pPlayer->GetScrapperTool());
}

void CLevel::UnlockCowBell()
{
    CVUNPlayer* pPlayer = Player();
    if (!pPlayer || !pPlayer->GetCowBellTool())
        return;
    pPlayer->GetCowBellTool()->Unlock();
    RaiseToolUnlocked(pPlayer->GetCowBellTool());
}

void CLevel::LaunchScript()
{
    const Base::CFileName& project = m_pLevelData->GetScriptProjectFileName();
    // Without a project the handle stays invalid, so the program step in Update is skipped for the
    // whole level.
    if (!project.IsValid())
    {
        Base::CLogger::GetInstance().Log(m_pLevelData->GetFileName().GetFullFileName() +
                                             ": the level has no script project; it runs without program",
                                         Base::LogLevel::Warning);
        return;
    }
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pResources, "The level's script project needs the resource manager");
    m_ScriptProject = pResources->LoadResource(project);
}

bool CLevel::IsBarnAvailable() const
{
    if (!IsActive() || !m_pBarn || !m_pLevelData->GetBarnData().IsValid())
        return false;
    CVUNPlayer* pPlayer = Player();
    const uint32_t uDeckCapacity = pPlayer && pPlayer->GetDeck() ? pPlayer->GetDeck()->GetMaxSlotCount() : 0u;
    // The barn is offered only when there is something to choose: with 6 deck slots, 6 elements
    // give false and 7 give true. Without a player or deck the capacity is 0, so a single element
    // is enough.
    return uDeckCapacity < m_pLevelData->GetAvailableElements().size();
}

bool CLevel::IsShipAvailable() const
{
    return IsActive() && m_pShip && m_pLevelData->GetShipData().IsValid();
}

void CLevel::ChangeMusic(const Base::CFileName& _FileName)
{
    // The old track is stopped and released before the new name is tested, so an invalid name
    // simply ends the music.
    if (Engine::CSoundTrack* pTrack = m_MusicTrack.Get())
        pTrack->Stop(2.0f);
    m_MusicTrack.Reset();
    if (!_FileName.IsValid())
        return;
    CTD* pGame = CTD::GetInstance();
    Engine::CSoundPlayer* pPlayer = pGame ? pGame->GetSoundPlayer() : nullptr;
    Engine::CResourceManager* pResources = pGame ? pGame->GetResourceManager() : nullptr;
    if (!pPlayer || !pResources)
        return;
    const Engine::CTypedResourceHandle<Engine::CSound> music = pResources->StreamResource(_FileName);
    m_MusicTrack = pPlayer->Play(music, true, 2.0f);
}

void CLevel::StopMusic()
{
    if (Engine::CSoundTrack* pTrack = m_MusicTrack.Get())
        pTrack->Stop(4.0f);
    m_MusicTrack.Reset();
}

const Base::CFileName& CLevel::GetLevelMusicFileName() const
{
    return m_pLevelData->GetMusic();
}

float CLevel::GetLevelLength() const
{
    float fLength = 0.0f;
    if (!m_pLevelData.IsValid())
        return fLength;
    // Adds up the time of the last entry of each wave, since entry times start anew with every
    // wave: last entries at 30 and 45 give 75. Empty waves are skipped, as their count minus 1
    // would wrap around to a huge index.
    for (const CCreepWaveInfo& wave : m_pLevelData->GetWaves())
        if (wave.GetEntryCount() > 0)
            fLength += wave.GetEntry(wave.GetEntryCount() - 1).m_fTime;
    return fLength;
}

void CLevel::CreateAssault()
{
    // The assault keeps a pointer to the wave list inside the level data, so the data must stay
    // loaded as long as the assault lives. It is only created here, not launched.
    m_pCurrentAssault = new CCreepAssault(this, &m_pLevelData->GetWaves());
    AddChild(m_pCurrentAssault);
    ++m_uiLaunchedAssaults;
}

void CLevel::DropCurrentAssault()
{
    // The count of launched assaults is kept, not reset to 0: IsLastAssault
    // and IsNextToLastAssault compare it with the level's assault count after
    // each launch, and with a reset it would be 1 after every launch, so a
    // level of three assaults would launch assaults for ever and never be won.
    if (!m_pCurrentAssault)
        return;
    if (m_pCurrentAssault->IsActive())
        m_pCurrentAssault->PopState();
    // Taken out of the children before the delete, so the level keeps no child pointer to a
    // deleted assault.
    RemoveChild(m_pCurrentAssault);
    delete m_pCurrentAssault;
    m_pCurrentAssault = nullptr;
}

void CLevel::LaunchNextAssault()
{
    // The old assault must go first, because CreateAssault overwrites the pointer to it.
    DropCurrentAssault();
    CreateAssault();
}

bool CLevel::IsLastAssault() const
{
    // The count already includes the current assault: in a level of three, IsNextToLastAssault
    // holds after the second creation and this after the third.
    return m_uiLaunchedAssaults == uint32_t(m_pLevelData->GetAssaultCount());
}

bool CLevel::IsNextToLastAssault() const
{
    return m_uiLaunchedAssaults + 1 == uint32_t(m_pLevelData->GetAssaultCount());
}

void CLevel::RemoveCow(CCow* _pCow)
{
    // Only a cow still listed is queued, and it leaves the list here, so removing it twice cannot
    // queue it twice. It is deactivated now but destroyed in a later update, which leaves the
    // pointer valid for the code that is still running.
    const auto it = std::find(m_Cows.begin(), m_Cows.end(), _pCow);
    if (it == m_Cows.end())
        return;
    m_ActorsToDestroy.push_back(_pCow);
    _pCow->Deactivate();
    m_Cows.erase(it);
}

void CLevel::DestroyQueuedActor(CTDActor* _pActor)
{
    _pActor->PopState();
    // A creep carrying the cow must let go of it before the cow is destroyed, or it would keep a
    // pointer to a dead actor.
    if (const CCow* pCow = Base::DynamicCast<CCow>(_pActor, false))
        if (CCreep* pCarrier = pCow->GetCarrier())
            pCarrier->ReleaseObjective();
    RemoveChild(_pActor);
    Actors().DestroyActor(_pActor);
}

bool CLevel::IsFrostEnabled() const
{
    return m_pLevelData.IsValid() && m_pLevelData->IsFrostEnabled();
}

const Engine::CTypedResourceHandle<CObstacleTemplate>& CLevel::GetMushroomsTemplate() const
{
    static const Engine::CTypedResourceHandle<CObstacleTemplate> s_None;
    return m_pLevelData.IsValid() ? m_pLevelData->GetMushroomsTemplate() : s_None;
}

CTDActorManager* CLevel::GetActorManager() const
{
    CTD* pGame = CTD::GetInstance();
    return pGame ? pGame->GetActorManager() : nullptr;
}

CVUNPlayer* CLevel::GetPlayer() const
{
    return Player();
}

void CLevel::AddActor(Base::CActor* _pActor)
{
    AddChild(_pActor);
}

void CLevel::AddCogs(uint32_t _uCount)
{
    if (CVUNPlayer* pPlayer = Player())
        pPlayer->AddCogs(_uCount);
}

void CLevel::OnCreepSpawned(CCreep* _pCreep)
{
    // Puts a creep that did not come from SpawnDue on the assault's living list, so the assault is
    // not over while it lives. Without an assault nothing is recorded.
    if (m_pCurrentAssault)
        m_pCurrentAssault->AddCreep(_pCreep);
}

const CLevelData::ElementList& CLevel::GetAvailableElements() const
{
    return m_pLevelData->GetAvailableElements();
}

uint32_t CLevel::GetWaveCount() const
{
    return m_pLevelData.IsValid() ? m_pLevelData->GetWaveCount() : 0u;
}

const CCreepWaveInfo& CLevel::GetWave(uint32_t _uIndex) const
{
    // Needs valid level data, unlike GetWaveCount, which answers 0 without it; callers should
    // bound the index by that count.
    return m_pLevelData->GetWave(_uIndex);
}

void CLevel::RaiseEnded(LevelEnding::Type _eEnding)
{
    // Both flags change before the event, so subscribers already see the level as ended, and Start
    // is possible again.
    m_bEnded = true;
    m_bStarted = false;
    m_EventLevelEnded.Raise(_eEnding);
}

void CLevel::Win()
{
    if (m_pLevelInfo)
    {
        ++m_pLevelInfo->m_WonCount;
        // The former best is kept before it can be replaced, so the two can be compared
        // afterwards: a best of 3 and 5 cows left give 3 and 5. The score is stored in 8 bits,
        // hence the cap: 300 cows count as 255.
        m_pLevelInfo->m_LastBestScore = m_pLevelInfo->m_BestScore;
        const uint32_t uCows = m_pMap ? m_pMap->GetCowCount() : 0u;
        if (uCows > m_pLevelInfo->m_BestScore)
            m_pLevelInfo->m_BestScore = uint8_t(std::min<uint32_t>(uCows, 255u));
    }
    RaiseEnded(LevelEnding::Win);
}

void CLevel::Lose()
{
    if (m_pLevelInfo)
    {
        ++m_pLevelInfo->m_LostCount;
        // A loss leaves the best score alone, so both values become equal and show no improvement.
        m_pLevelInfo->m_LastBestScore = m_pLevelInfo->m_BestScore;
    }
    RaiseEnded(LevelEnding::Lose);
}

void CLevel::End()
{
    // Unlike Win and Lose, this ending and Restart leave the counts and scores of the level info
    // untouched.
    RaiseEnded(LevelEnding::End);
}

void CLevel::Restart()
{
    RaiseEnded(LevelEnding::Restart);
}
} // namespace TD
