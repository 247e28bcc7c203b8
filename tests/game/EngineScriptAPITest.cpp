// The engine's script API on a real script engine: the whole pass registers
// cleanly, and scripts compiled against it compute with the value types, the
// string, file names, the maths functions, the localizer, input and sound,
// reaching the native objects the test hands them.

#include "game/EngineScriptAPI.h"
#include "game/Achievement.h"
#include "game/ProfileManager.h"
#include "game/ScriptAPIRegistrar.h"
#include "game/Skill.h"

#include "scripting/AngelScriptCompiler.h"
#include "scripting/AngelScriptProgram.h"
#include "scripting/AngelScriptSubscriber.h"
#include "scripting/ScriptLimits.h"

#include "engine/app/Application.h"
#include "engine/app/EngineResourceRows.h"
#include "engine/platform/KeyScanCode.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/resources/Language.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptCompiler.h"
#include "engine/sound/NullSoundPlayer.h"
#include "engine/sound/Sound.h"

#include "foundation/2DVector.h"
#include "foundation/Color.h"
#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/Float3.h"
#include "foundation/Logger.h"
#include "foundation/String.h"

#include "tests/support/CheckFailure.h"
#include "tests/support/FakeProfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// The lines logged while it lives.
class CLogLines : public Base::CEventSubscriber<void(const Base::CString&)>
{
public:
    // The logger is given this object's address, so the subscription has to end with the object.
    CLogLines() { Base::CLogger::GetInstance().SubscribeToLines(this); }
    ~CLogLines() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
    // A copy would not be subscribed itself, yet its destructor would unsubscribe, so copying is
    // ruled out.
    CLogLines(const CLogLines&) = delete;
    CLogLines& operator=(const CLogLines&) = delete;
    void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine); }

    // Looks for the text inside each line separately and is case-sensitive; a text that spans two
    // lines is not found.
    bool Has(const std::string& _strText) const
    {
        for (const std::string& strLine : m_Lines)
            if (strLine.find(_strText) != std::string::npos)
                return true;
        return false;
    }
    // Used as the message of failed assertions, so that a script that does not build shows its
    // compile errors in the test output.
    std::string All() const
    {
        std::string strAll;
        for (const std::string& strLine : m_Lines)
            strAll += strLine + "\n";
        return strAll;
    }

    // In order of arrival, with the category prefix. Tests clear it before a step whose lines they
    // compare exactly.
    std::vector<std::string> m_Lines;
};

// What the test's own script functions reach.
struct STestObjects
{
    Engine::CLocalizer m_Localizer;
    Engine::CMouse m_Mouse;
    Engine::CKeyboard m_Keyboard;
    Base::CEvent<Game::MouseButtonHandlerSignature> m_MouseButton;
    Base::CEvent<Game::KeyHandlerSignature> m_Key;
    // The last handler given to SubscribeKey, not owned. It lets a test call the handler directly
    // and look at its answer.
    Base::CEventSubscriber<Game::KeyHandlerSignature>* m_pKeyHandler = nullptr;
    std::vector<std::string> m_Records;
};
// The functions registered with the script engine are plain functions without a context argument,
// so they find the running test's objects here. It is set from SetUp to the end of TearDown and
// null otherwise.
STestObjects* g_pObjects = nullptr;

Engine::CLocalizer* TestLocalizer()
{
    return &g_pObjects->m_Localizer;
}
Engine::CMouse* TestMouse()
{
    return &g_pObjects->m_Mouse;
}
// Scripts report through this; tests compare the whole list, so the order of the calls counts as
// well as their text.
void Record(const Base::CString& _strText)
{
    g_pObjects->m_Records.push_back(_strText);
}
void SubscribeMouseButton(Base::CEventSubscriber<Game::MouseButtonHandlerSignature>* _pHandler)
{
    g_pObjects->m_MouseButton.Subscribe(_pHandler);
}
void SubscribeKey(Base::CEventSubscriber<Game::KeyHandlerSignature>* _pHandler)
{
    g_pObjects->m_Key.Subscribe(_pHandler);
    g_pObjects->m_pKeyHandler = _pHandler;
}

// A compiler with the engine's API and a few test functions; modules built
// from inline sources.
class EngineScriptAPITest : public testing::Test
{
protected:
    // The order matters: the compiler needs Init before it has an engine to register on, and the
    // test functions come after the engine's API because their declarations name its types, such
    // as CLocalizer and CString.
    void SetUp() override
    {
        g_pObjects = &m_Objects;
        m_pCompiler = std::make_unique<Scripting::CAngelScriptCompiler>();
        // A fatal failure here makes googletest skip the test body, while TearDown still runs.
        ASSERT_TRUE(m_pCompiler->Init());
        Game::RegisterEngineScriptAPI(*m_pCompiler);
        AS::asIScriptEngine* pEngine = m_pCompiler->GetEngine();
        pEngine->RegisterGlobalFunction("CLocalizer@ TestLocalizer()", AS::asFUNCTION(TestLocalizer),
                                        AS::asCALL_CDECL);
        pEngine->RegisterGlobalFunction("CMouseInfo@ TestMouse()", AS::asFUNCTION(TestMouse),
                                        AS::asCALL_CDECL);
        pEngine->RegisterGlobalFunction("void Record(const CString&in)", AS::asFUNCTION(Record),
                                        AS::asCALL_CDECL);
        // The + after the handle makes AngelScript look after the reference of the argument, so
        // the native function must not release it.
        pEngine->RegisterGlobalFunction("void SubscribeMouseButton(CMouseButtonEventHandler@+)",
                                        AS::asFUNCTION(SubscribeMouseButton), AS::asCALL_CDECL);
        pEngine->RegisterGlobalFunction("void SubscribeKey(CKeyEventHandler@+)", AS::asFUNCTION(SubscribeKey),
                                        AS::asCALL_CDECL);
    }

    void TearDown() override
    {
        // The events go before the compiler, which detaches what they still hold.
        m_Objects.m_MouseButton.UnsubscribeAll();
        m_Objects.m_Key.UnsubscribeAll();
        m_pCompiler->Shutdown();
        m_pCompiler.reset();
        // Cleared last, so the native functions keep a valid target while the compiler shuts down.
        g_pObjects = nullptr;
    }

    // The module built from the source, or null (the messages are logged).
    AS::asIScriptModule* Build(const std::string& _strSource)
    {
        // The flag discards an earlier module named test, so a second Build in the same test
        // invalidates the first module and the references Global returned from it. A successful
        // build also runs the initialisers of the script's global variables, which several tests
        // read without calling any function.
        AS::asIScriptModule* pModule = m_pCompiler->GetEngine()->GetModule("test", AS::asGM_ALWAYS_CREATE);
        pModule->AddScriptSection("test", _strSource.c_str(), _strSource.size());
        return pModule->Build() >= 0 ? pModule : nullptr;
    }

    // Runs "void <name>()" of the module; the exception text when one was raised.
    bool Run(AS::asIScriptModule& _Module, const char* _pName, std::string* _pException = nullptr)
    {
        // A missing function gives false, the same answer as a failed run, so a misspelt name
        // cannot pass an ASSERT_TRUE.
        AS::asIScriptFunction* pFunction = _Module.GetFunctionByName(_pName);
        if (!pFunction)
            return false;
        AS::asIScriptContext* pContext = m_pCompiler->GetEngine()->CreateContext();
        pContext->Prepare(pFunction);
        // Executed directly and not through Scripting::ExecuteContext, so a script exception comes
        // back as a result code instead of a failed check.
        const int iResult = pContext->Execute();
        // The text belongs to the context and has to be copied before the release below.
        if (iResult == AS::asEXECUTION_EXCEPTION && _pException)
            *_pException = pContext->GetExceptionString();
        pContext->Release();
        // Only a run to the end counts: an exception, an abort or a suspension gives false.
        return iResult == AS::asEXECUTION_FINISHED;
    }

    // Reads a script global in place. The address is cast without a check, so T must be the native
    // type behind the script's one: uint32_t for uint, Base::CString for CString. The reference is
    // valid as long as the module lives.
    template <class T> const T& Global(AS::asIScriptModule& _Module, const char* _pName)
    {
        const int iIndex = _Module.GetGlobalVarIndexByName(_pName);
        EXPECT_GE(iIndex, 0) << _pName;
        // The function has to return a reference even when the name is unknown, so it records a
        // failure and hands out a value-initialised object that outlives the call.
        static const T s_Missing{};
        return iIndex < 0 ? s_Missing
                          : *static_cast<const T*>(_Module.GetAddressOfGlobalVar(AS::asUINT(iIndex)));
    }

    // Declared first, so it listens before SetUp creates the compiler and until after the other
    // members are gone. Registration messages are therefore in it when a test starts.
    CLogLines m_Log;
    STestObjects m_Objects;
    std::unique_ptr<Scripting::CAngelScriptCompiler> m_pCompiler;
};
} // namespace

TEST_F(EngineScriptAPITest, TheWholePassRegistersWithoutARefusal)
{
    // Even an empty script is a check of the registration, because AngelScript refuses to build
    // any module once its configuration has failed.
    AS::asIScriptModule* pModule = Build("void main() {}\n");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    // Three spellings are searched because the messages differ: the logger's own category prefix,
    // the capitals of a compile error, and the words AngelScript uses when a registration call
    // fails.
    EXPECT_FALSE(m_Log.Has("[Error]")) << m_Log.All();
    EXPECT_FALSE(m_Log.Has("ERROR")) << m_Log.All();
    EXPECT_FALSE(m_Log.Has("Failed in call")) << m_Log.All();

    // The kinds of a few types, and the handler types of the engine's and the game layer's events.
    AS::asIScriptEngine* pEngine = m_pCompiler->GetEngine();
    // A POD type is copied by AngelScript as raw memory, while the other value types go through
    // their registered operations. The two checks pin one type of each sort.
    EXPECT_TRUE(pEngine->GetTypeInfoByName("CColor")->GetFlags() & AS::asOBJ_POD);
    EXPECT_FALSE(pEngine->GetTypeInfoByName("CFloat2")->GetFlags() & AS::asOBJ_POD);
    // A value type can be declared and copied in a script; a reference type is reached through
    // handles.
    EXPECT_TRUE(pEngine->GetTypeInfoByName("CMaterial")->GetFlags() & AS::asOBJ_VALUE);
    EXPECT_TRUE(pEngine->GetTypeInfoByName("CSoundPlayer")->GetFlags() & AS::asOBJ_REF);
    for (const char* pHandler : {"CRtcEventHandler", "CKeyEventHandler", "CMouseButtonEventHandler",
                                 "CSkillEventHandler", "CAchievementEventHandler"})
    {
        const AS::asITypeInfo* pType = pEngine->GetTypeInfoByName(pHandler);
        ASSERT_NE(pType, nullptr) << pHandler;
        // The flag puts the type under AngelScript's garbage collector, which can free a cycle,
        // for example a script object and a handler that refer to each other.
        EXPECT_TRUE(pType->GetFlags() & AS::asOBJ_GC) << pHandler;
    }
    // Index 0 is the first method registered on the type, so registering another one ahead of
    // SetCallback changes what this line reads.
    EXPECT_STREQ(pEngine->GetTypeInfoByName("CKeyEventHandler")->GetMethodByIndex(0)->GetDeclaration(),
                 "void CKeyEventHandler::SetCallback(IEventHandler@, KeyEvent@)");
}

TEST_F(EngineScriptAPITest, EveryDeclarationIsUsableFromAScript)
{
    // Calls that need objects the test does not make are compiled, not run.
    AS::asIScriptModule* pModule = Build(R"(
class CListener : IEventHandler { void OnRtc(CRtc@ _pRtc) {} }
void UseAll(CRtcPlayer@ player, CSoundPlayer@ sound, CKeyboardInfo@ keyboard)
{
    CRtc@ rtc = player.CreateRtcFromFile(CFileName());
    rtc.Play(); rtc.Stop(); bool b = rtc.NextScene(); b = rtc.IsLastScene();
    CRtcEventHandler handler;
    handler.SetCallback(CListener(), null);
    rtc.RegisterToEventRtcEnded(handler); rtc.RegisterToEventRtcSceneEnded(handler);
    rtc.UnregisterFromEventRtcEnded(handler); rtc.UnregisterFromEventRtcSceneEnded(handler);
    player.DestroyRtc(rtc);
    CSoundMixer@ mixer = sound.GetSoundMixer();
    mixer.SetGeneralVolume(Music, mixer.GetGeneralVolume(FX));
    PlayMusic(CFileName(), true); PlaySound(CFileName(), false);
    CMaterial material; CMaterial copy = material;
    CKeyEventHandler keys;
}
)");
    // Building is enough for the check: the compiler has to match each call in UseAll with a
    // registered declaration, including the argument and return types.
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    EXPECT_FALSE(m_Log.Has("ERROR")) << m_Log.All();
}

TEST_F(EngineScriptAPITest, AnotherKindOfCompilerFailsTheCheck)
{
    // Shares the base class with the AngelScript compiler but has no script engine, so it compiles
    // as an argument and must be turned down at run time.
    class COtherCompiler : public Engine::CScriptCompiler
    {
    public:
        Engine::CProgram* CreateProgram(const Base::CString&, const Base::CString&) override
        {
            return nullptr;
        }
    } other;
    EXPECT_CHECK_FAILS(Game::RegisterEngineScriptAPI(other), "Bad cast, object type is not this one");
}

TEST_F(EngineScriptAPITest, ARefusedDeclarationIsLoggedByName)
{
    // Drops the lines written during SetUp, so that only the refusals provoked below are compared.
    // The test builds no script afterwards: once a declaration is refused, AngelScript accepts no
    // further build on that engine.
    m_Log.m_Lines.clear();
    AS::asIScriptEngine* pEngine = m_pCompiler->GetEngine();
    // CFileName is already registered, so this registrar only tries to add a method to it.
    Game::CScriptAPIRegistrar<Base::CFileName> fileName(*m_pCompiler, "CFileName");
    fileName.Method("void Broken(CNoSuchType)", &Base::CFileName::Set);
    // A name taken by a value type does not become a reference type.
    Game::CScriptAPIRegistrar<Engine::CMouse>(*m_pCompiler, "CColor").ReferenceType();
    Game::RegisterScriptGlobal(pEngine, "CNoSuchType nothing", &m_Objects);
    // The enum exists since SetUp. Its refusal does not stop the values from being tried, so this
    // one call accounts for the last two expected lines.
    Game::RegisterScriptEnum(pEngine, "Language", {{"French", 0}});
    const std::vector<std::string> expected = {
        "[Error] Script API: the engine refused \"void Broken(CNoSuchType)\" on CFileName",
        "[Error] Script API: the engine refused \"reference type\" on CColor",
        "[Error] Script API: the engine refused \"CNoSuchType nothing\" (code -10)",
        "[Error] Script API: the engine refused \"enum\" on Language (code -13)",
        "[Error] Script API: the engine refused \"French\" on Language (code -13)",
    };
    // The engine's own messages (logged as errors too) are left out.
    std::vector<std::string> errors;
    // The remaining lines are compared as a full list, so an additional refusal or a different
    // order fails the test too.
    for (const std::string& strLine : m_Log.m_Lines)
        if (strLine.starts_with("[Error] Script API:"))
            errors.push_back(strLine);
    EXPECT_EQ(errors, expected) << m_Log.All();
}

TEST_F(EngineScriptAPITest, ValueTypesAndTheEngineConstants)
{
    AS::asIScriptModule* pModule = Build(R"(
CColor fresh;
CColor red = colorRed;
CFloat2 up = float2_Up;
CFloat2 yAxis = float2_YAxis;
CSize2f size;
bool tolerant;
bool nullStays;
CFloat2 divided;
CFloat2 sum;
float dot;
CFloat3 float3 = MakeFloat3();
float norm3;
CFloat3 MakeFloat3()
{
    CFloat3 a; a.x = 3; a.y = 0; a.z = 4;
    CFloat3 b = a * 2; b /= 2; b += a; b -= a; b *= 0.5f;
    CFloat3 c = -(b - a / 2 + a);
    c.Normalize();
    return c;
}
void main()
{
    size.width = 640; size.height = 480;
    CFloat2 zero; zero.x = 0; zero.y = 0;
    CFloat2 tiny; tiny.x = 5e-7f; tiny.y = 0;
    tolerant = zero == tiny;
    CFloat2 n = zero; n.Normalize();
    nullStays = n == float2_Null;
    CFloat2 one = float2_XAxis + float2_YAxis;
    divided = one / 0.0f;
    sum = one; sum += float2_Right * 2; sum -= float2_Down; sum *= 2; sum /= 4;
    sum = -sum;
    dot = one * float2_XAxis;
    CFloat3 a; a.x = 3; a.y = 0; a.z = 4;
    norm3 = a.GetNorm();
    colorRed.g = 1;
}
)");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    // Copied before the script runs, because main writes to the colour that the engine itself
    // uses.
    const Maths::CColor savedRed = Maths::colorRed();
    ASSERT_TRUE(Run(*pModule, "main"));
    // A colour declared without a value is zero in all four components, alpha included.
    EXPECT_EQ(Global<Maths::CColor>(*pModule, "fresh"), Maths::CColor(0, 0, 0, 0));
    // The global took its copy while the module was built, so the later change to colorRed does
    // not reach it.
    EXPECT_EQ(Global<Maths::CColor>(*pModule, "red"), Maths::CColor(1, 0, 0, 1));
    // Up is negative on the Y axis, whereas the axis constant below points to positive Y.
    EXPECT_EQ(Global<Maths::CFloat2>(*pModule, "up"), Maths::CFloat2(0, -1));
    EXPECT_EQ(Global<Maths::CFloat2>(*pModule, "yAxis"), Maths::CFloat2(0, 1));
    EXPECT_EQ(Global<Maths::CSize2f>(*pModule, "size").height, 480.0f);
    // The comparison has a tolerance: 5e-7 counts as equal to 0.
    EXPECT_TRUE(Global<bool>(*pModule, "tolerant"));
    // Normalising a null vector leaves it null instead of dividing by its zero length.
    EXPECT_TRUE(Global<bool>(*pModule, "nullStays"));
    // The division by zero follows floating point rules, 1 / 0 giving infinity, and raises no
    // script exception, since the run above finished.
    EXPECT_TRUE(std::isinf(Global<Maths::CFloat2>(*pModule, "divided").x));
    // From (1, 1): adding (2, 0) gives (3, 1), subtracting Down, (0, 1), gives (3, 0), times 2 is
    // (6, 0), divided by 4 is (1.5, 0), and the negation gives (-1.5, 0). The negative zero in y
    // still compares equal to 0.
    EXPECT_EQ(Global<Maths::CFloat2>(*pModule, "sum"), Maths::CFloat2(-1.5f, 0.0f));
    // The product of two vectors is the dot product: (1, 1) * (1, 0) = 1.
    EXPECT_EQ(Global<float>(*pModule, "dot"), 1.0f);
    EXPECT_EQ(Global<float>(*pModule, "norm3"), 5.0f);
    // In MakeFloat3 b goes from (6, 0, 8) through (3, 0, 4), (6, 0, 8) and (3, 0, 4) to (1.5, 0,
    // 2). Taking away a / 2 leaves zero, adding a gives (3, 0, 4), and the negated vector of
    // length 5 normalises to (-0.6, 0, -0.8).
    const Maths::CFloat3& float3 = Global<Maths::CFloat3>(*pModule, "float3");
    EXPECT_FLOAT_EQ(float3.x, -0.6f);
    EXPECT_FLOAT_EQ(float3.z, -0.8f);
    // The script changed the engine's own colour.
    EXPECT_EQ(Maths::colorRed(), Maths::CColor(1, 1, 0, 1));
    // The colour outlives this test, so the saved value is put back for the tests that follow in
    // the same process. The accessor gives a const reference, hence the cast.
    const_cast<Maths::CColor&>(Maths::colorRed()) = savedRed;
}

TEST_F(EngineScriptAPITest, StringMethods)
{
    AS::asIScriptModule* pModule = Build(R"(
CString joined;
uint length;
CString sub;
uint first;
uint last;
uint lastOfEmpty;
uint lastPastEnd;
bool any;
bool none;
CString upper;
bool equal;
int less;
int greater;
CString indexed;
CString replaced;
bool replacedAny;
CString cleared;
bool empty;
void main()
{
    CString s = "world";
    joined = "Hello " + s;
    joined += "!";
    length = joined.GetLength();
    sub = joined.GetSubString(6, 100);
    first = joined.GetFirstIndexOf("o", 5);
    last = joined.GetLastIndexOf("o", 0);
    CString nothing;
    lastOfEmpty = nothing.GetLastIndexOf("o", 0);
    lastPastEnd = joined.GetLastIndexOf("o", 12);
    any = joined.ContainsAny("xyz!", 11);
    none = joined.ContainsAny("H", 1);
    upper = joined.ToUpper();
    equal = s == "world";
    less = s.opCmp("xorld");
    greater = s.opCmp("wor");
    indexed = "cat";
    indexed[0] = 98;
    replaced = "abab";
    replacedAny = replaced.ReplaceAll("a", "aa");
    cleared = "full";
    cleared.Clear();
    empty = cleared.IsEmpty();
}
void OutOfRange()
{
    CString s = "ab";
    s[2] = 0;
}
)");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    ASSERT_TRUE(Run(*pModule, "main"));
    EXPECT_EQ(Global<Base::CString>(*pModule, "joined"), "Hello world!");
    EXPECT_EQ(Global<uint32_t>(*pModule, "length"), 12u);
    // The requested length of 100 is cut at the end of the string: from index 6 only six
    // characters remain.
    EXPECT_EQ(Global<Base::CString>(*pModule, "sub"), "world!");
    // The search starts at index 5, so the o at index 4 is passed over and the one at 7 is found.
    EXPECT_EQ(Global<uint32_t>(*pModule, "first"), 7u);
    // The index given here is not an upper limit as in std::string::rfind: with 0 the last o, at
    // index 7, is still found.
    EXPECT_EQ(Global<uint32_t>(*pModule, "last"), 7u);
    // No match is reported as the largest 32-bit unsigned value. The next line expects the same
    // for a start index of 12, which equals the length.
    EXPECT_EQ(Global<uint32_t>(*pModule, "lastOfEmpty"), 4294967295u);
    EXPECT_EQ(Global<uint32_t>(*pModule, "lastPastEnd"), 4294967295u);
    // The second argument is the start index: the character at 11 is the exclamation mark, which
    // is in the set. Below, the only H is at 0, before the start index of 1.
    EXPECT_TRUE(Global<bool>(*pModule, "any"));
    EXPECT_FALSE(Global<bool>(*pModule, "none"));
    EXPECT_EQ(Global<Base::CString>(*pModule, "upper"), "HELLO WORLD!");
    EXPECT_TRUE(Global<bool>(*pModule, "equal"));
    // Only the sign of opCmp is part of the contract. Here w sorts before x, and below the longer
    // string sorts after its own prefix.
    EXPECT_LT(Global<int>(*pModule, "less"), 0);
    EXPECT_GT(Global<int>(*pModule, "greater"), 0);
    // 98 is the character code of b, written through the index operator into the script's string.
    EXPECT_EQ(Global<Base::CString>(*pModule, "indexed"), "bat");
    // Each "a" present before the call is replaced once.
    EXPECT_EQ(Global<Base::CString>(*pModule, "replaced"), "aabaab");
    EXPECT_TRUE(Global<bool>(*pModule, "replacedAny"));
    EXPECT_TRUE(Global<bool>(*pModule, "empty"));

    std::string strException;
    // Index 2 of a two-character string is the first one out of range; the access ends the script
    // with an exception and does not return a reference to the terminator.
    EXPECT_FALSE(Run(*pModule, "OutOfRange", &strException));
    EXPECT_EQ(strException, "String index out of range");
}

// Each way a script grows a string stops at 16 MiB with a script exception,
// the string as it was before the refused step.
TEST_F(EngineScriptAPITest, StringGrowthStopsAtSixteenMebibytes)
{
    // Replace keeps a single b at the end of s and puts a copy of the whole string in its place,
    // so a length L becomes 2L - 1: 2, 3, 5, 9 and so on. Each function starts by setting s to ab,
    // which makes the cases independent of one another.
    AS::asIScriptModule* pModule = Build(R"(
CString s;
void Add() { s = "ab"; while (true) s = s + s; }
void AddAssign() { s = "ab"; while (true) s += s; }
void Replace() { s = "ab"; while (true) { CString t = s; s.ReplaceAll("b", t); } }
)");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    struct SCase
    {
        const char* m_pFunction;
        // The length of s after the exception. The bound is inclusive, so the doubling cases stop
        // with exactly 2^24 bytes and are refused at 2^25.
        size_t m_uLastLength;
    };
    // Doubling 2 bytes reaches the bound exactly; the replacement makes 2^k + 1
    // bytes, 2^24 + 1 is one too many.
    const SCase cases[] = {
        {"Add", size_t(1) << 24}, {"AddAssign", size_t(1) << 24}, {"Replace", (size_t(1) << 23) + 1}};
    for (const SCase& test : cases)
    {
        std::string strException;
        EXPECT_FALSE(Run(*pModule, test.m_pFunction, &strException)) << test.m_pFunction;
        EXPECT_EQ(strException, "String longer than 16 MiB") << test.m_pFunction;
        // A refused step must leave s alone, so the size is that of the last step that succeeded.
        EXPECT_EQ(Global<Base::CString>(*pModule, "s").size(), test.m_uLastLength) << test.m_pFunction;
    }
}

// A script that doubles a string without end is stopped like any runaway
// call: the report names the section, the line and the function reached. The
// string's bound stops it, not the call's time limit: growing to 16 MiB takes
// seconds of CPU under the sanitizers, more on a loaded machine, so the limit
// is raised for the test.
TEST_F(EngineScriptAPITest, RunawayStringGrowthStopsWithItsPlace)
{
    // SetCallTimeLimit returns the limit it replaces. Keeping that in a member and restoring it in
    // the destructor also covers an early return from a failed assertion.
    struct SCallTimeLimit
    {
        std::chrono::milliseconds m_Previous = Scripting::SetCallTimeLimit(std::chrono::minutes(10));
        ~SCallTimeLimit() { Scripting::SetCallTimeLimit(m_Previous); }
    } limit;
    AS::asIScriptModule* pModule = Build("CString s;\n"
                                         "void Grow()\n"
                                         "{\n"
                                         "    s = \"ab\";\n"
                                         "    while (true)\n"
                                         "        s = s + s;\n"
                                         "}\n"
                                         "void main()\n"
                                         "{\n"
                                         "    Grow();\n"
                                         "}\n");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    // The context is made by hand because this test needs Scripting::ExecuteContext, which logs
    // the report and then fails a check, where Run would only return false.
    AS::asIScriptContext* pContext = m_pCompiler->GetEngine()->CreateContext();
    ASSERT_GE(pContext->Prepare(pModule->GetFunctionByName("main")), 0);
    EXPECT_CHECK_FAILS(Scripting::ExecuteContext(pContext, nullptr, size_t(0)),
                       "Please correct the code and try again.\nString longer than 16 MiB");
    // The failed check leaves the context to its creator, so it is released here.
    pContext->Release();

    const std::vector<std::string> expected = {
        "[Error] file: test",
        "[Error] line: 6",
        "[Error] desc: String longer than 16 MiB",
        "[Error] Call Stack",
        "[Error] test(6) : void Grow()",
        "[Error] test(10) : void main()",
    };
    // The log was not cleared after SetUp, so an error during registration would shift this list
    // and fail the comparison as well.
    std::vector<std::string> errors;
    for (const std::string& strLine : m_Log.m_Lines)
    {
        if (strLine.starts_with("[Error]") && !strLine.starts_with("[Error] An exception"))
            errors.push_back(strLine);
    }
    // The failed check's own report follows.
    ASSERT_GE(errors.size(), expected.size()) << m_Log.All();
    // Only ever shortens the list: the assertion above has ruled out a shorter one, which resize
    // would fill up with empty strings.
    errors.resize(expected.size());
    EXPECT_EQ(errors, expected) << m_Log.All();
    EXPECT_EQ(Global<Base::CString>(*pModule, "s").size(), size_t(1) << 24);
}

TEST_F(EngineScriptAPITest, FileNames)
{
    AS::asIScriptModule* pModule = Build(R"(
CString full;
CString name;
CString bare;
bool valid;
bool emptyValid;
CString copied;
void main()
{
    CFileName file;
    emptyValid = file.IsValid();
    file.Set("Data/Sounds/Moo.wav");
    full = file.GetFullFileName();
    name = file.GetFileName();
    bare = file.GetFileNameNoExt();
    valid = file.IsValid();
    CFileName other;
    other = file;
    copied = other.GetFileName();
}
)");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    ASSERT_TRUE(Run(*pModule, "main"));
    // Compared with what the native class makes of the same path, so the test does not depend on
    // how a full name is composed.
    EXPECT_EQ(Global<Base::CString>(*pModule, "full"),
              Base::CFileName("Data/Sounds/Moo.wav").GetFullFileName());
    EXPECT_EQ(Global<Base::CString>(*pModule, "name"), "Moo.wav");
    EXPECT_EQ(Global<Base::CString>(*pModule, "bare"), "Moo");
    EXPECT_TRUE(Global<bool>(*pModule, "valid"));
    // A default-constructed file name is not valid until a name has been set.
    EXPECT_FALSE(Global<bool>(*pModule, "emptyValid"));
    // Assignment in the script copies the name into the second object.
    EXPECT_EQ(Global<Base::CString>(*pModule, "copied"), "Moo.wav");
}

TEST_F(EngineScriptAPITest, MathsFunctionsAndConversions)
{
    const float fPi = float(std::numbers::pi);
    // One script expression and its value. All results are compared as float, which is why the
    // boolean cases are written with ? 1 : 0 and the unsigned ones are wrapped in float().
    struct SCase
    {
        const char* m_pExpression;
        float m_fExpected;
    };
    // The cases fix the behaviour at the edges: Round takes halves away from zero (2.5 to 3, -2.5
    // to -3), Trunc cuts towards zero, zero and negative numbers are not powers of 2, and the
    // conversions read the leading number, ignore what follows it and give 0 when there is none.
    const SCase cases[] = {
        {"Ceil(2.5f)", 3.0f},
        {"Ceil(-2.5f)", -2.0f},
        {"Ceil(4)", 4.0f},
        {"Floor(2.5f)", 2.0f},
        {"Floor(-2.5f)", -3.0f},
        {"Round(2.5f)", 3.0f},
        {"Round(-2.5f)", -3.0f},
        {"Round(0.49f)", 0.0f},
        {"Trunc(-2.7f)", -2.0f},
        {"Sqrt(16)", 4.0f},
        {"Cos(0)", 1.0f},
        {"Sin(0)", 0.0f},
        {"ACos(1)", 0.0f},
        {"ACos(0)", fPi / 2.0f},
        {"ACos(-1)", fPi},
        {"IsPowerOf2(0) ? 1 : 0", 0.0f},
        {"IsPowerOf2(-8) ? 1 : 0", 0.0f},
        {"IsPowerOf2(1) ? 1 : 0", 1.0f},
        {"IsPowerOf2(64) ? 1 : 0", 1.0f},
        {"IsPowerOf2(12) ? 1 : 0", 0.0f},
        {"ConvertToFloat(\"2.25xyz\")", 2.25f},
        {"ConvertToFloat(\"abc\")", 0.0f},
        {"float(ConvertToUInt(\"42 cows\"))", 42.0f},
        {"float(ConvertToUInt(\"cows\"))", 0.0f},
    };
    // Each case becomes a global variable, the first one being float value0 = Ceil(2.5f); so
    // building the module already evaluates them all and no function has to be run.
    std::string strSource;
    for (size_t u = 0; u < std::size(cases); ++u)
        strSource += "float value" + std::to_string(u) + " = " + cases[u].m_pExpression + ";\n";
    strSource += "CString floatText = ConvertToString(1.5f);\n"
                 "CString uintText = ConvertToString(uint(4000000000));\n";
    AS::asIScriptModule* pModule = Build(strSource);
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    for (size_t u = 0; u < std::size(cases); ++u)
    {
        // The index is the only link between a variable and its case, so both loops must number
        // them alike.
        const std::string strName = "value" + std::to_string(u);
        EXPECT_FLOAT_EQ(Global<float>(*pModule, strName.c_str()), cases[u].m_fExpected)
            << cases[u].m_pExpression;
    }
    // Floats are written with six decimals.
    EXPECT_EQ(Global<Base::CString>(*pModule, "floatText"), "1.500000");
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so a conversion through int
    // would show up as a negative number.
    EXPECT_EQ(Global<Base::CString>(*pModule, "uintText"), "4000000000");
}

TEST_F(EngineScriptAPITest, TraceLogsInformationWithoutCategory)
{
    AS::asIScriptModule* pModule = Build("void main() { Trace(\"the cows are home\"); }\n");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    // Removes what registration and building logged, since the next check expects the traced line
    // and nothing else.
    m_Log.m_Lines.clear();
    ASSERT_TRUE(Run(*pModule, "main"));
    EXPECT_EQ(m_Log.m_Lines, std::vector<std::string>{"[Information] the cows are home"});
}

TEST_F(EngineScriptAPITest, TheLocalizer)
{
    AS::asIScriptModule* pModule = Build(R"(
bool available;
CString text;
bool noFile;
void main()
{
    CLocalizer@ localizer = TestLocalizer();
    localizer.SetLanguage(Spanish);
    available = localizer.AreTextsAvailable();
    text = localizer.LocalizeText("TXT_COW");
    noFile = !localizer.LocalizeResource("RES_MOO").IsValid();
}
)");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    ASSERT_TRUE(Run(*pModule, "main"));
    // Read from the test's own object: the script worked on it through the handle and not on a
    // copy.
    EXPECT_EQ(m_Objects.m_Localizer.GetLanguage(), Engine::Language::Spanish);
    EXPECT_FALSE(Global<bool>(*pModule, "available"));
    // No texts are loaded here, so the expected value is whatever the native localizer answers for
    // the same unknown identifier.
    EXPECT_EQ(Global<Base::CString>(*pModule, "text"),
              m_Objects.m_Localizer.LocalizeText(Base::CString("TXT_COW")));
    // An unknown resource identifier gives an invalid file name, not a script exception.
    EXPECT_TRUE(Global<bool>(*pModule, "noFile"));
}

TEST_F(EngineScriptAPITest, InputEnumerationsAndHandlers)
{
    AS::asIScriptModule* pModule = Build(R"(
int pause = Pause;
int numLock = NumLock;
int printScreen = PrintScreen;
int sysRQ = SysRQ;
int right = RightButton;
int language = English;
class CListener : IEventHandler
{
    bool OnButton(const CMouseInfo@ _pMouse, MouseButton _eButton)
    {
        Record("button " + ConvertToString(uint(_eButton)) + " at " + ConvertToString(_pMouse.GetPosition().x));
        return true;
    }
}
CListener listener;
CMouseButtonEventHandler buttons;
CKeyEventHandler keys;
void OnKey(const CKeyboardInfo@ _pKeyboard, uint8 _uKey, bool _bHeld)
{
    Record("key " + ConvertToString(uint(_uKey)) + (_bHeld ? " held" : " not held"));
}
void main()
{
    buttons.SetCallback(listener, MouseButtonEvent(listener.OnButton));
    SubscribeMouseButton(buttons);
    keys.SetCallback(null, OnKey);
    SubscribeKey(keys);
}
)");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    // These globals got their values during the build, before main runs. The numbers are pinned
    // because scripts pass the constants to native code, which compares them with its own
    // enumerations.
    EXPECT_EQ(Global<int>(*pModule, "pause"), 69);
    EXPECT_EQ(Global<int>(*pModule, "numLock"), 197);
    EXPECT_EQ(Global<int>(*pModule, "printScreen"), 183);
    EXPECT_EQ(Global<int>(*pModule, "sysRQ"), 84);
    EXPECT_EQ(Global<int>(*pModule, "right"), 4);
    EXPECT_EQ(Global<int>(*pModule, "language"), 1);
    // Subscribes both handlers. They are globals of the module, so they are still alive when the
    // events are raised after the call has returned.
    ASSERT_TRUE(Run(*pModule, "main"));

    // Set before the event, because the callback reads the position at the moment it is called.
    m_Objects.m_Mouse.SetPosition(Maths::CFloat2(12.0f, 34.0f));
    m_Objects.m_MouseButton.Raise(m_Objects.m_Mouse, Engine::MouseButton::RightButton);
    // The handler answers false whatever the script returns; the third parameter stays false.
    ASSERT_NE(m_Objects.m_pKeyHandler, nullptr);
    EXPECT_FALSE((*m_Objects.m_pKeyHandler)(m_Objects.m_Keyboard, uint8_t(Engine::KeyScanCode::Space)));
    // One handler calls a method on a script object, the other a global function with a null
    // object; both must have arrived, in this order.
    EXPECT_EQ(m_Objects.m_Records, (std::vector<std::string>{"button 4 at 12.000000", "key 57 not held"}));
}

namespace
{
// The application the sound functions reach: a resource manager and a sound
// player without a device.
class CSoundApplication : public Engine::CApplication
{
public:
    // Borrows both objects; the test owns them and keeps them alive longer than the application.
    CSoundApplication(Engine::CResourceManager* _pResources, Engine::CSoundPlayer* _pPlayer)
    {
        m_pResourceManager = _pResources;
        m_pSoundPlayer = _pPlayer;
        // Done last, so the application can only be reached once its members are filled in.
        SetInstance(this);
    }
    ~CSoundApplication() override { SetInstance(nullptr); }
};

// Lists the player's children in order. The cast is unchecked and relies on the children of a
// sound player being sound tracks.
std::vector<Engine::CSoundTrack*> Tracks(const Engine::CSoundPlayer& _Player)
{
    std::vector<Engine::CSoundTrack*> tracks;
    for (Base::CActor* pChild = _Player.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        tracks.push_back(static_cast<Engine::CSoundTrack*>(pChild));
    return tracks;
}
} // namespace

TEST_F(EngineScriptAPITest, SoundFunctionsReachTheApplicationsPlayer)
{
    const std::string strWave = TestSupport::DataPath("sound/tone_44100_stereo16.wav");
    const std::string strOgg = TestSupport::DataPath("sound/tone_44100_stereo.ogg");
    // The raw string ends right after the opening quote of the first argument and resumes after
    // the second path, so main calls Play with both paths as script literals. They must therefore
    // contain no quote and no backslash.
    AS::asIScriptModule* pModule = Build(R"(
void Play(const CString&in _strSound, const CString&in _strMusic)
{
    CFileName sound; sound.Set(_strSound);
    CFileName music; music.Set(_strMusic);
    PlaySound(sound, true);
    PlayMusic(music, true);
}
void Pause() { PauseAllSounds(Music); }
void Resume() { ResumeAllSounds(Music); }
void Stop() { StopAllSounds(); }
void Nothing() { PlaySound(CFileName(), false); StopAllSounds(); }
void main() { Play(")" + strWave + "\", \"" +
                                         strOgg + R"("); }
)");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    // Without an application the functions do nothing.
    EXPECT_TRUE(Run(*pModule, "Nothing"));

    // The manager and the player are declared outside the inner block, so they outlive the
    // application that points to them.
    Engine::CResourceManager resources{Engine::GetEngineResourceRows()};
    ASSERT_TRUE(resources.Start());
    // With deferred loading a file would only be requested; switched off, the sounds can be
    // examined as soon as the script returns.
    resources.SetDeferredLoading(false);
    Engine::CNullSoundPlayer player;
    player.Activate();
    {
        CSoundApplication application(&resources, &player);
        ASSERT_TRUE(Run(*pModule, "main"));
        std::vector<Engine::CSoundTrack*> tracks = Tracks(player);
        // Fatal, because the lines below index both tracks. The sound was played first and the
        // music second.
        ASSERT_EQ(tracks.size(), 2u);
        // PlaySound loads its file whole, whereas PlayMusic streams it, which is why the manager
        // counts exactly one stream.
        EXPECT_FALSE(tracks[0]->GetSound()->IsStreamed());
        EXPECT_TRUE(tracks[1]->GetSound()->IsStreamed());
        EXPECT_EQ(resources.GetStreamCount(), 1u);

        // Only the music pauses and resumes.
        tracks[1]->SetSoundType(Engine::SoundType::Music);
        ASSERT_TRUE(Run(*pModule, "Pause"));
        EXPECT_FALSE(tracks[0]->IsPaused());
        EXPECT_TRUE(tracks[1]->IsPaused());
        ASSERT_TRUE(Run(*pModule, "Resume"));
        EXPECT_FALSE(tracks[1]->IsPaused());

        ASSERT_TRUE(Run(*pModule, "Stop"));
        // The player gets an update before its children are counted, since stopped tracks may stay
        // attached until then. The pointers in tracks must not be used after this.
        player.Update(0.016f);
        EXPECT_EQ(player.GetChildCount(), 0u);
    }
    // Stopped only after the block has ended and the application no longer gives access to the
    // manager.
    resources.Stop();
}

namespace
{
// Native objects of the game layer, needed by one test and therefore kept out of the fixture.
struct SGameLayerObjects
{
    Game::CAchievementManager m_Achievements;
    TestSupport::CFakeProfileManager m_Profiles;
    Game::CSkill m_Skill;
};
// Plays the same part as g_pObjects for the three functions below, but only while that one test
// runs.
SGameLayerObjects* g_pGameLayer = nullptr;

Game::CAchievementManager* TestAchievements()
{
    return &g_pGameLayer->m_Achievements;
}
Game::CProfileManager* TestProfiles()
{
    return &g_pGameLayer->m_Profiles;
}
Game::CSkill* TestSkill()
{
    return &g_pGameLayer->m_Skill;
}
} // namespace

TEST_F(EngineScriptAPITest, GameLayerSkillsAchievementsAndProfiles)
{
    // A local, so it is destroyed before TearDown shuts the compiler down. The achievements'
    // events thus go before the compiler, the order TearDown also keeps for the fixture's events.
    SGameLayerObjects objects;
    g_pGameLayer = &objects;
    AS::asIScriptEngine* pEngine = m_pCompiler->GetEngine();
    // Registered before the build, because the script below calls these functions; the types in
    // the declarations come from the pass in SetUp.
    pEngine->RegisterGlobalFunction("CAchievementManager@ TestAchievements()",
                                    AS::asFUNCTION(TestAchievements), AS::asCALL_CDECL);
    pEngine->RegisterGlobalFunction("CProfileManager@ TestProfiles()", AS::asFUNCTION(TestProfiles),
                                    AS::asCALL_CDECL);
    pEngine->RegisterGlobalFunction("CEngineSkill@ TestSkill()", AS::asFUNCTION(TestSkill), AS::asCALL_CDECL);
    AS::asIScriptModule* pModule = Build(R"(
CAchievementEventHandler unlocked;
void OnUnlocked(CAchievement@ _pAchievement) { Record("unlocked " + _pAchievement.GetName()); }
bool firstByName;
bool byId;
bool byIndex;
bool noneByName;
uint count;
bool skillActive;
bool skillInactive;
uint profilesBefore;
bool noProfileBefore;
void Achievements()
{
    CAchievementManager@ manager = TestAchievements();
    CAchievement@ cow = manager.CreateAchievement("Cow", "TXT_COW", "TXT_COW_DESC", CFileName());
    CAchievement@ twin = manager.CreateAchievement("Cow", "TXT_TWIN", "TXT_TWIN_DESC", CFileName());
    CAchievement@ barn = manager.CreateAchievement("Barn", "TXT_BARN", "TXT_BARN_DESC", CFileName());
    firstByName = manager.GetAchievementByName("Cow") is cow;
    noneByName = manager.GetAchievementByName("cow") is null;
    byId = manager.GetAchievementByID(barn.GetID()) is barn;
    byIndex = manager.GetAchievementByIndex(1) is twin;
    barn.AddAchievementNeeded(cow);
    barn.AddAchievementNeeded(cow);
    manager.DestroyAchievement(twin);
    count = manager.GetAchievementCount();

    unlocked.SetCallback(null, OnUnlocked);
    barn.RegisterToEventUnlocked(unlocked);
    cow.RegisterToEventUnlocked(unlocked);
    cow.Lock();
    cow.Unlock();
    cow.Unlock();
    barn.UnregisterFromEventUnlocked(unlocked);
    barn.Lock();
    barn.Unlock();
}
void Skill()
{
    CEngineSkill@ skill = TestSkill();
    skill.Activate();
    skillActive = skill.IsActive();
    skill.Deactivate();
    skillInactive = !skill.IsActive();
}
void ProfilesBefore()
{
    profilesBefore = TestProfiles().GetProfileCount();
    noProfileBefore = TestProfiles().GetCurrentProfile() is null;
}
void Profiles()
{
    CProfileManager@ profiles = TestProfiles();
    Record(ConvertToString(profiles.GetProfileCount()));
    Record(profiles.GetCurrentProfile().GetName());
    Record(profiles.DoesProfileExist("Anna") ? "Anna exists" : "no Anna");
    Record(profiles.DoesProfileExist("anna") ? "anna exists" : "no anna");
}
)");
    ASSERT_NE(pModule, nullptr) << m_Log.All();
    ASSERT_TRUE(Run(*pModule, "Achievements"));
    // Names need not be unique: cow and twin are both called Cow, and the lookup returns the one
    // created first. It is case-sensitive, so cow in small letters finds nothing.
    EXPECT_TRUE(Global<bool>(*pModule, "firstByName"));
    EXPECT_TRUE(Global<bool>(*pModule, "noneByName"));
    EXPECT_TRUE(Global<bool>(*pModule, "byId"));
    // Index 1 is the twin, the second one created; it is looked up before the script destroys it.
    EXPECT_TRUE(Global<bool>(*pModule, "byIndex"));
    // Three were created and the twin was destroyed.
    EXPECT_EQ(Global<uint32_t>(*pModule, "count"), 2u);
    Game::CAchievement* pBarn = objects.m_Achievements.GetAchievementByName("Barn");
    ASSERT_NE(pBarn, nullptr);
    // The script added the cow as a requirement twice, and the duplicate is not stored.
    EXPECT_EQ(pBarn->GetAchievementsNeeded().size(), 1u);
    // The cow unlocks once; the barn, which needed only the cow and listens
    // before the script, unlocks first. After unsubscribing, the barn's
    // second unlock reaches no script.
    EXPECT_EQ(m_Objects.m_Records, (std::vector<std::string>{"unlocked Barn", "unlocked Cow"}));
    EXPECT_FALSE(pBarn->IsLocked());

    ASSERT_TRUE(Run(*pModule, "Skill"));
    EXPECT_TRUE(Global<bool>(*pModule, "skillActive"));
    EXPECT_TRUE(Global<bool>(*pModule, "skillInactive"));

    ASSERT_TRUE(Run(*pModule, "ProfilesBefore"));
    // Without any profile the count is 0 and the current profile is a null handle, which a script
    // has to test before using it.
    EXPECT_EQ(Global<uint32_t>(*pModule, "profilesBefore"), 0u);
    EXPECT_TRUE(Global<bool>(*pModule, "noProfileBefore"));
    const std::string strDir = TestSupport::MakeTempDir("ScriptProfiles");
    // The script then reads the current profile without having selected one, so adding the first
    // profile must also make it current.
    objects.m_Profiles.AddProfile(Base::CFileName(strDir + "/Anna.pvkvunsave"), "Anna");
    // Drops the achievement lines, so that the comparison below sees only what Profiles records.
    m_Objects.m_Records.clear();
    ASSERT_TRUE(Run(*pModule, "Profiles"));
    // Profile names are case-sensitive too: Anna exists, anna does not.
    EXPECT_EQ(m_Objects.m_Records, (std::vector<std::string>{"1", "Anna", "Anna exists", "no anna"}));
    // The objects are about to go out of scope, so the pointer is cleared first.
    g_pGameLayer = nullptr;
}
