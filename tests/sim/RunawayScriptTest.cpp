// Scripts that never end, planted in a copy of the built content set where the
// engine and the script library run them rather than a watched call of the
// game's: Barney's default state's constructor (an object the engine makes as
// the level starts), a state pushed from the level's main (a constructor run
// inside main's call), a local object's destructor in main, a global's
// initialiser (the level program's build, on the loading screen) and a
// garbage cycle's destructor (the frame's collection). The game plays the
// first story level as a player starts it (unchecked content, as with
// "-unsafe"); each planted loop is stopped within the time limit and a second
// after it began (in the thread's own time, its CPU time, which a loaded
// machine does not stretch), the report leads with the loop's place, and the
// game ends with the status 1 and the log's last line.

#include "scripting/ScriptLimits.h"

#include "ui/Form.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include "tests/support/CheckFailure.h"
#include "tests/support/CpuTime.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;
constexpr std::chrono::milliseconds Limit{1000};

struct SPlant
{
    const char* m_pName;
    // The script file under Data/, the text after which the lines go, the
    // lines, and a script appended to the file.
    const char* m_pFile;
    const char* m_pAfter;
    const char* m_pInserted;
    const char* m_pAppended;
    // The looping function's declaration as reports name it.
    const char* m_pFunction;
};

const SPlant Plants[] = {
    {"barney_constructor", "Scripts/Level/LevelCommon.zkass", "    BarneyIdle()\n    {\n",
     "        Trace(\"Planted\");\n        while (true) {}\n", "", "BarneyIdle::BarneyIdle()"},
    {"pushed_state", "Levels/L01/L01.zkass", "    LevelBegin();\n",
     "    GetGame().GetLevel().GetBarney().PushState(\"Stuck\");\n",
     "class Stuck\n{\n    Stuck()\n    {\n        Trace(\"Planted\");\n        while (true) {}\n    }\n}\n",
     "Stuck::Stuck()"},
    {"destructor_in_main", "Levels/L01/L01.zkass", "    LevelBegin();\n", "    {\n        Stuck s;\n    }\n",
     "class Stuck\n{\n    ~Stuck()\n    {\n        Trace(\"Planted\");\n        while (true) {}\n    }\n}\n",
     "Stuck::~Stuck()"},
    {"global_initialiser", "Levels/L01/L01.zkass", "", "",
     "int Forever()\n{\n    Trace(\"Planted\");\n    while (true) {}\n    return 0;\n}\nint g_Forever = Forever();\n",
     "int Forever()"},
    {"garbage_cycle", "Levels/L01/L01.zkass", "    LevelBegin();\n",
     "    {\n        Stuck a;\n        Stuck b;\n        @a.m_Other = b;\n        @b.m_Other = a;\n    }\n",
     "class Stuck\n{\n    Stuck@ m_Other;\n    ~Stuck()\n    {\n        Trace(\"Planted\");\n        while (true) {}\n"
     "    }\n}\n",
     "Stuck::~Stuck()"},
};

std::string ReadText(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The content set with the plant in its file; the expected place of the
// loop ("<file>(<line>) : <function>").
std::string Plant(const SPlant& _Plant, const std::string& _strRoot)
{
    fs::remove_all(_strRoot + "/Data");
    fs::copy(std::string(QM_CONTENT_DIR) + "/Data", _strRoot + "/Data", fs::copy_options::recursive);
    const std::string strPath = _strRoot + "/Data/" + _Plant.m_pFile;
    std::string strText = ReadText(strPath);
    if (*_Plant.m_pAfter)
    {
        const size_t uAt = strText.find(_Plant.m_pAfter);
        if (uAt == std::string::npos)
            return "";
        strText.insert(uAt + std::strlen(_Plant.m_pAfter), _Plant.m_pInserted);
    }
    strText += _Plant.m_pAppended;
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << strText;
    const size_t uLoop = strText.find("while (true) {}");
    const long lLine = 1 + std::count(strText.begin(), strText.begin() + long(uLoop), '\n');
    return fs::path(strPath).filename().string() + "(" + std::to_string(lLine) + ") : " + _Plant.m_pFunction;
}

// The thread's CPU time when the planted script began (its trace); negative
// before. The loop, the stop and the report run on that thread.
std::chrono::nanoseconds g_PlantedAt{-1};

// Notes when the planted script began.
class CPlantedTrace : public Base::CLogger::LineSubscriber
{
public:
    void operator()(const Base::CString& _strLine) override
    {
        if (_strLine.find("Planted") != std::string::npos && g_PlantedAt.count() < 0)
            g_PlantedAt = TestSupport::ThreadCpuTime();
    }
};

// Says on stderr whether the stop came in time, then lets the game's own stop
// (the error report, the log's last line, the status 1) follow.
void OnFailedCheck(const char* /*_pReport*/)
{
    const auto spent = TestSupport::ThreadCpuTime() - g_PlantedAt;
    if (g_PlantedAt.count() >= 0 && spent <= Limit + std::chrono::seconds(1))
        std::fprintf(stderr, "stopped in time\n");
    else
        std::fprintf(stderr, "stopped after %lld ms of the thread's time since the planted script began\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()));
}

// The game on the planted content: the name box, then Play, then frames
// until it stops (it never returns).
[[noreturn]] void PlayPlanted(const std::string& _strRoot)
{
    Base::SetFailedCheckHandler(&OnFailedCheck);
    Scripting::SetCallTimeLimit(Limit);
    CPlantedTrace trace;
    Base::CLogger::GetInstance().SubscribeToLines(&trace);
    TestSupport::CHeadlessGame* pGame = TestSupport::CHeadlessGame::Create();
    pGame->SetDataRoot(_strRoot);
    pGame->SetResourceCheck(Engine::ResourceCheck::None);
    if (!pGame->InitFull())
        std::_Exit(2);
    TestSupport::CScreenDriver driver(*pGame);
    pGame->RunStartUp();
    if (!driver.WaitFor("Screen VunInputBox"))
        std::_Exit(3);
    driver.Type("Ann");
    driver.Click(*TestSupport::CScreenDriver::Child(TestSupport::CScreenDriver::Dialog("InputBox"), "Ok"));
    if (!driver.WaitFor("Screen MainMenuForm"))
        std::_Exit(4);
    driver.Click(*TestSupport::CScreenDriver::Child(TestSupport::CScreenDriver::Form("MainMenu", "MainMenuForm"),
                                                      "Play"));
    pGame->RunUntil([] { return false; }, 64 * 60);
    std::_Exit(5);
}
} // namespace

TEST(RunawayScriptTest, EachPlantedLoopEndsTheGameWithItsPlace)
{
    // A child of its own for each case: the game's threads do not survive a fork.
    struct SThreadsafeDeathTests
    {
        std::string m_strStyle = GTEST_FLAG_GET(death_test_style);
        SThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
        ~SThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, m_strStyle); }
    } threadsafe;
    // The death test's child runs this test again: it finds the folder of the
    // parent's case through the environment.
    const char* pChildRoot = std::getenv("QM_RUNAWAY_ROOT");
    const std::string strRun = pChildRoot ? "" : TestSupport::MakeTempDir("runaway");
    for (const SPlant& plant : Plants)
    {
        SCOPED_TRACE(plant.m_pName);
        const std::string strRoot = pChildRoot ? std::string(pChildRoot) : strRun + "/" + plant.m_pName;
        fs::create_directories(strRoot);
        const std::string strPlace = Plant(plant, strRoot);
        ASSERT_NE(strPlace, "");
        const TestSupport::CScopedEnv root("QM_RUNAWAY_ROOT", strRoot);
        const TestSupport::CScopedEnv user("QUILLMOOR_USER_DIR", strRoot + "/user");
        EXPECT_EXIT(PlayPlanted(strRoot), testing::ExitedWithCode(1), "stopped in time");

        const std::string strLog = ReadText(strRoot + "/user/event.log");
        EXPECT_NE(strLog.find("[Assert][Error] " + strPlace + "\nr == AngelScript::asEXECUTION_FINISHED failed\n"
                              " An error occurred. Please correct the code and try again.\nThe script ran longer "
                              "than 1000 ms"),
                  std::string::npos)
            << strLog.substr(strLog.size() > 3000 ? strLog.size() - 3000 : 0);
        EXPECT_TRUE(strLog.ends_with("[System][Error] Application ended by a failed check (exit code 1)\r\n"))
            << strLog.substr(strLog.size() > 3000 ? strLog.size() - 3000 : 0);
    }
}
