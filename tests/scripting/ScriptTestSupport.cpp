/*
 * Gives script tests a running engine to work in: a small native API is registered on an
 * AngelScript compiler, script files are written to a folder, loaded as resources, compiled into
 * programs and called. Calls from scripts land in free functions that carry no context of their
 * own, so they reach the test through function-local statics holding the recorded texts, the
 * world, the nested program and the recorded contexts. The fixture clears the two record lists and
 * sets the world pointer before a test, and empties all four afterwards. A test that lets scripts
 * call into a second program must set the nested program itself.
 */
#include "tests/scripting/ScriptTestSupport.h"

#include "scripting/AngelScriptObjectLoader.h"
#include "scripting/AngelScriptSourceLoader.h"
#include "scripting/ScriptTypeRegistrar.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"

#include "foundation/2DVector.h"

#include <cstddef>
#include <fstream>

namespace ScriptTest
{
// Counts lines, not occurrences: a line that holds the text twice adds one.
int CLogCapture::Count(const std::string& _strText) const
{
    int iCount = 0;
    for (const std::string& strLine : m_Lines)
    {
        if (strLine.find(_strText) != std::string::npos)
            ++iCount;
    }
    return iCount;
}

std::string CLogCapture::All() const
{
    std::string strAll;
    for (const std::string& strLine : m_Lines)
        strAll += strLine + "\n";
    return strAll;
}

// The static outlives every fixture, so texts stay until SetUp or TearDown clears them.
std::vector<std::string>& Records()
{
    static std::vector<std::string> s_Records;
    return s_Records;
}

// Returns a reference to the pointer itself, so the fixture can assign through the call. It is
// null outside a test, and the accessors below dereference it unchecked, so scripts may call them
// only while it is set.
STestWorld*& World()
{
    static STestWorld* s_pWorld = nullptr;
    return s_pWorld;
}

Scripting::CAngelScriptProgram*& NestedProgram()
{
    static Scripting::CAngelScriptProgram* s_pProgram = nullptr;
    return s_pProgram;
}

std::vector<const void*>& RecordedContexts()
{
    static std::vector<const void*> s_Contexts;
    return s_Contexts;
}

namespace
{
// Stores the address of the context running the calling script. Use the entries only to compare
// identities, for example whether a nested call ran in another context; the list does not keep a
// context alive.
void RecordContext()
{
    RecordedContexts().push_back(AS::asGetActiveContext());
}

void Record(const Base::CString& _strText)
{
    Records().push_back(_strText);
}

bool Equals(const Base::CString& _strLeft, const Base::CString& _strRight)
{
    return _strLeft == _strRight;
}

// The window, button and slot are members of the world, so the pointers handed to scripts are
// valid only as long as the fixture that holds it.
CTestWindow* GetWindow()
{
    return &World()->m_Window;
}
CTestButton* GetButton()
{
    return &World()->m_Button;
}
CTestSlot* GetSlot()
{
    return &World()->m_Slot;
}
CTestOwner* GetOwner()
{
    return World()->m_pOwner.get();
}
CTestWindow* NullWindow()
{
    return nullptr;
}

void RaiseShown()
{
    World()->m_pOwner->m_Shown.Raise(&World()->m_Window);
}

// A program call from native code that a script called.
bool CallProgram(float _fValue)
{
    Engine::CScriptArgument argument;
    argument.m_uKind = Engine::ScriptArgument::Float | Engine::ScriptArgument::Arithmetic;
    argument.m_uSize = sizeof(float);
    // The argument holds the address of the parameter, not its value. Copying the argument into
    // the vector keeps that address, which stays valid because the call ends before this function
    // returns.
    argument.m_pValue = &_fValue;
    const std::vector<Engine::CScriptArgument> arguments{argument};
    // The function to run is not named here, so the test must have chosen the nested program's
    // entry point beforehand.
    return NestedProgram()->Call(&arguments, 0, 0);
}
// An object of the nested program's class made and released from native code
// that a script called (as the game's states are).
void MakeObject(const Base::CString& _strClass)
{
    Scripting::CBaseScriptObject* pObject = NestedProgram()->CreateObject(_strClass);
    NestedProgram()->ReleaseObject(pObject);
}
} // namespace

// The order matters, because AngelScript resolves the type names in a declaration when it is
// registered. CString comes first since nearly everything uses it, CWindow precedes the types that
// cast to it, and TestResult and the handler types precede the declarations that take them.
void RegisterTestApi(Scripting::CAngelScriptCompiler& _Compiler)
{
    using namespace Scripting;
    AS::asIScriptEngine* pEngine = _Compiler.GetEngine();

    CScriptTypeRegistrar<Base::CString> string(_Compiler, "CString");
    string.RegisterStringType();
    string.RegisterMethod("CString& opAssign(const CString&in)",
                          static_cast<Base::CString& (Base::CString::*)(const Base::CString&)>(&Base::CString::operator=));
    using Concatenate = Base::CString (*)(const Base::CString&, const Base::CString&);
    // The free operator takes two strings, so the script object is passed as its first parameter.
    // The same function serves both the const and the non-const form.
    string.RegisterObjectFunction("CString opAdd(const CString&in)", static_cast<Concatenate>(&Base::operator+));
    string.RegisterObjectFunction("CString opAdd(const CString&in) const", static_cast<Concatenate>(&Base::operator+));
    string.RegisterObjectFunction("bool opEquals(const CString&in) const", &Equals);
    string.RegisterMethod("uint GetLength() const", &Base::CString::GetLength);

    CScriptTypeRegistrar<Maths::CFloat2> float2(_Compiler, "CFloat2");
    float2.RegisterValueType(false);
    float2.RegisterProperty("float x", int(offsetof(Maths::CFloat2, x)));
    float2.RegisterProperty("float y", int(offsetof(Maths::CFloat2, y)));
    float2.RegisterMethod("CFloat2 opAdd(const CFloat2&in) const", &Maths::CFloat2::operator+);
    float2.RegisterMethod("CFloat2& opAssign(const CFloat2&in)",
                          static_cast<Maths::CFloat2& (Maths::CFloat2::*)(const Maths::CFloat2&)>(
                              &Maths::CFloat2::operator=));

    pEngine->RegisterInterface("IEventHandler");

    CScriptTypeRegistrar<CTestWindow> window(_Compiler, "CWindow");
    window.RegisterReferenceType();
    window.RegisterMethod("CString GetName() const", &CTestWindow::GetName);

    CScriptTypeRegistrar<CTestButton> button(_Compiler, "CButton");
    button.RegisterReferenceType();
    button.RegisterMethod("CString GetName() const", &CTestButton::GetName);
    button.RegisterImplicitCast<CTestWindow>("CWindow").RegisterExplicitCast<CTestWindow>("CWindow");
    // The pair of a type with itself registers nothing.
    button.RegisterExplicitCast<CTestButton>("CButton").RegisterImplicitCast<CTestButton>("CButton");

    CScriptTypeRegistrar<CTestSlot> slot(_Compiler, "CSlot");
    slot.RegisterReferenceType();
    // GetName is inherited from CTestWindow, which is not at the start of a slot because
    // ITestHasText comes before the button base. The object pointer therefore has to be adjusted
    // before the call.
    slot.RegisterBaseMethod<&CTestWindow::GetName>("CString GetName() const");
    slot.RegisterMethod("void SetText(const CString&in)", &CTestSlot::SetText);
    slot.RegisterMethod("CString GetText() const", &CTestSlot::GetText);
    slot.RegisterImplicitCast<CTestWindow>("CWindow").RegisterExplicitCast<CTestWindow>("CWindow");
    slot.RegisterExplicitCast<CTestButton>("CButton").RegisterImplicitCast<CTestButton>("CButton");

    pEngine->RegisterEnum("TestResult");
    // The values come from the native enum, 0 for Cancel and 7 for Ok, so a result means the same
    // on both sides.
    pEngine->RegisterEnumValue("TestResult", "Cancel", int(ETestResult::Cancel));
    pEngine->RegisterEnumValue("TestResult", "Ok", int(ETestResult::Ok));

    CScriptTypeRegistrar<CTestOwner> owner(_Compiler, "COwner");
    owner.RegisterReferenceType();
    RegisterEventHandler<CTestOwner::WindowSignature>(_Compiler, "void WindowEvent(CWindow@)", "CWindowEventHandler");
    // This handler type and the next share the native signature void() and differ only in their
    // script names.
    RegisterEventHandler<void()>(_Compiler, "void FadeEvent ()", "CFadeEventHandler");
    RegisterEventHandler<void()>(_Compiler, "void StyleLoadedEvent ()", "CStyleLoadedEventHandler");
    RegisterEventHandler<CTestOwner::AllKindsSignature>(
        _Compiler, "void AllKindsEvent(CWindow@, uint, bool, uint8, float, TestResult, const CString&in)",
        "CAllKindsEventHandler");
    // The native event passes the window by reference, while the script function takes a handle.
    RegisterEventHandler<CTestOwner::MouseSignature>(_Compiler, "bool MouseEvent (const CWindow@, TestResult)",
                                                     "CMouseEventHandler");
    // The two sides also differ in their result: the native signature returns bool, the script
    // function void.
    RegisterEventHandler<CTestOwner::KeySignature>(_Compiler, "void KeyEvent (const CWindow@, uint8, bool)",
                                                   "CKeyEventHandler");
    // The "@+" makes the library release the handle after the call, so the native method, which
    // only forwards the pointer, must not release it.
    owner.RegisterMethod("void RegisterToEventShown(CWindowEventHandler@+)", &CTestOwner::RegisterToEventShown);
    owner.RegisterMethod("void UnregisterFromEventShown(CWindowEventHandler@+)", &CTestOwner::UnregisterFromEventShown);
    owner.RegisterMethod("void RegisterToEventHidden(CWindowEventHandler@+)", &CTestOwner::RegisterToEventHidden);
    owner.RegisterMethod("void UnregisterFromEventHidden(CWindowEventHandler@+)",
                         &CTestOwner::UnregisterFromEventHidden);
    owner.RegisterMethod("void RegisterToEventFaded(CFadeEventHandler@+)", &CTestOwner::RegisterToEventFaded);
    owner.RegisterMethod("void UnregisterFromEventFaded(CFadeEventHandler@+)", &CTestOwner::UnregisterFromEventFaded);
    owner.RegisterMethod("void RegisterToEventAllKinds(CAllKindsEventHandler@+)",
                         &CTestOwner::RegisterToEventAllKinds);
    owner.RegisterMethod("void RegisterToEventMouse(CMouseEventHandler@+)", &CTestOwner::RegisterToEventMouse);

    RegisterFunction(_Compiler, "void Record(const CString&in)", &Record);
    RegisterFunction(_Compiler, "CWindow@ GetWindow()", &GetWindow);
    RegisterFunction(_Compiler, "CButton@ GetButton()", &GetButton);
    RegisterFunction(_Compiler, "CSlot@ GetSlot()", &GetSlot);
    RegisterFunction(_Compiler, "COwner@ GetOwner()", &GetOwner);
    RegisterFunction(_Compiler, "CWindow@ NullWindow()", &NullWindow);
    RegisterFunction(_Compiler, "void RaiseShown()", &RaiseShown);
    RegisterFunction(_Compiler, "bool CallProgram(float)", &CallProgram);
    RegisterFunction(_Compiler, "void RecordContext()", &RecordContext);
    RegisterFunction(_Compiler, "void MakeObject(const CString&in)", &MakeObject);
}

void CScriptTest::SetUp()
{
    Records().clear();
    RecordedContexts().clear();
    m_strDir = TestSupport::MakeTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    m_pManager = std::make_unique<Engine::CResourceManager>(Engine::GetEngineResourceRows());
    // A failed assertion leaves SetUp at once, but googletest still runs TearDown, which is why
    // that checks both pointers before using them.
    ASSERT_TRUE(m_pManager->Start());
    // The factories end with SetUp, while the loaders they create stay registered until TearDown.
    Scripting::CAngelScriptSourceLoaderFactory sources("zkass");
    Scripting::CAngelScriptObjectLoaderFactory objects("zkaso");
    m_pManager->GetLoaderManager()->RegisterLoader(
        "zkass", new Engine::CResourceInfo(Engine::ResourceEncoding::Text, "", "zkass", 1, false,
                                           sources.Create("zkass"), nullptr));
    m_pManager->GetLoaderManager()->RegisterLoader(
        "zkaso", new Engine::CResourceInfo(Engine::ResourceEncoding::Text, "", "zkaso", 1, false,
                                           objects.Create("zkaso"), nullptr));

    m_pCompiler = std::make_unique<Scripting::CAngelScriptCompiler>();
    ASSERT_TRUE(m_pCompiler->Init());
    // Subscribing before the API is registered also collects messages raised by a faulty
    // declaration.
    m_pCompiler->RegisterToEventCompileMessage(&m_Messages);
    RegisterTestApi(*m_pCompiler);
    World() = &m_World;
}

void CScriptTest::TearDown()
{
    if (m_pCompiler)
    {
        // Programs go before the compiler that made them shuts down. Those already given to
        // Release are no longer in the list, so none is released twice.
        for (Scripting::CAngelScriptProgram* pProgram : m_Programs)
            m_pCompiler->ReleaseProgram(pProgram);
        m_Programs.clear();
        m_pCompiler->Shutdown();
        // Reset explicitly because members are destroyed in reverse order: m_Messages and m_World
        // would otherwise go before the compiler that still refers to them.
        m_pCompiler.reset();
    }
    // Cleared only after the compiler is gone, so script code run during the releases above can
    // still reach the world.
    World() = nullptr;
    NestedProgram() = nullptr;
    Records().clear();
    RecordedContexts().clear();
    if (m_pManager)
    {
        m_pManager->GetLoaderManager()->UnregisterLoader("zkass");
        m_pManager->GetLoaderManager()->UnregisterLoader("zkaso");
        m_pManager->Stop();
        m_pManager.reset();
    }
}

std::string CScriptTest::Write(const std::string& _strName, const std::string& _strText)
{
    const std::string strPath = m_strDir + "/" + _strName;
    // Binary mode keeps line ends exactly as given, and truncation lets a test rewrite a script
    // under the same name. The stream closes on return, so the caller can load the file straight
    // away.
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file.write(_strText.data(), std::streamsize(_strText.size()));
    return strPath;
}

Scripting::CAngelScriptProgram* CScriptTest::Build(const std::vector<std::string>& _Files, const std::string& _strName)
{
    Engine::CTypedResourceHandle<Engine::CScriptProject> project =
        m_pManager->GetResource<Engine::CScriptProject>(_strName);
    const bool bDeferred = m_pManager->IsDeferredLoading();
    // Loading is made immediate so that the scripts are loaded before the compiler asks for them.
    // The earlier setting is put back afterwards, whichever it was.
    m_pManager->SetDeferredLoading(false);
    for (const std::string& strFile : _Files)
        project->AddScript(m_pManager->LoadResource(Base::CFileName(m_strDir + "/" + strFile)));
    m_pManager->SetDeferredLoading(bDeferred);
    auto* pProgram = Base::DynamicCast<Scripting::CAngelScriptProgram>(m_pCompiler->GetProgram(project), true);
    m_Programs.push_back(pProgram);
    return pProgram;
}

// The extension selects the source loader registered in SetUp. With the name "test", the text goes
// to test.zkass and the project is called "test".
Scripting::CAngelScriptProgram* CScriptTest::BuildText(const std::string& _strText, const std::string& _strName)
{
    Write(_strName + ".zkass", _strText);
    return Build({_strName + ".zkass"}, _strName);
}

void CScriptTest::Release(Scripting::CAngelScriptProgram* _pProgram)
{
    // Taken off the list first, so TearDown does not release it again. Every entry equal to the
    // pointer goes, even if it was listed more than once.
    std::erase(m_Programs, _pProgram);
    m_pCompiler->ReleaseProgram(_pProgram);
}

std::vector<std::string> CScriptTest::TakeMessages()
{
    std::vector<std::string> messages;
    // Swapping with an empty vector hands over the messages and leaves the collector empty, so the
    // next call returns only later ones.
    messages.swap(m_Messages.m_Texts);
    return messages;
}

bool CScriptTest::CallFunction(Scripting::CAngelScriptProgram& _Program, const char* _pName)
{
    // Call takes no function name, so the entry point has to be set before it.
    _Program.SetEntryPoint(_pName);
    return _Program.Call(nullptr, 0, 0);
}
} // namespace ScriptTest
