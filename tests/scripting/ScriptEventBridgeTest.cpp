// The event bridge: handler objects as subscribers of native events, their
// reference counting with the collector, the argument records, and every way a
// subscription can end while scripts and events come and go.

#include "tests/scripting/ScriptTestSupport.h"

using namespace ScriptTest;
using Scripting::CAngelScriptProgram;
using Scripting::CAngelScriptSubscriber;

namespace
{
using WindowHandler = CAngelScriptSubscriber<CTestOwner::WindowSignature>;

// GlobalOf gives the address of the script variable, and a handle variable holds a pointer, so one
// dereference yields the handler itself. The pointer is borrowed: no reference is added here, so
// it is good only while something else keeps the handler alive. H has to match the native type
// behind the script's handle.
template <class H> H* HandlerOf(const CAngelScriptProgram& _Program, const char* _pName)
{
    return *GlobalOf<H*>(_Program, _pName);
}

// Reads the count through the counting calls themselves: AddRef returns the new count, so an
// object held twice answers 3, Release puts it back to 2, and 2 is returned. The object must
// already be held by someone, or the Release here would destroy it.
int RefCount(AS::asIScriptObject* _pObject)
{
    const int iCount = _pObject->AddRef();
    _pObject->Release();
    return iCount - 1;
}
} // namespace

TEST(ScriptEventBridgeTest, FuncdefNameComesFromTheHandlerName)
{
    // The leading C goes, and so does each "Handler" in the name, not just the last one:
    // CHandlerOfHandlerHandler leaves "Of", where cutting only the ending would leave
    // "HandlerOfHandler". An empty name stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"CGearCountChangedHandler", "GearCountChanged"},
        {"CKeyEventHandler", "KeyEvent"},
        {"CRtcEventHandler", "RtcEvent"},
        {"CHandlerOfHandlerHandler", "Of"},
        {"", ""},
    };
    for (const auto& [pHandler, pFuncdef] : cases)
        EXPECT_EQ(Scripting::GetFuncdefName(pHandler), pFuncdef) << pHandler;
}

TEST(ScriptEventBridgeTest, ArgumentRecords)
{
    using namespace Engine::ScriptArgument;
    // The records keep addresses of these variables rather than copies, so the variables are named
    // locals that outlive the table below.
    CTestWindow window("w");
    const Base::CString strText("t");
    const unsigned long uCount = 9;
    const unsigned char uByte = 200;
    const float fValue = 1.5f;
    const bool bFlag = true;
    const ETestResult eResult = ETestResult::Ok;
    // One record made by the traits, next to the four fields expected in it.
    struct SCase
    {
        Engine::CScriptArgument m_Argument;
        uint32_t m_uKind;
        uint32_t m_uSize;
        // The address of the caller's own variable, not of a copy; null when the argument is an
        // object pointer.
        const void* m_pValue;
        // Set only for an object pointer, where it is the pointer itself.
        const void* m_pPointer;
    };
    // A pointer argument travels in m_pPointer and leaves m_pValue null; the others do the
    // reverse. The two references share one kind and differ only in size, which is that of the
    // object referred to. The sizes of 8 hold where pointers and unsigned long take 64 bits.
    const SCase cases[] = {
        {Scripting::SScriptArgumentTraits<CTestWindow*>::Make(&window), 0x208, 8, nullptr, &window},
        {Scripting::SScriptArgumentTraits<unsigned long>::Make(uCount), 0x888, 8, &uCount, nullptr},
        {Scripting::SScriptArgumentTraits<bool>::Make(bFlag), 0xA0, 1, &bFlag, nullptr},
        {Scripting::SScriptArgumentTraits<unsigned char>::Make(uByte), 0x882, 1, &uByte, nullptr},
        {Scripting::SScriptArgumentTraits<float>::Make(fValue), 0x81, 4, &fValue, nullptr},
        {Scripting::SScriptArgumentTraits<ETestResult>::Make(eResult), 0x8, 4, &eResult, nullptr},
        {Scripting::SScriptArgumentTraits<const Base::CString&>::Make(strText), 0x508, sizeof(Base::CString),
         &strText, nullptr},
        {Scripting::SScriptArgumentTraits<const CTestWindow&>::Make(window), 0x508, sizeof(CTestWindow), &window,
         nullptr},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(test.m_Argument.m_uKind, test.m_uKind);
        // The kind is printed in hex so that a failure can be matched to its row in the table.
        EXPECT_EQ(test.m_Argument.m_uSize, test.m_uSize) << std::hex << test.m_uKind;
        EXPECT_EQ(test.m_Argument.m_pValue, test.m_pValue) << std::hex << test.m_uKind;
        EXPECT_EQ(test.m_Argument.m_pPointer, test.m_pPointer) << std::hex << test.m_uKind;
    }
}

TEST_F(CScriptTest, EveryArgumentKindReachesTheScript)
{
    // OnAll copies each argument into a global of its own, which the test reads back after the
    // raise. The mouse and key callbacks record text instead. main subscribes the first two
    // handlers but not the key handler, which the test calls directly.
    CAngelScriptProgram* pProgram =
        BuildText("CString window; uint count; bool flag; uint8 byte; float value; TestResult result; CString text;\n"
                  "CAllKindsEventHandler@ all;\n"
                  "CMouseEventHandler@ mouse;\n"
                  "CKeyEventHandler@ key;\n"
                  "void OnKey(const CWindow@ _Window, uint8 _uKey, bool _bHandled)\n"
                  "{\n"
                  "    Record(_Window.GetName() + (_uKey == 42 ? \" 42\" : \" ?\") + (_bHandled ? \" true\" : \" false\"));\n"
                  "}\n"
                  "void OnAll(CWindow@ _Window, uint _uCount, bool _bFlag, uint8 _uByte, float _fValue,\n"
                  "           TestResult _eResult, const CString&in _strText)\n"
                  "{\n"
                  "    window = _Window.GetName(); count = _uCount; flag = _bFlag; byte = _uByte;\n"
                  "    value = _fValue; result = _eResult; text = _strText;\n"
                  "}\n"
                  "bool OnMouse(const CWindow@ _Window, TestResult _eResult)\n"
                  "{\n"
                  "    Record(_Window.GetName() + (_eResult == Ok ? \" ok\" : \" cancel\"));\n"
                  "    return true;\n"
                  "}\n"
                  "void main()\n"
                  "{\n"
                  "    @all = CAllKindsEventHandler();\n"
                  "    all.SetCallback(null, @OnAll);\n"
                  "    GetOwner().RegisterToEventAllKinds(all);\n"
                  "    @mouse = CMouseEventHandler();\n"
                  "    mouse.SetCallback(null, @OnMouse);\n"
                  "    GetOwner().RegisterToEventMouse(mouse);\n"
                  "    @key = CKeyEventHandler();\n"
                  "    key.SetCallback(null, @OnKey);\n"
                  "}\n");
    // The lines below read the program's globals, so the test cannot go on without a compiled
    // program.
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    // Runs main, which creates the handlers; until then the three handle globals are null.
    ASSERT_TRUE(pProgram->Call(nullptr, 0, 0)) << m_Log.All();

    // The long of the signatures is the 32-bit integer: its low half reaches the script.
    m_World.m_pOwner->m_AllKinds.Raise(&m_World.m_Button, 0x100000000ul + 123456ul, true, 200, 2.5f, ETestResult::Ok,
                                       Base::CString("text"));
    EXPECT_EQ(*GlobalOf<Base::CString>(*pProgram, "window"), "button");
    // The argument was 0x10001E240; without the bit above the low 32 it is 0x1E240, which is
    // 123456.
    EXPECT_EQ(*GlobalOf<uint32_t>(*pProgram, "count"), 123456u);
    EXPECT_EQ(*GlobalOf<bool>(*pProgram, "flag"), true);
    EXPECT_EQ(*GlobalOf<uint8_t>(*pProgram, "byte"), 200);
    EXPECT_EQ(*GlobalOf<float>(*pProgram, "value"), 2.5f);
    EXPECT_EQ(*GlobalOf<ETestResult>(*pProgram, "result"), ETestResult::Ok);
    // The string passed to Raise was a temporary that is gone by now. The script's assignment made
    // a copy, and that copy is what is read here.
    EXPECT_EQ(*GlobalOf<Base::CString>(*pProgram, "text"), "text");

    // A bool signature answers false whatever the script returns; the object
    // passed by reference reaches the script as a handle to it.
    auto* pMouse = HandlerOf<CAngelScriptSubscriber<CTestOwner::MouseSignature>>(*pProgram, "mouse");
    // Calls the handler as a native event would, without going through the event. OnMouse returns
    // true, yet the answer is false; its record, "window cancel", proves that it ran.
    EXPECT_FALSE((*pMouse)(m_World.m_Window, ETestResult::Cancel));
    m_World.m_pOwner->m_Mouse.Raise(m_World.m_Slot, ETestResult::Ok);
    // A parameter that no argument sets keeps its zero.
    auto* pKey = HandlerOf<CAngelScriptSubscriber<CTestOwner::KeySignature>>(*pProgram, "key");
    // Two arguments go to the three parameters of OnKey, so _bHandled is the one left unset and is
    // recorded as "false".
    EXPECT_FALSE((*pKey)(m_World.m_Button, 42));
    // The records stand in call order: the direct mouse call, the raised mouse event, then the key
    // call.
    EXPECT_EQ(Records(), (std::vector<std::string>{"window cancel", "slot ok", "button 42 false"}));
    EXPECT_FALSE(m_Log.Has("[Error]")) << m_Log.All();
}

TEST_F(CScriptTest, HandlerCountsAndCallbacks)
{
    // Each step is a script function of its own, so the counts can be checked between steps. The
    // handler is never registered with an event, so no subscription adds to its count.
    CAngelScriptProgram* pProgram = BuildText("class CObject : IEventHandler {}\n"
                                              "CObject@ first = CObject();\n"
                                              "CObject@ second = CObject();\n"
                                              "CWindowEventHandler@ handler;\n"
                                              "void OnShown(CWindow@ _Window) {}\n"
                                              "void Make() { @handler = CWindowEventHandler(); }\n"
                                              "void SetFirst() { handler.SetCallback(first, @OnShown); }\n"
                                              "void SetSecond() { handler.SetCallback(second, @OnShown); }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    ASSERT_TRUE(CallFunction(*pProgram, "Make"));
    // A borrowed pointer, valid for the rest of the test because the script's global keeps its
    // handle.
    WindowHandler* pHandler = HandlerOf<WindowHandler>(*pProgram, "handler");
    // The script's reference and the collector's.
    EXPECT_EQ(pHandler->GetRefCount(), 2);
    // The collector marks an object this way while it examines it, and a later AddRef clears the
    // mark to show that the object was touched in between. The mark must not disturb the count,
    // which stays at 2.
    pHandler->SetGCFlag();
    EXPECT_TRUE(pHandler->GetGCFlag());
    EXPECT_EQ(pHandler->GetRefCount(), 2);
    pHandler->AddRef();
    EXPECT_FALSE(pHandler->GetGCFlag());
    EXPECT_EQ(pHandler->GetRefCount(), 3);
    // Balances the AddRef above; without it the handler would keep a reference that nobody gives
    // back.
    pHandler->Release();

    AS::asIScriptObject* pFirst = *GlobalOf<AS::asIScriptObject*>(*pProgram, "first");
    AS::asIScriptObject* pSecond = *GlobalOf<AS::asIScriptObject*>(*pProgram, "second");
    ASSERT_TRUE(CallFunction(*pProgram, "SetFirst"));
    // One reference is the global's, the other the handler's, taken by SetCallback.
    EXPECT_EQ(RefCount(pFirst), 2);
    EXPECT_EQ(pHandler->GetObject(), pFirst);
    AS::asIScriptFunction* pFunction = pHandler->GetCallback();
    // How many references a script function has besides the handler's is not fixed by this test,
    // so the count is taken as a baseline, with the handler's reference included, and compared
    // after the next SetCallback.
    const int iFunctionCount = pFunction->AddRef() - 1;
    pFunction->Release();
    // The second call releases the first pair once each.
    ASSERT_TRUE(CallFunction(*pProgram, "SetSecond"));
    // Only the global holds the first object now.
    EXPECT_EQ(RefCount(pFirst), 1);
    EXPECT_EQ(RefCount(pSecond), 2);
    // Both calls pass OnShown, so the handler gives back one reference and takes another on the
    // same function. If the old one were not released, the count would be one above the baseline.
    EXPECT_EQ(pFunction->AddRef() - 1, iFunctionCount);
    pFunction->Release();
}

TEST_F(CScriptTest, SubscriptionsSurviveTheScriptsHandles)
{
    // The handler is a local variable of Subscribe, so the script's own reference ends when the
    // function returns. From then on only its two subscriptions can keep it in use.
    CAngelScriptProgram* pProgram =
        BuildText("void OnShown(CWindow@ _Window) { Record(\"shown \" + _Window.GetName()); }\n"
                  "void Subscribe()\n"
                  "{\n"
                  "    CWindowEventHandler handler;\n"
                  "    handler.SetCallback(null, @OnShown);\n"
                  "    GetOwner().RegisterToEventShown(handler);\n"
                  "    GetOwner().RegisterToEventHidden(handler);\n"
                  "}\n"
                  "void RaiseFromScript() { RaiseShown(); }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    ASSERT_TRUE(CallFunction(*pProgram, "Subscribe"));
    // The script holds no handle any more; the collector runs; the events still call it.
    pProgram->GarbageCollect();
    // One handler on two events is still one live object.
    EXPECT_EQ(m_pCompiler->GetLiveHandlerCount(), 1u);
    // Raised once from native code and once by the script, so the handler is reached both from
    // outside and from within a running script call.
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Button);
    ASSERT_TRUE(CallFunction(*pProgram, "RaiseFromScript"));
    EXPECT_EQ(Records(), (std::vector<std::string>{"shown button", "shown window"}));

    // The owner goes first: its events free their entries, the collector the handler.
    m_World.m_pOwner.reset();
    pProgram->GarbageCollect();
    // With the owner and its events gone nothing but the collector held the handler, so the
    // collection above could free it.
    EXPECT_EQ(m_pCompiler->GetLiveHandlerCount(), 0u);
}

TEST_F(CScriptTest, HandlerObjectCycle)
{
    // The holder has a handle to its handler, and the handler holds the holder twice over, as its
    // object and through the delegate bound to this. Reference counts alone can never reach zero
    // here. The destructor's record shows when the collector has taken the cycle apart.
    CAngelScriptProgram* pProgram =
        BuildText("class CHolder : IEventHandler\n"
                  "{\n"
                  "    CWindowEventHandler@ m_Handler = CWindowEventHandler();\n"
                  "    CHolder() { m_Handler.SetCallback(this, WindowEvent(this.OnShown)); }\n"
                  "    ~CHolder() { Record(\"destroyed\"); }\n"
                  "    void OnShown(CWindow@ _Window) { Record(\"holder \" + _Window.GetName()); }\n"
                  "}\n"
                  "void Subscribe() { CHolder holder; GetOwner().RegisterToEventShown(holder.m_Handler); }\n"
                  "void Cycle() { CHolder holder; }\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();

    // Without a subscription the collector breaks the cycle.
    ASSERT_TRUE(CallFunction(*pProgram, "Cycle"));
    pProgram->GarbageCollect();
    EXPECT_EQ(Records(), (std::vector<std::string>{"destroyed"}));
    // Cleared so that the lists expected below start with the subscribed holder.
    Records().clear();

    // A subscription keeps the cycle alive (the delegate runs), until it ends.
    ASSERT_TRUE(CallFunction(*pProgram, "Subscribe"));
    // Nothing in the script reaches the holder any more, but the event's reference comes from
    // outside the cycle, so this collection has to leave it alone.
    pProgram->GarbageCollect();
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    EXPECT_EQ(Records(), (std::vector<std::string>{"holder window"}));
    // Takes away the outside reference; the cycle is then ordinary garbage for the collection that
    // follows.
    m_World.m_pOwner->m_Shown.UnsubscribeAll();
    pProgram->GarbageCollect();
    // Raised again with nobody subscribed: a second "holder window" would mean that the event
    // still had its entry.
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    EXPECT_EQ(Records(), (std::vector<std::string>{"holder window", "destroyed"}));
    EXPECT_EQ(m_pCompiler->GetLiveHandlerCount(), 0u);
    EXPECT_FALSE(m_Log.Has("[Error]")) << m_Log.All();
}

TEST_F(CScriptTest, HandlerLeavesDuringItsOwnCall)
{
    // OnOnce unregisters its own handler and then clears the last script handle to it, all while
    // that handler is being called. The handler has to last until its call returns, and the raise
    // has to carry on to the next subscriber although its list has changed.
    CAngelScriptProgram* pProgram =
        BuildText("CWindowEventHandler@ once;\n"
                  "CWindowEventHandler@ always;\n"
                  "void OnOnce(CWindow@ _Window)\n"
                  "{\n"
                  "    Record(\"once\");\n"
                  "    GetOwner().UnregisterFromEventShown(once);\n"
                  "    @once = null;\n"
                  "}\n"
                  "void OnAlways(CWindow@ _Window) { Record(\"always\"); }\n"
                  "void main()\n"
                  "{\n"
                  "    @once = CWindowEventHandler();\n"
                  "    once.SetCallback(null, @OnOnce);\n"
                  "    GetOwner().RegisterToEventShown(once);\n"
                  "    @always = CWindowEventHandler();\n"
                  "    always.SetCallback(null, @OnAlways);\n"
                  "    GetOwner().RegisterToEventShown(always);\n"
                  "}\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    ASSERT_TRUE(pProgram->Call(nullptr, 0, 0));
    // Records "once" and then "always", so removing the first entry did not make the raise skip
    // the second.
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    // Frees the handler that left before the event is raised again, so the second raise would show
    // an entry left behind.
    pProgram->GarbageCollect();
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    EXPECT_EQ(Records(), (std::vector<std::string>{"once", "always", "always"}));
    // The remaining handler is the one in the script's global named always.
    EXPECT_EQ(m_pCompiler->GetLiveHandlerCount(), 1u);
}

TEST_F(CScriptTest, SubscriptionBookkeeping)
{
    // Three handlers join the shown event: one that works and also joins the hidden event, one
    // that pairs an object with a global function, and one without a callback. The working one
    // comes first. Unregister then holds one valid removal, its repetition, and a removal from an
    // event that the handler never joined.
    CAngelScriptProgram* pProgram =
        BuildText("class CObject : IEventHandler {}\n"
                  "CWindowEventHandler@ both;\n"
                  "CWindowEventHandler@ wrong;\n"
                  "CWindowEventHandler@ empty;\n"
                  "void OnBoth(CWindow@ _Window) { Record(\"both \" + _Window.GetName()); }\n"
                  "void OnWrong(CWindow@ _Window) { Record(\"wrong\"); }\n"
                  "void main()\n"
                  "{\n"
                  "    @both = CWindowEventHandler();\n"
                  "    both.SetCallback(null, @OnBoth);\n"
                  "    GetOwner().RegisterToEventShown(both);\n"
                  "    GetOwner().RegisterToEventHidden(both);\n"
                  "    @wrong = CWindowEventHandler();\n"
                  "    wrong.SetCallback(CObject(), @OnWrong);\n"
                  "    GetOwner().RegisterToEventShown(wrong);\n"
                  "    @empty = CWindowEventHandler();\n"
                  "    GetOwner().RegisterToEventShown(empty);\n"
                  "}\n"
                  "void Unregister()\n"
                  "{\n"
                  "    GetOwner().UnregisterFromEventShown(both);\n"
                  "    GetOwner().UnregisterFromEventShown(both);\n"
                  "    GetOwner().UnregisterFromEventHidden(wrong);\n"
                  "}\n");
    ASSERT_TRUE(pProgram->IsCompiled()) << m_Log.All();
    ASSERT_TRUE(pProgram->Call(nullptr, 0, 0));
    // A handler keeps its own list of the events it has joined, one entry for each of the two
    // registrations.
    ASSERT_EQ(HandlerOf<WindowHandler>(*pProgram, "both")->GetEvents().size(), 2u);

    // An object with a global function cannot run; the raise goes on. A
    // handler without a callback is skipped with one warning.
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    // The second raise tells apart what is reported each time from what is reported once: the
    // failing call logs two call stacks over the two raises, the missing callback a single
    // warning.
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    EXPECT_EQ(Records(), (std::vector<std::string>{"both window", "both window"}));
    EXPECT_EQ(m_Log.Count("[Error] Call Stack"), 2) << m_Log.All();
    EXPECT_EQ(m_Log.Count("[Warning] A script event handler was raised without a callback"), 1) << m_Log.All();

    // Unregistering twice, or from an event never joined, changes nothing more.
    ASSERT_TRUE(CallFunction(*pProgram, "Unregister"));
    // Two events less the one valid removal leaves the hidden event. The repeated call must not
    // take that entry as well.
    EXPECT_EQ(HandlerOf<WindowHandler>(*pProgram, "both")->GetEvents().size(), 1u);
    Records().clear();
    // The working handler has left this event, and the other two record nothing, so this raise
    // adds no record. The one expected below comes from the hidden event.
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    m_World.m_pOwner->m_Hidden.Raise(&m_World.m_Button);
    EXPECT_EQ(Records(), (std::vector<std::string>{"both button"}));
}

TEST_F(CScriptTest, ShutdownsTakeHandlersOutOfTheEvents)
{
    // Both programs are built from this text, so each has its own OnShown and its own handler on
    // the same event. That allows a check that ending one program leaves the other's subscription
    // alone.
    const std::string strSource = "void OnShown(CWindow@ _Window) { Record(\"shown\"); }\n"
                                  "CWindowEventHandler@ handler;\n"
                                  "void main()\n"
                                  "{\n"
                                  "    @handler = CWindowEventHandler();\n"
                                  "    handler.SetCallback(null, @OnShown);\n"
                                  "    GetOwner().RegisterToEventShown(handler);\n"
                                  "}\n";
    CAngelScriptProgram* pLevel = BuildText(strSource, "level");
    // The handler made in Fade is a local, so after the call only its subscription keeps it, while
    // the other handler is also held by a global. The shutdown below has to deal with both kinds.
    CAngelScriptProgram* pMain = BuildText(strSource + "void OnFaded() { Record(\"faded\"); }\n"
                                                       "void Fade()\n"
                                                       "{\n"
                                                       "    CFadeEventHandler fade;\n"
                                                       "    fade.SetCallback(null, @OnFaded);\n"
                                                       "    GetOwner().RegisterToEventFaded(fade);\n"
                                                       "}\n",
                                           "main");
    ASSERT_TRUE(pLevel->IsCompiled() && pMain->IsCompiled()) << m_Log.All();
    ASSERT_TRUE(pLevel->Call(nullptr, 0, 0));
    ASSERT_TRUE(pMain->Call(nullptr, 0, 0));
    ASSERT_TRUE(CallFunction(*pMain, "Fade"));

    // A program going away takes its own handlers out, with a warning.
    Release(pLevel);
    // The warning names the callback's declaration and the program. It comes exactly once, because
    // the other program's handlers are not touched.
    EXPECT_EQ(m_Log.Count("[Warning] A script handler calling void OnShown(CWindow@) was still subscribed when the "
                          "program level shut down: it is unsubscribed"),
              1)
        << m_Log.All();
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    m_World.m_pOwner->m_Faded.Raise();
    // A single "shown" comes from the program that is left; with the released program's handler
    // still subscribed there would be two.
    EXPECT_EQ(Records(), (std::vector<std::string>{"shown", "faded"}));

    // The compiler going away takes every handler out before the engine goes.
    m_Programs.clear();
    // The owner and its events outlive the compiler here, so an entry left in them would lead into
    // an engine that no longer exists.
    m_pCompiler->Shutdown();
    EXPECT_FALSE(m_World.m_pOwner->m_Shown.HasSubscribers());
    EXPECT_FALSE(m_World.m_pOwner->m_Faded.HasSubscribers());
    // Raised after the shutdown to show that the events are still usable and reach no script: the
    // records stay at the two made before.
    m_World.m_pOwner->m_Shown.Raise(&m_World.m_Window);
    m_World.m_pOwner->m_Faded.Raise();
    EXPECT_EQ(Records().size(), 2u);
    // The count can still be read after the shutdown, and it covers the fade handler that no
    // script variable held.
    EXPECT_EQ(m_pCompiler->GetLiveHandlerCount(), 0u);
}
