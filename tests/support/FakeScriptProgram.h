#pragma once

// TestSupport::CFakeScriptProgram: a script program whose classes are C++
// callbacks, for tests and headless runs without the script library. Each
// class is a name with methods (callbacks taking the instance and the call's
// argument records); the program records every creation, call and release,
// and runs the entry callback when it is called without a selected method.
//
//     TestSupport::CFakeScriptProgram program;
//     program.AddClass("CDance", {"Init", "Enter", "Update", "Exit", "Release"});
//     ... pActor->ChangeState("CDance") ...
//     program.CallNames();   // {"CDance.Init", "CDance.Enter", "CDance.Update", ...}
//
// A class it does not know gives no object (CreateObject null, with an
// Error), as the real program does; a method the class lacks is not selected
// and its call runs nothing (false).

#include "scripting/AngelScriptObject.h"
#include "scripting/BaseScriptProgram.h"

#include "engine/resources/ScriptArgument.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TestSupport
{
class CFakeScriptObject : public Scripting::CBaseScriptObject
{
    ZK_DECLARE_TYPE(CFakeScriptObject, Scripting::CBaseScriptObject)

    explicit CFakeScriptObject(std::string _strClass) : m_strClass(std::move(_strClass)) {}
    void* GetPropertyAddress(uint32_t /*_uIndex*/) const override { return nullptr; }

    std::string m_strClass;
};

class CFakeScriptProgram : public Scripting::CBaseScriptProgram
{
    ZK_DECLARE_TYPE(CFakeScriptProgram, Scripting::CBaseScriptProgram)

    using Method = std::function<void(CFakeScriptObject&, const std::vector<Engine::CScriptArgument>*)>;

    // One call as the program saw it.
    struct SCall
    {
        std::string m_strText;      // "Class.Method", "new Class", "delete Class", "main"
        std::vector<float> m_Floats; // the float arguments
        std::vector<void*> m_Pointers; // the pointer arguments
        std::vector<uint32_t> m_Sizes; // the size of every argument
    };

    explicit CFakeScriptProgram(const std::string& _strName = "FakeProgram");
    ~CFakeScriptProgram() override;

    // A class with methods that only record their calls.
    void AddClass(const std::string& _strClass, const std::vector<std::string>& _Methods);
    // A method running the callback (after the record).
    void SetMethodCallback(const std::string& _strClass, const std::string& _strMethod, Method _Callback);
    // What Call runs with no method selected.
    std::function<void()> m_Main;

    std::vector<SCall> m_Calls;
    // The texts of the calls, in order.
    std::vector<std::string> CallNames() const;
    // Objects made and not released yet.
    int GetLiveObjectCount() const { return m_iLiveObjects; }

    bool LoadObject(const Engine::CTypedResourceHandle<Engine::CObjectScript>& /*_Script*/) override { return false; }
    bool Compile() override;
    bool Call(const std::vector<Engine::CScriptArgument>* _pArguments, int32_t _iFirst, int32_t _iSecond) override;
    Scripting::CBaseScriptObject* CreateObject(const Base::CString& _strClassName) override;
    Scripting::CBaseScriptObject* CloneObject(Scripting::CBaseScriptObject* _pObject) override;
    void ReleaseObject(Scripting::CBaseScriptObject* _pObject) override;
    void GarbageCollect() override {}
    int SetMethod(Scripting::CBaseScriptObject* _pObject, const Base::CString& _strMethodName) override;
    int GetScriptClassCount() const override { return int(m_Classes.size()); }
    Base::CString GetScriptClassName(int _iIndex) const override;
    void GetScriptClassProperties(const Base::CString& /*_strClassName*/, std::vector<uint32_t>& /*_Kinds*/,
                                  std::vector<Base::CString>& /*_Names*/) const override
    {
    }

private:
    std::map<std::string, std::map<std::string, Method>> m_Classes;
    CFakeScriptObject* m_pSelectedObject = nullptr;
    std::string m_strSelectedMethod;
    int m_iLiveObjects = 0;
};
} // namespace TestSupport
