// The game's script API on the real script library: the pass registers
// without error after the engine's types, refusals are logged, and scripts
// read the game, the level, the map, the story line and the saves and handle
// the game's events, on a level made in memory.

#include "tests/towerdefense/level/LevelTestSupport.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/player/CowBell.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"
#include "towerdefense/level/TDScriptAPI.h"

#include "game/Achievement.h"
#include "game/ProfileManager.h"
#include "game/ProgressionData.h"

#include "scripting/AngelScriptCompiler.h"
#include "scripting/ScriptTypeRegistrar.h"

#include "engine/animation/RtcPlayer.h"
#include "engine/app/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceHandle.h"
#include "engine/render/Material.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/FileName.h"
#include "foundation/String.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/ScriptModuleFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Scripting::CScriptTypeRegistrar;

// Free function behind the script's opEquals: the script object arrives as one of the two strings.
// AngelScript routes both == and != through opEquals, so every string comparison in the test
// scripts ends here.
bool StringEquals(const Base::CString& _strLeft, const Base::CString& _strRight)
{
    return _strLeft == _strRight;
}

// The types of the engine's API that the game's declarations name, as the
// engine's pass registers them (with the few members these tests use); the
// names in _Skip are left out.
void RegisterEngineTypes(Scripting::CAngelScriptCompiler& _Compiler, const std::vector<std::string>& _Skip = {})
{
    // Linear search, with an empty _Skip (the default) letting every name through. CString is
    // registered without asking, since declarations further down need it whatever is skipped.
    auto wanted = [&](const std::string& _strName)
    { return std::find(_Skip.begin(), _Skip.end(), _strName) == _Skip.end(); };
    // Enums and interfaces are registered on the raw engine below; object types go through the
    // registrar.
    AS::asIScriptEngine* pEngine = _Compiler.GetEngine();

    // CString has to come first: AngelScript refuses a declaration that names an unknown type, and
    // GetFullFileName below returns a CString.
    CScriptTypeRegistrar<Base::CString> string(_Compiler, "CString");
    string.RegisterStringType();
    // The cast picks the copy assignment by its exact signature, as the address of an overloaded
    // member is ambiguous without a target type.
    string.RegisterMethod("CString& opAssign(const CString&in)",
                          static_cast<Base::CString& (Base::CString::*)(const Base::CString&)>(&Base::CString::operator=));
    string.RegisterObjectFunction("bool opEquals(const CString&in) const", &StringEquals);

    if (wanted("CFloat2"))
    {
        // The properties are byte offsets into the native struct, so a script reads and writes the
        // real fields. OnMoved in the event test depends on this when it reads p.x and p.y of the
        // position it is handed.
        CScriptTypeRegistrar<Maths::CFloat2> float2(_Compiler, "CFloat2");
        float2.RegisterValueType(true);
        float2.RegisterProperty("float x", int(offsetof(Maths::CFloat2, x)));
        float2.RegisterProperty("float y", int(offsetof(Maths::CFloat2, y)));
    }
    if (wanted("CFileName"))
    {
        // Registered by value, which lets a script hold a file name as a plain global. The story
        // line test relies on that: it assigns g_File from C++ and has the script pass it on.
        CScriptTypeRegistrar<Base::CFileName> fileName(_Compiler, "CFileName");
        fileName.RegisterValueType(false);
        fileName.RegisterMethod("CString GetFullFileName() const", &Base::CFileName::GetFullFileName);
    }
    // The script's CMaterial is the typed resource handle, held by value, and not the material
    // object itself.
    if (wanted("CMaterial"))
        CScriptTypeRegistrar<Engine::CTypedResourceHandle<Engine::CMaterial>>(_Compiler, "CMaterial")
            .RegisterValueType(false);
    // From here on the reference types get a name and no members. That is enough for a declaration
    // to take or return a handle to them.
    if (wanted("CLocalizer"))
        CScriptTypeRegistrar<Engine::CLocalizer>(_Compiler, "CLocalizer").RegisterReferenceType();
    if (wanted("CRtcPlayer"))
        CScriptTypeRegistrar<Engine::CRtcPlayer>(_Compiler, "CRtcPlayer").RegisterReferenceType();
    if (wanted("CSoundPlayer"))
        CScriptTypeRegistrar<Engine::CSoundPlayer>(_Compiler, "CSoundPlayer").RegisterReferenceType();
    // The script name differs from the class: CMouseInfo stands for Engine::CMouse, as
    // CKeyboardInfo does for Engine::CKeyboard. Entries of _Skip must use the script name.
    if (wanted("CMouseInfo"))
        CScriptTypeRegistrar<Engine::CMouse>(_Compiler, "CMouseInfo").RegisterReferenceType();
    // The enum has no values here; declarations need only its name, and no script in these tests
    // uses a button.
    if (wanted("MouseButton"))
        pEngine->RegisterEnum("MouseButton");
    if (wanted("CKeyboardInfo"))
        CScriptTypeRegistrar<Engine::CKeyboard>(_Compiler, "CKeyboardInfo").RegisterReferenceType();
    if (wanted("ScanCode"))
        pEngine->RegisterEnum("ScanCode");
    if (wanted("CAchievementManager"))
        CScriptTypeRegistrar<Game::CAchievementManager>(_Compiler, "CAchievementManager").RegisterReferenceType();
    if (wanted("CProfileManager"))
        CScriptTypeRegistrar<Game::CProfileManager>(_Compiler, "CProfileManager").RegisterReferenceType();
    // An interface without methods, so a script class could implement it without having to supply
    // anything.
    if (wanted("IEventHandler"))
        pEngine->RegisterInterface("IEventHandler");
}

// Puts the script module support on top of the level flow fixture, so one test can start a real
// level and run script functions against it. Each test builds its module once, then calls
// functions in it by name and reads results through the return value or the module's globals.
class TDScriptAPITest : public TestSupport::CScriptModuleTest<LevelTest::CLevelFlowTest>
{
protected:
    // The order matters: the game's declarations name types of the engine pass, and swapping the
    // two lines leads to the case at the end of RefusedRegistrationsAreLoggedAsErrors, where the
    // game's API is left out.
    void RegisterPasses(Scripting::CAngelScriptCompiler& _Compiler) override
    {
        RegisterEngineTypes(_Compiler);
        TD::RegisterTDScriptAPI(_Compiler);
    }

    AS::asIScriptEngine* Engine() const { return ScriptEngine(); }

    // Builds the script; false (with the compile messages logged) when it fails.
    bool Build(const std::string& _strScript) { return BuildModule("test", _strScript); }

    // Runs the function; calls the reader with the finished context.
    template <class F> void Run(const char* _pFunction, F&& _Read)
    {
        // The preparation step is empty because the functions run through here take no arguments.
        // A script that needs input gets it through a global instead.
        RunFunction(
            _pFunction, [](AS::asIScriptContext&) {},
            [&](AS::asIScriptContext& _Context, int _iResult)
            {
                // The reader is skipped when the call did not finish, for instance after a script
                // exception. RunValue and RunHandle then return the value they started with.
                if (ExpectFinished(_Context, _iResult, _pFunction))
                    _Read(_Context);
            });
    }
    // Returns the script function's result as 32 bits, with script booleans compared to 0 and 1 by
    // the callers.
    uint32_t RunValue(const char* _pFunction)
    {
        // The start value matches none of the results expected in this test file, so a call that
        // did not finish cannot pass for a real 0 or 1.
        uint32_t uValue = 0xDEADBEEF;
        Run(_pFunction, [&](AS::asIScriptContext& _Context) { uValue = uint32_t(_Context.GetReturnDWord()); });
        return uValue;
    }
    // Null means either that the script returned null or that it did not finish, so a caller has
    // to rule out null before comparing addresses.
    void* RunHandle(const char* _pFunction)
    {
        void* pObject = nullptr;
        Run(_pFunction, [&](AS::asIScriptContext& _Context) { pObject = _Context.GetReturnAddress(); });
        return pObject;
    }
    // Gives a reference into the module's own memory, so writing through it changes the script's
    // variable. T must match how the script stores the global: int for an int, void* for a handle,
    // the native class for a value type.
    template <class T> T& Global(const char* _pName) { return ScriptGlobal<T>(_pName); }

    // A level with two cows, the first of a story line of two, started.
    TD::CLevel* StartLevel()
    {
        // Both tiles carry the spawn flag and the pasture flag. No tile is marked for a barn or a
        // ship, and the tests count on getting null for those two.
        const TD::CTileFlag& cowSpawn = TD::GetTileFlagCowSpawn();
        const TD::CTileFlag& pasture = TD::GetTileFlagPasture();
        auto map = Map(3, 2, {{{0, 0}, {&cowSpawn, &pasture}}, {{0, 2}, {&cowSpawn, &pasture}}});
        LevelData(map);
        StoryLine({"Data\\Test.tvklevel", "Data\\Other.tvklevel"});
        // The result may be null when the start fails, which is why the callers assert on it
        // before going on. Starting also counts as one play of the first step, so its m_PlayCount
        // is 1 from here.
        return m_pGame->StartLevel(Info(0));
    }

};

// Checks the registration twice over: first that the pass logs no error, then that a script can
// really use what was registered. The fixture's own compiler is already set up when the body
// begins, so its messages can no longer be captured from here.
TEST_F(TDScriptAPITest, ThePassRegistersWithoutErrorAndAScriptNamingEveryTypeBuilds)
{
    // A second compiler, watched from its start.
    TestSupport::CLogLines lines;
    Scripting::CAngelScriptCompiler compiler;
    ASSERT_TRUE(compiler.Init());
    RegisterEngineTypes(compiler);
    TD::RegisterTDScriptAPI(compiler);
    // The message is evaluated only when the check fails. The count is then above zero, so there
    // is a first line for front() to return.
    EXPECT_EQ(lines.Count("", "Error"), 0) << lines.m_Lines.front();
    compiler.Shutdown();

    // The handles are all null, so Casts proves that the conversions to the base classes compile
    // and that casting a null handle gives null. CDeckElementTemplate is the one global held by
    // value, which makes the script construct it. Lose and Win are written without the enum's name
    // and Restart and End with it, to cover both forms.
    ASSERT_TRUE(Build(R"(
        CBarn@ barn; CShip@ ship; CMap@ map; CLevelInfo@ info; CLevel@ level; CStoryLine@ story;
        CChallengeCategoryInfo@ categoryInfo; CChallengeCategory@ category; CChallengeCategories@ categories;
        CSave@ save; CSaveManager@ saves; CGame@ game; CDeckElement@ element; CDeckObject@ object;
        CEngineTower@ tower; CAlien@ alien; CBarney@ barney; CCow@ cow; CPortal@ portal; CPlayer@ player;
        CPlayerTool@ tool; CZapper@ zapper; CBuildTower@ buildTower; CBomb@ bomb; CDeckElementTemplate deckTemplate;
        int Ending(LevelEnding e) { return int(e); }
        int EndingLose() { return Ending(Lose); }
        int EndingWin() { return Ending(Win); }
        int EndingRestart() { return Ending(LevelEnding::Restart); }
        int EndingEnd() { return Ending(LevelEnding::End); }
        // Casts between the deck and tool classes.
        bool Casts()
        {
            CDeckElement@ e = tower;
            CDeckObject@ o = bomb;
            CPlayerTool@ t = zapper;
            @t = buildTower;
            return cast<CEngineTower>(e) is null && cast<CZapper>(t) is null && o is null;
        }
    )"));
    // Scripts see the endings as plain numbers, 0 to 3 in this order. Reordering LevelEnding would
    // change what existing scripts receive, and fails here.
    EXPECT_EQ(RunValue("EndingLose"), 0u);
    EXPECT_EQ(RunValue("EndingWin"), 1u);
    EXPECT_EQ(RunValue("EndingRestart"), 2u);
    EXPECT_EQ(RunValue("EndingEnd"), 3u);
    EXPECT_EQ(RunValue("Casts"), 1u);

    // The spellings scripts are written against.
    for (const char* pDeclaration :
         {"uint GetChallengeCatergoryInfoCount() const", "uint32 GetLevelInfoCount() const"})
    {
        // The misspelling itself selects the type: the declaration containing "Catergory" is
        // looked up on CChallengeCategories, the other on CStoryLine. A declaration added to the
        // list needs a matching choice here.
        const AS::asITypeInfo* pType = Engine()->GetTypeInfoByName(
            std::string(pDeclaration).find("Catergory") != std::string::npos ? "CChallengeCategories" : "CStoryLine");
        ASSERT_NE(pType, nullptr);
        // The lookup compares the whole signature, so a changed return type or a lost const fails
        // as well as a changed name. AngelScript treats uint and uint32 as the same type.
        EXPECT_NE(pType->GetMethodByDecl(pDeclaration), nullptr) << pDeclaration;
    }
}

TEST_F(TDScriptAPITest, RefusedRegistrationsAreLoggedAsErrors)
{
    // Without one engine type: each declaration naming it is refused, each
    // refusal logged, then counted.
    {
        TestSupport::CLogLines lines;
        Scripting::CAngelScriptCompiler compiler;
        ASSERT_TRUE(compiler.Init());
        // One type is enough to show the chain: the missing name is reported, then the
        // declarations that use it, then a single closing line.
        RegisterEngineTypes(compiler, {"CKeyboardInfo"});
        TD::RegisterTDScriptAPI(compiler);
        EXPECT_EQ(lines.Count("the script type CKeyboardInfo is not registered before the game's API", "Error"), 1);
        // At least one, as several declarations may mention the key event; the other two lines are
        // expected exactly once.
        EXPECT_GE(lines.Count("ApplicationKeyEvent", "Error"), 1);
        EXPECT_EQ(lines.Count("script projects will not build", "Error"), 1);
        compiler.Shutdown();
    }
    // No engine API at all: the game's is left out, said at Information.
    {
        TestSupport::CLogLines lines;
        Scripting::CAngelScriptCompiler compiler;
        ASSERT_TRUE(compiler.Init());
        TD::RegisterTDScriptAPI(compiler);
        EXPECT_EQ(lines.Count("the engine's script API is not registered", "Information"), 1);
        // Not even the central type exists afterwards, so the pass stops before registering the
        // game's classes instead of leaving half an API behind.
        EXPECT_EQ(compiler.GetEngine()->GetTypeInfoByName("CGame"), nullptr);
        compiler.Shutdown();
    }
}

TEST_F(TDScriptAPITest, ScriptsReadTheLevelTheMapTheStoryLineAndTheSaves)
{
    TD::CLevel* pLevel = StartLevel();
    ASSERT_NE(pLevel, nullptr);
    TD::CTDLevelInfo& info = *Info(0);
    // Each field gets a different value, so a property bound to the wrong offset shows up as a
    // wrong number. m_PlayCount is left alone; the 1 read later comes from starting the level.
    info.m_KilledCount = 77;
    info.m_CogSpent = 12;
    info.m_TimePlayed = 123456;
    info.m_BestScore = 9;
    info.m_LastBestScore = 4;

    ASSERT_TRUE(Build(R"(
        CLevel@ Level() { return GetGame().GetLevel(); }
        bool SameInfo() { return Level().GetLevelInfo() is GetGame().GetStoryLine().GetLevelInfo(0); }
        uint Cows() { return Level().GetMap().GetCowCount(); }
        bool CowsFound() { return Level().GetMap().GetCow(0) !is null && Level().GetMap().GetCow(1) !is null; }
        bool Active() { return Level().IsActive(); }
        bool NoBarnNoShip() { return Level().GetBarn() is null && Level().GetShip() is null; }
        uint PlayCount() { return GetGame().GetStoryLine().GetLevelInfo(0).m_PlayCount; }
        uint Killed() { return GetGame().GetStoryLine().GetLevelInfo(0).m_KilledCount; }
        uint Spent() { return GetGame().GetStoryLine().GetLevelInfo(0).m_CogSpent; }
        uint Time() { return GetGame().GetStoryLine().GetLevelInfo(0).m_TimePlayed; }
        uint Best() { return GetGame().GetStoryLine().GetLevelInfo(0).m_BestScore * 10
                             + GetGame().GetStoryLine().GetLevelInfo(0).m_LastBestScore; }
        uint Steps() { return GetGame().GetStoryLine().GetLevelInfoCount(); }
        int IndexOfSecond()
        {
            CStoryLine@ story = GetGame().GetStoryLine();
            return story.GetLevelIndex(story.GetLevelInfo(1).GetLevelName());
        }
        bool SecondName() { return GetGame().GetStoryLine().GetLevelInfo(1).GetLevelName().GetFullFileName()
                                   == "Data\\Other.tvklevel"; }
        // Progress past the last step: the step stays, the story line is over.
        bool ProgressToTheEnd()
        {
            CStoryLine@ story = GetGame().GetStoryLine();
            story.Progress();
            if (story.IsOver()) return false;
            story.Progress();
            return story.IsOver() && story.GetCurrentLevelInfo() is story.GetLevelInfo(1);
        }
        bool CategoriesLocked() { return GetGame().GetChallengeCategories().AreLocked()
                                         && GetGame().GetChallengeCategories().GetChallengeCatergoryInfoCount() == 0
                                         && GetGame().GetChallengeCategories().GetCurrentChallengeCategoryInfo() is null; }
        bool Version() { return GetGame().GetVersion() == "1.0.1"; }
        CSaveManager@ Saves() { return GetGame().GetSaveManager(); }
        CProfileManager@ Profiles() { return GetGame().GetProfileManager(); }
        // 0 when every step holds, else the number of the first that fails.
        int SavesMadeAndFound()
        {
            CSaveManager@ saves = GetGame().GetSaveManager();
            if (saves.GetSaveCount() != 0 || saves.GetCurrentSave() !is null) return 1;
            CSave@ alice = saves.CreateNewSave("Alice");
            if (alice is null || alice.GetName() != "Alice") return 2;
            // A name no save has, and null, change nothing.
            CSave@ current = saves.GetCurrentSave();
            saves.SetAsCurrentSave("Nobody");
            saves.SetAsCurrentSave(null);
            if (saves.GetCurrentSave() !is current) return 3;
            saves.SetAsCurrentSave("Alice");
            if (saves.GetCurrentSave() !is alice) return 4;
            saves.DeleteSave(saves.GetSaveCount());
            if (saves.GetSaveCount() != 1 || saves.GetSave(0) !is alice) return 5;
            if (!saves.DoesSaveExist("Alice") || saves.DoesSaveExist("alice")) return 6;
            if (saves.GetNewestSave() !is alice) return 7;
            // Its file goes with it (the user folder outlives the test).
            saves.DeleteSave(0);
            if (saves.GetSaveCount() != 0 || saves.DoesSaveExist("Alice")) return 8;
            return 0;
        }
    )"));
    EXPECT_EQ(RunValue("SameInfo"), 1u);
    // The first check ties the script's count to the native one, the second ties both to the two
    // spawn tiles of the map.
    EXPECT_EQ(RunValue("Cows"), pLevel->GetMap()->GetCowCount());
    EXPECT_EQ(RunValue("Cows"), 2u);
    EXPECT_EQ(RunValue("CowsFound"), 1u);
    EXPECT_EQ(RunValue("Active"), 1u);
    EXPECT_EQ(RunValue("NoBarnNoShip"), 1u);
    EXPECT_EQ(RunValue("PlayCount"), 1u);
    EXPECT_EQ(RunValue("Killed"), 77u);
    EXPECT_EQ(RunValue("Spent"), 12u);
    EXPECT_EQ(RunValue("Time"), 123456u);
    // 9 * 10 + 4: the two scores land in different digits, so mixing them up would give 49.
    EXPECT_EQ(RunValue("Best"), 94u);
    EXPECT_EQ(RunValue("Steps"), 2u);
    // A round trip: the name of step 1 is taken from the story line and looked up again, which
    // must lead back to 1.
    EXPECT_EQ(RunValue("IndexOfSecond"), 1u);
    EXPECT_EQ(RunValue("SecondName"), 1u);
    // This call changes the story line. From step 0 the first Progress moves to step 1, which is
    // not yet the end; the second finds no further step, so the index stays at 1 and IsOver turns
    // true.
    EXPECT_EQ(RunValue("ProgressToTheEnd"), 1u);
    EXPECT_EQ(Game().GetStoryLine()->GetCurrentIndex(), 1u);
    // No categories were loaded in this test, so they are locked, count zero and have no current
    // one.
    EXPECT_EQ(RunValue("CategoriesLocked"), 1u);
    // The script compares with a literal, so a change of the game's version has to be made there
    // too.
    EXPECT_EQ(RunValue("Version"), 1u);

    // One manager, seen as the game's saves and as the game layer's profiles.
    void* pSaves = RunHandle("Saves");
    ASSERT_NE(pSaves, nullptr);
    // The script library handles objects as bare addresses, so the handle typed as CSaveManager
    // and the one typed as CProfileManager must carry the same address to be one object to a
    // script.
    EXPECT_EQ(pSaves, static_cast<void*>(Game().GetProfileManager()));
    EXPECT_EQ(RunHandle("Profiles"), pSaves);
    // Step 1 expects no saves at all, so the last step has to remove the one it made. In step 5
    // the index passed to DeleteSave equals the count, 1, which is just past the end and must
    // delete nothing.
    EXPECT_EQ(RunValue("SavesMadeAndFound"), 0u);
}

TEST_F(TDScriptAPITest, ScriptHandlersRunWhenTheGamesEventsAreRaised)
{
    TD::CLevel* pLevel = StartLevel();
    ASSERT_NE(pLevel, nullptr);
    // The handlers are kept in globals because unregistering needs the same object that was
    // registered. The null given to SetCallback stands for the missing object: the callbacks are
    // global functions, not methods.
    ASSERT_TRUE(Build(R"(
        CGameEventHandler@ g_Credits;
        CEndLevelEventHandler@ g_Ended;
        CPositionChangedEventHandler@ g_Moved;
        CPlayerToolEventHandler@ g_Unlocked;
        CPlayerTool@ g_Tool;
        int g_iCredits = 0;
        int g_iEnding = -1;
        float g_fMoved = 0;
        void OnCredits() { ++g_iCredits; }
        void OnEnded(LevelEnding e) { g_iEnding = int(e); }
        void OnMoved(const CFloat2&in p) { g_fMoved = p.x * 10 + p.y; }
        void OnUnlocked(CPlayerTool@ tool) { @g_Tool = tool; }
        void Subscribe()
        {
            @g_Credits = CGameEventHandler();
            g_Credits.SetCallback(null, @OnCredits);
            GetGame().RegisterToEventCreditsAsked(g_Credits);
            @g_Ended = CEndLevelEventHandler();
            g_Ended.SetCallback(null, @OnEnded);
            GetGame().GetLevel().RegisterToEventLevelEnded(g_Ended);
            @g_Moved = CPositionChangedEventHandler();
            g_Moved.SetCallback(null, @OnMoved);
            GetGame().GetLevel().GetMap().RegisterToEventPositionChanged(g_Moved);
            @g_Unlocked = CPlayerToolEventHandler();
            g_Unlocked.SetCallback(null, @OnUnlocked);
            GetGame().GetLevel().RegisterToEventToolUnlocked(g_Unlocked);
        }
        void UnlockCowBell() { GetGame().GetLevel().UnlockCowBell(); }
        void Exit() { ExitGame(); }
        void UnsubscribeCredits() { GetGame().UnregisterFromEventCreditsAsked(g_Credits); }
        void ShowCredits() { GetGame().ShowCredits(); }
    )"));
    // Subscribing reaches through the level to its map, so it works only after StartLevel and
    // while that level exists.
    Run("Subscribe", [](AS::asIScriptContext&) {});

    Game().ShowCredits();
    EXPECT_EQ(Global<int>("g_iCredits"), 1);
    Run("ShowCredits", [](AS::asIScriptContext&) {});
    EXPECT_EQ(Global<int>("g_iCredits"), 2) << "raised inside a script call, the handler runs nested";

    // OnMoved stores x * 10 + y, here 3 * 10 + 4 = 34; swapped coordinates would give 43.
    pLevel->GetMap()->SetPosition(Maths::CFloat2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(Global<float>("g_fMoved"), 34.0f);

    ASSERT_NE(Game().GetPlayer()->GetCowBellTool(), nullptr);
    Run("UnlockCowBell", [](AS::asIScriptContext&) {});
    // The address is compared as the CPlayerSkill part of the tool, which is what a script's
    // CPlayerTool handle points to. Going through that class first matters because a base class
    // may lie at another address than the whole object, and void* no longer knows the difference.
    EXPECT_EQ(Global<void*>("g_Tool"), static_cast<void*>(static_cast<TD::CPlayerSkill*>(Game().GetPlayer()->GetCowBellTool())));

    // Ending the level is a request that is carried out while the game runs on, hence the wait;
    // the limit keeps a level that never ends from hanging the test.
    Game().EndCurrentLevel();
    ASSERT_TRUE(m_pGame->RunUntil([this] { return Game().GetLevel() == nullptr; }, 20));
    // g_iEnding starts at -1, so a handler that never ran cannot be mistaken for Lose, which is 0.
    EXPECT_EQ(Global<int>("g_iEnding"), int(TD::LevelEnding::End));

    // After this the count has to stay at the 2 reached above, although the script still holds the
    // handler object.
    Run("UnsubscribeCredits", [](AS::asIScriptContext&) {});
    Game().ShowCredits();
    EXPECT_EQ(Global<int>("g_iCredits"), 2);

    // ExitGame quits with 0: the frame loop ends and Shutdown follows.
    Run("Exit", [](AS::asIScriptContext&) {});
    EXPECT_TRUE(Engine::CApplication::IsQuitting());
    EXPECT_EQ(Engine::CApplication::GetExitCode(), 0);
    // The quit request is static state of the application, so it would carry over into later tests
    // in the same process.
    Engine::CApplication::ResetQuit();
}

TEST_F(TDScriptAPITest, TheStoryLineIsNotReplacedWhileALevelIsLoaded)
{
    TD::CLevel* pLevel = StartLevel();
    ASSERT_NE(pLevel, nullptr);
    TD::CLevelProgression& storyLine = *Game().GetStoryLine();
    // Kept to compare addresses later: an equal address shows that the step's info was neither
    // replaced nor rebuilt.
    const TD::CTDLevelInfo* pInfo = storyLine.GetLevelInfo(0);

    // Another story line of one step, in memory.
    auto data = Keep(Manager().GetResource<Game::CProgressionData>(Base::CString("Data\\Other.tvkprogression")));
    // The resources are filled by hand and then marked as loaded, so no file of these names has to
    // exist. The step is complete before it goes into the progression data, and that data is
    // marked last.
    auto step = Keep(Manager().GetResource<TD::CTDLevelInfoData>(Base::CString("Data\\OtherStep.tvklevelinfo")));
    step->SetStepFileName(Base::CFileName(Base::CString("Data\\Other.tvklevel")));
    Manager().SetLoaded(step);
    data->Add(Game::CProgressionData::StepHandle(step));
    Manager().SetLoaded(data);

    ASSERT_TRUE(Build(R"(
        CFileName g_File;
        void Replace() { GetGame().SetStoryLineFromFile(g_File); }
        void ReplaceCategories() { GetGame().SetChallengeCategoriesFromFile(g_File); }
    )"));
    // Assigns straight into the script's global, which exists only once the module is built.
    Global<Base::CFileName>("g_File") = Base::CFileName(Base::CString("Data\\Other.tvkprogression"));

    // Capturing starts after the setup, so the counts below cover just the two script calls.
    TestSupport::CLogLines lines;
    Run("Replace", [](AS::asIScriptContext&) {});
    Run("ReplaceCategories", [](AS::asIScriptContext&) {});
    EXPECT_EQ(lines.Count("The story line cannot be replaced by", "Error"), 1);
    EXPECT_EQ(lines.Count("The challenge categories cannot be replaced by", "Error"), 1);
    // The running level points at an info owned by the story line. Replacing the steps now would
    // leave that pointer dangling, so the call must leave the count, the info's address and the
    // level's own pointer as they were.
    EXPECT_EQ(storyLine.GetCount(), 2u);
    EXPECT_EQ(storyLine.GetLevelInfo(0), pInfo);
    EXPECT_EQ(pLevel->GetLevelInfo(), pInfo);
    // Lets the level run on after the refusal, so that the info is read again after real frames
    // and not only right after the call.
    m_pGame->RunFrames(2);
    EXPECT_EQ(pLevel->GetLevelInfo()->m_PlayCount, 1u) << "the level's info is still alive";

    // Once the level is gone, the story line is replaced.
    Game().EndCurrentLevel();
    ASSERT_TRUE(m_pGame->RunUntil([this] { return Game().GetLevel() == nullptr; }, 20));
    // The same call that was refused before now goes through, which shows that the loaded level
    // was the reason. The reference storyLine stays usable because the progression object is
    // refilled in place.
    Run("Replace", [](AS::asIScriptContext&) {});
    EXPECT_EQ(storyLine.GetCount(), 1u);
    EXPECT_EQ(storyLine.GetLevelInfo(0)->GetLevelName(), Base::CFileName(Base::CString("Data\\Other.tvklevel")));
}
} // namespace
