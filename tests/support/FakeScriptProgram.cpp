/*
 * Stands in for a compiled script by looking up C++ callbacks in a map of classes and methods.
 * SetMethod stores an object and a method name, and Call then acts on that selection, which stays
 * until the next SetMethod or until the object is released. Creation, calls and release append to
 * one list, so a test can check their order across objects.
 */
#include "tests/support/FakeScriptProgram.h"

#include "foundation/Logger.h"

namespace TestSupport
{
CFakeScriptProgram::CFakeScriptProgram(const std::string& _strName)
    : Scripting::CBaseScriptProgram(Base::CString(_strName), Base::CString())
{
    // There is no source to compile, so the program counts as compiled even if Compile is never
    // called.
    SetCompiled(true);
}

CFakeScriptProgram::~CFakeScriptProgram() = default;

// A method named again here gets an empty callback, so a callback must be set after AddClass, not
// before it. An empty method list still makes the class known.
void CFakeScriptProgram::AddClass(const std::string& _strClass, const std::vector<std::string>& _Methods)
{
    std::map<std::string, Method>& methods = m_Classes[_strClass];
    for (const std::string& strMethod : _Methods)
        methods[strMethod] = Method();
}

// The class and the method are created if they are missing, so this also works without AddClass.
void CFakeScriptProgram::SetMethodCallback(const std::string& _strClass, const std::string& _strMethod,
                                           Method _Callback)
{
    m_Classes[_strClass][_strMethod] = std::move(_Callback);
}

std::vector<std::string> CFakeScriptProgram::CallNames() const
{
    std::vector<std::string> names;
    for (const SCall& call : m_Calls)
        names.push_back(call.m_strText);
    return names;
}

bool CFakeScriptProgram::Compile()
{
    SetCompiled(true);
    return true;
}

bool CFakeScriptProgram::Call(const std::vector<Engine::CScriptArgument>* _pArguments, int32_t /*_iFirst*/,
                              int32_t /*_iSecond*/)
{
    // Arguments are sorted by kind, and one that is neither pointer nor float leaves only its
    // size. A pointer, a float and an integer give three sizes, one pointer and one float.
    SCall call;
    if (_pArguments)
    {
        for (const Engine::CScriptArgument& argument : *_pArguments)
        {
            call.m_Sizes.push_back(argument.m_uSize);
            if (argument.IsPointer())
                call.m_Pointers.push_back(argument.m_pPointer);
            else if ((argument.m_uKind & Engine::ScriptArgument::Float) && argument.m_pValue)
                call.m_Floats.push_back(*static_cast<const float*>(argument.m_pValue));
        }
    }
    // Reached when SetMethod got no usable object, or when the selected one has been released.
    if (!m_pSelectedObject)
    {
        call.m_strText = "main";
        m_Calls.push_back(call);
        if (m_Main)
            m_Main();
        return true;
    }
    auto itClass = m_Classes.find(m_pSelectedObject->m_strClass);
    if (itClass == m_Classes.end() || !itClass->second.count(m_strSelectedMethod))
        return false;
    call.m_strText = m_pSelectedObject->m_strClass + "." + m_strSelectedMethod;
    // Recorded before the callback runs, so calls the callback makes itself come later in the
    // list.
    m_Calls.push_back(call);
    if (const Method& method = itClass->second[m_strSelectedMethod])
        method(*m_pSelectedObject, _pArguments);
    return true;
}

Scripting::CBaseScriptObject* CFakeScriptProgram::CreateObject(const Base::CString& _strClassName)
{
    if (!m_Classes.count(_strClassName))
    {
        Base::CLogger::GetInstance().Log("The fake program has no script class " + _strClassName,
                                         Base::LogLevel::Error);
        return nullptr;
    }
    m_Calls.push_back(SCall{"new " + _strClassName, {}, {}, {}});
    ++m_iLiveObjects;
    return new CFakeScriptObject(_strClassName);
}

// The clone shares only the class name with its source, and is recorded as a "new" like other
// creations.
Scripting::CBaseScriptObject* CFakeScriptProgram::CloneObject(Scripting::CBaseScriptObject* _pObject)
{
    auto* pObject = Base::DynamicCast<CFakeScriptObject>(_pObject, false);
    return pObject ? CreateObject(pObject->m_strClass) : nullptr;
}

void CFakeScriptProgram::ReleaseObject(Scripting::CBaseScriptObject* _pObject)
{
    auto* pObject = Base::DynamicCast<CFakeScriptObject>(_pObject, true);
    if (!pObject)
        return;
    // Without this a later Call would use the deleted object; now it runs the main callback
    // instead.
    if (m_pSelectedObject == pObject)
        m_pSelectedObject = nullptr;
    m_Calls.push_back(SCall{"delete " + pObject->m_strClass, {}, {}, {}});
    --m_iLiveObjects;
    delete pObject;
}

// The index follows the map's sorted names, not the order of adding: with Init, Enter, Update,
// Exit and Release, Init gives 2. For a missing method the object stays selected, so the next Call
// returns false rather than running main.
int CFakeScriptProgram::SetMethod(Scripting::CBaseScriptObject* _pObject, const Base::CString& _strMethodName)
{
    m_pSelectedObject = Base::DynamicCast<CFakeScriptObject>(_pObject, false);
    m_strSelectedMethod = _strMethodName;
    if (!m_pSelectedObject)
        return -1;
    const auto& methods = m_Classes[m_pSelectedObject->m_strClass];
    auto it = methods.find(_strMethodName);
    return it == methods.end() ? -1 : int(std::distance(methods.begin(), it));
}

// Counts through the classes in name order; an index out of range, negative ones included, gives
// an empty string.
Base::CString CFakeScriptProgram::GetScriptClassName(int _iIndex) const
{
    int i = 0;
    for (const auto& entry : m_Classes)
    {
        if (i++ == _iIndex)
            return Base::CString(entry.first);
    }
    return Base::CString();
}
} // namespace TestSupport
