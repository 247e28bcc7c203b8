// The built content played from start to end, headless, through the game's
// own start-up and scripts, by scripted players giving only input:
//
// - the campaign run: one profile ("Ann"), the story levels from the main
//   menu's Play and the results' Next, then the challenge levels from the
//   level selection (the levels as the content lists them: its story line,
//   then its first challenge category), by the sensible player; every level
//   won within its bounds of the table below, the saves and achievements
//   written, every kind seen. Before each level it keeps a copy of the save
//   folder (the added level's start) and at the end its log up to the first
//   level's end (the repeat's reference);
// - the table: each level played by the players of the table in turn on a
//   profile of the table's (the level unlocked by hand), each result within the bounds
//   of its row, a lost play recorded in the save; the players of the runs that
//   vary what changes a play (Variations) play only those: the sensible
//   player at 30, 60 and 144 frames a second and reacting 3 and 5 s late,
//   every action of its play done, the careful player 3 and 5 s late, and the
//   careless and thoughtless players at 30 and 144, each within its player's
//   bounds; the sensible player's results at 30 and 144 agree. Each play
//   prints its line of the table;
// - the repeat: the first level's won run again gives the same log, byte for
//   byte; and a play of the first level with its read-only data kept loaded
//   (as the table's plays after a level's first keep it) is the same, line
//   for line from its start, as the play that loaded it;
// - the late player: a player reacting late waits its delay from the moment
//   each action became possible, and still picks up gears.
//
// ctest runs them with the label "campaign", two processes per level for the
// table: the level's own test (campaign_<level>) plays every player of the
// row at least once, each held to its bounds, and the rates test
// (campaign_<level>_rates) the runs at 144 frames a second and the sensible
// player's at 30, which it compares; the campaign run is the fixture
// "campaign_saves" of the repeat (its folder: QM_CAMPAIGN_DIR).

#include "tests/sim/FullStartUpTest.h"
#include "tests/sim/LevelSim.h"
#include "tests/sim/ScriptedPlayer.h"

#include "tests/support/CheckFailure.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/formats/KindNames.h"
#include "towerdefense/formats/PvkSaveLoader.h"
#include "towerdefense/formats/TDSaveData.h"
#include "towerdefense/kinds/ActorFactoryRows.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Text.h"
#include "ui/Window.h"


#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceHeader.h"

#include "foundation/Buffer.h"
#include "foundation/CRCString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The built content the runs play (QM_CAMPAIGN_CONTENT names another, such as
// a copy with a level more) and the plays' folder (QM_CAMPAIGN_PLAYS).
std::string ContentDir()
{
    const char* pDir = std::getenv("QM_CAMPAIGN_CONTENT");
    return pDir && *pDir ? pDir : QM_CONTENT_DIR;
}
std::string PlaysDir()
{
    const char* pDir = std::getenv("QM_CAMPAIGN_PLAYS");
    return pDir && *pDir ? pDir : QM_PLAYS_DIR;
}

struct SLevel
{
    // "L01": its level info's name.
    std::string m_strName;
    // Index in the story line, or in the challenge category.
    uint32_t m_uIndex;
    bool m_bChallenge;
    // "Data/Levels/L01/L01.tvklevel".
    std::string m_strFile;
};

// Test names and messages show the level's name.
void PrintTo(const SLevel& _Level, std::ostream* _pStream)
{
    *_pStream << _Level.m_strName;
}

// The values of the built text tree's lines whose first word is the key.
std::vector<std::string> TreeValues(const std::string& _strFile, const std::string& _strKey)
{
    std::vector<std::string> values;
    std::ifstream file(fs::path(ContentDir()) / _strFile, std::ios::binary);
    std::string strLine;
    while (std::getline(file, strLine))
    {
        std::istringstream words(strLine);
        std::string strName, strValue;
        if (words >> strName >> strValue && strName == _strKey)
            values.push_back(strValue);
    }
    return values;
}

// The campaign as the content lists it: the story line's levels in order,
// then those of the first challenge category.
std::vector<SLevel> ReadLevels()
{
    std::vector<SLevel> levels;
    const auto add = [&](const std::vector<std::string>& _Infos, bool _bChallenge)
    {
        for (size_t i = 0; i < _Infos.size(); ++i)
        {
            const std::vector<std::string> file = TreeValues(_Infos[i], "StepFileName");
            levels.push_back({fs::path(_Infos[i]).stem().string(), uint32_t(i), _bChallenge,
                              file.empty() ? std::string() : file.front()});
        }
    };
    add(TreeValues("Data/Levels/StoryLine.tvkprogression", "Step"), false);
    const std::vector<std::string> categories = TreeValues("Data/Levels/Challenges.tvkprogression", "Step");
    const std::vector<std::string> category =
        categories.empty() ? std::vector<std::string>() : TreeValues(categories.front(), "StepFileName");
    if (!category.empty())
        add(TreeValues(category.front(), "Step"), true);
    return levels;
}
const std::vector<SLevel> Levels = ReadLevels();

// The players of the table, in its column order: their play files
// (plays/<folder>/<level>.play, else plays/<folder>/Any.play; none: the idle
// player), the tools' standing orders dropped, or the level's element left
// out of the play (SPlayPlan::Without).
struct SPlayer
{
    const char* m_strName;
    const char* m_pFolder;
    bool m_bTools;
    bool m_bWithoutElement;
};
const SPlayer Players[] = {{"idle", nullptr, true, false},
                           {"weak", "weak", true, false},
                           {"cheapest", "cheapest", true, false},
                           {"greedy", "greedy", true, false},
                           {"greedy without tools", "greedy", false, false},
                           {"thoughtless", "thoughtless", true, false},
                           {"sensible", "sensible", true, false},
                           {"sensible without the element", "sensible", true, true},
                           {"careful", "careful", true, false}};
constexpr size_t Weak = 1;
constexpr size_t Cheapest = 2;
constexpr size_t Greedy = 3;
// The barn's (or the deck's) first elements built in turn on the plots
// nearest the road, no tools (Auto thoughtless).
constexpr size_t Thoughtless = 5;
constexpr size_t Sensible = 6;
// A second play of each level, written from its map, its hints and the
// README alone, held to its bounds as a person plays: 3 and 5 s late
// (Variations).
constexpr size_t Careful = 8;

// The runs that vary what changes a play: the frame rate of the machine
// that plays it and how late the player reacts (the game draws no random
// number that changes a result). Each holds its player to the player's
// bounds in the level's row.
struct SVariation
{
    const char* m_pName;
    size_t m_uPlayer;
    int m_iFramesPerSecond;
    // The player's reaction delay, in seconds.
    float m_fDelay;
};
const SVariation Variations[] = {{"sensible at 30 fps", Sensible, 30, 0.0f},
                                 {"sensible at 60 fps", Sensible, 60, 0.0f},
                                 {"sensible at 144 fps", Sensible, 144, 0.0f},
                                 {"sensible 3 s late", Sensible, 64, 3.0f},
                                 {"sensible 5 s late", Sensible, 64, 5.0f},
                                 {"cheapest at 30 fps", Cheapest, 30, 0.0f},
                                 {"cheapest at 144 fps", Cheapest, 144, 0.0f},
                                 {"greedy at 30 fps", Greedy, 30, 0.0f},
                                 {"greedy at 144 fps", Greedy, 144, 0.0f},
                                 {"thoughtless at 30 fps", Thoughtless, 30, 0.0f},
                                 {"thoughtless at 144 fps", Thoughtless, 144, 0.0f},
                                 {"careful 3 s late", Careful, 64, 3.0f},
                                 {"careful 5 s late", Careful, 64, 5.0f}};

// The curve: for each level the element (or tool) its new creeps ask for and
// each player's bounds, a result and the cows kept: "L" lost; "W" won;
// "W2-4" won keeping 2 to 4 cows; "L|2" lost, or won keeping at most 2; "*"
// either; "-" not played. A row may mark runs of Variations as pending the
// level's retune ("sensible 5 s late,greedy at 30 fps"): they are played and
// their lines printed, marked, but not held to the bounds until the level
// is tuned for them and the mark goes.
struct SRow
{
    const char* m_pLevel;
    const char* m_pElement;
    const char* m_Bounds[std::size(Players)];
    const char* m_pPending = "";
};

bool IsPending(const char* _pPending, const std::string& _strRun)
{
    std::stringstream list(_pPending ? _pPending : "");
    std::string strItem;
    while (std::getline(list, strItem, ','))
        if (strItem == _strRun)
            return true;
    return false;
}
const SRow Table[] = {
    //        idle  weak cheapest greedy  no tools thoughtless sensible without careful; the
    //        runs of Variations (frame rates, a late player) pending the level's retune
    {"L01", nullptr, {"L", "W", "W", "W", "W", "W", "W5-5", "-", "W5-5"}},
    {"L02", nullptr, {"L", "W", "W", "W", "W", "W", "W3-5", "-", "W4-5"}},
    {"L03", "Radiator", {"L", "L", "L|2", "L|2", "L|2", "L|2", "W2-4", "L", "W3-5"}},
    {"L04", "Drill", {"L", "L", "L|2", "L|2", "L|2", "L|2", "W3-5", "L", "W4-5"}},
    {"L05", "Fridge", {"L", "L", "L|2", "L|2", "L|2", "L|2", "W3-5", "L", "W4-5"}},
    // The challenges: a step above the mothership.
    {"C01", "Fridge", {"L", "L", "L|2", "L|2", "L|2", "L|2", "W1-3", "L", "W4-5"}},
    {"C02", "Drill", {"L", "L", "L|2", "L|2", "L|2", "L|2", "W1-3", "L", "W4-5"}},
};

// A level the table does not list (one added after the story's last): the
// idle player loses it and the sensible player wins it. The table's own run
// of such a level fails, asking for its row.
const SRow Unlisted = {"", nullptr, {"L", "*", "*", "*", "*", "*", "W", "-", "-"}};

const SRow* FindRow(const SLevel& _Level)
{
    for (const SRow& row : Table)
        if (row.m_pLevel == _Level.m_strName)
            return &row;
    return nullptr;
}

// The bounds a row gives: one for each player of Players, in its order. A
// row written with fewer (a column added to the table since) compiles with
// the rest left null: what is wrong with it, or empty.
std::string RowFault(const SRow& _Row)
{
    size_t uGiven = 0;
    while (uGiven < std::size(Players) && _Row.m_Bounds[uGiven])
        ++uGiven;
    if (uGiven == std::size(Players))
        return std::string();
    std::string strColumns, strMissing;
    for (size_t i = 0; i < std::size(Players); ++i)
    {
        strColumns += std::string(i == 0 ? "" : ", ") + Players[i].m_strName;
        if (i >= uGiven)
            strMissing += std::string(i == uGiven ? "" : ", ") + Players[i].m_strName;
    }
    return std::string(_Row.m_pLevel) + "'s row in Table of tests/sim/campaign/CampaignTest.cpp gives " +
           std::to_string(uGiven) + " bounds for the table's " + std::to_string(std::size(Players)) +
           " players, one each in the columns' order (" + strColumns + "): it lacks " + strMissing;
}

// The level's row; a level without one, or whose row lacks a bound, is held
// to Unlisted's bounds (its table test fails, saying why).
const SRow& RowOf(const SLevel& _Level)
{
    const SRow* pRow = FindRow(_Level);
    return pRow && RowFault(*pRow).empty() ? *pRow : Unlisted;
}

// Whether the result (cows kept, 0 for a loss) keeps to the bound.
bool WithinBound(const std::string& _strBound, bool _bWon, int _iCows)
{
    if (_strBound == "*")
        return true;
    if (_strBound == "L")
        return !_bWon;
    if (_strBound == "L|2")
        return !_bWon || _iCows <= 2;
    if (_strBound == "W")
        return _bWon;
    const size_t uDash = _strBound.find('-');
    return _bWon && _strBound[0] == 'W' && uDash != std::string::npos &&
           _iCows >= std::stoi(_strBound.substr(1, uDash - 1)) && _iCows <= std::stoi(_strBound.substr(uDash + 1));
}

// A number setting of the environment (QM_PLAY_STEP, QM_PLAY_DELAY): its
// whole text a number within the range, whole when asked; false when it is
// not, so that a mistyped value plays no other run than the one asked for.
bool ReadSetting(const char* _pText, double _dMin, double _dMax, bool _bWhole, double& _dValue)
{
    if (!_pText)
        return false;
    const char* pEnd = _pText + std::strlen(_pText);
    double dValue = 0.0;
    const auto result = std::from_chars(_pText, pEnd, dValue);
    if (result.ec != std::errc() || result.ptr != pEnd || !(dValue >= _dMin && dValue <= _dMax) ||
        (_bWhole && dValue != std::floor(dValue)))
        return false;
    _dValue = dValue;
    return true;
}

// Watchdog limits, in seconds of play.
constexpr float StoryLimit = 300.0f;
constexpr float ChallengeLimit = 420.0f;
// Seconds for the menus between levels.
constexpr float MenuLimit = 60.0f;

const std::string& LevelFile(const SLevel& _Level)
{
    return _Level.m_strFile;
}

fs::path CampaignFolder()
{
    return fs::path(QM_CAMPAIGN_DIR);
}

// The log line of the event holding the text, after the index; its index
// (-1 when none).
int FindLine(const Sim::CEventLog& _Log, const std::string& _strEvent, const std::string& _strText, size_t _uFrom = 0)
{
    const auto& entries = _Log.GetEntries();
    for (size_t i = _uFrom; i < entries.size(); ++i)
        if (entries[i].m_strEvent == _strEvent && entries[i].m_strLine.find(_strText) != std::string::npos)
            return int(i);
    return -1;
}

bool RunUntilLine(Sim::CLevelSim& _Sim, const std::string& _strEvent, const std::string& _strText, size_t _uFrom,
                  float _fSeconds)
{
    return _Sim.RunUntil([&] { return FindLine(_Sim.GetLog(), _strEvent, _strText, _uFrom) >= 0; }, _fSeconds);
}

TD::CTDLevelInfo* LevelInfo(Sim::CLevelSim& _Sim, const SLevel& _Level)
{
    TD::CTD& game = _Sim.Game();
    if (!_Level.m_bChallenge)
        return game.GetStoryLine() ? game.GetStoryLine()->GetLevelInfo(_Level.m_uIndex) : nullptr;
    TD::CChallengeCategories* pCategories = game.GetChallengeCategories();
    if (!pCategories || pCategories->GetCategories().empty())
        return nullptr;
    TD::CLevelProgression* pCategory = pCategories->GetCategories().begin()->second;
    return pCategory ? pCategory->GetLevelInfo(_Level.m_uIndex) : nullptr;
}

uint32_t LevelId(const std::string& _strLevelFile)
{
    return Base::CCRCString(Base::CFileName(_strLevelFile.c_str()).GetFullFileName()).GetValue();
}

// The profile's save file in the folder, read as the game reads it.
bool ReadSave(const fs::path& _Folder, TD::CTDSaveData& _Data, std::string& _strError)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(_Folder, error))
    {
        if (entry.path().extension() != ".pvkvunsave")
            continue;
        Base::CString strCause;
        if (!TD::CPvkSaveLoader::CheckFile(Base::CFileName(entry.path().c_str()), strCause))
        {
            _strError = entry.path().string() + ": " + strCause.c_str();
            return false;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Base::CBuffer data;
        data.Append(strBytes.data() + Engine::CResourceHeader::BinarySize,
                    uint32_t(strBytes.size() - Engine::CResourceHeader::BinarySize));
        TD::CPvkSaveLoader::ReadData(_Data, data);
        return true;
    }
    _strError = "no save in " + _Folder.string();
    return false;
}

const TD::CTDSaveData::CLevelRecord* Record(const TD::CTDSaveData& _Data, const std::string& _strLevelFile)
{
    const uint32_t uId = LevelId(_strLevelFile);
    for (const auto& record : _Data.m_LevelRecords)
        if (record.uLevelId == uId)
            return &record;
    return nullptr;
}

GUI::CForm* MenuForm(const char* _pForm)
{
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    GUI::CGuiModule* pModule = pGui ? pGui->GetModule(Base::CCRCString("MainMenu")) : nullptr;
    return pModule ? pModule->GetForm(Base::CCRCString(_pForm)) : nullptr;
}

std::string FormText(const char* _pForm, const char* _pChild)
{
    GUI::CForm* pForm = MenuForm(_pForm);
    auto* pText = pForm ? dynamic_cast<GUI::CText*>(pForm->GetChild(Base::CCRCString(_pChild))) : nullptr;
    return pText ? pText->GetText().c_str() : std::string();
}

std::string Localized(Sim::CLevelSim& _Sim, const char* _pId)
{
    return _Sim.Game().GetLocalizer() ? _Sim.Game().GetLocalizer()->LocalizeText(Base::CString(_pId)).c_str()
                                      : std::string();
}

// The row of the level selection with the tag (a depth-first search).
GUI::CWindow* FindTagged(GUI::CWindow* _pWindow, uint32_t _uTag)
{
    for (GUI::CWindow* pChild = _pWindow ? _pWindow->GetFirstChild() : nullptr; pChild;
         pChild = pChild->GetNextSibling())
    {
        if (pChild->GetTag() == _uTag)
            return pChild;
        if (GUI::CWindow* pFound = FindTagged(pChild, _uTag))
            return pFound;
    }
    return nullptr;
}

void CopyFolder(const fs::path& _From, const fs::path& _To)
{
    std::error_code error;
    fs::remove_all(_To, error);
    fs::create_directories(_To, error);
    if (fs::is_directory(_From, error))
        fs::copy(_From, _To, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
}

// What a level's end says, from the log after the line index: the cows kept
// and the seconds from its start to its end.
struct SResult
{
    int m_iCows = -1;
    float m_fSeconds = 0.0f;
};
SResult ResultOf(Sim::CLevelSim& _Sim, size_t _uFrom)
{
    SResult result;
    const auto& entries = _Sim.GetLog().GetEntries();
    const int iCows = FindLine(_Sim.GetLog(), "CowsKept", "", _uFrom);
    const int iStarted = FindLine(_Sim.GetLog(), "LevelStarted", "", _uFrom);
    if (iCows >= 0)
    {
        const std::string& strLine = entries[size_t(iCows)].m_strLine;
        result.m_iCows = std::stoi(strLine.substr(strLine.rfind(' ') + 1));
        if (iStarted >= 0)
            result.m_fSeconds =
                float(entries[size_t(iCows)].m_iStep - entries[size_t(iStarted)].m_iStep) * _Sim.GetStepTime();
    }
    return result;
}

// The full start-up on the built content with a user folder of the test's.
class CCampaignTest : public Sim::TFullStartUpTest<::testing::Test>
{
protected:
    void Start(const fs::path& _SavesToCopy, int _iSeed = Sim::DefaultSeed, float _fStepTime = Sim::StepTime)
    {
        m_UserFolder = TestSupport::MakeTempDir("CampaignUser");
        if (!_SavesToCopy.empty())
            CopyFolder(_SavesToCopy, m_UserFolder / "Saves");
        m_pSim = std::make_unique<Sim::CLevelSim>(
            Sim::CLevelSim::SFullStartUp{ContentDir(), m_UserFolder.string(), _iSeed, _fStepTime});
        ASSERT_TRUE(m_pSim->IsReady());
        m_pPlayer = std::make_unique<Sim::CScriptedPlayer>(*m_pSim);
    }

    // The plan of the player for the level (SPlayer); false with the reason.
    static bool PlanOf(const SPlayer& _Player, const SLevel& _Level, Sim::SPlayPlan& _Plan, std::string& _strError)
    {
        _Plan = Sim::SPlayPlan();
        if (!_Player.m_pFolder)
            return true;
        const fs::path folder = fs::path(PlaysDir()) / _Player.m_pFolder;
        fs::path file = folder / (_Level.m_strName + ".play");
        if (!fs::exists(file))
            file = folder / "Any.play";
        if (!Sim::ReadPlayPlan(file.string(), _Plan, _strError))
            return false;
        if (!_Player.m_bTools)
            _Plan = _Plan.WithoutTools();
        if (_Player.m_bWithoutElement && RowOf(_Level).m_pElement)
            _Plan = _Plan.Without(RowOf(_Level).m_pElement);
        return true;
    }

    // The player's plans for every level.
    void LoadPlans(const SPlayer& _Player = Players[Sensible])
    {
        for (const SLevel& level : Levels)
        {
            Sim::SPlayPlan plan;
            std::string strError;
            ASSERT_TRUE(PlanOf(_Player, level, plan, strError)) << strError;
            m_pPlayer->SetPlan(LevelFile(level), plan);
        }
    }

    // The name box, when there is no profile yet.
    void AnswerNameBox()
    {
        ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "VunInputBox", 0, MenuLimit)) << m_pSim->Dump();
        m_pPlayer->Type("Ann");
        m_pPlayer->Click("System", "InputBox", "Ok");
    }

    // Clicks, then steps until the screen's line comes.
    void ClickThen(const std::string& _strModule, const std::string& _strForm, const std::string& _strChild,
                   const std::string& _strScreen)
    {
        const size_t uFrom = m_pSim->GetLog().GetEntries().size();
        m_pPlayer->Click(_strModule, _strForm, _strChild);
        ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", _strScreen, uFrom, MenuLimit))
            << _strModule << "/" << _strForm << "/" << _strChild << "\n" << m_pSim->Dump();
    }

    // Steps until the level ends, then until it is gone; its ending.
    TD::LevelEnding::Type PlayToTheEnd(const SLevel& _Level)
    {
        const size_t uEndings = m_pSim->GetEndings().size();
        const bool bEnded =
            m_pSim->RunUntil([&] { return m_pSim->GetEndings().size() > uEndings; },
                             (_Level.m_bChallenge ? ChallengeLimit : StoryLimit) + MenuLimit);
        EXPECT_TRUE(bEnded) << _Level.m_strName << "\n" << m_pSim->Dump();
        if (!bEnded)
            return TD::LevelEnding::End;
        EXPECT_TRUE(m_pSim->RunUntil([&] { return m_pSim->GetLevel() == nullptr; }, 5.0f)) << _Level.m_strName;
        return m_pSim->GetEndings()[uEndings];
    }

    // Starts the game on a profile of its own (the name box answered), up to
    // the main menu.
    void StartFresh(int _iSeed = Sim::DefaultSeed, float _fStepTime = Sim::StepTime)
    {
        ASSERT_NO_FATAL_FAILURE(Start({}, _iSeed, _fStepTime));
        ASSERT_NO_FATAL_FAILURE(AnswerNameBox());
        ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "MainMenuForm", 0, MenuLimit)) << m_pSim->Dump();
    }

    // From the main menu, the level made the current one, unlocked by hand
    // (as a player who reached it would find it).
    void EnterLevel(const SLevel& _Level)
    {
        TD::CTDLevelInfo* pInfo = LevelInfo(*m_pSim, _Level);
        ASSERT_NE(pInfo, nullptr);
        pInfo->Unlock();
        if (GUI::CForm* pMenu = MenuForm("MainMenuForm"))
            pMenu->Hide();
        m_pSim->Game().SetCurrentLevel(pInfo);
    }

    // The player plays the level from the main menu to its results and back
    // to the menu; its result, and the result's line of the table printed.
    SResult Play(const SLevel& _Level, const std::string& _strPlayer, const Sim::SPlayPlan& _Plan, bool& _bWon)
    {
        _bWon = false;
        m_pPlayer->SetPlan(LevelFile(_Level), _Plan);
        const size_t uFrom = m_pSim->GetLog().GetEntries().size();
        EnterLevel(_Level);
        const TD::LevelEnding::Type eEnding = PlayToTheEnd(_Level);
        _bWon = eEnding == TD::LevelEnding::Win;
        const SResult result = ResultOf(*m_pSim, uFrom);
        std::cout << "table " << _Level.m_strName << " " << _strPlayer << ": " << (_bWon ? "won" : "lost") << ", "
                  << result.m_iCows << " cows kept, " << result.m_fSeconds / 60.0f << " min" << std::endl;
        if (eEnding == TD::LevelEnding::Win || eEnding == TD::LevelEnding::Lose)
            ClickThen("MainMenu", "ResultsForm", "Menu", "MainMenuForm");
        return result;
    }
};

TEST_F(CCampaignTest, TheCampaignIsWonOnOneProfile)
{
    Start({});
    LoadPlans();
    const fs::path saves = m_UserFolder / "Saves";
    AnswerNameBox();
    ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "MainMenuForm", 0, MenuLimit)) << m_pSim->Dump();

    std::error_code error;
    fs::remove_all(CampaignFolder(), error);
    fs::create_directories(CampaignFolder(), error);
    for (size_t i = 0; i < std::size(Levels); ++i)
    {
        const SLevel& level = Levels[i];
        SCOPED_TRACE(level.m_strName);
        CopyFolder(saves, CampaignFolder() / level.m_strName);
        const size_t uFrom = m_pSim->GetLog().GetEntries().size();

        // The way in: Play, the results' Next, or the level selection.
        if (i == 0)
            m_pPlayer->Click("MainMenu", "MainMenuForm", "Play");
        else if (!level.m_bChallenge)
            m_pPlayer->Click("MainMenu", "ResultsForm", "Next");
        else
        {
            ClickThen("MainMenu", "ResultsForm", "Menu", "MainMenuForm");
            ClickThen("MainMenu", "MainMenuForm", "Levels", "LevelSelectForm");
            const uint32_t uTag = 1000 + level.m_uIndex + 1;
            m_pPlayer->Click("level row " + std::to_string(uTag),
                             [uTag] { return FindTagged(MenuForm("LevelSelectForm"), uTag); });
        }
        ASSERT_TRUE(RunUntilLine(*m_pSim, "LevelChanged", "none -> ", uFrom, MenuLimit)) << m_pSim->Dump();
        ASSERT_EQ(FindLine(m_pSim->GetLog(), "LevelChanged", LevelFile(level).substr(5), uFrom) >= 0 ||
                      FindLine(m_pSim->GetLog(), "LevelChanged", level.m_strName, uFrom) >= 0,
                  true)
            << m_pSim->GetLog().Tail(10);

        ASSERT_EQ(PlayToTheEnd(level), TD::LevelEnding::Win) << m_pSim->Dump();
        EXPECT_EQ(m_pPlayer->GetPendingActions(), 0u);

        // Cows kept, the results, the level gone.
        const int iCows = FindLine(m_pSim->GetLog(), "CowsKept", "", uFrom);
        ASSERT_GE(iCows, 0);
        const int iKept = std::stoi(m_pSim->GetLog().GetEntries()[size_t(iCows)].m_strLine.substr(
            m_pSim->GetLog().GetEntries()[size_t(iCows)].m_strLine.rfind(' ') + 1));
        EXPECT_TRUE(WithinBound(RowOf(level).m_Bounds[Sensible], true, iKept))
            << iKept << " cows kept, not " << RowOf(level).m_Bounds[Sensible];
        EXPECT_EQ(FindLine(m_pSim->GetLog(), "Action", "given up", uFrom), -1) << "a build of its play was given up";
        EXPECT_GE(FindLine(m_pSim->GetLog(), "Screen", "ResultsForm", uFrom), 0);
        EXPECT_EQ(FormText("ResultsForm", "Title"), Localized(*m_pSim, "RESULT_WIN_TITLE"));
        EXPECT_GE(FindLine(m_pSim->GetLog(), "LevelChanged", " -> none", uFrom), 0);
        EXPECT_GE(FindLine(m_pSim->GetLog(), "SaveWritten", "", uFrom), 0);

        // No resource loaded while the level played.
        const int iStarted = FindLine(m_pSim->GetLog(), "Resources", "started", uFrom);
        const int iEnded = FindLine(m_pSim->GetLog(), "Resources", "ended", uFrom);
        ASSERT_GE(iStarted, 0);
        ASSERT_GE(iEnded, 0);
        const auto count = [&](int _iLine)
        {
            const std::string& strLine = m_pSim->GetLog().GetEntries()[size_t(_iLine)].m_strLine;
            return std::stoul(strLine.substr(strLine.rfind(' ') + 1));
        };
        EXPECT_LE(count(iEnded), count(iStarted));

        // The save: the level won, the next one unlocked.
        TD::CTDSaveData data;
        std::string strError;
        ASSERT_TRUE(ReadSave(saves, data, strError)) << strError;
        const TD::CTDSaveData::CLevelRecord* pRecord = Record(data, LevelFile(level));
        ASSERT_NE(pRecord, nullptr);
        EXPECT_GE(pRecord->uWonCount, 1u);
        if (i + 1 < std::size(Levels))
        {
            EXPECT_NE(Record(data, LevelFile(Levels[i + 1])), nullptr) << "the next level is not unlocked";
        }
    }

    // Every achievement, in the save too.
    const std::set<std::string> achievements = {"FirstWin", "Flawless", "StoryDone", "SandboxDone", "Champion"};
    std::set<std::string> unlocked;
    for (const std::string& strLine : m_pSim->GetLog().Lines("AchievementUnlocked"))
        unlocked.insert(strLine.substr(strLine.rfind(' ') + 1));
    EXPECT_EQ(unlocked, achievements);
    TD::CTDSaveData data;
    std::string strError;
    ASSERT_TRUE(ReadSave(saves, data, strError)) << strError;
    std::set<uint32_t> saved(data.m_UnlockedAchievements.begin(), data.m_UnlockedAchievements.end());
    for (const std::string& strName : achievements)
        EXPECT_TRUE(saved.count(Base::CCRCString(strName.c_str()).GetValue())) << strName;

    // No Warning or Error from the game.
    EXPECT_EQ(m_pSim->GetLog().Count("LogProblem"), 0) << [&]
    {
        std::string strLines;
        for (const std::string& strLine : m_pSim->GetLog().Lines("LogProblem"))
            strLines += strLine + "\n";
        return strLines;
    }();

    // Every creep class came, every element was built, every tool had its effect.
    const std::string strLog = m_pSim->GetLog().Text();
    std::ofstream(CampaignFolder() / "campaign.log", std::ios::binary) << strLog;
    // The creep classes and the deck elements are those of the game's factory
    // table, as the content lint takes them: a kind added there is played.
    std::set<std::string> creeps, elements;
    for (const TD::SActorFactoryRow& row : TD::GetActorFactoryRows())
        for (const TD::SKindNames& kind : row.m_Kinds)
            if (kind.m_bDeckElement)
                elements.insert(row.m_pName);
            else if (kind.m_strExtension == "tvkalientemplate")
                creeps.insert(row.m_pName);
    EXPECT_FALSE(creeps.empty() || elements.empty());
    for (const std::string& strCreep : creeps)
        EXPECT_NE(strLog.find(" AlienCreated " + strCreep + "#"), std::string::npos) << "no " << strCreep << " came";
    for (const std::string& strElement : elements)
        EXPECT_NE(strLog.find(" ElementBuilt " + strElement + "\n"), std::string::npos)
            << "no " << strElement << " was built";
    for (const char* pSeen : {" CogGenerated", " Seen Shield\n", " Seen ShockWave\n", " Seen Frost\n",
                              " Seen Crate\n", " Overclocked ", " ObjectCreated Mushrooms#"})
        EXPECT_NE(strLog.find(pSeen), std::string::npos) << pSeen;

    // The repeat's reference: the log up to the first level's end.
    const int iFirstEnd = FindLine(m_pSim->GetLog(), "LevelChanged", " -> none");
    ASSERT_GE(iFirstEnd, 0);
    std::string strFirst;
    for (int j = 0; j <= iFirstEnd; ++j)
        strFirst += m_pSim->GetLog().GetEntries()[size_t(j)].m_strLine + "\n";
    std::ofstream(CampaignFolder() / "L01.log", std::ios::binary) << strFirst;
}

// The frame rates whose results are compared: the slowest and the fastest
// of Variations.
constexpr int SlowRate = 30;
constexpr int FastRate = 144;

// The runs of the second test of a level, TheSlowAndFastFrameRatesAgree:
// every run at the fastest frame rate and the sensible player's at the
// slowest, whose results it compares. The first, the level's own test
// (campaign_<level>, the one the content guide has a designer run), plays
// the rest: each player of the table at least once, so that it holds every
// bound of the level's row; the two come in halves of about the same length
// that ctest runs side by side.
bool IsOfTheRatesTest(const SVariation& _Run)
{
    return _Run.m_iFramesPerSecond == FastRate || (_Run.m_iFramesPerSecond == SlowRate && _Run.m_uPlayer == Sensible);
}

// A player of Variations is held to its bounds in those runs only (at the
// default frame rate without a delay it would add nothing to them).
bool IsVaried(size_t _uPlayer)
{
    return std::any_of(std::begin(Variations), std::end(Variations),
                       [_uPlayer](const SVariation& _Run) { return _Run.m_uPlayer == _uPlayer; });
}

// Each player of the table the variations leave out plays the level on one
// profile, in turn, each within the bounds of the level's row; a lost play is
// recorded in the save. Then the variations (Variations) play it, a profile
// for each frame rate: each within its player's bounds, the sensible player
// doing every action of its play, a lost play recorded. The runs at the
// fastest frame rate and the sensible player's at the slowest are the second
// test's (IsOfTheRatesTest), which also holds the sensible player's results
// there to agree (the same ending, cows within one). Runs the row marks
// pending are played and printed but not held.
class CCampaignTableTest : public CCampaignTest, public ::testing::WithParamInterface<SLevel>
{
protected:
    // The level's row (a level without one fails, asking for it).
    const SRow* Row()
    {
        const SLevel& level = GetParam();
        const SRow* pRow = FindRow(level);
        EXPECT_NE(pRow, nullptr)
            << level.m_strName << " has no row in Table of tests/sim/campaign/CampaignTest.cpp: add one, {\""
            << level.m_strName << "\", <the element its new creeps ask for, or nullptr>, {<each player's bounds>}}"
            << " (see the plays in tools/content/README.md)";
        if (pRow && !RowFault(*pRow).empty())
        {
            ADD_FAILURE() << RowFault(*pRow);
            return nullptr;
        }
        return pRow;
    }

    // The player plays the level from the main menu; its result (cows kept,
    // 0 for a loss) checked against the bound and, when lost, the save's
    // record of the level checked: one play and one loss more.
    void PlayWithin(const std::string& _strName, const Sim::SPlayPlan& _Plan, const std::string& _strBound,
                    bool _bHeld, bool& _bWon, int& _iCows)
    {
        const SLevel& level = GetParam();
        std::string strError;
        TD::CTDSaveData before;
        const bool bHadSave = ReadSave(m_UserFolder / "Saves", before, strError);
        const SResult result = Play(level, _strName, _Plan, _bWon);
        _iCows = _bWon ? result.m_iCows : 0;
        if (_bHeld)
        {
            EXPECT_TRUE(WithinBound(_strBound, _bWon, _iCows))
                << (_bWon ? "won keeping " : "lost with ") << result.m_iCows << " cows, not " << _strBound << "\n"
                << m_pSim->Dump();
        }
        if (_bWon)
            return;

        // The loss: no cow left, the results say so, the save records it.
        EXPECT_EQ(result.m_iCows, 0);
        EXPECT_EQ(FormText("ResultsForm", "Text"), Localized(*m_pSim, "RESULT_LOSE_TEXT"));
        TD::CTDSaveData after;
        ASSERT_TRUE(ReadSave(m_UserFolder / "Saves", after, strError)) << strError;
        const TD::CTDSaveData::CLevelRecord* pAfter = Record(after, LevelFile(level));
        ASSERT_NE(pAfter, nullptr);
        const TD::CTDSaveData::CLevelRecord* pBefore = bHadSave ? Record(before, LevelFile(level)) : nullptr;
        const TD::CTDSaveData::CLevelRecord none;
        const TD::CTDSaveData::CLevelRecord& was = pBefore ? *pBefore : none;
        EXPECT_EQ(pAfter->uPlayCount, was.uPlayCount + 1);
        EXPECT_EQ(pAfter->uLostCount, was.uLostCount + 1);
        EXPECT_EQ(pAfter->uWonCount, was.uWonCount);
    }

    // The runs of Variations the filter takes, a fresh profile for each frame
    // rate, its runs in turn; each run's result (won, cows kept) by its name.
    std::map<std::string, std::pair<bool, int>> PlayVariations(const SRow& _Row,
                                                               const std::function<bool(const SVariation&)>& _Runs)
    {
        const SLevel& level = GetParam();
        std::map<std::string, std::pair<bool, int>> results;
        std::vector<int> rates;
        for (const SVariation& run : Variations)
            if (_Runs(run) && std::find(rates.begin(), rates.end(), run.m_iFramesPerSecond) == rates.end())
                rates.push_back(run.m_iFramesPerSecond);
        for (const int iRate : rates)
        {
            TearDown();
            StartFresh(Sim::DefaultSeed, 1.0f / float(iRate));
            if (HasFatalFailure())
                return results;
            m_pSim->SetDrawing(false);
            m_pSim->SetKeepLoaded(true);
            for (const SVariation& run : Variations)
            {
                const std::string strBound = _Row.m_Bounds[run.m_uPlayer];
                if (run.m_iFramesPerSecond != iRate || !_Runs(run) || strBound == "-")
                    continue;
                SCOPED_TRACE(run.m_pName);
                Sim::SPlayPlan plan;
                std::string strError;
                EXPECT_TRUE(PlanOf(Players[run.m_uPlayer], level, plan, strError)) << strError;
                if (!strError.empty())
                    continue;
                m_pPlayer->SetReactionDelay(run.m_fDelay);
                const size_t uFrom = m_pSim->GetLog().GetEntries().size();
                const bool bPending = IsPending(_Row.m_pPending, run.m_pName);
                bool bWon = false;
                int iCows = 0;
                PlayWithin(run.m_pName, plan, strBound, !bPending, bWon, iCows);
                m_pPlayer->SetReactionDelay(0.0f);
                if (HasFatalFailure())
                    return results;
                results[run.m_pName] = {bWon, iCows};
                const size_t uPending = m_pPlayer->GetPendingActions();
                const bool bGivenUp = FindLine(m_pSim->GetLog(), "Action", "given up", uFrom) >= 0;
                const bool bAllDone = run.m_uPlayer != Sensible || (uPending == 0 && !bGivenUp);
                if (bPending)
                {
                    std::cout << "table " << level.m_strName << " " << run.m_pName << ": pending the level's retune"
                              << (WithinBound(strBound, bWon, iCows) && bAllDone
                                      ? " (now within its bounds: the mark may go)"
                                      : "")
                              << std::endl;
                    continue;
                }
                EXPECT_TRUE(bAllDone) << uPending << " actions of its play pending"
                                      << (bGivenUp ? ", a build of its play given up" : "") << "\n"
                                      << m_pSim->GetLog().Tail(40);
            }
        }
        return results;
    }
};

TEST_P(CCampaignTableTest, EachPlayerStaysWithinTheLevelsBounds)
{
    const SLevel& level = GetParam();
    const SRow* pRow = Row();
    ASSERT_NE(pRow, nullptr);
    const SRow& row = *pRow;
    ASSERT_NO_FATAL_FAILURE(StartFresh());
    // The table looks at results, saves and forms, never at what is drawn
    // (the campaign run draws every frame): its plays leave drawing out. The
    // level's animations, pictures and sounds load for its first play only
    // (the campaign run loads every level's).
    m_pSim->SetDrawing(false);
    m_pSim->SetKeepLoaded(true);
    for (size_t i = 0; i < std::size(Players); ++i)
    {
        const SPlayer& player = Players[i];
        const std::string strBound = row.m_Bounds[i];
        if (strBound == "-" || IsVaried(i))
            continue;
        SCOPED_TRACE(player.m_strName);
        Sim::SPlayPlan plan;
        std::string strError;
        ASSERT_TRUE(PlanOf(player, level, plan, strError)) << strError;
        // Greedy without tools where the level gives it none to use plays
        // as greedy does.
        if (i > 0 && Players[i - 1].m_pFolder && std::string(player.m_pFolder) == Players[i - 1].m_pFolder &&
            plan.m_ZapClasses.empty() && plan.m_strMend.empty() && !player.m_bWithoutElement)
        {
            Sim::SPlayPlan previous;
            ASSERT_TRUE(PlanOf(Players[i - 1], level, previous, strError)) << strError;
            if (previous.m_ZapClasses.empty() && previous.m_strMend.empty())
                continue;
        }
        bool bWon = false;
        int iCows = 0;
        ASSERT_NO_FATAL_FAILURE(PlayWithin(player.m_strName, plan, strBound, true, bWon, iCows));
    }

    PlayVariations(row, [](const SVariation& _Run) { return !IsOfTheRatesTest(_Run); });
}

TEST_P(CCampaignTableTest, TheSlowAndFastFrameRatesAgree)
{
    const SRow* pRow = Row();
    ASSERT_NE(pRow, nullptr);
    const SRow& row = *pRow;
    const std::map<std::string, std::pair<bool, int>> results = PlayVariations(row, &IsOfTheRatesTest);
    ASSERT_FALSE(HasFatalFailure());

    // The frame rate changes no result: the sensible player at the slowest
    // and at the fastest frame rate, the same ending, the cows kept within one.
    const auto slow = results.find("sensible at " + std::to_string(SlowRate) + " fps");
    const auto fast = results.find("sensible at " + std::to_string(FastRate) + " fps");
    ASSERT_TRUE(slow != results.end() && fast != results.end()) << "the sensible player did not play at both rates";
    if (IsPending(row.m_pPending, slow->first) || IsPending(row.m_pPending, fast->first))
        return;
    EXPECT_EQ(slow->second.first, fast->second.first) << "won at one frame rate, lost at the other";
    EXPECT_LE(std::abs(slow->second.second - fast->second.second), 1)
        << slow->second.second << " cows kept at " << SlowRate << " frames a second, " << fast->second.second
        << " at " << FastRate;
}

// The play of a level's log: its lines from the level's start to its cows
// kept, each step counted from the start.
std::vector<std::string> PlayLines(const Sim::CEventLog& _Log, size_t _uFrom)
{
    std::vector<std::string> lines;
    const int iStart = FindLine(_Log, "LevelStarted", "", _uFrom);
    const int iEnd = FindLine(_Log, "CowsKept", "", _uFrom);
    if (iStart < 0 || iEnd < iStart)
        return lines;
    const auto& entries = _Log.GetEntries();
    for (int i = iStart; i <= iEnd; ++i)
    {
        const Sim::CEventLog::SEntry& entry = entries[size_t(i)];
        // The step and the seconds, then the event.
        const size_t uEvent = entry.m_strLine.find(' ', entry.m_strLine.find(' ') + 1);
        lines.push_back(std::to_string(entry.m_iStep - entries[size_t(iStart)].m_iStep) +
                        entry.m_strLine.substr(uEvent));
    }
    return lines;
}

// The table's plays keep a level's read-only data loaded (SetKeepLoaded):
// the level played again starts sooner and plays as the first time did,
// line for line from its start.
TEST_F(CCampaignTest, APlayWithTheLevelsDataKeptIsTheSameAsTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(StartFresh());
    m_pSim->SetDrawing(false);
    m_pSim->SetKeepLoaded(true);
    // The weak player builds, so towers shoot and creeps die: every kind of
    // data the level keeps is used.
    const SLevel& level = Levels[0];
    Sim::SPlayPlan plan;
    std::string strError;
    ASSERT_TRUE(PlanOf(Players[Weak], level, plan, strError)) << strError;
    std::vector<std::string> plays[2];
    int starts[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        const size_t uFrom = m_pSim->GetLog().GetEntries().size();
        bool bWon = false;
        Play(level, i == 0 ? "weak, its data loaded" : "weak, its data kept", plan, bWon);
        ASSERT_FALSE(HasFatalFailure());
        plays[i] = PlayLines(m_pSim->GetLog(), uFrom);
        const auto& entries = m_pSim->GetLog().GetEntries();
        const int iChanged = FindLine(m_pSim->GetLog(), "LevelChanged", "none -> ", uFrom);
        const int iStarted = FindLine(m_pSim->GetLog(), "LevelStarted", "", uFrom);
        ASSERT_TRUE(iChanged >= 0 && iStarted > iChanged) << m_pSim->GetLog().Tail(20);
        starts[i] = entries[size_t(iStarted)].m_iStep - entries[size_t(iChanged)].m_iStep;
    }
    EXPECT_LT(starts[1], starts[0]) << "the second play loaded as much as the first";
    ASSERT_FALSE(plays[0].empty());
    ASSERT_EQ(plays[0].size(), plays[1].size());
    for (size_t i = 0; i < plays[0].size(); ++i)
        ASSERT_EQ(plays[0][i], plays[1][i]) << "line " << i << " of the play";
}

// A person is not instant. A player reacting late waits its delay from the
// moment each action became possible, not from what first set it off, and
// still picks up gears, though they lie on the field a shorter time than the
// delay. On the first level, 10 s late: the first build waits the delay from
// the start; the second, paid for already, waits it from the moment its slot
// took the press again (it waits 2 s after the first build), not just for
// the slot; and a gear is picked up.
TEST_F(CCampaignTest, ALatePlayerWaitsFromWhenEachActionBecomesPossible)
{
    ASSERT_NO_FATAL_FAILURE(StartFresh());
    m_pSim->SetDrawing(false);
    constexpr float Delay = 10.0f;
    Sim::SPlayPlan plan;
    plan.m_bGears = true;
    for (const auto& [iColumn, iRow] : {std::pair(5, 2), std::pair(7, 4)})
    {
        Sim::SPlayAction build;
        build.m_strKind = "Build";
        build.m_strElement = "CannonTower";
        build.m_iColumn = iColumn;
        build.m_iRow = iRow;
        plan.m_Actions.push_back(build);
    }
    const SLevel& level = Levels[0];
    m_pPlayer->SetPlan(LevelFile(level), plan);
    m_pPlayer->SetReactionDelay(Delay);
    const size_t uFrom = m_pSim->GetLog().GetEntries().size();
    ASSERT_NO_FATAL_FAILURE(EnterLevel(level));
    // The seconds of play of the player's actions holding the text.
    const auto times = [&](const std::string& _strText)
    {
        std::vector<float> seconds;
        const auto& entries = m_pSim->GetLog().GetEntries();
        const int iStarted = FindLine(m_pSim->GetLog(), "LevelStarted", "", uFrom);
        for (int i = FindLine(m_pSim->GetLog(), "Action", _strText, uFrom); iStarted >= 0 && i >= 0;
             i = FindLine(m_pSim->GetLog(), "Action", _strText, size_t(i) + 1))
            seconds.push_back(float(entries[size_t(i)].m_iStep - entries[size_t(iStarted)].m_iStep) *
                              m_pSim->GetStepTime());
        return seconds;
    };
    ASSERT_TRUE(m_pSim->RunUntil([&] { return times("Build CannonTower").size() >= 2; }, StoryLimit))
        << m_pSim->GetLog().Tail(40);
    const std::vector<float> builds = times("Build CannonTower");
    EXPECT_GE(builds[0], Delay - 0.1f);
    EXPECT_GE(builds[1] - builds[0], Delay) << "the second build followed its slot, not the delay";
    EXPECT_TRUE(m_pSim->RunUntil([&] { return !times("Gear (").empty(); }, StoryLimit))
        << "no gear picked up\n" << m_pSim->GetLog().Tail(40);
}

// A number setting of the environment is read whole, or refused.
TEST(CCampaignSettingTest, ANumberSettingIsReadWholeOrRefused)
{
    const struct
    {
        const char* m_pText;
        bool m_bWhole;
        bool m_bRead;
        double m_dValue;
    } cases[] = {{"5", false, true, 5.0},   {"0.5", false, true, 0.5},  {"0", false, true, 0.0},
                 {"600", false, true, 600.0}, {"30", true, true, 30.0},  {"abc", false, false, 0.0},
                 {"5s", false, false, 0.0}, {"", false, false, 0.0},    {" 5", false, false, 0.0},
                 {"-1", false, false, 0.0}, {"601", false, false, 0.0}, {"nan", false, false, 0.0},
                 {"30.5", true, false, 0.0}};
    for (const auto& test : cases)
    {
        double dValue = -7.0;
        EXPECT_EQ(ReadSetting(test.m_pText, 0.0, 600.0, test.m_bWhole, dValue), test.m_bRead) << test.m_pText;
        EXPECT_EQ(dValue, test.m_bRead ? test.m_dValue : -7.0) << test.m_pText;
    }
}

INSTANTIATE_TEST_SUITE_P(Level, CCampaignTableTest, ::testing::ValuesIn(Levels),
                         [](const ::testing::TestParamInfo<SLevel>& _Info) { return _Info.param.m_strName; });

TEST_F(CCampaignTest, TheFirstLevelsWonRunRepeatsByteForByte)
{
    std::ifstream reference(CampaignFolder() / "L01.log", std::ios::binary);
    ASSERT_TRUE(reference) << "the campaign run left no log of its first level";
    const std::string strReference((std::istreambuf_iterator<char>(reference)), std::istreambuf_iterator<char>());

    Start({});
    LoadPlans();
    AnswerNameBox();
    ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "MainMenuForm", 0, MenuLimit)) << m_pSim->Dump();
    m_pPlayer->Click("MainMenu", "MainMenuForm", "Play");
    ASSERT_EQ(PlayToTheEnd(Levels[0]), TD::LevelEnding::Win) << m_pSim->Dump();
    const int iEnd = FindLine(m_pSim->GetLog(), "LevelChanged", " -> none");
    ASSERT_GE(iEnd, 0);
    std::string strRun;
    for (int j = 0; j <= iEnd; ++j)
        strRun += m_pSim->GetLog().GetEntries()[size_t(j)].m_strLine + "\n";
    EXPECT_TRUE(strRun == strReference) << "the first difference is at byte "
                                        << std::mismatch(strRun.begin(), strRun.end(), strReference.begin(),
                                                         strReference.end())
                                                   .first -
                                               strRun.begin();
}
} // namespace

namespace
{
// The achievements unlocked in the log.
std::set<std::string> Achievements(Sim::CLevelSim& _Sim)
{
    std::set<std::string> unlocked;
    for (const std::string& strLine : _Sim.GetLog().Lines("AchievementUnlocked"))
        unlocked.insert(strLine.substr(strLine.rfind(' ') + 1));
    return unlocked;
}

// The story's end follows the story line. On a copy of the content with a
// level after the story's last (check_added_level.sh makes it, as the
// content's guide says, and runs this on it), from the campaign run's save
// before the former last level: that level is won from Play without ending
// the story (no "StoryDone", no challenge open, Next to the added level); the
// added level plays its own song and its win ends the story ("StoryDone", the
// first challenge level open, no Next, Play opens the level selection). The
// idle player loses the added level.
TEST_F(CCampaignTest, DISABLED_TheStoryGoesOnToAnAddedLevel)
{
    std::vector<SLevel> story;
    const SLevel* pChallenge = nullptr;
    for (const SLevel& level : Levels)
        if (!level.m_bChallenge)
            story.push_back(level);
        else if (!pChallenge)
            pChallenge = &level;
    ASSERT_GE(story.size(), 2u);
    ASSERT_NE(pChallenge, nullptr);
    const SLevel& former = story[story.size() - 2];
    const SLevel& added = story.back();
    // The profile's save holds a record of the level (it is open).
    const auto opened = [this](const SLevel& _Level)
    {
        TD::CTDSaveData data;
        std::string strError;
        EXPECT_TRUE(ReadSave(m_UserFolder / "Saves", data, strError)) << strError;
        return Record(data, LevelFile(_Level)) != nullptr;
    };

    Start(CampaignFolder() / former.m_strName);
    LoadPlans();
    ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "MainMenuForm", 0, MenuLimit)) << m_pSim->Dump();
    m_pPlayer->Click("MainMenu", "MainMenuForm", "Play");
    ASSERT_TRUE(RunUntilLine(*m_pSim, "LevelChanged", former.m_strName, 0, MenuLimit)) << m_pSim->Dump();
    ASSERT_EQ(PlayToTheEnd(former), TD::LevelEnding::Win) << m_pSim->Dump();
    ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "ResultsForm", 0, MenuLimit)) << m_pSim->Dump();
    EXPECT_EQ(Achievements(*m_pSim).count("StoryDone"), 0u);
    EXPECT_TRUE(opened(added)) << "the added level is not unlocked";
    EXPECT_FALSE(opened(*pChallenge)) << "the challenges open before the story's end";
    const fs::path beforeAdded = TestSupport::MakeTempDir("CampaignBeforeAdded");
    CopyFolder(m_UserFolder / "Saves", beforeAdded);

    size_t uFrom = m_pSim->GetLog().GetEntries().size();
    m_pPlayer->Click("MainMenu", "ResultsForm", "Next");
    ASSERT_TRUE(RunUntilLine(*m_pSim, "LevelChanged", added.m_strName, uFrom, MenuLimit)) << m_pSim->Dump();
    ASSERT_TRUE(m_pSim->RunUntil([&] { return m_pSim->GetLevel() != nullptr; }, MenuLimit));
    const std::string strMusic = m_pSim->GetLevel()->GetLevelMusicFileName().GetFullFileName().c_str();
    EXPECT_TRUE(fs::exists(fs::path(ContentDir()) / strMusic)) << strMusic;
    ASSERT_EQ(PlayToTheEnd(added), TD::LevelEnding::Win) << m_pSim->Dump();
    ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "ResultsForm", uFrom, MenuLimit)) << m_pSim->Dump();
    EXPECT_EQ(Achievements(*m_pSim).count("StoryDone"), 1u);
    EXPECT_TRUE(opened(*pChallenge)) << "the story's end opens no challenge";
    GUI::CForm* pResults = MenuForm("ResultsForm");
    ASSERT_NE(pResults, nullptr);
    EXPECT_FALSE(pResults->GetChild(Base::CCRCString("Next"))->IsVisible());
    ClickThen("MainMenu", "ResultsForm", "Menu", "MainMenuForm");
    ClickThen("MainMenu", "MainMenuForm", "Play", "LevelSelectForm");

    // The idle player, from the save made before the added level.
    m_pPlayer.reset();
    m_pSim.reset();
    Start(beforeAdded);
    ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "MainMenuForm", 0, MenuLimit)) << m_pSim->Dump();
    uFrom = m_pSim->GetLog().GetEntries().size();
    m_pPlayer->Click("MainMenu", "MainMenuForm", "Play");
    ASSERT_TRUE(RunUntilLine(*m_pSim, "LevelChanged", added.m_strName, uFrom, MenuLimit)) << m_pSim->Dump();
    EXPECT_EQ(PlayToTheEnd(added), TD::LevelEnding::Lose) << m_pSim->Dump();
    std::error_code ignored;
    fs::remove_all(beforeAdded, ignored);
}

// The content guide's step for a new level's plays and row
// (tools/content/README.md, "A new level after the last", step 6), followed
// as written, fits the table: its example row gives one bound for each
// player of Players, the columns it lists are the table's, and it names the
// play of each player that has no Any.play, as the added level's files
// (tests/data/campaign/AddedLevel) hold them.
TEST(CCampaignGuideTest, TheGuidesNewLevelRowAndPlaysFitTheTable)
{
    const fs::path source = QM_SOURCE_DIR;
    std::ifstream file(source / "tools/content/README.md", std::ios::binary);
    const std::string strGuide((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t uStep = strGuide.find("6. **Its plays and its row**");
    ASSERT_NE(uStep, std::string::npos) << "the guide has no step \"Its plays and its row\"";
    const std::string strStep = strGuide.substr(uStep, strGuide.find('\n', uStep) - uStep);

    const size_t uRow = strStep.find("{\"L06\", ");
    ASSERT_NE(uRow, std::string::npos) << strStep;
    const size_t uBounds = strStep.find('{', uRow + 1);
    const std::string strBounds = strStep.substr(uBounds, strStep.find('}', uBounds) - uBounds);
    const auto uQuotes = std::count(strBounds.begin(), strBounds.end(), '"');
    std::string strColumns;
    for (const SPlayer& player : Players)
        strColumns += (strColumns.empty() ? "" : ", ") + std::string(player.m_strName);
    EXPECT_EQ(size_t(uQuotes / 2), std::size(Players))
        << "the guide's example row " << strBounds << "} gives " << uQuotes / 2 << " bounds for the table's "
        << std::size(Players) << " players (" << strColumns << ")";
    EXPECT_NE(strStep.find("(" + strColumns + ")"), std::string::npos)
        << "the guide's step does not list the table's columns in order: (" << strColumns << ")";

    for (const SPlayer& player : Players)
    {
        if (!player.m_pFolder || fs::exists(fs::path(QM_PLAYS_DIR) / player.m_pFolder / "Any.play"))
            continue;
        const std::string strPlay = std::string("tests/sim/plays/") + player.m_pFolder + "/L06.play";
        EXPECT_NE(strStep.find("`" + strPlay + "`"), std::string::npos) << "the guide's step does not name " << strPlay;
        EXPECT_TRUE(fs::exists(source / "tests/data/campaign/AddedLevel/plays" / player.m_pFolder / "L06.play"))
            << "the added level (tests/data/campaign/AddedLevel) has no play " << strPlay;
    }
}

// The level's own test (campaign_<level>, the one the guide has a designer
// run) holds every bound of the level's row: each player of the table plays
// in it at least once, none only in the rates test.
TEST(CCampaignGuideTest, TheLevelsOwnTestPlaysEveryPlayerOfTheTable)
{
    for (size_t i = 0; i < std::size(Players); ++i)
        EXPECT_TRUE(!IsVaried(i) || std::any_of(std::begin(Variations), std::end(Variations),
                                                [i](const SVariation& _Run)
                                                { return _Run.m_uPlayer == i && !IsOfTheRatesTest(_Run); }))
            << Players[i].m_strName << " plays only in the rates test (campaign_<level>_rates)";
}

// A tool for writing play files and tuning levels, not run by ctest: plays
// one level (QM_PLAY_LEVEL, default L01) with the play file of a player
// (QM_PLAY_PLAYER, default sensible) on a fresh profile, the level unlocked by
// hand, and writes the log to QM_PLAY_LOG when set. With QM_PLAY_IDLE set the
// idle player plays it; QM_PLAY_NO_TOOLS drops the tools' standing orders,
// QM_PLAY_WITHOUT=<element> leaves an element out of the play; QM_PLAY_STEP
// (frames a second) changes the frame rate and QM_PLAY_DELAY (seconds) gives
// the player a reaction delay. It prints the level's ending, cows kept and
// seconds.
//   QM_PLAY_LEVEL=L03 campaign_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*DISABLED_PlayOneLevel'
TEST_F(CCampaignTest, DISABLED_PlayOneLevel)
{
    const char* pName = std::getenv("QM_PLAY_LEVEL");
    const std::string strName = pName ? pName : "L01";
    const SLevel* pLevel = nullptr;
    for (const SLevel& level : Levels)
        if (strName == level.m_strName)
            pLevel = &level;
    ASSERT_NE(pLevel, nullptr) << strName;
    const bool bIdle = std::getenv("QM_PLAY_IDLE") != nullptr;
    const char* pPlayer = std::getenv("QM_PLAY_PLAYER");
    const char* pStep = std::getenv("QM_PLAY_STEP");
    double dRate = 0.0;
    ASSERT_TRUE(!pStep || ReadSetting(pStep, 15.0, 1000.0, true, dRate))
        << "QM_PLAY_STEP is whole frames a second, 15 to 1000: " << pStep;
    const int iRate = int(dRate);
    const char* pDelay = std::getenv("QM_PLAY_DELAY");
    double dDelay = 0.0;
    ASSERT_TRUE(!pDelay || ReadSetting(pDelay, 0.0, 600.0, false, dDelay))
        << "QM_PLAY_DELAY is seconds, 0 to 600: " << pDelay;
    const float fDelay = float(dDelay);
    Start({}, Sim::DefaultSeed, pStep ? 1.0f / float(iRate) : Sim::StepTime);
    m_pPlayer->SetReactionDelay(fDelay);
    const char* pWithout = std::getenv("QM_PLAY_WITHOUT");
    const SPlayer player{"", bIdle ? nullptr : pPlayer ? pPlayer : "sensible", std::getenv("QM_PLAY_NO_TOOLS") == nullptr,
                         false};
    Sim::SPlayPlan plan;
    std::string strError;
    ASSERT_TRUE(PlanOf(player, *pLevel, plan, strError)) << strError;
    m_pPlayer->SetPlan(LevelFile(*pLevel), pWithout ? plan.Without(pWithout) : plan);
    AnswerNameBox();
    ASSERT_TRUE(RunUntilLine(*m_pSim, "Screen", "MainMenuForm", 0, MenuLimit)) << m_pSim->Dump();
    TD::CTDLevelInfo* pInfo = LevelInfo(*m_pSim, *pLevel);
    ASSERT_NE(pInfo, nullptr);
    pInfo->Unlock();
    if (GUI::CForm* pMenu = MenuForm("MainMenuForm"))
        pMenu->Hide();
    m_pSim->Game().SetCurrentLevel(pInfo);
    const TD::LevelEnding::Type eEnding = PlayToTheEnd(*pLevel);
    if (const char* pLog = std::getenv("QM_PLAY_LOG"))
        std::ofstream(pLog, std::ios::binary) << m_pSim->GetLog().Text() << "\n" << m_pSim->Dump();
    const SResult result = ResultOf(*m_pSim, 0);
    std::cout << strName << " " << (bIdle ? "idle" : pPlayer ? pPlayer : "sensible")
              << (std::getenv("QM_PLAY_NO_TOOLS") ? " without tools" : "")
              << (pWithout ? std::string(" without ") + pWithout : "")
              << (pStep ? std::string(" at ").append(std::to_string(iRate)).append(" fps") : "")
              << (fDelay > 0.0f ? std::string(" ").append(pDelay).append(" s late") : "")
              << ": "
              << (eEnding == TD::LevelEnding::Win ? "won" : "lost") << ", " << result.m_iCows << " cows kept, "
              << result.m_fSeconds << " s of play, " << m_pPlayer->GetPendingActions() << " actions pending"
              << std::endl;
}
} // namespace
