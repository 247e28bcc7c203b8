#pragma once

// Scripting::CBaseScriptProgram: a program of game-logic scripts. Beyond the
// engine's program (entry point, Call) it makes and frees instances of the
// script classes, selects a method of such an instance for Call, runs the
// garbage collector and lists the classes and their properties.

#include "engine/resources/Program.h"

#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace Scripting
{
class CBaseScriptObject;

class CBaseScriptProgram : public Engine::CProgram
{
    ZK_DECLARE_TYPE(CBaseScriptProgram, Engine::CProgram)

    CBaseScriptProgram(const Base::CString& _strName, const Base::CString& _strEntryPoint)
        : Engine::CProgram(_strName, _strEntryPoint)
    {
    }
    ~CBaseScriptProgram() override = default;

    // A new instance of the script class (its default constructor run), or null.
    virtual CBaseScriptObject* CreateObject(const Base::CString& _strClassName) = 0;
    // A new instance assigned from the object, or null.
    virtual CBaseScriptObject* CloneObject(CBaseScriptObject* _pObject) = 0;
    // Deletes the object (null: nothing).
    virtual void ReleaseObject(CBaseScriptObject* _pObject) = 0;
    virtual void GarbageCollect() = 0;
    // Selects the object's method of that name for Call; its id, or a negative
    // value when there is none.
    virtual int SetMethod(CBaseScriptObject* _pObject, const Base::CString& _strMethodName) = 0;
    virtual int GetScriptClassCount() const = 0;
    // The name of the class at the index, or "".
    virtual Base::CString GetScriptClassName(int _iIndex) const = 0;
    // Appends the kind (Engine::ScriptArgument::Type bits) and the name of every
    // property of the class, those of its base classes first.
    virtual void GetScriptClassProperties(const Base::CString& _strClassName, std::vector<uint32_t>& _Kinds,
                                          std::vector<Base::CString>& _Names) const = 0;

    // The first error message of the last compile ("" when there was none).
    const Base::CString& GetFirstCompileError() const { return m_strFirstCompileError; }

protected:
    void SetFirstCompileError(const Base::CString& _strError) { m_strFirstCompileError = _strError; }

private:
    Base::CString m_strFirstCompileError;
};

// The report of a program that did not compile: "Unable to compile script
// program, check for compile errors", then, on a line of its own, the first
// compile error when the program is a script program that has one.
Base::CString CompileFailureText(const Engine::CProgram* _pProgram);
} // namespace Scripting
