#pragma once

// Scripting::CAngelScriptProgram: one script module (named as the program) and
// the means to run it. Call runs the entry function ("main" unless another
// entry point is set), or the method that SetMethod selected on a script
// object, with a list of argument records. A script exception is logged with
// its place and the call stack and then fails the check
// "r == AngelScript::asEXECUTION_FINISHED" ("An error occurred. Please correct
// the code and try again.").
//
// Programs are made by the compiler (CreateProgram) and built from source; no
// compiled form of scripts is read. A program reaches the compiler only through
// IAngelScriptProgramHost below, found through its engine.
//
// Every script the program runs is bounded by the limits of ScriptLimits.h:
// its calls, the constructors of the objects it makes, the global
// initialisers its build runs, the destructors its releases, its collection
// and its shutdown run. A script stopped by a limit, wherever it ran, is
// reported by the program's call that regained control (ScriptStop.h): its
// place, then the failed check above, the report leading with the script's
// section, line and function.

#include "scripting/AngelScript.h"
#include "scripting/AngelScriptObject.h"
#include "scripting/BaseScriptProgram.h"

#include "engine/resources/ScriptArgument.h"

#include <vector>

namespace Scripting
{
// Sets the arguments on the prepared context, runs it and reports the outcome:
// true when it finished. A script exception logs the four lines of the
// exception, then "Call Stack" and one line per frame (the innermost 32), and
// fails the check above, the report leading with the innermost frame. A call
// still running after the call time limit (ScriptLimits.h) is stopped by the
// process's watchdog (ScriptWatchdog.h) and reported the same way, its
// description "The script ran longer than <n> ms", its place the line it had
// reached, in whatever run nested in the call it was (ScriptStop.h); so is a
// call stopped by the object bound. Any other failure logs "Call Stack" and
// the frames and gives false.
// The two integers are accepted and ignored (every caller passes 0, 0).
bool ExecuteContext(AS::asIScriptContext* _pContext, const std::vector<Engine::CScriptArgument>* _pArguments,
                    int32_t _iFirst, int32_t _iSecond);
// The same with the arguments as an array (the event bridge's).
bool ExecuteContext(AS::asIScriptContext* _pContext, const Engine::CScriptArgument* _pArguments, size_t _uCount);

// What a program asks of the compiler that made its engine: the compiler
// fills it and enters it in the engine's user data (ProgramHostUserData), so
// that a program finds it through its engine.
class IAngelScriptProgramHost
{
public:
    static constexpr AS::asPWORD ProgramHostUserData = 0x51434D48;
    // The host entered in the engine's user data, or null (no engine, none entered).
    static IAngelScriptProgramHost* FromEngine(const AS::asIScriptEngine* _pEngine);

    // Takes the handlers whose script function belongs to the module out of
    // their events (the module is about to be discarded).
    virtual void DetachHandlersOf(const AS::asIScriptModule* _pModule, const Base::CString& _strProgramName) = 0;
    // The first error message of the engine since the last call, and forgets it.
    virtual Base::CString TakeFirstError() = 0;

protected:
    ~IAngelScriptProgramHost() = default;
};

class CAngelScriptProgram : public CBaseScriptProgram
{
    ZK_DECLARE_TYPE(CAngelScriptProgram, CBaseScriptProgram)

    // Holds a reference to the engine (null: a program that can do nothing).
    CAngelScriptProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint,
                        AS::asIScriptEngine* _pEngine);
    // Shuts down first when Shutdown has not run.
    ~CAngelScriptProgram() override;

    // Makes the module of the program's name (an older module of that name is
    // discarded); false when there is none.
    bool Init() override;
    // Takes the handlers that call into the module out of their events,
    // discards the module and releases the engine. A global's destructor
    // stopped by a limit then fails the check (the destructor logs it only).
    void Shutdown() override;
    // There is no compiled form of scripts: a Warning, false, not compiled.
    bool LoadObject(const Engine::CTypedResourceHandle<Engine::CObjectScript>& _Script) override;
    // Logs "Compiling <name>", builds the module and looks up the entry function.
    bool Compile() override;
    // Runs on a context of the engine's pool (ScriptContextPool.h): a call
    // made while another runs gets one of its own.
    bool Call(const std::vector<Engine::CScriptArgument>* _pArguments, int32_t _iFirst, int32_t _iSecond) override;
    void OnEntryPointChanged(const Base::CString& _strOld, const Base::CString& _strNew) override;

    // Runs the class's constructor without arguments as a call of its own
    // (ExecuteContext). Null, with an Error, for a name that is no
    // instantiable script class of the module, a class without such a
    // constructor, or a constructor that raises a script exception (logged
    // with its place); a constructor stopped by a limit fails the check.
    CAngelScriptObject* CreateObject(const Base::CString& _strClassName) override;
    // Null for null.
    CAngelScriptObject* CloneObject(CBaseScriptObject* _pObject) override;
    // A destructor stopped by a limit fails the check once it has returned.
    void ReleaseObject(CBaseScriptObject* _pObject) override;
    // A full cycle of the collector; a destructor stopped by a limit fails
    // the check.
    void GarbageCollect() override;
    // Null, or an object without a method of that name, selects nothing and
    // gives asNO_FUNCTION; either way the entry function is no longer selected.
    int SetMethod(CBaseScriptObject* _pObject, const Base::CString& _strMethodName) override;
    int GetScriptClassCount() const override;
    Base::CString GetScriptClassName(int _iIndex) const override;
    void GetScriptClassProperties(const Base::CString& _strClassName, std::vector<uint32_t>& _Kinds,
                                  std::vector<Base::CString>& _Names) const override;

    AS::asIScriptEngine* GetEngine() const { return m_pEngine; }
    AS::asIScriptModule* GetModule() const { return m_pModule; }
    // The function Call runs: the entry function, else the selected method, else null.
    AS::asIScriptFunction* GetCalledFunction() const { return m_pEntryFunction ? m_pEntryFunction : m_pMethod; }

private:
    // What Shutdown does but the report.
    void Close();
    // A new object of the script class (one reference, the caller's), or null.
    AS::asIScriptObject* Construct(AS::asITypeInfo* _pType);

    AS::asIScriptEngine* m_pEngine;
    AS::asIScriptModule* m_pModule = nullptr;
    AS::asIScriptFunction* m_pEntryFunction = nullptr;
    // The selected object (not owned) and its method.
    AS::asIScriptObject* m_pObject = nullptr;
    AS::asIScriptFunction* m_pMethod = nullptr;
};
} // namespace Scripting
