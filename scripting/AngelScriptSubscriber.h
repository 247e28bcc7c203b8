#pragma once

// The bridge from native events to script functions.
//
// A script makes a handler object of a handler type, gives it a callback with
// SetCallback (an object implementing IEventHandler, may be null, and a
// function of the handler's funcdef, or a delegate), and hands it to the
// owner's RegisterToEvent<Name> method; every raise of that event then runs the
// function, until the script hands the handler to UnregisterFromEvent<Name>.
//
// The handler object, Scripting::CAngelScriptSubscriber<F>, is at once the
// native subscriber that the event stores (Base::CEventSubscriber<F>, at the
// start of the object, so the register methods take it as it comes) and a
// reference-counted, garbage-collected script object. Each subscription holds
// a reference, released when the event frees the entry (also when the event
// dies first), so a script may drop its handle while subscribed. A raise holds
// one more for its duration: a handler may unsubscribe itself and drop its
// last handle inside its own call.
//
// Registration, per native signature F, once a funcdef's types and the
// interface IEventHandler exist:
//
//     RegisterEventHandler<void(GUI::CButton*)>(compiler, "void ButtonEvent (CButton@)", "CButtonEventHandler");
//
// registers the funcdef, the handler type (its factory and its reference and
// collector behaviours) and "void SetCallback(IEventHandler@, ButtonEvent@)":
// the funcdef's name is the handler's name without its first letter and
// without every "Handler".
//
// The arguments reach the script as Engine::CScriptArgument records (see
// SScriptArgumentTraits): object pointers as handles, class references as
// addresses (the script sees the caller's object), enumerations and integers
// as 32-bit values, unsigned char as an 8-bit value, bool and float as such.
// A bool signature always answers false: a script never reports an event as
// handled.

#include "scripting/AngelScript.h"
#include "scripting/AngelScriptCompiler.h"
#include "scripting/AngelScriptProgram.h"
#include "scripting/ScriptContextPool.h"
#include "scripting/ScriptHandler.h"
#include "scripting/ScriptTypeRegistrar.h"

#include "engine/resources/ScriptArgument.h"

#include "foundation/Event.h"
#include "foundation/String.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Scripting
{
// The record of one native argument of type A (as the signature declares it).
template <class A> struct SScriptArgumentTraits
{
    using Value = std::remove_cv_t<std::remove_reference_t<A>>;

    static Engine::CScriptArgument Make(const std::remove_reference_t<A>& _Value)
    {
        using namespace Engine::ScriptArgument;
        Engine::CScriptArgument argument;
        argument.m_uSize = uint32_t(sizeof(Value));
        if constexpr (std::is_pointer_v<Value>)
        {
            argument.m_uKind = Pointer | Int32;
            argument.m_pPointer = const_cast<void*>(static_cast<const void*>(_Value));
            return argument;
        }
        else
        {
            argument.m_pValue = const_cast<void*>(static_cast<const void*>(&_Value));
            if constexpr (std::is_class_v<Value>)
            {
                static_assert(std::is_reference_v<A>, "class arguments are passed to scripts by reference");
                argument.m_uKind = Reference | Class | Int32;
            }
            else if constexpr (std::is_enum_v<Value>)
            {
                argument.m_uKind = Int32;
            }
            else if constexpr (std::is_same_v<Value, bool>)
            {
                argument.m_uKind = Bool | Arithmetic;
            }
            else if constexpr (std::is_same_v<Value, float>)
            {
                argument.m_uKind = Float | Arithmetic;
            }
            else if constexpr (std::is_integral_v<Value> && sizeof(Value) == 1)
            {
                argument.m_uKind = (std::is_unsigned_v<Value> ? Unsigned : 0u) | Arithmetic | Int8;
            }
            else if constexpr (std::is_same_v<Value, long long> || std::is_same_v<Value, unsigned long long>)
            {
                argument.m_uKind = (std::is_unsigned_v<Value> ? Unsigned : 0u) | Arithmetic | Int64;
            }
            else if constexpr (std::is_integral_v<Value> && sizeof(Value) >= 4)
            {
                // int and the signatures' long, the 32-bit integer of their
                // platform: the script reads the low 32 bits at the address.
                static_assert(std::endian::native == std::endian::little);
                argument.m_uKind = (std::is_unsigned_v<Value> ? Unsigned : 0u) | Arithmetic | Int32;
            }
            else
            {
                static_assert(sizeof(Value) == 0, "no script argument record for this type");
            }
            return argument;
        }
    }
};

template <class F> class CAngelScriptSubscriber;

template <class R, class... Args>
class CAngelScriptSubscriber<R(Args...)> final : public Base::CEventSubscriber<R(Args...)>, public IScriptHandler
{
    static_assert(std::is_void_v<R> || std::is_same_v<R, bool>, "event signatures return void or bool");

public:
    using Event = Base::CEvent<R(Args...)>;

    // No callback, one reference. Entered in the compiler's list of live handlers.
    explicit CAngelScriptSubscriber(CAngelScriptCompiler* _pCompiler) : m_pCompiler(_pCompiler)
    {
        if (m_pCompiler)
            m_pCompiler->AddLiveHandler(this);
    }
    ~CAngelScriptSubscriber() override
    {
        ReleaseCallback();
        if (m_pCompiler)
            m_pCompiler->RemoveLiveHandler(this);
    }
    CAngelScriptSubscriber(const CAngelScriptSubscriber&) = delete;
    CAngelScriptSubscriber& operator=(const CAngelScriptSubscriber&) = delete;

    // The call slot of the event.
    R operator()(Args... _Args) override { return Invoke(std::forward<Args>(_Args)...); }

    // Runs the callback with the arguments; without a function nothing runs
    // (one Warning per handler). Returns false for a bool signature.
    R Invoke(Args... _Args);

    bool OnSubscribed(Event& _Event) override
    {
        AddRef();
        m_Events.push_back(&_Event);
        return true;
    }
    void OnUnsubscribed(Event& _Event) override
    {
        auto it = std::find(m_Events.begin(), m_Events.end(), &_Event);
        if (it != m_Events.end())
            m_Events.erase(it);
        Release();
    }

    // The behaviours of the handler type. The count is bits 0 to 30 of the
    // reference word, the collector's flag bit 31.
    void AddRef() { m_uRefCount = (m_uRefCount & CountMask) + 1; }
    void Release()
    {
        m_uRefCount = (m_uRefCount & CountMask) - 1;
        if (m_uRefCount == 0)
            delete this;
    }
    int GetRefCount() const { return int(m_uRefCount & CountMask); }
    void SetGCFlag() { m_uRefCount |= GCFlag; }
    bool GetGCFlag() const { return (m_uRefCount & GCFlag) != 0; }
    void EnumReferences(AS::asIScriptEngine* _pEngine)
    {
        if (m_pObject)
            _pEngine->GCEnumCallback(m_pObject);
        if (m_pFunction)
            _pEngine->GCEnumCallback(m_pFunction);
    }
    void ReleaseAllReferences(AS::asIScriptEngine* /*_pEngine*/) { ReleaseCallback(); }

    // Replaces the callback; takes over the references the call brings.
    void SetCallback(AS::asIScriptObject* _pObject, AS::asIScriptFunction* _pFunction)
    {
        ReleaseCallback();
        m_pObject = _pObject;
        m_pFunction = _pFunction;
    }

    AS::asIScriptObject* GetObject() const { return m_pObject; }
    // The events holding the handler, once per subscription.
    const std::vector<Event*>& GetEvents() const { return m_Events; }

    // IScriptHandler
    void DetachFromEvents() override
    {
        AddRef();
        const std::vector<Event*> events = m_Events;
        for (Event* pEvent : events)
            pEvent->Unsubscribe(this);
        Release();
    }
    bool IsSubscribed() const override { return !m_Events.empty(); }
    void ReleaseCallback() override
    {
        if (AS::asIScriptObject* pObject = std::exchange(m_pObject, nullptr))
            pObject->Release();
        if (AS::asIScriptFunction* pFunction = std::exchange(m_pFunction, nullptr))
            pFunction->Release();
    }
    AS::asIScriptFunction* GetCallback() const override { return m_pFunction; }
    void ForgetCompiler() override { m_pCompiler = nullptr; }

    // The factory of every handler type of the signature: a new handler,
    // reported to the collector under the handler type the script asked for.
    static void CreateHandler(AS::asIScriptGeneric* _pGeneric)
    {
        AS::asIScriptEngine* pEngine = _pGeneric->GetEngine();
        auto* pHandler = new CAngelScriptSubscriber(CAngelScriptCompiler::FromEngine(pEngine));
        pEngine->NotifyGarbageCollectorOfNewObject(
            pHandler, pEngine->GetTypeInfoById(_pGeneric->GetFunction()->GetReturnTypeId()));
        _pGeneric->SetReturnAddress(pHandler);
    }

private:
    static constexpr uint32_t CountMask = 0x7FFFFFFFu;
    static constexpr uint32_t GCFlag = 0x80000000u;

    // Holds a reference for a scope.
    template <class T> class CHold
    {
    public:
        explicit CHold(T* _p) : m_p(_p)
        {
            if (m_p)
                m_p->AddRef();
        }
        ~CHold()
        {
            if (m_p)
                m_p->Release();
        }
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        T* m_p;
    };

    AS::asIScriptObject* m_pObject = nullptr;
    AS::asIScriptFunction* m_pFunction = nullptr;
    uint32_t m_uRefCount = 1;
    std::vector<Event*> m_Events;
    CAngelScriptCompiler* m_pCompiler;
    bool m_bWarnedWithoutFunction = false;
};

// Logs, once per handler, that a raise found no function to call.
void WarnHandlerWithoutCallback();

template <class R, class... Args> R CAngelScriptSubscriber<R(Args...)>::Invoke(Args... _Args)
{
    if (!m_pFunction)
    {
        if (!m_bWarnedWithoutFunction)
        {
            m_bWarnedWithoutFunction = true;
            WarnHandlerWithoutCallback();
        }
        if constexpr (std::is_void_v<R>)
            return;
        else
            return false;
    }
    // The script may unsubscribe the handler, drop its handles or replace its
    // callback while it runs: the handler holds itself, and the prepared
    // context holds the function and the object until the call is over.
    CHold<CAngelScriptSubscriber> self(this);
    AS::asIScriptFunction* pFunction = m_pFunction;
    AS::asIScriptObject* pObject = m_pObject;

    const std::array<Engine::CScriptArgument, sizeof...(Args)> arguments{SScriptArgumentTraits<Args>::Make(_Args)...};
    const CRequestedContext context(pFunction->GetEngine());
    if (AS::asIScriptContext* pContext = context.Get())
    {
        pContext->Prepare(pFunction);
        // A delegate carries its object.
        if (pObject && pFunction->GetFuncType() != AS::asFUNC_DELEGATE)
            pContext->SetObject(pObject);
        ExecuteContext(pContext, arguments.data(), arguments.size());
    }
    if constexpr (!std::is_void_v<R>)
        return false;
}

// The name of a handler type's funcdef: the name without its first letter and
// without every "Handler" ("CGearCountChangedHandler" gives "GearCountChanged").
Base::CString GetFuncdefName(const Base::CString& _strHandlerName);

// Registers the handler type: the type (reference, garbage-collected) and its
// eight behaviours, stopping at the first refusal; true when all were accepted.
template <class F> bool RegisterHandlerType(AS::asIScriptEngine* _pEngine, const char* _pHandlerName)
{
    using Handler = CAngelScriptSubscriber<F>;
    if (_pEngine->RegisterObjectType(_pHandlerName, int(sizeof(Handler)), AS::asOBJ_REF | AS::asOBJ_GC) < 0)
        return false;
    const Base::CString strFactory = Base::CString(_pHandlerName) + "@ f()";
    struct SBehaviour
    {
        AS::asEBehaviours m_eBehaviour;
        const char* m_pDeclaration;
        AS::asSFuncPtr m_Function;
        AS::asDWORD m_uCallConvention;
    };
    const SBehaviour behaviours[] = {
        {AS::asBEHAVE_ADDREF, "void f()", MethodPointer(&Handler::AddRef), AS::asCALL_THISCALL},
        {AS::asBEHAVE_RELEASE, "void f()", MethodPointer(&Handler::Release), AS::asCALL_THISCALL},
        {AS::asBEHAVE_FACTORY, strFactory.c_str(), FunctionPointer(&Handler::CreateHandler), AS::asCALL_GENERIC},
        {AS::asBEHAVE_SETGCFLAG, "void f()", MethodPointer(&Handler::SetGCFlag), AS::asCALL_THISCALL},
        {AS::asBEHAVE_GETGCFLAG, "bool f()", MethodPointer(&Handler::GetGCFlag), AS::asCALL_THISCALL},
        {AS::asBEHAVE_GETREFCOUNT, "int f()", MethodPointer(&Handler::GetRefCount), AS::asCALL_THISCALL},
        {AS::asBEHAVE_ENUMREFS, "void f(int&in)", MethodPointer(&Handler::EnumReferences), AS::asCALL_THISCALL},
        {AS::asBEHAVE_RELEASEREFS, "void f(int&in)", MethodPointer(&Handler::ReleaseAllReferences),
         AS::asCALL_THISCALL},
    };
    for (const SBehaviour& behaviour : behaviours)
    {
        if (_pEngine->RegisterObjectBehaviour(_pHandlerName, behaviour.m_eBehaviour, behaviour.m_pDeclaration,
                                              behaviour.m_Function, behaviour.m_uCallConvention) < 0)
            return false;
    }
    return true;
}

// Registers the funcdef, the handler type and its SetCallback method; true
// when the funcdef was registered.
template <class F>
bool RegisterEventHandler(AS::asIScriptEngine* _pEngine, const char* _pFuncdef, const char* _pHandlerName)
{
    const bool bFuncdef = _pEngine->RegisterFuncdef(_pFuncdef) >= 0;
    const Base::CString strSetCallback =
        "void SetCallback(IEventHandler@, " + GetFuncdefName(_pHandlerName) + "@)";
    RegisterHandlerType<F>(_pEngine, _pHandlerName);
    _pEngine->RegisterObjectMethod(_pHandlerName, strSetCallback.c_str(),
                                   MethodPointer(&CAngelScriptSubscriber<F>::SetCallback), AS::asCALL_THISCALL);
    return bFuncdef;
}
template <class F>
bool RegisterEventHandler(const CAngelScriptCompiler& _Compiler, const char* _pFuncdef, const char* _pHandlerName)
{
    return RegisterEventHandler<F>(GetCompilerEngine(_Compiler), _pFuncdef, _pHandlerName);
}
} // namespace Scripting
