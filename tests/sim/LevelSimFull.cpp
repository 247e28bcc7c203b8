// The harness's full start-up: the game's own start-up over a built content
// set, following the levels the game makes (see LevelSim.h).

#include "tests/sim/LevelSim.h"

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/Achievement.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Logger.h"
#include "foundation/NativePath.h"
#include "foundation/Random.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace Sim
{
namespace
{
// Runs the game's own start-up inside the harness and turns what the game then does into event log
// lines. StartFull points the user folder at the run's, makes the watch, then the game, and lets
// the watch follow the game's events once the start-up has succeeded; StopWatch undoes this while
// the game still exists. Event callbacks write to the log at once, while the game's logger lines
// are queued and written after the step by AfterStep, which also polls the save folder and scans
// the actors. The watch's pointer to the current level ties these together: OnLevelChanged sets
// and clears it.
template <class F> class CFunctionSubscriber;
// Adapts a std::function to the event system's subscriber interface. The specialisation splits the
// signature into its arguments, so one class can hold several handlers as members, each with its
// own address to register and unregister.
template <class... Args>
class CFunctionSubscriber<void(Args...)> : public Base::CEventSubscriber<void(Args...)>
{
public:
    explicit CFunctionSubscriber(std::function<void(Args...)> _Function) : m_Function(std::move(_Function)) {}
    void operator()(Args... _Args) override { m_Function(_Args...); }

private:
    std::function<void(Args...)> m_Function;
};

std::string LevelName(const TD::CLevel* _pLevel)
{
    if (!_pLevel || !_pLevel->GetLevelInfo())
        return "none";
    return _pLevel->GetLevelInfo()->GetLevelName().GetFullFileName().c_str();
}

std::string ClassOfTemplate(const TD::CBuildTower& _Builder)
{
    const auto& element = _Builder.GetTemplate();
    return element.IsValid() ? std::string(element->GetClassName().c_str()) : std::string("none");
}
} // namespace

// What the full start-up watches besides the level: levels changing, the
// builder, the achievements, the game's log lines, the save folder and the
// resource count.
class CLevelSim::CGameWatch : public Base::CLogger::LineSubscriber
{
public:
    // Only the logger is subscribed here, so lines logged during the start-up are caught too; the
    // game's events wait for Follow, since the game does not exist yet. The handlers capture this,
    // which is why the watch cannot be copied.
    CGameWatch(CLevelSim& _Sim, int _iSeed)
        : m_Sim(_Sim), m_iSeed(_iSeed),
          m_LevelChanged([this](TD::CLevel* _pOld, TD::CLevel* _pNew) { OnLevelChanged(_pOld, _pNew); }),
          m_ElementBuilt(
              [this](TD::CBuildTower* _pBuilder, TD::CTDActorFromDeck*)
              { m_Sim.Record("ElementBuilt", _pBuilder ? ClassOfTemplate(*_pBuilder) : std::string("none")); }),
          m_Unlocked([this](Game::CAchievement* _p)
                     { m_Sim.Record("AchievementUnlocked", _p ? _p->GetName().c_str() : "none"); }),
          m_LevelEnded(
              [this](TD::LevelEnding::Type)
              {
                  // Both lines are taken while the level is still there, at the moment it ends;
                  // once it has gone, neither its map nor its cow count could be asked for.
                  RecordResources("ended");
                  TD::CMap* pMap = m_pLevel ? m_pLevel->GetMap() : nullptr;
                  m_Sim.Record("CowsKept", pMap ? std::to_string(pMap->GetCowCount()) : std::string("0"));
              })
    {
        Base::CLogger::GetInstance().SubscribeToLines(this);
    }
    ~CGameWatch() override
    {
        // Unsubscribing comes first, so no line arrives while the watch is being taken apart.
        // Leave does nothing if StopWatch has already called it.
        Base::CLogger::GetInstance().UnsubscribeFromLines(this);
        Leave();
    }
    CGameWatch(const CGameWatch&) = delete;
    CGameWatch& operator=(const CGameWatch&) = delete;

    // The game's own lines: its screens, and every Warning or Error.
    void operator()(const Base::CString& _strLine) override
    {
        // Lines are only queued here, so in the log they follow the events recorded directly
        // during the same step.
        const std::string strLine = _strLine.c_str();
        const size_t uScreen = strLine.find("] Screen ");
        if (uScreen != std::string::npos && strLine.find("[Information]") != std::string::npos)
            m_Lines.emplace_back("Screen", strLine.substr(uScreen + 9));
        else if (strLine.find("[Warning]") != std::string::npos || strLine.find("[Error]") != std::string::npos ||
                 strLine.find("[Critical Error]") != std::string::npos)
            m_Lines.emplace_back("LogProblem", strLine);
    }

    void SetKeepLoaded(bool _bKeep)
    {
        m_bKeepLoaded = _bKeep;
        // Turning this off drops the kept handles at once, not at the next level.
        if (!_bKeep)
            m_Kept.clear();
    }

    // After the start-up: the game's events.
    void Follow()
    {
        // Stored before the first poll, which reads the folder from this member.
        m_strSaveFolder = GetSaveFolder();
        TestSupport::CHeadlessGame& game = m_Sim.Game();
        game.RegisterToEventLevelChanged(&m_LevelChanged);
        if (TD::CVUNPlayer* pPlayer = game.GetPlayer(); pPlayer && pPlayer->GetBuildTowerTool())
            pPlayer->GetBuildTowerTool()->RegisterToEventElementBuilt(&m_ElementBuilt);
        if (Game::CAchievementManager* pAchievements = game.GetAchievementManager())
            for (uint32_t i = 0; i < pAchievements->GetAchievementCount(); ++i)
                if (Game::CAchievement* pAchievement = pAchievements->GetAchievementByIndex(i))
                {
                    pAchievement->RegisterToEventUnlocked(&m_Unlocked);
                    // Remembered so that Leave unregisters from exactly the achievements
                    // registered here.
                    m_Achievements.push_back(pAchievement);
                }
        m_bFollowing = true;
        // Notes the saves already in the folder without logging them, so that only later writes
        // appear as SaveWritten.
        PollSaves(false);
    }

    void Leave()
    {
        // Makes a second call harmless, and also a call before Follow, when there may be no game
        // to unregister from.
        if (!m_bFollowing)
            return;
        m_bFollowing = false;
        TestSupport::CHeadlessGame& game = m_Sim.Game();
        game.UnregisterFromEventLevelChanged(&m_LevelChanged);
        if (TD::CVUNPlayer* pPlayer = game.GetPlayer(); pPlayer && pPlayer->GetBuildTowerTool())
            pPlayer->GetBuildTowerTool()->UnregisterFromEventElementBuilt(&m_ElementBuilt);
        for (Game::CAchievement* pAchievement : m_Achievements)
            pAchievement->UnregisterFromEventUnlocked(&m_Unlocked);
        m_Achievements.clear();
        // Only a level still alive is held here: OnLevelChanged clears the pointer when a level
        // goes.
        if (m_pLevel)
            m_pLevel->UnregisterFromEventLevelEnded(&m_LevelEnded);
        m_pLevel = nullptr;
    }

    // The lines gathered during the step, the saves written and the level's start.
    void AfterStep()
    {
        for (const auto& line : m_Lines)
            m_Sim.Record(line.first, line.second);
        m_Lines.clear();
        if (!m_bFollowing)
            return;
        PollSaves(true);
        if (m_pLevel && !m_bStartSeen && m_pLevel->IsStarted())
        {
            // Set once per level, so the start is logged in the first step after which the level
            // is found started, and the loaded data is kept once per play.
            m_bStartSeen = true;
            RecordResources("started");
            if (m_bKeepLoaded)
                KeepLoaded();
        }
        // Kinds that never pass through the map's events (shields, shock
        // waves, ice, the actors of a level's tree): the first of each class
        // a level holds, looked for every eighth of a second.
        if (m_pLevel && m_pLevel->IsStarted() && ++m_iSinceScan >= std::max(1, m_Sim.StepsFor(0.125)))
        {
            // The counter advances only while the level is started. At the default step, 0.125 s
            // is 8 steps, so scans fall on the 8th, 16th and 24th; with a step of 0.25 s every
            // step scans.
            m_iSinceScan = 0;
            ScanActors(m_pLevel);
        }
    }

    std::string GetSaveFolder() const
    {
        // The game keeps its folders with backslashes.
        std::string strFolder = Base::ToNativePath(m_Sim.Game().GetUserFolder()).c_str();
        if (!strFolder.empty() && strFolder.back() != '/' && strFolder.back() != '\\')
            strFolder += "/";
        return strFolder + TD::CSaveManager::FolderName;
    }

private:
    // A handle to each loaded animation, skin, picture and sound not kept yet.
    void KeepLoaded()
    {
        // Extensions are compared in upper case: "cow.png" gives "PNG" and matches, while a name
        // without a dot gives an empty string and does not.
        static const std::set<std::string> kept = {"TVKANIMATION", "TVKSKIN", "PNG", "WAV"};
        Engine::CResourceManager& manager = m_Sim.Manager();
        // Names are gathered first and handles taken in a second pass, so the manager is not asked
        // for a resource while its list is being walked.
        std::vector<Base::CString> names;
        for (const Engine::IResource* pResource : manager.GetResources())
        {
            if (!pResource->IsLoaded() || pResource->IsStreamed() || m_Kept.count(pResource))
                continue;
            const std::string strFile = pResource->GetFileName().GetFullFileName().c_str();
            const size_t uDot = strFile.rfind('.');
            std::string strExtension = uDot == std::string::npos ? std::string() : strFile.substr(uDot + 1);
            std::transform(strExtension.begin(), strExtension.end(), strExtension.begin(),
                           [](unsigned char _c) { return char(std::toupper(_c)); });
            if (kept.count(strExtension))
                names.push_back(pResource->GetName());
        }
        for (const Base::CString& strName : names)
        {
            Engine::CResourceHandle handle = manager.GetResource(strName);
            if (handle.IsValid())
                m_Kept.emplace(handle.Get(), handle);
        }
    }

    // Walks the tree below the given actor, depth first; that actor itself is not looked at. The
    // set of seen classes makes each class log "Seen" once per level.
    void ScanActors(const Base::CActor* _pActor)
    {
        for (const Base::CActor* pChild = _pActor->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (const auto* pTDActor = Base::DynamicCast<TD::CTDActor>(pChild, false))
            {
                std::string strClass = pTDActor->GetTemplate().IsValid()
                                           ? std::string(pTDActor->GetTemplate()->GetClassName().c_str())
                                           : std::string();
                if (!strClass.empty() && m_SeenClasses.insert(strClass).second)
                    m_Sim.Record("Seen", strClass);
            }
            // Descends through other actors as well, since a TD actor may sit below one that is
            // not.
            ScanActors(pChild);
        }
    }

    void OnLevelChanged(TD::CLevel* _pOld, TD::CLevel* _pNew)
    {
        // The old level is gone by now: its events with it.
        if (_pOld)
        {
            // The old pointer is only compared, never followed, so the name comes from the copy
            // made when the level was new. A level this watch did not follow shows as "?".
            m_Sim.Record("LevelChanged", (_pOld == m_pLevel ? m_strLevel : std::string("?")) + " -> none");
            m_pLevel = nullptr;
            m_Sim.LeaveLevel();
        }
        if (_pNew)
        {
            // The level is made but not set up: what it draws from the shared
            // generator comes from here on.
            Maths::CRandom seeded(m_iSeed);
            // The local object above is not used again: constructing it is what reseeds the shared
            // generator, so this must come before the level draws any number.
            m_Sim.Record("Seed", std::to_string(m_iSeed));
            m_Sim.Record("LevelChanged", "none -> " + LevelName(_pNew));
            m_Sim.LeaveLevel();
            // GetEndings therefore speaks only of the newest level.
            m_Sim.m_Endings.clear();
            m_Sim.FollowLevel(*_pNew);
            m_pLevel = _pNew;
            // Copied now because the name is needed for the log line when the level has already
            // gone.
            m_strLevel = LevelName(_pNew);
            m_bStartSeen = false;
            m_SeenClasses.clear();
            m_iSinceScan = 0;
            m_pLevel->RegisterToEventLevelEnded(&m_LevelEnded);
        }
    }

    void RecordResources(const char* _pWhen)
    {
        m_Sim.Record("Resources", std::string(_pWhen) + " " + std::to_string(m_Sim.Manager().GetResourceCount()));
    }

    // Each save file whose size or time changed since the last look.
    void PollSaves(bool _bRecord)
    {
        // The error code keeps a missing folder from throwing. The poll then returns with nothing
        // marked as read, and looks again next step.
        std::error_code error;
        const fs::path folder = fs::path(m_strSaveFolder);
        // A save is written beside and renamed into the folder, which changes
        // the folder's time: the folder is read again only then, and while
        // its time is recent (a file system's clock may be coarser than a
        // step). One look at the folder a step (its time says it is there).
        const fs::file_time_type folderTime = fs::last_write_time(folder, error);
        if (error)
            return;
        // A folder changed 40 ms ago is read again even if its time is the same, as a second save
        // could share that time; after 200 ms an unchanged time is enough to skip it.
        if (m_bFolderRead && folderTime == m_FolderTime &&
            fs::file_time_type::clock::now() - folderTime > std::chrono::milliseconds(100))
            return;
        m_bFolderRead = true;
        m_FolderTime = folderTime;
        std::vector<std::string> changed;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        {
            if (!entry.is_regular_file(error) || entry.path().extension() != ".pvkvunsave")
                continue;
            const auto stamp = std::make_pair(entry.file_size(error), entry.last_write_time(error));
            // A file not met before gets an empty entry of size 0 and the clock's epoch, which
            // differs from its real stamp, so it counts as changed.
            auto& known = m_Saves[entry.path().filename().string()];
            if (known != stamp)
            {
                known = stamp;
                changed.push_back(entry.path().filename().string());
            }
        }
        // The stamps are updated above either way; the flag decides only whether the changes are
        // logged.
        if (_bRecord)
            for (const std::string& strFile : changed)
                m_Sim.Record("SaveWritten", strFile);
    }

    CLevelSim& m_Sim;
    int m_iSeed;
    CFunctionSubscriber<void(TD::CLevel*, TD::CLevel*)> m_LevelChanged;
    CFunctionSubscriber<void(TD::CBuildTower*, TD::CTDActorFromDeck*)> m_ElementBuilt;
    CFunctionSubscriber<void(Game::CAchievement*)> m_Unlocked;
    CFunctionSubscriber<void(TD::LevelEnding::Type)> m_LevelEnded;
    std::vector<Game::CAchievement*> m_Achievements;
    // Event name and text, filled by the logger callback and emptied by AfterStep.
    std::vector<std::pair<std::string, std::string>> m_Lines;
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> m_Saves;
    fs::file_time_type m_FolderTime;
    bool m_bFolderRead = false;
    TD::CLevel* m_pLevel = nullptr;
    std::string m_strLevel;
    bool m_bStartSeen = false;
    int m_iSinceScan = 0;
    std::set<std::string> m_SeenClasses;
    bool m_bFollowing = false;
    // The save folder (the user folder is the run's from the start).
    std::string m_strSaveFolder;
    bool m_bKeepLoaded = false;
    // The handles are what hold the resources; the pointers serve as keys to skip those already
    // kept.
    std::map<const Engine::IResource*, Engine::CResourceHandle> m_Kept;
};

namespace
{
// QUILLMOOR_USER_DIR before the run.
struct SUserFolderBefore
{
    // Tells an unset variable from one set to an empty value, so StopWatch can restore either.
    bool m_bSet = false;
    std::string m_strValue;
};
SUserFolderBefore& UserFolderBefore()
{
    // One copy for the whole process, like the environment it saves, so only one full start-up may
    // be active at a time.
    static SUserFolderBefore s_Before;
    return s_Before;
}
} // namespace

// The early returns leave m_bReady false with the game and the watch in place, and the environment
// still changed until StopWatch runs.
void CLevelSim::StartFull(const SFullStartUp& _Options)
{
    SUserFolderBefore& before = UserFolderBefore();
    const char* pBefore = std::getenv("QUILLMOOR_USER_DIR");
    before.m_bSet = pBefore != nullptr;
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    before.m_strValue = pBefore ? pBefore : "";
    std::error_code error;
    fs::create_directories(_Options.m_strUserFolder, error);
    setenv("QUILLMOOR_USER_DIR", _Options.m_strUserFolder.c_str(), 1);

    m_fStepTime = _Options.m_fStepTime;
    // The log works out its seconds column itself, so it needs the same step time as the harness.
    m_Log.SetStepTime(m_fStepTime);
    // Made before the game so that its logger subscription hears the whole start-up.
    m_pWatch = new CGameWatch(*this, _Options.m_iSeed);
    m_pGame = TestSupport::CHeadlessGame::Create();
    try
    {
        m_pGame->m_bNullRenderer = true;
        m_pGame->SetDataRoot(_Options.m_strDataRoot);
        m_pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
        m_pGame->SetFocus(true);
        if (!m_pGame->InitFull())
            return;
        m_pGame->RunStartUp();
        if (m_pGame->GetMainActor() != m_pGame->GetRootActor() || !m_pGame->GetPlayer())
            return;
        m_pGame->SetFocus(true);
        m_pWatch->Follow();
        m_bReady = true;
    }
    catch (...)
    {
        // The watch goes first, as Leave unregisters from the game's objects; this also restores
        // the environment.
        StopWatch();
        TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
        throw;
    }
}

void CLevelSim::WatchAfterStep()
{
    // Forced again after each step, so a focus lost during one does not last into the next. The
    // watch must exist when this is called.
    m_pGame->SetFocus(true);
    m_pWatch->AfterStep();
}

void CLevelSim::StopWatch()
{
    if (!m_pWatch)
        return;
    // Needs the game alive if Follow has run. A second StopWatch returns above, so the environment
    // is restored only once.
    m_pWatch->Leave();
    delete m_pWatch;
    m_pWatch = nullptr;
    SUserFolderBefore& before = UserFolderBefore();
    if (before.m_bSet)
        setenv("QUILLMOOR_USER_DIR", before.m_strValue.c_str(), 1);
    else
        unsetenv("QUILLMOOR_USER_DIR");
}

void CLevelSim::SetKeepLoaded(bool _bKeep)
{
    if (m_pWatch)
        m_pWatch->SetKeepLoaded(_bKeep);
}

std::string CLevelSim::GetSaveFolder() const
{
    return m_pWatch ? m_pWatch->GetSaveFolder() : std::string();
}
} // namespace Sim
