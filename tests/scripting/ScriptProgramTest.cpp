// Programs: entry points and methods, script objects, script exceptions,
// nested calls, runaway calls, compile errors, and the class listing.

#include "tests/scripting/ScriptTestSupport.h"

#include "scripting/ScriptLimits.h"
#include "foundation/Exception.h"
#include "scripting/ScriptWatchdog.h"

#include "engine/platform/QuitSignals.h"

#include "foundation/Assert.h"

#include "tests/support/CheckFailure.h"
#include "tests/support/CpuTime.h"

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace ScriptTest;
using Scripting::CAngelScriptObject;
using Scripting::CAngelScriptProgram;

namespace
{
std::vector<Engine::CScriptArgument> FloatArgument(float& _fValue)
{
    Engine::CScriptArgument argument;
    argument.m_uKind = Engine::ScriptArgument::Float | Engine::ScriptArgument::Arithmetic;
    argument.m_uSize = sizeof(float);
    argument.m_pValue = &_fValue;
    return {argument};
}

// Sets the call time limit for a test and puts the previous one back.
struct SCallTimeLimit
{
    explicit SCallTimeLimit(std::chrono::milliseconds _Limit) : m_Previous(Scripting::SetCallTimeLimit(_Limit)) {}
    ~SCallTimeLimit() { Scripting::SetCallTimeLimit(m_Previous); }
    SCallTimeLimit(const SCallTimeLimit&) = delete;
    SCallTimeLimit& operator=(const SCallTimeLimit&) = delete;
    std::chrono::milliseconds m_Previous;
};

// The first failed check's report in the log ("" without one).
std::string FirstReport(const CLogCapture& _Log)
{
    for (const std::string& strLine : _Log.Lines())
    {
        if (strLine.starts_with("[Assert][Error] "))
            return strLine.substr(16);
    }
    return "";
}
} // namespace

TEST_F(CScriptTest, EntryPointsAndMethods)
{
    CAngelScriptProgram* pProgram = BuildText("class Counter\n"
                                              "{\n"
                                              "    float total = 0;\n"
                                              "    int calls = 0;\n"
                                              "    void Add(float _fValue) { total += _fValue; ++calls; }\n"
                                              "}\n"
                                              "void main() { Record(\"main\"); }\n"
                                              "void other() { Record(\"other\"); }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    const std::vector<Engine::CScriptArgument> none;
    EXPECT_TRUE(pProgram->Call(nullptr, 0, 0));
    EXPECT_TRUE(pProgram->Call(&none, 0, 0));
    pProgram->SetEntryPoint("other");
    EXPECT_TRUE(pProgram->Call(nullptr, 0, 0));
    EXPECT_EQ(Records(), (std::vector<std::string>{"main", "main", "other"}));

    CAngelScriptObject* pCounter = pProgram->CreateObject("Counter");
    ASSERT_NE(pCounter, nullptr);
    EXPECT_GE(pProgram->SetMethod(pCounter, "Add"), 0);
    float fValue = 2.5f;
    const std::vector<Engine::CScriptArgument> arguments = FloatArgument(fValue);
    EXPECT_TRUE(pProgram->Call(&arguments, 0, 0));
    // The same entry point again keeps the method selected.
    pProgram->SetEntryPoint("other");
    EXPECT_TRUE(pProgram->Call(&arguments, 0, 0));
    EXPECT_EQ(*static_cast<float*>(pCounter->GetPropertyAddress(0)), 5.0f);
    EXPECT_EQ(*static_cast<int*>(pCounter->GetPropertyAddress(1)), 2);
    EXPECT_EQ(pCounter->GetPropertyAddress(2), nullptr);

    CAngelScriptObject* pCopy = pProgram->CloneObject(pCounter);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy->GetScriptObject(), pCounter->GetScriptObject());
    EXPECT_EQ(*static_cast<float*>(pCopy->GetPropertyAddress(0)), 5.0f);

    // A method the class lacks selects nothing: the call cannot start.
    EXPECT_EQ(pProgram->SetMethod(pCopy, "Missing"), AS::asNO_FUNCTION);
    EXPECT_FALSE(pProgram->Call(&arguments, 0, 0));
    EXPECT_EQ(m_Log.Count("[Error] Call Stack"), 1);

    // Releasing the selected object ends the selection.
    EXPECT_GE(pProgram->SetMethod(pCopy, "Add"), 0);
    pProgram->ReleaseObject(pCopy);
    EXPECT_FALSE(pProgram->Call(&arguments, 0, 0));
    EXPECT_EQ(m_Log.Count("[Error] Call Stack"), 2);

    // A changed entry point replaces the method.
    pProgram->SetEntryPoint("main");
    EXPECT_TRUE(pProgram->Call(nullptr, 0, 0));
    EXPECT_EQ(Records().back(), "main");

    // Null objects are accepted everywhere.
    EXPECT_EQ(pProgram->SetMethod(nullptr, "Add"), AS::asNO_FUNCTION);
    EXPECT_EQ(pProgram->CloneObject(nullptr), nullptr);
    pProgram->ReleaseObject(nullptr);
    pProgram->ReleaseObject(pCounter);
    EXPECT_FALSE(m_Log.Has("Failed in call")) << m_Log.All();
}

TEST_F(CScriptTest, MissingEntryPointsAndClasses)
{
    CAngelScriptProgram* pProgram = BuildText("interface IThing {}\n"
                                              "abstract class CAbstract {}\n"
                                              "class CFailing { CFailing() { int z = 0; z = 1 / z; } }\n"
                                              "void start() {}\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    // No "main": the call logs "Call Stack" and fails, without asking the engine.
    EXPECT_FALSE(pProgram->Call(nullptr, 0, 0));
    EXPECT_EQ(m_Log.Count("[Error] Call Stack"), 1);
    EXPECT_FALSE(m_Log.Has("Failed in call")) << m_Log.All();

    struct SCase
    {
        const char* m_pClass;
        const char* m_pError;
    };
    const SCase cases[] = {
        {"Unknown", "[Error] script class 'Unknown' not found in program 'test'"},
        {"CAbstract", "[Error] script class 'CAbstract' not found in program 'test'"},
        {"CWindow", "[Error] script class 'CWindow' not found in program 'test'"},
        {"IThing", "[Error] script class 'IThing' could not be created in program 'test'"},
        {"CFailing", "[Error] script class 'CFailing' could not be created in program 'test'"},
    };
    for (const SCase& test : cases)
    {
        m_Log.Clear();
        EXPECT_EQ(pProgram->CreateObject(test.m_pClass), nullptr) << test.m_pClass;
        EXPECT_TRUE(m_Log.Has(test.m_pError)) << test.m_pClass << "\n" << m_Log.All();
    }
}

TEST_F(CScriptTest, ScriptExceptionIsReportedAndFailsTheCheck)
{
    CAngelScriptProgram* pProgram = BuildText("int Divide(int a, int b) { return a / b; }\n"
                                              "void main()\n"
                                              "{\n"
                                              "    Divide(1, 0);\n"
                                              "}\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    EXPECT_CHECK_FAILS(pProgram->Call(nullptr, 0, 0),
                       "r == AngelScript::asEXECUTION_FINISHED failed\n An error occurred. Please correct the code "
                       "and try again.\nDivide by zero");
    const std::vector<std::string> expected = {
        "[Error] An exception occurred in the script\nDivide by zero",
        "[Error] file: test.zkass",
        "[Error] line: 1",
        "[Error] desc: Divide by zero",
        "[Error] Call Stack",
        "[Error] test.zkass(1) : int Divide(int, int)",
        "[Error] test.zkass(4) : void main()",
    };
    std::vector<std::string> errors;
    for (const std::string& strLine : m_Log.Lines())
    {
        if (strLine.starts_with("[Error]"))
            errors.push_back(strLine);
    }
    ASSERT_GE(errors.size(), expected.size()) << m_Log.All();
    errors.resize(expected.size());
    EXPECT_EQ(errors, expected);
}

// A call that spins or recurses without end stops with the report of a script
// exception: the section, the line reached and the function, innermost first
// (at most 32 frames listed); the program then serves the next call.
TEST_F(CScriptTest, RunawayCallsStopWithTheirPlace)
{
    struct SRestoreLimit
    {
        std::chrono::milliseconds m_Previous = Scripting::GetCallTimeLimit();
        ~SRestoreLimit() { Scripting::SetCallTimeLimit(m_Previous); }
    } restore;
    struct SCase
    {
        int m_iLimit;
        const char* m_pSource;
        const char* m_pDescription;
        std::vector<std::string> m_Place;
    };
    const SCase cases[] = {
        {100,
         "void Spin()\n{\n    int i = 0;\n    while (true) { i++; }\n}\nvoid main()\n{\n    Spin();\n}\n",
         "The script ran longer than 100 ms",
         {"[Error] file: test.zkass", "[Error] line: 4", "[Error] desc: The script ran longer than 100 ms",
          "[Error] Call Stack", "[Error] test.zkass(4) : void Spin()",
          "[Error] test.zkass(8) : void main()"}},
        // The deepest stack comes first, however slow the machine (the
        // sanitizers' allocator takes seconds over its growth).
        {60000,
         "int Deep(int n)\n{\n    return Deep(n + 1) + 1;\n}\nvoid main()\n{\n    Deep(0);\n}\n",
         "Stack overflow",
         {"[Error] file: test.zkass", "[Error] line: 3", "[Error] desc: Stack overflow", "[Error] Call Stack",
          "[Error] test.zkass(3) : int Deep(int)"}},
    };
    for (const SCase& test : cases)
    {
        m_Log.Clear();
        Scripting::SetCallTimeLimit(std::chrono::milliseconds(test.m_iLimit));
        CAngelScriptProgram* pProgram =
            BuildText(std::string(test.m_pSource) + "void Quick() { Record(\"quick\"); }\n");
        ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
        EXPECT_CHECK_FAILS(pProgram->Call(nullptr, 0, 0),
                           std::string("Please correct the code and try again.\n") + test.m_pDescription);
        std::vector<std::string> errors;
        for (const std::string& strLine : m_Log.Lines())
        {
            if (strLine.starts_with("[Error]") && !strLine.starts_with("[Error] An exception"))
                errors.push_back(strLine);
        }
        ASSERT_GE(errors.size(), test.m_Place.size()) << m_Log.All();
        EXPECT_LE(errors.size(), 4u + 32u + 1u) << m_Log.All();
        EXPECT_EQ(std::vector<std::string>(errors.begin(), errors.begin() + long(test.m_Place.size())),
                  test.m_Place);

        Records().clear();
        EXPECT_TRUE(CallFunction(*pProgram, "Quick")) << m_Log.All();
        EXPECT_EQ(Records(), std::vector<std::string>{"quick"});
        Release(pProgram);
    }
}

// Calls stopped about as they end (their limit passes within a few ms, about
// their length): each is stopped at some line and reported, or finishes, and
// no stop reaches the next call on the same context.
TEST_F(CScriptTest, AStopAsACallEndsNeverReachesTheNextCall)
{
    struct SRestoreLimit
    {
        std::chrono::milliseconds m_Previous = Scripting::GetCallTimeLimit();
        ~SRestoreLimit() { Scripting::SetCallTimeLimit(m_Previous); }
    } restore;
    CAngelScriptProgram* pProgram = BuildText("int n = 0;\n"
                                              "int count = 100000;\n"
                                              "void Spin() { for (int i = 0; i < count; ++i) n++; }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    const Scripting::CScriptWatchdog& watchdog = Scripting::CScriptWatchdog::GetShared();
    const auto Call = [&](std::chrono::milliseconds _Limit)
    {
        Scripting::SetCallTimeLimit(_Limit);
        try
        {
            return CallFunction(*pProgram, "Spin") ? 1 : 0;
        }
        catch (const TestSupport::CFailedCheck&)
        {
            return -1;
        }
    };
    // A call of about 2 ms.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Call(Scripting::DefaultCallTimeLimit), 1) << m_Log.All();
    const double dMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    *GlobalOf<int>(*pProgram, "count") = int(std::clamp(100000.0 * 2.0 / std::max(dMilliseconds, 0.01), 1000.0, 1e8));

    // The watchdog looks at its calls every few milliseconds, so whether a
    // racing call is stopped depends on the machine's load: race until a few
    // were, so the check after each one has seen stops land.
    int iStopped = 0;
    for (int i = 0; i < 5000 && (i < 100 || iStopped < 3); ++i)
    {
        const int iRacing = Call(std::chrono::milliseconds(0));
        ASSERT_NE(iRacing, 0) << m_Log.All();
        iStopped += iRacing < 0 ? 1 : 0;
        ASSERT_EQ(Call(Scripting::DefaultCallTimeLimit), 1) << "after " << i << " calls\n" << m_Log.All();
        ASSERT_EQ(watchdog.GetWatchedCount(), 0u);
    }
    EXPECT_GE(iStopped, 3);
    EXPECT_EQ(m_pCompiler->GetContextPool().GetCreatedCount(), 1u);
}

// Every run of a script is bounded, whoever starts it: an object the engine
// makes, a constructor or destructor the library runs inside a call, a
// release from native code, a global's initialiser at the build, a garbage
// cycle's destructor the frame's collection runs. Each is stopped within its
// limit and a second of the thread's work, reported with the looping line
// first, and leaves nothing running: the next call runs.
TEST_F(CScriptTest, EveryRunawayScriptIsStoppedWithItsPlace)
{
    const SCallTimeLimit limit(std::chrono::milliseconds(200));
    const std::string strLoopingClasses = "class CLoop\n"
                                          "{\n"
                                          "    CLoop()\n"
                                          "    {\n"
                                          "        while (true) {}\n"
                                          "    }\n"
                                          "}\n"
                                          "class CEndless\n"
                                          "{\n"
                                          "    CEndless@ m_Other;\n"
                                          "    ~CEndless()\n"
                                          "    {\n"
                                          "        while (true) {}\n"
                                          "    }\n"
                                          "}\n"
                                          // Without handles: no garbage, released at once.
                                          "class CStuck\n"
                                          "{\n"
                                          "    ~CStuck()\n"
                                          "    {\n"
                                          "        while (true) {}\n"
                                          "    }\n"
                                          "}\n";
    struct SCase
    {
        const char* m_pName;
        std::string m_strSource;
        // Runs the shape on the program built from the source (null: the
        // build is the shape).
        std::function<void(CAngelScriptProgram*)> m_Run;
        const char* m_pPlace;
    };
    const auto Call = [this](const char* _pFunction)
    { return [this, _pFunction](CAngelScriptProgram* _pProgram) { CallFunction(*_pProgram, _pFunction); }; };
    const SCase cases[] = {
        {"engine_object", strLoopingClasses,
         [](CAngelScriptProgram* _pProgram) { _pProgram->CreateObject("CLoop"); }, "(5) : CLoop::CLoop()"},
        {"constructor_in_call", strLoopingClasses + "void main() { MakeObject(\"CLoop\"); }\n", Call("main"),
         "(5) : CLoop::CLoop()"},
        {"destructor_in_call", strLoopingClasses + "void main()\n{\n    {\n        CStuck s;\n    }\n}\n",
         Call("main"), "(20) : CStuck::~CStuck()"},
        {"released_object", strLoopingClasses,
         [](CAngelScriptProgram* _pProgram) { _pProgram->ReleaseObject(_pProgram->CreateObject("CStuck")); },
         "(20) : CStuck::~CStuck()"},
        {"global_initialiser", "int Forever()\n{\n    while (true) {}\n    return 0;\n}\nint g_Forever = Forever();\n",
         nullptr, "(3) : int Forever()"},
        {"garbage_cycle",
         strLoopingClasses + "void main()\n{\n    CEndless a;\n    CEndless b;\n    @a.m_Other = b;\n    @b.m_Other = a;\n}\n",
         [this](CAngelScriptProgram* _pProgram)
         {
             ASSERT_TRUE(CallFunction(*_pProgram, "main"));
             for (int iFrame = 0; iFrame < 100000; ++iFrame)
                 m_pCompiler->CollectGarbageStep();
         },
         "(13) : CEndless::~CEndless()"},
    };
    CAngelScriptProgram* pQuick = BuildText("void Quick() { Record(\"quick\"); }\n", "quick");
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_pName);
        m_Log.Clear();
        Records().clear();
        // The work the thread did, which a loaded machine does not stretch:
        // the loop's, until the stop, on top of the build's.
        const auto start = TestSupport::ThreadCpuTime();
        bool bFailed = false;
        try
        {
            CAngelScriptProgram* pProgram = BuildText(test.m_strSource, test.m_pName);
            NestedProgram() = pProgram;
            if (test.m_Run)
                test.m_Run(pProgram);
        }
        catch (const TestSupport::CFailedCheck&)
        {
            bFailed = true;
        }
        NestedProgram() = nullptr;
        const auto spent = TestSupport::ThreadCpuTime() - start;
        EXPECT_TRUE(bFailed);
        EXPECT_LT(spent, std::chrono::milliseconds(1200));
        const std::string strReport = FirstReport(m_Log);
        EXPECT_TRUE(strReport.starts_with(std::string(test.m_pName) + ".zkass" + test.m_pPlace + "\n"))
            << strReport << "\n" << m_Log.All();
        EXPECT_NE(strReport.find("Please correct the code and try again.\nThe script ran longer than 200 ms"),
                  std::string::npos)
            << strReport;
        EXPECT_TRUE(m_Log.Has("[Error] desc: The script ran longer than 200 ms")) << m_Log.All();
        EXPECT_EQ(Scripting::CScriptWatchdog::GetShared().GetWatchedCount(), 0u);
        EXPECT_TRUE(CallFunction(*pQuick, "Quick")) << m_Log.All();
        EXPECT_EQ(Records(), std::vector<std::string>{"quick"});
    }
}

// No call is stopped before its limit, however loaded the machine: the
// deadline is read on the precise clock as the call starts.
TEST_F(CScriptTest, NoCallIsStoppedBeforeItsLimitUnderLoad)
{
    const std::chrono::milliseconds limit(100);
    const SCallTimeLimit restore(limit);
    CAngelScriptProgram* pProgram = BuildText("void main() { while (true) {} }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    std::atomic<bool> bStop = false;
    std::vector<std::thread> load;
    for (unsigned i = 0; i < 2 * std::max(1u, std::thread::hardware_concurrency()); ++i)
        load.emplace_back(
            [&bStop]
            {
                volatile unsigned long uSpin = 0;
                while (!bStop.load(std::memory_order_relaxed))
                    uSpin = uSpin + 1;
            });
    std::vector<double> shortCalls;
    for (int i = 0; i < 12; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_CHECK_FAILS(pProgram->Call(nullptr, 0, 0), "The script ran longer than 100 ms");
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed < limit)
            shortCalls.push_back(elapsed.count());
    }
    bStop = true;
    for (std::thread& thread : load)
        thread.join();
    EXPECT_TRUE(shortCalls.empty()) << shortCalls.size() << " calls stopped early, the first after "
                                    << shortCalls.front() << " ms";
}

// Past the object bound, the script that makes objects stops at its next line
// and is reported as a runaway script is, long before the library's own bound
// (a million references to one type) would abort the process.
TEST_F(CScriptTest, TooManyObjectsStopTheScript)
{
    struct SRestoreObjectLimit
    {
        size_t m_uPrevious = Scripting::GetObjectLimit();
        ~SRestoreObjectLimit() { Scripting::SetObjectLimit(m_uPrevious); }
    } restore;
    CAngelScriptProgram* pProgram = BuildText("class CLink\n"
                                              "{\n"
                                              "    CLink@ m_Next;\n"
                                              "}\n"
                                              "CLink@ g_Head;\n"
                                              "int g_Made = 0;\n"
                                              "void Make(int _iCount)\n"
                                              "{\n"
                                              "    for (int i = 0; i < _iCount; ++i)\n"
                                              "    {\n"
                                              "        CLink link;\n"
                                              "        @link.m_Next = g_Head;\n"
                                              "        @g_Head = link;\n"
                                              "        ++g_Made;\n"
                                              "    }\n"
                                              "}\n"
                                              "void Some() { Make(1000); }\n"
                                              "void Endless() { Make(1000000000); }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    const size_t uLimit = Scripting::GetLiveObjectCount() + 20000;
    Scripting::SetObjectLimit(uLimit);
    EXPECT_TRUE(CallFunction(*pProgram, "Some")) << m_Log.All();
    const std::string strLimit = std::to_string(uLimit);
    EXPECT_CHECK_FAILS(CallFunction(*pProgram, "Endless"), "The scripts hold more than " + strLimit + " objects");
    EXPECT_TRUE(FirstReport(m_Log).starts_with("test.zkass(")) << FirstReport(m_Log);
    EXPECT_TRUE(m_Log.Has("[Error] desc: The scripts hold more than " + strLimit + " objects")) << m_Log.All();
    const int iMade = *GlobalOf<int>(*pProgram, "g_Made");
    EXPECT_GT(iMade, 1000 + 15000);
    EXPECT_LT(iMade, 1000 + 20000);
}

// The engine's exception out of native code that a script called is reported
// by its message (a refused file by its name), with the script's place.
TEST_F(CScriptTest, AnEngineExceptionIsReportedByItsMessage)
{
    struct SRefuse
    {
        static void Refuse() { throw Base::CException("test", "Data\\Music\\Menu.ogg : File data is corrupted"); }
        static void Expect(int _iValue) { ZK_CHECK(_iValue >= 0, "The value is out of range"); }
    };
    ASSERT_GE(m_pCompiler->GetEngine()->RegisterGlobalFunction(
                  "void Refuse()", Scripting::FunctionPointer(&SRefuse::Refuse), AS::asCALL_CDECL),
              0);
    ASSERT_GE(m_pCompiler->GetEngine()->RegisterGlobalFunction(
                  "void Expect(int)", Scripting::FunctionPointer(&SRefuse::Expect), AS::asCALL_CDECL),
              0);
    CAngelScriptProgram* pProgram = BuildText("void main()\n{\n    Refuse();\n}\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    // The data is at fault, not the script: the report says what the data
    // says, after the place of the script that asked for it.
    std::string strReport;
    try
    {
        pProgram->Call(nullptr, 0, 0);
    }
    catch (const TestSupport::CFailedCheck& failure)
    {
        strReport = failure.what();
    }
    EXPECT_TRUE(strReport.starts_with("test.zkass(3) : void main()\ntest failed\n Data\\Music\\Menu.ogg : File "
                                      "data is corrupted"))
        << strReport;
    EXPECT_EQ(strReport.find("correct the code"), std::string::npos) << strReport;
}

// What the player reads in the error box when a script stops the game: what
// went wrong and at which line of which script, or what a refused file's
// data says; never the check's condition nor the script's function, which
// stay in the log.
TEST_F(CScriptTest, TheErrorBoxSaysWhatHappenedAndWhere)
{
    struct SRefuse
    {
        static void Refuse() { throw Base::CException("test", "Data\\Music\\Menu.ogg : File data is corrupted"); }
        static void Expect(int _iValue) { ZK_CHECK(_iValue >= 0, "The value is out of range"); }
    };
    ASSERT_GE(m_pCompiler->GetEngine()->RegisterGlobalFunction(
                  "void Refuse()", Scripting::FunctionPointer(&SRefuse::Refuse), AS::asCALL_CDECL),
              0);
    ASSERT_GE(m_pCompiler->GetEngine()->RegisterGlobalFunction(
                  "void Expect(int)", Scripting::FunctionPointer(&SRefuse::Expect), AS::asCALL_CDECL),
              0);
    struct SCase
    {
        const char* m_pScript;
        // The box's whole text, as a pattern.
        const char* m_pShown;
    };
    const SCase cases[] = {
        {"int Divide(int a, int b) { return a / b; }\nvoid main()\n{\n    Divide(1, 0);\n}\n",
         "Divide by zero \\(test\\.zkass, line 1\\)"},
        {"void main()\n{\n    Refuse();\n}\n", "Data\\\\Music\\\\Menu\\.ogg : File data is corrupted"},
        // An engine function refusing its argument is named as the script
        // calls it, not by its declaration.
        {"void main()\n{\n    Expect(-1);\n}\n",
         "The value is out of range \\(in Expect\\) \\(test\\.zkass, line 3\\)"},
    };
    for (const SCase& test : cases)
    {
        CAngelScriptProgram* pProgram = BuildText(test.m_pScript);
        ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
        EXPECT_EXIT(
            {
                Base::SetFailedCheckHandler(nullptr);
                Base::SetErrorMessageHandler([](const char* _pText)
                                             { std::fprintf(stderr, "Box<%s>\n", _pText); });
                pProgram->Call(nullptr, 0, 0);
            },
            testing::ExitedWithCode(1), std::string("failed.*\nBox<") + test.m_pShown + ">\n")
            << test.m_pScript;
        Release(pProgram);
    }
}

// The watchdog's thread starts with the first call and ends with the last
// compiler.
TEST_F(CScriptTest, TheWatchdogRunsFromTheFirstCallToTheLastCompilersShutdown)
{
    CAngelScriptProgram* pProgram = BuildText("void main() {}\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    const Scripting::CScriptWatchdog& watchdog = Scripting::CScriptWatchdog::GetShared();
    EXPECT_FALSE(watchdog.IsRunning());
    EXPECT_TRUE(pProgram->Call(nullptr, 0, 0));
    EXPECT_TRUE(watchdog.IsRunning());
    EXPECT_EQ(watchdog.GetWatchedCount(), 0u);
    Release(pProgram);
    m_pCompiler->Shutdown();
    EXPECT_FALSE(watchdog.IsRunning());
}

// The compiler's errors are logged as errors, and the first is kept for the
// report of the program that did not compile.
TEST_F(CScriptTest, TheFirstCompileErrorIsKeptForTheReport)
{
    CAngelScriptProgram* pProgram = BuildText("void main()\n{\n    int a = ;\n    undefined();\n}\n");
    ASSERT_FALSE(pProgram->IsCompiled());
    const std::string strFirst = pProgram->GetFirstCompileError();
    EXPECT_TRUE(strFirst.starts_with("test.zkass (3, ")) << strFirst;
    EXPECT_NE(strFirst.find(": ERROR: "), std::string::npos) << strFirst;
    EXPECT_TRUE(m_Log.Has("[Error] " + strFirst)) << m_Log.All();
    EXPECT_EQ(Scripting::CompileFailureText(pProgram),
              "Unable to compile script program, check for compile errors\n" + strFirst);

    CAngelScriptProgram* pGood = BuildText("void main() {}\n", "good");
    EXPECT_TRUE(pGood->IsCompiled());
    EXPECT_EQ(pGood->GetFirstCompileError(), "");
    EXPECT_EQ(Scripting::CompileFailureText(pGood),
              "Unable to compile script program, check for compile errors");
}

TEST_F(CScriptTest, NestedCallFromNativeCode)
{
    CAngelScriptProgram* pInner = BuildText("float received = 0;\n"
                                            "void main(float _fValue) { received = _fValue; Record(\"inner\"); }\n",
                                            "inner");
    CAngelScriptProgram* pOuter = BuildText("void main()\n"
                                            "{\n"
                                            "    Record(\"before\");\n"
                                            "    Record(CallProgram(2.5f) ? \"nested call finished\" : \"failed\");\n"
                                            "}\n",
                                            "outer");
    ASSERT_TRUE(pInner->IsCompiled() && pOuter->IsCompiled()) << m_Log.All();
    NestedProgram() = pInner;
    EXPECT_TRUE(pOuter->Call(nullptr, 0, 0));
    EXPECT_EQ(Records(), (std::vector<std::string>{"before", "inner", "nested call finished"}));
    EXPECT_EQ(*GlobalOf<float>(*pInner, "received"), 2.5f);
}

// Three calls deep: a program call raises an event whose script handler calls
// the program again from native code. Each call runs on a context of its own,
// reused by the next call; a thousand calls of all three kinds, and the script
// constructors they run, make no further context.
TEST_F(CScriptTest, NestedCallsTakeContextsOfTheirOwnFromThePool)
{
    CAngelScriptProgram* pProgram = BuildText("class CThing { int value = 1; }\n"
                                              "int depth = 0;\n"
                                              "CWindowEventHandler@ handler;\n"
                                              "void Enter()\n"
                                              "{\n"
                                              "    int level = ++depth;\n"
                                              "    CThing thing;\n"
                                              "    RecordContext();\n"
                                              "    if (level == 1)\n"
                                              "        RaiseShown();\n"
                                              "    else if (level == 2)\n"
                                              "        CallProgram(0.0f);\n"
                                              "    Record(level == 3 ? \"3\" : level == 2 ? \"2\" : \"1\");\n"
                                              "    RecordContext();\n"
                                              "}\n"
                                              "void OnShown(CWindow@ _pWindow) { Enter(); }\n"
                                              "void main(float _fValue) { Enter(); }\n"
                                              "void Subscribe()\n"
                                              "{\n"
                                              "    @handler = CWindowEventHandler();\n"
                                              "    handler.SetCallback(null, @OnShown);\n"
                                              "    GetOwner().RegisterToEventShown(handler);\n"
                                              "}\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    ASSERT_TRUE(CallFunction(*pProgram, "Subscribe"));
    pProgram->SetEntryPoint("main");
    NestedProgram() = pProgram;
    int* pDepth = GlobalOf<int>(*pProgram, "depth");
    float fValue = 0.0f;
    const std::vector<Engine::CScriptArgument> arguments = FloatArgument(fValue);
    const Scripting::CScriptContextPool& pool = m_pCompiler->GetContextPool();

    ASSERT_TRUE(pProgram->Call(&arguments, 0, 0));
    // Each level kept its local value across the calls it made.
    EXPECT_EQ(Records(), (std::vector<std::string>{"3", "2", "1"}));
    const std::vector<const void*> contexts = RecordedContexts();
    ASSERT_EQ(contexts.size(), 6u);
    EXPECT_NE(contexts[0], contexts[1]);
    EXPECT_NE(contexts[1], contexts[2]);
    EXPECT_NE(contexts[0], contexts[2]);
    EXPECT_EQ((std::vector<const void*>{contexts[5], contexts[4], contexts[3]}),
              (std::vector<const void*>(contexts.begin(), contexts.begin() + 3)));
    const size_t uMade = pool.GetCreatedCount();
    EXPECT_GE(uMade, 3u);
    EXPECT_EQ(pool.GetIdleCount(), uMade);

    for (int i = 0; i < 1000; ++i)
    {
        *pDepth = 0;
        ASSERT_TRUE(pProgram->Call(&arguments, 0, 0));
    }
    EXPECT_EQ(Records().size(), 3003u);
    EXPECT_EQ(pool.GetCreatedCount(), uMade);
    EXPECT_EQ(pool.GetIdleCount(), uMade);
    EXPECT_FALSE(m_Log.Has("[Error]")) << m_Log.All();
}

// A script exception in an inner call is reported once, by the inner call;
// the outer call, which catches what reaches it, goes on with its own state,
// and the context the exception happened in serves the next call cleanly.
TEST_F(CScriptTest, AnExceptionInAnInnerCallStaysThere)
{
    CAngelScriptProgram* pProgram = BuildText("int depth = 0;\n"
                                              "void main(float _fFail)\n"
                                              "{\n"
                                              "    int level = ++depth;\n"
                                              "    if (level == 2 && _fFail > 0)\n"
                                              "    {\n"
                                              "        int zero = 0;\n"
                                              "        zero = 1 / zero;\n"
                                              "    }\n"
                                              "    if (level == 1)\n"
                                              "    {\n"
                                              "        try { CallProgram(_fFail); } catch { Record(\"caught\"); }\n"
                                              "    }\n"
                                              "    Record(level == 1 ? \"outer goes on\" : \"inner finished\");\n"
                                              "}\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    NestedProgram() = pProgram;
    int* pDepth = GlobalOf<int>(*pProgram, "depth");
    float fFail = 1.0f;
    const std::vector<Engine::CScriptArgument> arguments = FloatArgument(fFail);

    EXPECT_TRUE(pProgram->Call(&arguments, 0, 0));
    EXPECT_EQ(Records(), (std::vector<std::string>{"caught", "outer goes on"}));
    EXPECT_EQ(m_Log.Count("An exception occurred in the script"), 1) << m_Log.All();
    EXPECT_EQ(m_Log.Count("[Error] desc: Divide by zero"), 1) << m_Log.All();
    EXPECT_EQ(m_Log.Count("[Error] Call Stack"), 1) << m_Log.All();

    // The next call runs on the same two contexts, with nothing left of the exception.
    m_Log.Clear();
    Records().clear();
    *pDepth = 0;
    fFail = 0.0f;
    EXPECT_TRUE(pProgram->Call(&arguments, 0, 0));
    EXPECT_EQ(Records(), (std::vector<std::string>{"inner finished", "outer goes on"}));
    EXPECT_FALSE(m_Log.Has("[Error]")) << m_Log.All();
    EXPECT_EQ(m_pCompiler->GetContextPool().GetCreatedCount(), 2u);
}

TEST_F(CScriptTest, ClassesAndTheirProperties)
{
    CAngelScriptProgram* pProgram = BuildText("class CBase { int a; float b; }\n"
                                              "class CDerived : CBase { double c; int64 d; CString e; CBase@ f; }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    ASSERT_EQ(pProgram->GetScriptClassCount(), 2);
    EXPECT_EQ(pProgram->GetScriptClassName(0), "CBase");
    EXPECT_EQ(pProgram->GetScriptClassName(1), "CDerived");
    EXPECT_EQ(pProgram->GetScriptClassName(2), "");
    EXPECT_EQ(pProgram->GetScriptClassName(-1), "");

    using namespace Engine::ScriptArgument;
    std::vector<uint32_t> kinds;
    std::vector<Base::CString> names;
    pProgram->GetScriptClassProperties("Unknown", kinds, names);
    EXPECT_TRUE(kinds.empty() && names.empty());
    // The base's properties first; a type lists its inherited ones again.
    pProgram->GetScriptClassProperties("CDerived", kinds, names);
    EXPECT_EQ(names, (std::vector<Base::CString>{"a", "b", "a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(kinds, (std::vector<uint32_t>{Int32, Float, Int32, Float, Float, Int64, Object, Object}));
}

// Calls run no collection of their own: garbage waits for the frame's bounded
// step, which keeps up with a steady stream of cycles (memory stays flat), and
// a full collection frees the rest.
TEST_F(CScriptTest, GarbageIsCollectedByTheFrameStepNotByCalls)
{
    CAngelScriptProgram* pProgram = BuildText("class CNode { CNode@ m_Self; CNode() { @m_Self = this; } }\n"
                                              "void Churn() { for (int i = 0; i < 20; ++i) { CNode node; } }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    AS::asIScriptEngine* pEngine = m_pCompiler->GetEngine();
    const auto Size = [pEngine]()
    {
        AS::asUINT uSize = 0;
        pEngine->GetGCStatistics(&uSize);
        return uSize;
    };
    pProgram->GarbageCollect();
    const AS::asUINT uBase = Size();

    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(CallFunction(*pProgram, "Churn"));
    EXPECT_GE(Size(), uBase + 1000);
    pProgram->GarbageCollect();
    EXPECT_EQ(Size(), uBase);

    // A soak: 2,000 frames of 20 cycles each.
    AS::asUINT uLargest = 0;
    for (int iFrame = 0; iFrame < 2000; ++iFrame)
    {
        ASSERT_TRUE(CallFunction(*pProgram, "Churn"));
        m_pCompiler->CollectGarbageStep();
        if (iFrame >= 100)
            uLargest = std::max(uLargest, Size());
    }
    EXPECT_LT(uLargest, uBase + 200);
    pProgram->GarbageCollect();
    EXPECT_EQ(Size(), uBase);
}

// A million references to one object fail the script library's own assertion,
// which aborts: with the game's signal handlers, that abort is reported as a
// stopped script (the script's place first) and ends with a failed check's
// status, not with SIGABRT. Each of 1001 nested calls holds 1000 handles.
using CScriptDeathTest = CScriptTest;
TEST_F(CScriptDeathTest, AMillionReferencesToOneObjectStopWithTheScriptsPlace)
{
    std::string strSource = "class CTarget {}\nvoid Hold(CTarget@ t, int depth)\n{\n";
    for (int i = 0; i < 999; ++i)
        strSource += "    CTarget@ h" + std::to_string(i) + " = t;\n";
    strSource += "    if (depth > 0)\n        Hold(t, depth - 1);\n}\n"
                 "void main() { CTarget t; Hold(t, 1000); }\n";
    CAngelScriptProgram* pProgram = BuildText(strSource);
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    EXPECT_EXIT(
        {
            Engine::CQuitSignals::Install();
            Base::SetFailedCheckHandler(nullptr);
            CallFunction(*pProgram, "main");
            _exit(0);
        },
        testing::ExitedWithCode(1),
        "test\\.zkass\\([0-9]+\\) : void Hold\\(CTarget@, int\\)\n.*a million references");
}
