#pragma once

// The script layer's test bench: a small test API on the real script library
// (a float record, the string, IEventHandler, two window classes with their
// cast pair plus a slot whose button base is not its first, an event owner and
// handler types), a log capture, and a fixture that runs a resource manager
// with the script loaders and a compiler with the test API, building programs
// from script files written to the test's temporary folder.

#include "scripting/AngelScriptCompiler.h"
#include "scripting/AngelScriptProgram.h"
#include "scripting/AngelScriptSubscriber.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptProject.h"

#include "foundation/Event.h"
#include "foundation/Logger.h"
#include "foundation/String.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ScriptTest
{
// The lines logged while it lives ("[Error] text").
class CLogCapture : public Base::CEventSubscriber<void(const Base::CString&)>
{
public:
    CLogCapture() { Base::CLogger::GetInstance().SubscribeToLines(this); }
    ~CLogCapture() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine); }

    // The number of lines holding the text.
    int Count(const std::string& _strText) const;
    bool Has(const std::string& _strText) const { return Count(_strText) > 0; }
    // Every line, one per row, for failure messages.
    std::string All() const;
    void Clear() { m_Lines.clear(); }
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    std::vector<std::string> m_Lines;
};

// Texts recorded by scripts through the global "void Record(const CString&in)".
std::vector<std::string>& Records();

class CTestWindow
{
    ZK_DECLARE_ROOT_TYPE(CTestWindow)

    explicit CTestWindow(std::string _strName) : m_strName(std::move(_strName)) {}
    virtual ~CTestWindow() = default;

    Base::CString GetName() const { return m_strName; }

    std::string m_strName;
};

class CTestButton : public CTestWindow
{
    ZK_DECLARE_TYPE(CTestButton, CTestWindow)

    using CTestWindow::CTestWindow;
};

// A second interface, in front of the button in the slot's layout.
class ITestHasText
{
public:
    virtual ~ITestHasText() = default;
    void SetText(const Base::CString& _strText) { m_strText = _strText; }
    Base::CString GetText() const { return m_strText; }

private:
    Base::CString m_strText;
};

class CTestSlot : public ITestHasText, public CTestButton
{
    ZK_DECLARE_TYPE(CTestSlot, CTestButton)

    using CTestButton::CTestButton;
};

enum class ETestResult : uint32_t
{
    Cancel = 0,
    Ok = 7
};

// Owner of the test events.
class CTestOwner
{
public:
    using WindowSignature = void(CTestWindow*);
    using AllKindsSignature = void(CTestWindow*, unsigned long, bool, unsigned char, float, ETestResult,
                                   const Base::CString&);
    using MouseSignature = bool(const CTestWindow&, ETestResult);
    // Fewer arguments than its funcdef has: the last one stays false.
    using KeySignature = bool(const CTestWindow&, unsigned char);

    Base::CEvent<WindowSignature> m_Shown;
    Base::CEvent<WindowSignature> m_Hidden;
    Base::CEvent<void()> m_Faded;
    Base::CEvent<AllKindsSignature> m_AllKinds;
    Base::CEvent<MouseSignature> m_Mouse;

    void RegisterToEventShown(Base::CEventSubscriber<WindowSignature>* _p) { m_Shown.Subscribe(_p); }
    void UnregisterFromEventShown(Base::CEventSubscriber<WindowSignature>* _p) { m_Shown.Unsubscribe(_p); }
    void RegisterToEventHidden(Base::CEventSubscriber<WindowSignature>* _p) { m_Hidden.Subscribe(_p); }
    void UnregisterFromEventHidden(Base::CEventSubscriber<WindowSignature>* _p) { m_Hidden.Unsubscribe(_p); }
    void RegisterToEventFaded(Base::CEventSubscriber<void()>* _p) { m_Faded.Subscribe(_p); }
    void UnregisterFromEventFaded(Base::CEventSubscriber<void()>* _p) { m_Faded.Unsubscribe(_p); }
    void RegisterToEventAllKinds(Base::CEventSubscriber<AllKindsSignature>* _p) { m_AllKinds.Subscribe(_p); }
    void RegisterToEventMouse(Base::CEventSubscriber<MouseSignature>* _p) { m_Mouse.Subscribe(_p); }
};

// The objects the test API's accessors hand to scripts.
struct STestWorld
{
    CTestWindow m_Window{"window"};
    CTestButton m_Button{"button"};
    CTestSlot m_Slot{"slot"};
    std::unique_ptr<CTestOwner> m_pOwner = std::make_unique<CTestOwner>();
};
STestWorld*& World();

// Registers the test API on the engine:
//   CString (string type; opAdd in both forms, opAssign, opEquals, GetLength),
//   CFloat2 (all-float value type: x, y, opAdd, opAssign),
//   IEventHandler, CWindow and CButton (reference types, cast pair), CSlot
//   (casts to CButton and CWindow; SetText/GetText of its non-first base),
//   TestResult (enum), COwner with its events, the handler types
//   CWindowEventHandler, CFadeEventHandler, CStyleLoadedEventHandler,
//   CAllKindsEventHandler, CMouseEventHandler and CKeyEventHandler, and the globals Record, GetWindow, GetButton, GetSlot,
//   GetOwner, NullWindow, CallProgram (a nested program call), RecordContext
//   and MakeObject (an object of the nested program made and released from
//   native code).
void RegisterTestApi(Scripting::CAngelScriptCompiler& _Compiler);

// The program CallProgram calls and MakeObject makes objects of.
Scripting::CAngelScriptProgram*& NestedProgram();
// The contexts that were running when scripts called "void RecordContext()".
std::vector<const void*>& RecordedContexts();

// The module's global variable of that name, or null.
template <class T> T* GlobalOf(const Scripting::CAngelScriptProgram& _Program, const char* _pName)
{
    const int iIndex = _Program.GetModule()->GetGlobalVarIndexByName(_pName);
    return iIndex < 0 ? nullptr : static_cast<T*>(_Program.GetModule()->GetAddressOfGlobalVar(AS::asUINT(iIndex)));
}

// A resource manager with the script loaders, a compiler with the test API,
// and programs built from files of the test's folder.
class CScriptTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file in the test's folder; returns its path.
    std::string Write(const std::string& _strName, const std::string& _strText);
    // The program of a project made of the files (written beforehand), built
    // and compiled; released by TearDown.
    Scripting::CAngelScriptProgram* Build(const std::vector<std::string>& _Files, const std::string& _strName = "test");
    // Writes one file and builds it alone.
    Scripting::CAngelScriptProgram* BuildText(const std::string& _strText, const std::string& _strName = "test");
    // Releases a program built by Build.
    void Release(Scripting::CAngelScriptProgram* _pProgram);
    // Compile messages raised since the last call.
    std::vector<std::string> TakeMessages();
    // Calls the program's function of that name with no arguments.
    bool CallFunction(Scripting::CAngelScriptProgram& _Program, const char* _pName);

    std::string m_strDir;
    std::unique_ptr<Engine::CResourceManager> m_pManager;
    std::unique_ptr<Scripting::CAngelScriptCompiler> m_pCompiler;
    std::vector<Scripting::CAngelScriptProgram*> m_Programs;
    STestWorld m_World;
    CLogCapture m_Log;

private:
    class CMessages : public Base::CEventSubscriber<void(const Base::CString&)>
    {
    public:
        void operator()(const Base::CString& _strText) override { m_Texts.push_back(_strText); }
        std::vector<std::string> m_Texts;
    } m_Messages;
};
} // namespace ScriptTest
