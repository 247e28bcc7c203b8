#pragma once

// Scripting::IScriptHandler: what the compiler needs of a live handler object
// (the event bridge's subscribers, AngelScriptSubscriber.h) to take it out of
// service before the script code it calls goes away. Every handler made on a
// compiler's engine is entered in that compiler's list of live handlers while
// it exists.

#include "scripting/AngelScript.h"

namespace Scripting
{
class IScriptHandler
{
public:
    // Removes the handler from every event that holds it.
    virtual void DetachFromEvents() = 0;
    // True while an event holds the handler.
    virtual bool IsSubscribed() const = 0;
    // Drops the script object and function (the handler then calls nothing).
    virtual void ReleaseCallback() = 0;
    // The script function called, or null.
    virtual AS::asIScriptFunction* GetCallback() const = 0;
    // The compiler's list is gone: the handler must not leave it any more.
    virtual void ForgetCompiler() = 0;

protected:
    ~IScriptHandler() = default;
};
} // namespace Scripting
