#pragma once

// Scripting::CScriptTypeRegistrar<T>: registers the native class T as a script
// type of one engine, under one script name. The registration code makes one
// registrar object per script type, on the compiler whose engine it fills, and
// registers the type, then its properties, methods and casts through it:
//
//     CScriptTypeRegistrar<Maths::CFloat2> float2(compiler, "CFloat2");
//     float2.RegisterValueType(false);
//     float2.RegisterProperty("float x", asOFFSET(Maths::CFloat2, x));
//     float2.RegisterMethod("CFloat2 opAdd(const CFloat2&in) const", &Maths::CFloat2::operator+);
//
//     CScriptTypeRegistrar<GUI::CButton> button(compiler, "CButton");
//     button.RegisterReferenceType();
//     button.RegisterMethod("void Show()", &GUI::CButton::Show);            // own or first-base method
//     button.RegisterBaseMethod<&GUI::IHasText::SetText>("void SetText(const CString&in)");
//     button.RegisterImplicitCast<GUI::CWindow>("CWindow").RegisterExplicitCast<GUI::CWindow>("CWindow");
//
// Kinds of type:
// - reference type without counting: the program owns every object; adding and
//   releasing a reference do nothing, and scripts never create one;
// - value type: default and copy construction and destruction of T; the flags
//   describing T to the engine come from T's traits, with the plain-data flag
//   on request and the all-floats flag for the engine's float records;
// - the string type: Base::CString as the value type of the scripts' string
//   constants.
//
// Registrations return the engine's verdict but nothing reports a refusal: a
// declaration the engine refuses marks its configuration failed, and the next
// build fails with "Invalid configuration". A type name registered twice keeps
// its first registration (the registrar then registers no behaviour for it).
// The registrar keeps no state beyond the object: any number of engines may be
// filled one after the other.

#include "scripting/AngelScript.h"
#include "scripting/ScriptCasts.h"

#include "foundation/2DVector.h"
#include "foundation/Color.h"
#include "foundation/DoNothing.h"
#include "foundation/Float3.h"
#include "foundation/String.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Scripting
{
class CAngelScriptCompiler;

// The engine's records made of floats only, which the native calling
// convention returns in float registers.
template <class T> inline constexpr bool IsAllFloatsRecord = false;
template <> inline constexpr bool IsAllFloatsRecord<Maths::CColor> = true;
template <> inline constexpr bool IsAllFloatsRecord<Maths::CSize2f> = true;
template <> inline constexpr bool IsAllFloatsRecord<Maths::CFloat2> = true;
template <> inline constexpr bool IsAllFloatsRecord<Maths::CFloat3> = true;

// The string factory of the type "CString": one stateless object for every
// engine. A constant ends at its first NUL character.
AS::asIStringFactory& GetStringFactory();

// The engine of the compiler.
AS::asIScriptEngine* GetCompilerEngine(const CAngelScriptCompiler& _Compiler);

namespace Detail
{
template <class M> struct SMethodTraits;
template <class C, class R, class... A> struct SMethodTraits<R (C::*)(A...)>
{
    using Class = C;
};
template <class C, class R, class... A> struct SMethodTraits<R (C::*)(A...) const>
{
    using Class = C;
};
template <class C, class R, class... A> struct SMethodTraits<R (C::*)(A...) noexcept>
{
    using Class = C;
};
template <class C, class R, class... A> struct SMethodTraits<R (C::*)(A...) const noexcept>
{
    using Class = C;
};

// A method of the base B of T called on a T: the object pointer the engine
// passes first is adjusted to the base by static_cast.
template <class T, auto pMethod, class M = decltype(pMethod)> struct SBaseMethod;
template <class T, auto pMethod, class B, class R, class... A> struct SBaseMethod<T, pMethod, R (B::*)(A...)>
{
    static R Call(T* _pSelf, A... _Args) { return (static_cast<B*>(_pSelf)->*pMethod)(std::forward<A>(_Args)...); }
};
template <class T, auto pMethod, class B, class R, class... A>
struct SBaseMethod<T, pMethod, R (B::*)(A...) const>
{
    static R Call(const T* _pSelf, A... _Args)
    {
        return (static_cast<const B*>(_pSelf)->*pMethod)(std::forward<A>(_Args)...);
    }
};
template <class T, auto pMethod, class B, class R, class... A>
struct SBaseMethod<T, pMethod, R (B::*)(A...) noexcept> : SBaseMethod<T, pMethod, R (B::*)(A...)>
{
};
template <class T, auto pMethod, class B, class R, class... A>
struct SBaseMethod<T, pMethod, R (B::*)(A...) const noexcept> : SBaseMethod<T, pMethod, R (B::*)(A...) const>
{
};

// True when the base B lies at the start of T (T itself, or its first-base
// chain), where a method of B may be called with T's address.
template <class B, class T> bool IsAtObjectStart()
{
    alignas(T) static unsigned char s_Storage[sizeof(T)];
    T* pObject = reinterpret_cast<T*>(s_Storage);
    return static_cast<void*>(static_cast<B*>(pObject)) == static_cast<void*>(pObject);
}

template <class T> struct SValueBehaviours
{
    static void Construct(void* _pMemory) { new (_pMemory) T(); }
    static void CopyConstruct(void* _pMemory, const T& _Other) { new (_pMemory) T(_Other); }
    static void Destruct(void* _pObject) { static_cast<T*>(_pObject)->~T(); }
};
} // namespace Detail

template <class T> class CScriptTypeRegistrar
{
public:
    // _pName is the script name; it must outlive the registrar (a literal).
    CScriptTypeRegistrar(AS::asIScriptEngine* _pEngine, const char* _pName) : m_pEngine(_pEngine), m_pName(_pName) {}
    CScriptTypeRegistrar(const CAngelScriptCompiler& _Compiler, const char* _pName)
        : CScriptTypeRegistrar(GetCompilerEngine(_Compiler), _pName)
    {
    }

    AS::asIScriptEngine* GetEngine() const { return m_pEngine; }
    const char* GetName() const { return m_pName; }

    // A reference type without counting (its add-reference and release do nothing).
    CScriptTypeRegistrar& RegisterReferenceType()
    {
        if (m_pEngine->RegisterObjectType(m_pName, int(sizeof(T)), AS::asOBJ_REF) < 0)
            return *this;
        if (m_pEngine->RegisterObjectBehaviour(m_pName, AS::asBEHAVE_ADDREF, "void f()", FunctionPointer(&Base::DoNothing),
                                               AS::asCALL_CDECL_OBJFIRST) < 0)
            return *this;
        m_pEngine->RegisterObjectBehaviour(m_pName, AS::asBEHAVE_RELEASE, "void f()", FunctionPointer(&Base::DoNothing),
                                           AS::asCALL_CDECL_OBJFIRST);
        return *this;
    }

    // A value type: default construction, copy construction, destruction.
    // _bPlainData adds the plain-data flag (the engine may then copy the bytes).
    CScriptTypeRegistrar& RegisterValueType(bool _bPlainData)
    {
        RegisterValue(_bPlainData);
        return *this;
    }

    // Base::CString as the value type of the string constants of scripts.
    CScriptTypeRegistrar& RegisterStringType()
    {
        static_assert(std::is_same_v<T, Base::CString>, "the string type is Base::CString");
        if (RegisterValue(false))
            m_pEngine->RegisterStringFactory(m_pName, &GetStringFactory());
        return *this;
    }

    // A method of T itself or of a base on T's first-base chain (a method of
    // another base fails the check: bind it with RegisterBaseMethod).
    template <class M> bool RegisterMethod(const char* _pDeclaration, M _pMethod)
    {
        using C = typename Detail::SMethodTraits<M>::Class;
        static_assert(std::is_base_of_v<C, T>, "the method must be one of T or of a base of T");
        CheckAtObjectStart<C>(_pDeclaration);
        return m_pEngine->RegisterObjectMethod(m_pName, _pDeclaration, MethodPointer(_pMethod), AS::asCALL_THISCALL) >= 0;
    }

    // A method of any base of T, called on the base sub-object.
    template <auto pMethod> bool RegisterBaseMethod(const char* _pDeclaration)
    {
        using C = typename Detail::SMethodTraits<decltype(pMethod)>::Class;
        static_assert(std::is_base_of_v<C, T>, "the method must be one of a base of T");
        return RegisterObjectFunction(_pDeclaration, &Detail::SBaseMethod<T, pMethod>::Call);
    }

    // A free function taking the object first (T* or const T*, or void*).
    template <class F> bool RegisterObjectFunction(const char* _pDeclaration, F _pFunction)
    {
        return m_pEngine->RegisterObjectMethod(m_pName, _pDeclaration, FunctionPointer(_pFunction),
                                               AS::asCALL_CDECL_OBJFIRST) >= 0;
    }

    // A field of T ("float x" at the field's offset).
    bool RegisterProperty(const char* _pDeclaration, int _iOffset)
    {
        return m_pEngine->RegisterObjectProperty(m_pName, _pDeclaration, _iOffset) >= 0;
    }

    // The implicit conversion of a handle of this type to a handle of its base
    // B, registered on this type: "B@ opImplCast()" and its const twin. Nothing
    // for the type itself.
    template <class B> CScriptTypeRegistrar& RegisterImplicitCast(const char* _pBaseName)
    {
        static_assert(std::is_base_of_v<B, T>);
        if (std::strcmp(_pBaseName, m_pName) == 0)
            return *this;
        const Base::CString strBase(_pBaseName);
        m_pEngine->RegisterObjectMethod(m_pName, (strBase + "@ opImplCast()").c_str(),
                                        FunctionPointer(&IdentityCast<T, B>), AS::asCALL_CDECL_OBJFIRST);
        m_pEngine->RegisterObjectMethod(m_pName, ("const " + strBase + "@ opImplCast() const").c_str(),
                                        FunctionPointer(&IdentityCast<T, B>), AS::asCALL_CDECL_OBJFIRST);
        return *this;
    }

    // The explicit conversion of a handle of the base B back to this type,
    // registered on B: "T@ opCast()" and its const twin, null for an object of
    // another class. Nothing for the type itself.
    template <class B> CScriptTypeRegistrar& RegisterExplicitCast(const char* _pBaseName)
    {
        static_assert(std::is_base_of_v<B, T>);
        if (std::strcmp(_pBaseName, m_pName) == 0)
            return *this;
        const Base::CString strName(m_pName);
        m_pEngine->RegisterObjectMethod(_pBaseName, (strName + "@ opCast()").c_str(), FunctionPointer(&RefCast<T, B>),
                                        AS::asCALL_CDECL_OBJFIRST);
        m_pEngine->RegisterObjectMethod(_pBaseName, ("const " + strName + "@ opCast() const").c_str(),
                                        FunctionPointer(&RefCast<T, B>), AS::asCALL_CDECL_OBJFIRST);
        return *this;
    }

private:
    // The type and its three behaviours; true when all were accepted.
    bool RegisterValue(bool _bPlainData)
    {
        AS::asDWORD uFlags = AS::asOBJ_VALUE | AS::asGetTypeTraits<T>();
        if (_bPlainData)
            uFlags |= AS::asOBJ_POD;
        // The script stack is aligned on 4 bytes: values that hold pointers or
        // 64-bit members ask for more.
        if constexpr (alignof(T) > 4)
            uFlags |= AS::asOBJ_APP_CLASS_ALIGN8;
        if constexpr (IsAllFloatsRecord<T>)
        {
            static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0,
                          "an all-floats record is trivially copyable and made of floats");
            uFlags |= AS::asOBJ_APP_CLASS_ALLFLOATS;
        }
        using Behaviours = Detail::SValueBehaviours<T>;
        if (m_pEngine->RegisterObjectType(m_pName, int(sizeof(T)), uFlags) < 0)
            return false;
        if (m_pEngine->RegisterObjectBehaviour(m_pName, AS::asBEHAVE_CONSTRUCT, "void f()",
                                               FunctionPointer(&Behaviours::Construct), AS::asCALL_CDECL_OBJFIRST) < 0)
            return false;
        const Base::CString strCopy = "void f(const " + Base::CString(m_pName) + "&in)";
        if (m_pEngine->RegisterObjectBehaviour(m_pName, AS::asBEHAVE_CONSTRUCT, strCopy.c_str(),
                                               FunctionPointer(&Behaviours::CopyConstruct), AS::asCALL_CDECL_OBJFIRST) < 0)
            return false;
        AS::asSFuncPtr destruct = FunctionPointer(&Behaviours::Destruct);
        if constexpr (std::is_trivially_destructible_v<T>)
            destruct = FunctionPointer(&Base::DoNothing);
        return m_pEngine->RegisterObjectBehaviour(m_pName, AS::asBEHAVE_DESTRUCT, "void f()", destruct,
                                                  AS::asCALL_CDECL_OBJFIRST) >= 0;
    }

    template <class C> void CheckAtObjectStart(const char* _pDeclaration) const
    {
        if constexpr (!std::is_same_v<C, T>)
        {
            if (!Detail::IsAtObjectStart<C, T>())
                ReportNotFirstBase(_pDeclaration);
        }
    }

    void ReportNotFirstBase(const char* _pDeclaration) const;

    AS::asIScriptEngine* m_pEngine;
    const char* m_pName;
};

// Fails the check for a method bound through a base that does not lie at the
// start of the object.
void ReportMethodOfNonFirstBase(const char* _pTypeName, const char* _pDeclaration);

template <class T> void CScriptTypeRegistrar<T>::ReportNotFirstBase(const char* _pDeclaration) const
{
    ReportMethodOfNonFirstBase(m_pName, _pDeclaration);
}

// A global function (calling convention cdecl).
template <class F> bool RegisterFunction(AS::asIScriptEngine* _pEngine, const char* _pDeclaration, F _pFunction)
{
    return _pEngine->RegisterGlobalFunction(_pDeclaration, FunctionPointer(_pFunction), AS::asCALL_CDECL) >= 0;
}
template <class F> bool RegisterFunction(const CAngelScriptCompiler& _Compiler, const char* _pDeclaration, F _pFunction)
{
    return RegisterFunction(GetCompilerEngine(_Compiler), _pDeclaration, _pFunction);
}
} // namespace Scripting
