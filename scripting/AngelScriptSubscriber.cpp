/*
 * Keeps the signature-independent steps of the handler templates, the missing-callback warning and
 * the funcdef naming, out of line.
 */
#include "scripting/AngelScriptSubscriber.h"

#include "foundation/Logger.h"

namespace Scripting
{
void WarnHandlerWithoutCallback()
{
    Base::CLogger::GetInstance().Log("A script event handler was raised without a callback (SetCallback was not "
                                     "called, or its references were released): nothing is called",
                                     Base::LogLevel::Warning);
}

Base::CString GetFuncdefName(const Base::CString& _strHandlerName)
{
    // An empty name has no first letter to drop; "CButtonEventHandler" becomes
    // "ButtonEventHandler" here, then "ButtonEvent".
    Base::CString strName = _strHandlerName.IsEmpty() ? Base::CString() : _strHandlerName.GetSubString(1);
    strName.ReplaceAll("Handler", "");
    return strName;
}
} // namespace Scripting
