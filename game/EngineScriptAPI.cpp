/*
 * Describes the engine's C++ types and functions to the AngelScript engine, so that scripts can
 * use them through the declarations given here. RegisterEngineScriptAPI runs the Register helpers
 * one after another; they bind native members directly where the signature fits, and go through a
 * small wrapper where a script needs an operator, a length limit or the running application. A
 * declaration can name only types registered before it, so the order of the helpers, and of the
 * steps inside them, matters. The wrappers keep no state except the spare byte of StringAt; the
 * sound functions look the application up on every call.
 */
#include "game/EngineScriptAPI.h"

#include "game/GameLayerScriptAPI.h"
#include "game/GuiScriptAPI.h"
#include "game/ScriptAPIRegistrar.h"

#include "scripting/AngelScriptCompiler.h"
#include "scripting/ScriptLimits.h"

#include "engine/animation/Rtc.h"
#include "engine/animation/RtcPlayer.h"
#include "engine/app/Application.h"
#include "engine/platform/KeyScanCode.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/render/Material.h"
#include "engine/resources/Language.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceHandle.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/sound/SoundType.h"

#include "ui/Form.h"

#include "foundation/2DVector.h"
#include "foundation/Assert.h"
#include "foundation/Color.h"
#include "foundation/Conversions.h"
#include "foundation/FileName.h"
#include "foundation/Float3.h"
#include "foundation/Logger.h"
#include "foundation/MathsFunctions.h"
#include "foundation/String.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Game
{
// The forms' mouse-button events store the handler objects as their subscribers.
static_assert(
    std::is_same_v<GUI::CForm::MouseButtonSubscriber, Base::CEventSubscriber<MouseButtonHandlerSignature>>);

namespace
{
using Base::CFileName;
using Base::CString;
using Maths::CFloat2;
using Maths::CFloat3;

// The string's operations that scripts call as operators.
bool StringEquals(const CString* _pString, const CString& _strOther)
{
    // Bound as opEquals, which AngelScript uses for both == and !=. As in the other operator
    // wrappers, the object comes first, as a pointer, followed by the script's arguments.
    return *_pString == _strOther;
}

int StringCompare(const CString* _pString, const CString& _strOther)
{
    // Bound as opCmp, from which AngelScript derives <, <=, > and >=. Only the sign counts:
    // negative when this string sorts before the other, zero when they are equal, positive
    // otherwise.
    return _pString->compare(_strOther);
}

// Needs no length check, since a copy is no longer than its source. The returned reference lets
// scripts chain assignments.
CString& StringAssign(CString* _pString, const CString& _strOther)
{
    *_pString = _strOther;
    return *_pString;
}

// A script may not grow a string past Scripting::MaxStringLength: the
// operation raises a script exception and leaves the string as it was.
CString StringAdd(const CString* _pString, const CString& _strOther)
{
    // The sum is tested before the two texts are joined, so an oversized result is never built.
    // The empty string only fills the return value: the exception raised by the refusal stops the
    // script.
    if (!Scripting::AcceptStringLength(_pString->size() + _strOther.size()))
        return CString();
    return *_pString + _strOther;
}

CString& StringAddAssign(CString* _pString, const CString& _strOther)
{
    // Tested before the append, so a refusal leaves the text untouched. In s += s both sizes are
    // those of the same string, so the test sees the doubled length.
    if (Scripting::AcceptStringLength(_pString->size() + _strOther.size()))
        *_pString += _strOther;
    // The reference is returned on a refusal too, because the script declaration promises one.
    return *_pString;
}

// Returns what ReplaceAll returns, or false when the result would pass the length limit. The
// growth is worked out in advance, so a refused call changes nothing.
bool StringReplaceAll(CString* _pString, const CString& _strText, const CString& _strReplacement)
{
    // Only a replacement longer than the text it replaces can make the string grow, so other calls
    // skip the count. An empty search text skips it as well: the loop advances by the length of
    // that text, and a step of zero would not move on.
    if (_strReplacement.size() > _strText.size() && !_strText.empty())
    {
        // The occurrences ReplaceAll replaces: left to right, without overlap.
        size_t uCount = 0;
        // Each search resumes after the end of the last match. In "aaaa" the text "aa" is found at
        // 0 and then at 2, never at 1, so the count is 2.
        for (uint32_t uAt = _pString->GetFirstIndexOf(_strText); uAt != CString::NoPosition;
             uAt = _pString->GetFirstIndexOf(_strText, uAt + _strText.GetLength()))
            ++uCount;
        // Cannot wrap below zero, because the enclosing condition has established that the
        // replacement is the longer text.
        const size_t uGrowth = _strReplacement.size() - _strText.size();
        // The characters that may still be added. The min keeps the unsigned subtraction from
        // wrapping if the string is already over the limit; the room is then 0.
        const size_t uRoom =
            Scripting::MaxStringLength - std::min(_pString->size(), Scripting::MaxStringLength);
        // Same test as uGrowth * uCount > uRoom, but the division cannot overflow. With a room of
        // 10 and 3 matches, 10 / 3 is 3: a growth of 4 is refused (12 characters), a growth of 3
        // passes (9). The test of uCount comes first because it guards the division.
        if (uCount > 0 && uGrowth > uRoom / uCount)
        {
            // Called only to raise the usual length exception, with npos as a length beyond any
            // limit. The refusal is already decided, so the result is not read.
            Scripting::AcceptStringLength(CString::npos);
            return false;
        }
    }
    return _pString->ReplaceAll(_strText, _strReplacement);
}

// The byte at the index, writable. An index outside the text raises a script
// exception in the calling script; the reference then points at a spare byte.
int8_t& StringAt(CString* _pString, int _iIndex)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295. For "abc" the
    // indices 0 to 2 are valid and 3, the length, is refused. The cast to int8_t matches the
    // script's int8, whereas the signedness of a plain char depends on the platform.
    if (_iIndex >= 0 && uint32_t(_iIndex) < _pString->GetLength())
        return reinterpret_cast<int8_t&>((*_pString)[size_t(_iIndex)]);
    // There is no active context when the call does not come from a running script; no exception
    // is raised then, and the caller just gets the spare byte.
    if (AS::asIScriptContext* pContext = AS::asGetActiveContext())
        pContext->SetException("String index out of range");
    // Static because the returned reference must stay valid after the function ends.
    static int8_t s_iSpare;
    // Cleared on each bad access, so a value written through an earlier bad index is not read back
    // by a later one.
    s_iSpare = 0;
    return s_iSpare;
}

// One function serves both the const and the non-const opAssign declarations of RegisterFileName.
CFileName& FileNameAssign(CFileName* _pFileName, const CFileName& _Other)
{
    *_pFileName = _Other;
    return *_pFileName;
}

void Trace(const CString& _strText)
{
    // Script messages go to the common log at Information level, without naming a channel.
    Base::CLogger::GetInstance().Log(_strText, Base::LogLevel::Information);
}

CString FloatToString(const float& _fValue)
{
    // Takes its argument by reference because the script declares it as const float&in, which
    // AngelScript passes as an address. The wrapper also gives the float conversion an address of
    // its own to register.
    return Base::ConvertToString(_fValue);
}

CString UIntToString(const uint32_t& _uValue)
{
    // The unsigned counterpart of FloatToString. Both are registered under the name
    // ConvertToString, and the script compiler chooses between them by the argument's type.
    return Base::ConvertToString(_uValue);
}

Engine::CApplication* GetApplication()
{
    // Null while no application exists, so callers test the result before using it.
    return Engine::CApplication::GetInstance();
}

Engine::CSoundPlayer* GetSoundPlayer()
{
    Engine::CApplication* pApplication = GetApplication();
    // Gives null both when there is no application and when the application has no sound player,
    // so callers need a single test.
    return pApplication ? pApplication->GetSoundPlayer() : nullptr;
}

// Plays the sound the resource manager gives for the file; the playing track
// holds what it needs.
void PlayFile(const CFileName& _File, bool _bLoop, bool _bStreamed)
{
    Engine::CApplication* pApplication = GetApplication();
    Engine::CSoundPlayer* pPlayer = GetSoundPlayer();
    // A non-null player proves that the application exists, because GetSoundPlayer gets it from
    // there. The test of pPlayer must therefore stay to the left of the use of pApplication. With
    // either service absent, the request is dropped silently.
    if (!pPlayer || !pApplication->GetResourceManager())
        return;
    Engine::CResourceManager& resources = *pApplication->GetResourceManager();
    // Streaming and loading go through different calls of the manager; both results are turned
    // into a handle typed as a sound. The handle is local and ends with this function.
    const Engine::CTypedResourceHandle<Engine::CSound> sound(_bStreamed ? resources.StreamResource(_File)
                                                                        : resources.LoadResource(_File));
    pPlayer->Play(sound, _bLoop, 0.0f);
}

void PlayMusic(const CFileName& _File, bool _bLoop)
{
    // Music is streamed; apart from that, this takes the same path as PlaySound.
    PlayFile(_File, _bLoop, true);
}

void PlaySound(const CFileName& _File, bool _bLoop)
{
    // Effects are requested through LoadResource instead of being streamed.
    PlayFile(_File, _bLoop, false);
}

void StopAllSounds()
{
    // Without a sound player the call does nothing, so scripts may call it at any time. The pause
    // and resume functions behave the same way.
    if (Engine::CSoundPlayer* pPlayer = GetSoundPlayer())
        pPlayer->StopAllSounds();
}

void PauseAllSounds(Engine::SoundType::Type _eType)
{
    // Only the sounds of the given type are asked to pause; a script names the type through the
    // SoundType enum registered in RegisterSound.
    if (Engine::CSoundPlayer* pPlayer = GetSoundPlayer())
        pPlayer->PauseAllSounds(_eType);
}

void ResumeAllSounds(Engine::SoundType::Type _eType)
{
    // Counterpart of PauseAllSounds: pass the same type to resume what was paused.
    if (Engine::CSoundPlayer* pPlayer = GetSoundPlayer())
        pPlayer->ResumeAllSounds(_eType);
}

template <class T> void* Writable(const T& _Value)
{
    // Drops the const because the script engine takes the address of a global as a plain void*.
    // The engine keeps that address, so the object must outlive it. A const reference also binds
    // to a temporary, which would leave a dangling address: pass only references to lasting
    // objects.
    return const_cast<T*>(&_Value);
}

void RegisterColor(Scripting::CAngelScriptCompiler& _Compiler)
{
    // The type itself must be registered before its properties, and before the globals declared
    // with it further down.
    CScriptAPIRegistrar<Maths::CColor> color(_Compiler, "CColor");
    color.ValueType(true);
    // Scripts reach a field by its byte offset in the native object, so the declared type must
    // match that of the C++ member. Using offsetof keeps the offsets right if the members move.
    color.Property("float r", int(offsetof(Maths::CColor, r)));
    color.Property("float g", int(offsetof(Maths::CColor, g)));
    color.Property("float b", int(offsetof(Maths::CColor, b)));
    // The engine's own colours: a script that assigns one changes it for everyone.
    AS::asIScriptEngine* pEngine = color.GetEngine();
    // The declaration names both the type and the script variable; the address makes that variable
    // the C++ object itself, not a copy.
    RegisterScriptGlobal(pEngine, "CColor colorBlack", Writable(Maths::colorBlack()));
    RegisterScriptGlobal(pEngine, "CColor colorWhite", Writable(Maths::colorWhite()));
    RegisterScriptGlobal(pEngine, "CColor colorRed", Writable(Maths::colorRed()));
    RegisterScriptGlobal(pEngine, "CColor colorBlue", Writable(Maths::colorBlue()));
    RegisterScriptGlobal(pEngine, "CColor colorGreen", Writable(Maths::colorGreen()));
}

void RegisterString(Scripting::CAngelScriptCompiler& _Compiler)
{
    // Registered early because the file names, Trace, the conversions and the localizer all use
    // CString in their declarations.
    CScriptAPIRegistrar<CString> string(_Compiler, "CString");
    string.StringType();
    string.Method("uint GetLength()const", &CString::GetLength);
    string.Method("CString GetSubString(uint,uint)const", &CString::GetSubString);
    // The declarations of both searches give no default for the start index, so scripts must pass
    // it.
    string.Method("uint GetFirstIndexOf(const CString&in, uint)const", &CString::GetFirstIndexOf);
    string.Method("uint GetLastIndexOf(const CString&in, uint) const", &CString::GetLastIndexOf);
    string.Method("bool ContainsAny(const CString&in, uint) const", &CString::ContainsAny);
    string.Method("bool IsEmpty() const", &CString::IsEmpty);
    string.Method("void Clear()", &CString::Clear);
    string.Method("CString ToUpper() const", &CString::ToUpper);
    // From here on, Function binds the free wrappers above, whereas Method binds members of the
    // class itself.
    string.Function("bool opEquals(const CString&in) const", &StringEquals);
    string.Function("int opCmp(const CString&in) const", &StringCompare);
    string.Function("CString& opAssign(const CString&in) const", &StringAssign);
    // The engine copies values (conditional expressions, temporaries) only
    // through a non-const assignment: the twin keeps those scripts compiling.
    string.Function("CString& opAssign(const CString&in)", &StringAssign);
    // Returning a reference lets scripts write a byte as well as read it, as in s[0] = 65, which
    // puts an "A" at the start of a non-empty string.
    string.Function("int8& opIndex(int)", &StringAt);
    string.Function("CString opAdd(const CString&in)", &StringAdd);
    // String constants are read-only: the const twin lets a constant come first.
    string.Function("CString opAdd(const CString&in) const", &StringAdd);
    // Declared without const, like ReplaceAll below, since both change the string in place; a
    // script cannot call them on a constant.
    string.Function("CString& opAddAssign(const CString&in)", &StringAddAssign);
    string.Function("bool ReplaceAll(const CString&in, const CString&in)", &StringReplaceAll);
}

void RegisterFileName(Scripting::CAngelScriptCompiler& _Compiler)
{
    // Must follow RegisterString, because Set and the getters name CString in their declarations.
    CScriptAPIRegistrar<CFileName> fileName(_Compiler, "CFileName");
    fileName.ValueType(false);
    fileName.Method("void Set(const CString&in)", &CFileName::Set);
    fileName.Method("CString GetFullFileName()const", &CFileName::GetFullFileName);
    fileName.Method("CString GetFileName()const", &CFileName::GetFileName);
    fileName.Method("CString GetFileNameNoExt()const", &CFileName::GetFileNameNoExt);
    fileName.Method("bool IsValid()const", &CFileName::IsValid);
    fileName.Function("CFileName& opAssign(const CFileName&in) const", &FileNameAssign);
    // The non-const twin that value copies need, as for the string.
    fileName.Function("CFileName& opAssign(const CFileName&in)", &FileNameAssign);
}

void RegisterSize(Scripting::CAngelScriptCompiler& _Compiler)
{
    // Scripts get the two fields and no arithmetic: an operator used on a size would have to be
    // registered here first.
    CScriptAPIRegistrar<Maths::CSize2f> size(_Compiler, "CSize2f");
    size.ValueType(false);
    size.Property("float width", int(offsetof(Maths::CSize2f, width)));
    size.Property("float height", int(offsetof(Maths::CSize2f, height)));
}

void RegisterFloat2(Scripting::CAngelScriptCompiler& _Compiler)
{
    using Binary = CFloat2 (CFloat2::*)(const CFloat2&) const;
    using Unary = CFloat2 (CFloat2::*)() const;
    using Scaled = CFloat2 (CFloat2::*)(float) const;
    using Dot = float (CFloat2::*)(const CFloat2&) const;
    using Assign = CFloat2& (CFloat2::*)(const CFloat2&);

    // The aliases above select one overload where an operator has several: operator* is either a
    // product of two vectors or a scaling, and operator- is either a negation or a subtraction.
    // Without the casts the address would be ambiguous.
    CScriptAPIRegistrar<CFloat2> float2(_Compiler, "CFloat2");
    float2.ValueType(false);
    float2.Method("const CFloat2& Normalize()", &CFloat2::Normalize);
    float2.Method("float GetNorm2()const", &CFloat2::GetNorm2);
    float2.Method("float GetNorm()const", &CFloat2::GetNorm);
    float2.Method("bool opEquals(const CFloat2&in)const", &CFloat2::operator==);
    // Vector times vector gives a float, while vector times float, two lines below, gives a
    // vector. The script compiler picks one by the right-hand operand.
    float2.Method("float opMul(const CFloat2&in)const", static_cast<Dot>(&CFloat2::operator*));
    float2.Method("CFloat2& opAssign(const CFloat2&in)", static_cast<Assign>(&CFloat2::operator=));
    // Only the vector-first order is covered: v * 2.0f finds this method, but 2.0f * v would need
    // an opMul_r, which is not registered.
    float2.Method("CFloat2 opMul(float)const", static_cast<Scaled>(&CFloat2::operator*));
    float2.Method("CFloat2& opMulAssign(float)", &CFloat2::operator*=);
    float2.Method("CFloat2 opDiv(float)const", &CFloat2::operator/);
    float2.Method("CFloat2& opDivAssign(float)", &CFloat2::operator/=);
    float2.Method("CFloat2 opNeg()const", static_cast<Unary>(&CFloat2::operator-));
    float2.Method("CFloat2 opSub(const CFloat2&in)const", static_cast<Binary>(&CFloat2::operator-));
    float2.Method("CFloat2& opSubAssign(const CFloat2&in)const", &CFloat2::operator-=);
    float2.Method("CFloat2 opAdd(const CFloat2&in)const", &CFloat2::operator+);
    float2.Method("CFloat2& opAddAssign(const CFloat2&in)const", &CFloat2::operator+=);
    float2.Property("float x", int(offsetof(CFloat2, x)));
    float2.Property("float y", int(offsetof(CFloat2, y)));
    // The engine's own vectors, writable as the colours are.
    AS::asIScriptEngine* pEngine = float2.GetEngine();
    // Like the colours, these are the shared objects themselves, so a script that needs a modified
    // direction should copy it into a variable of its own first.
    RegisterScriptGlobal(pEngine, "CFloat2 float2_Up", Writable(Maths::float2_Up()));
    RegisterScriptGlobal(pEngine, "CFloat2 float2_Down", Writable(Maths::float2_Down()));
    RegisterScriptGlobal(pEngine, "CFloat2 float2_Left", Writable(Maths::float2_Left()));
    RegisterScriptGlobal(pEngine, "CFloat2 float2_Right", Writable(Maths::float2_Right()));
    RegisterScriptGlobal(pEngine, "CFloat2 float2_Null", Writable(Maths::float2_Null()));
    RegisterScriptGlobal(pEngine, "CFloat2 float2_YAxis", Writable(Maths::float2_YAxis()));
    RegisterScriptGlobal(pEngine, "CFloat2 float2_XAxis", Writable(Maths::float2_XAxis()));
}

void RegisterFloat3(Scripting::CAngelScriptCompiler& _Compiler)
{
    using Binary = CFloat3 (CFloat3::*)(const CFloat3&) const;
    using Unary = CFloat3 (CFloat3::*)() const;
    using Scaled = CFloat3 (CFloat3::*)(float) const;
    using Dot = float (CFloat3::*)(const CFloat3&) const;

    // Follows the layout of CFloat2, but registers neither an opEquals nor any global vectors.
    CScriptAPIRegistrar<CFloat3> float3(_Compiler, "CFloat3");
    float3.ValueType(false);
    float3.Method("const CFloat3& Normalize()", &CFloat3::Normalize);
    float3.Method("float GetNorm2()const", &CFloat3::GetNorm2);
    float3.Method("float GetNorm()const", &CFloat3::GetNorm);
    // Here too, the casts separate the product that gives a float from the scaling that gives a
    // vector.
    float3.Method("float opMul(const CFloat3&in)const", static_cast<Dot>(&CFloat3::operator*));
    float3.Method("CFloat3 opMul(float)const", static_cast<Scaled>(&CFloat3::operator*));
    float3.Method("CFloat3& opMulAssign(float)", &CFloat3::operator*=);
    float3.Method("CFloat3 opDiv(float)const", &CFloat3::operator/);
    float3.Method("CFloat3& opDivAssign(float)", &CFloat3::operator/=);
    float3.Method("CFloat3 opNeg()const", static_cast<Unary>(&CFloat3::operator-));
    float3.Method("CFloat3 opSub(const CFloat3&in)const", static_cast<Binary>(&CFloat3::operator-));
    float3.Method("CFloat3& opSubAssign(const CFloat3&in)const", &CFloat3::operator-=);
    float3.Method("CFloat3 opAdd(const CFloat3&in)const", &CFloat3::operator+);
    float3.Method("CFloat3& opAddAssign(const CFloat3&in)const", &CFloat3::operator+=);
    float3.Property("float x", int(offsetof(CFloat3, x)));
    float3.Property("float y", int(offsetof(CFloat3, y)));
    float3.Property("float z", int(offsetof(CFloat3, z)));
}

void RegisterMaths(AS::asIScriptEngine* _pEngine)
{
    // These are global functions, so this helper needs only the engine and no type registrar. Each
    // declaration must agree with its C++ signature in parameter and return types, because values
    // are passed across by it.
    RegisterScriptFunction(_pEngine, "float Ceil(float)", &Maths::Ceil);
    RegisterScriptFunction(_pEngine, "float Floor(float)", &Maths::Floor);
    RegisterScriptFunction(_pEngine, "float Trunc(float)", &Maths::Trunc);
    RegisterScriptFunction(_pEngine, "float Round(float)", &Maths::Round);
    RegisterScriptFunction(_pEngine, "float Sqrt(float)", &Maths::Sqrt);
    RegisterScriptFunction(_pEngine, "float Cos(float)", &Maths::Cos);
    RegisterScriptFunction(_pEngine, "float Sin(float)", &Maths::Sin);
    RegisterScriptFunction(_pEngine, "float ACos(float)", &Maths::ACos);
    RegisterScriptFunction(_pEngine, "bool IsPowerOf2(int)", &Maths::IsPowerOf2);
    // The conversions name CString, so RegisterString must have run before this helper.
    RegisterScriptFunction(_pEngine, "CString ConvertToString(const float&in)", &FloatToString);
    RegisterScriptFunction(_pEngine, "CString ConvertToString(const uint&in)", &UIntToString);
    RegisterScriptFunction(_pEngine, "float ConvertToFloat(const CString&in)", &Base::ConvertToFloat);
    RegisterScriptFunction(_pEngine, "uint ConvertToUInt(const CString&in)", &Base::ConvertToUInt);
}

void RegisterLocalizer(Scripting::CAngelScriptCompiler& _Compiler)
{
    using Engine::CLocalizer;
    // The enum comes before the class because SetLanguage names it. Scripts can name only the
    // languages listed here; one added to the engine needs an entry too.
    RegisterScriptEnum(_Compiler.GetEngine(), "Language",
                       {{"French", Engine::Language::French},
                        {"English", Engine::Language::English},
                        {"Spanish", Engine::Language::Spanish}});

    CScriptAPIRegistrar<CLocalizer> localizer(_Compiler, "CLocalizer");
    // Scripts work on the engine's own localizer through handles instead of holding copies of it.
    localizer.ReferenceType();
    // LocalizeText and LocalizeResource are overloaded in C++, so the cast names the version that
    // takes a string key and returns a const reference.
    localizer.Method(
        "const CString& LocalizeText(const CString&in)",
        static_cast<const CString& (CLocalizer::*)(const CString&) const>(&CLocalizer::LocalizeText));
    localizer.Method(
        "const CFileName& LocalizeResource(const CString&in)",
        static_cast<const CFileName& (CLocalizer::*)(const CString&) const>(&CLocalizer::LocalizeResource));
    localizer.Method("bool AreTextsAvailable() const", &CLocalizer::AreTextsAvailable);
    localizer.Method("void SetLanguage(Language)", &CLocalizer::SetLanguage);
}

void RegisterRtc(Scripting::CAngelScriptCompiler& _Compiler)
{
    using Engine::CRtc;
    // CRtc is registered before the handler type, whose event signature names it, and the handler
    // type before the methods that take handlers. Changing this order would make the engine refuse
    // the declarations.
    CScriptAPIRegistrar<CRtc> rtc(_Compiler, "CRtc");
    rtc.ReferenceType();
    RegisterScriptHandler<CRtc::EventSignature>(_Compiler.GetEngine(), "void RtcEvent(CRtc@)",
                                                "CRtcEventHandler");
    rtc.Method("void Play()", &CRtc::Play);
    rtc.Method("void Stop()", &CRtc::Stop);
    rtc.Method("bool NextScene()", &CRtc::NextScene);
    rtc.Method("bool IsLastScene() const", &CRtc::IsLastScene);
    // The @+ marks an auto handle: AngelScript itself releases the reference passed by the script
    // once the call returns, so the native function does not have to.
    rtc.Method("void RegisterToEventRtcEnded(CRtcEventHandler@+)", &CRtc::RegisterToEventRtcEnded);
    rtc.Method("void RegisterToEventRtcSceneEnded(CRtcEventHandler@+)", &CRtc::RegisterToEventRtcSceneEnded);
    rtc.Method("void UnregisterFromEventRtcEnded(CRtcEventHandler@+)", &CRtc::UnregisterFromEventRtcEnded);
    rtc.Method("void UnregisterFromEventRtcSceneEnded(CRtcEventHandler@+)",
               &CRtc::UnregisterFromEventRtcSceneEnded);

    using Engine::CRtcPlayer;
    // Comes after CRtc because creating and destroying name that type. Scripts obtain a cinematic
    // from CreateRtcFromFile and hand it back through DestroyRtc.
    CScriptAPIRegistrar<CRtcPlayer> player(_Compiler, "CRtcPlayer");
    player.ReferenceType();
    player.Method("CRtc@ CreateRtcFromFile(const CFileName&in)", &CRtcPlayer::CreateRtcFromFile);
    player.Method("void DestroyRtc(CRtc@)", &CRtcPlayer::DestroyRtc);
}

// Builds one enum entry from a single word, so the script name and the C++ enumerator cannot drift
// apart: SCAN_CODE(Q) gives the pair "Q", Engine::KeyScanCode::Q. It is undefined again right
// after RegisterInput.
#define SCAN_CODE(Name)                                                                                      \
    {                                                                                                        \
#Name, Engine::KeyScanCode::Name                                                                     \
    }

void RegisterInput(Scripting::CAngelScriptCompiler& _Compiler)
{
    AS::asIScriptEngine* pEngine = _Compiler.GetEngine();
    // MouseButton must exist before the mouse handler type at the end of this function, whose
    // event declaration names it.
    RegisterScriptEnum(pEngine, "MouseButton",
                       {{"LeftButton", Engine::MouseButton::LeftButton},
                        {"MiddleButton", Engine::MouseButton::MiddleButton},
                        {"RightButton", Engine::MouseButton::RightButton}});
    // clang-format off
    RegisterScriptEnum(pEngine, "ScanCode", {
        SCAN_CODE(Error), SCAN_CODE(Escape), SCAN_CODE(One), SCAN_CODE(Two), SCAN_CODE(Three),
        SCAN_CODE(Four), SCAN_CODE(Five), SCAN_CODE(Six), SCAN_CODE(Seven), SCAN_CODE(Eight),
        SCAN_CODE(Nine), SCAN_CODE(Zero), SCAN_CODE(Minus), SCAN_CODE(Equal),
        SCAN_CODE(BackSpace), SCAN_CODE(Tabulation), SCAN_CODE(Q), SCAN_CODE(W), SCAN_CODE(E),
        SCAN_CODE(R), SCAN_CODE(T), SCAN_CODE(Y), SCAN_CODE(U), SCAN_CODE(I), SCAN_CODE(O),
        SCAN_CODE(P), SCAN_CODE(LeftBracket), SCAN_CODE(RightBracket), SCAN_CODE(Return),
        SCAN_CODE(LeftControl), SCAN_CODE(A), SCAN_CODE(S), SCAN_CODE(D), SCAN_CODE(F),
        SCAN_CODE(G), SCAN_CODE(H), SCAN_CODE(J), SCAN_CODE(K), SCAN_CODE(L),
        SCAN_CODE(SemiColon), SCAN_CODE(Quote), SCAN_CODE(Tild), SCAN_CODE(LeftShift),
        SCAN_CODE(BackSlash), SCAN_CODE(Z), SCAN_CODE(X), SCAN_CODE(C), SCAN_CODE(V),
        SCAN_CODE(B), SCAN_CODE(N), SCAN_CODE(M), SCAN_CODE(Comma), SCAN_CODE(Dot),
        SCAN_CODE(Slash), SCAN_CODE(RightShift), SCAN_CODE(Multiply), SCAN_CODE(LeftAlt),
        SCAN_CODE(Space), SCAN_CODE(CapsLock), SCAN_CODE(F1), SCAN_CODE(F2), SCAN_CODE(F3),
        SCAN_CODE(F4), SCAN_CODE(F5), SCAN_CODE(F6), SCAN_CODE(F7), SCAN_CODE(F8),
        SCAN_CODE(F9), SCAN_CODE(F10), SCAN_CODE(Pause), SCAN_CODE(ScrollLock),
        SCAN_CODE(NumPad7), SCAN_CODE(NumPad8), SCAN_CODE(NumPad9), SCAN_CODE(NumPadMinus),
        SCAN_CODE(NumPad4), SCAN_CODE(NumPad5), SCAN_CODE(NumPad6), SCAN_CODE(NumPadPlus),
        SCAN_CODE(NumPad1), SCAN_CODE(NumPad2), SCAN_CODE(NumPad3), SCAN_CODE(NumPad0),
        SCAN_CODE(NumPadDot), SCAN_CODE(SysRQ), SCAN_CODE(Key102), SCAN_CODE(F11),
        SCAN_CODE(F12), SCAN_CODE(F13), SCAN_CODE(F14), SCAN_CODE(F15), SCAN_CODE(Kana),
        SCAN_CODE(ABNT_C1), SCAN_CODE(Convert), SCAN_CODE(NoConvert), SCAN_CODE(Yen),
        SCAN_CODE(ABNT_C2), SCAN_CODE(NumpadEquals), SCAN_CODE(PrevTrack), SCAN_CODE(At),
        SCAN_CODE(Colon), SCAN_CODE(Underline), SCAN_CODE(Kanji), SCAN_CODE(Stop), SCAN_CODE(AX),
        SCAN_CODE(Unlabeled), SCAN_CODE(NextTrack), SCAN_CODE(NumpadEnter), SCAN_CODE(RightControl),
        SCAN_CODE(Mute), SCAN_CODE(Calculator), SCAN_CODE(PlayPause), SCAN_CODE(MediaStop),
        SCAN_CODE(VolumeDown), SCAN_CODE(VolumeUp), SCAN_CODE(WebHome), SCAN_CODE(NumpadComma),
        SCAN_CODE(Divide), SCAN_CODE(PrintScreen), SCAN_CODE(RightAlt), SCAN_CODE(NumLock),
        SCAN_CODE(Home), SCAN_CODE(UpArrow), SCAN_CODE(PageUp), SCAN_CODE(LeftArrow),
        SCAN_CODE(RightArrow), SCAN_CODE(End), SCAN_CODE(DownArrow), SCAN_CODE(PageDown),
        SCAN_CODE(Insert), SCAN_CODE(Suppr), SCAN_CODE(LeftWindows), SCAN_CODE(RightWindows),
        SCAN_CODE(AppMenu), SCAN_CODE(Power), SCAN_CODE(Sleep), SCAN_CODE(Wake),
        SCAN_CODE(WebSearch), SCAN_CODE(WebFavorites), SCAN_CODE(WebRefresh), SCAN_CODE(WebStop),
        SCAN_CODE(WebForward), SCAN_CODE(WebBack), SCAN_CODE(MyComputer), SCAN_CODE(Mail),
        SCAN_CODE(MediaSelect)
    });
    // clang-format on

    CScriptAPIRegistrar<Engine::CMouse> mouse(_Compiler, "CMouseInfo");
    mouse.ReferenceType();
    // Returns a CFloat2, so RegisterFloat2 has to run before this helper.
    mouse.Method("const CFloat2& GetPosition()const", &Engine::CMouse::GetPosition);
    // Registered without methods: scripts can receive a keyboard handle but not query it. The type
    // must still exist, because the key event declaration names it.
    CScriptAPIRegistrar<Engine::CKeyboard>(_Compiler, "CKeyboardInfo").ReferenceType();

    // The template argument is the native signature and the text is the one scripts implement; the
    // last name is the handler type that scripts use. Both handler types come last because their
    // events name the classes and the enum above.
    RegisterScriptHandler<KeyHandlerSignature>(pEngine, "void KeyEvent (const CKeyboardInfo@, uint8, bool)",
                                               "CKeyEventHandler");
    RegisterScriptHandler<MouseButtonHandlerSignature>(
        pEngine, "bool MouseButtonEvent (const CMouseInfo@, MouseButton)", "CMouseButtonEventHandler");
}

#undef SCAN_CODE

void RegisterSound(Scripting::CAngelScriptCompiler& _Compiler)
{
    AS::asIScriptEngine* pEngine = _Compiler.GetEngine();
    // Jingle and Voice are the engine's own.
    RegisterScriptEnum(pEngine, "SoundType",
                       {{"FX", Engine::SoundType::FX}, {"Music", Engine::SoundType::Music}});
    // The sound functions are global, so scripts need no player object to call them; each finds
    // the current player itself.
    RegisterScriptFunction(pEngine, "void PlayMusic(const CFileName&in, bool)", &PlayMusic);
    RegisterScriptFunction(pEngine, "void PlaySound(const CFileName&in, bool)", &PlaySound);
    RegisterScriptFunction(pEngine, "void StopAllSounds()", &StopAllSounds);
    RegisterScriptFunction(pEngine, "void PauseAllSounds(SoundType)", &PauseAllSounds);
    RegisterScriptFunction(pEngine, "void ResumeAllSounds(SoundType)", &ResumeAllSounds);

    using Engine::CSoundMixer;
    // The mixer comes before the player, whose GetSoundMixer returns a handle to it. Its volumes
    // are set per SoundType, so the enum comes before both.
    CScriptAPIRegistrar<CSoundMixer> mixer(_Compiler, "CSoundMixer");
    mixer.ReferenceType();
    mixer.Method("float GetGeneralVolume(SoundType) const", &CSoundMixer::GetGeneralVolume);
    mixer.Method("void SetGeneralVolume(SoundType, float)", &CSoundMixer::SetGeneralVolume);

    CScriptAPIRegistrar<Engine::CSoundPlayer> player(_Compiler, "CSoundPlayer");
    player.ReferenceType();
    player.Method("CSoundMixer@ GetSoundMixer()", &Engine::CSoundPlayer::GetSoundMixer);
    player.Method("bool ReopenLostDevice()", &Engine::CSoundPlayer::ReopenLostDevice);
}
} // namespace

void RegisterEngineScriptAPI(Engine::CScriptCompiler& _Compiler)
{
    // The cast is asked to check the kind of compiler, which is what allows its result to be
    // dereferenced without a null test.
    Scripting::CAngelScriptCompiler& compiler =
        *Base::DynamicCast<Scripting::CAngelScriptCompiler>(&_Compiler, true);
    // For the registrations made straight on the engine; the other helpers receive the compiler
    // and take the engine from it.
    AS::asIScriptEngine* pEngine = Scripting::GetCompilerEngine(compiler);

    // The basic types come first: strings before file names and Trace, and all of them before the
    // areas whose declarations use them.
    RegisterColor(compiler);
    RegisterString(compiler);
    RegisterFileName(compiler);
    RegisterScriptFunction(pEngine, "void Trace(const CString&in)", &Trace);
    RegisterSize(compiler);
    RegisterFloat2(compiler);
    RegisterFloat3(compiler);
    RegisterMaths(pEngine);
    // What scripts hold as a CMaterial is the resource handle, not the material itself, so copying
    // one in a script copies a handle.
    CScriptAPIRegistrar<Engine::CTypedResourceHandle<Engine::CMaterial>>(compiler, "CMaterial")
        .ValueType(false);
    RegisterLocalizer(compiler);
    // The engine answers a registration with a result code; the check receives it together with
    // the name and kind to report if the interface is refused.
    CheckScriptRegistration(pEngine->RegisterInterface("IEventHandler"), "IEventHandler", "interface");
    RegisterRtc(compiler);
    RegisterInput(compiler);
    // Runs after RegisterInput because the forms' events take the mouse-button handler type
    // registered there.
    RegisterGuiScriptAPI(_Compiler);
    RegisterGameLayerScriptAPI(compiler);
    RegisterSound(compiler);
}
} // namespace Game
