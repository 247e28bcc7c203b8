#pragma once

// GUI::CGuiCommandInterpreter: the engine's command interpreter with the GUI
// keywords. Start registers, in the process-wide keyword registry shared by
// every interpreter, one factory per keyword in this order: the 31 property
// keywords, the 20 creation keywords ("Button" ... "ScrollBar") and
// "GenericCreationCommand". Stop is the engine interpreter's (the last started
// interpreter's Stop deletes every registered factory).
//
// ParseCommand turns one instruction line into a GUI command: the engine
// interpreter's parsing (unknown keyword: a Warning "Command <line> does not
// exist" and none), then a command that is not a GUI command fails the check
// "Bad cast, object type is not this one". The command it returns belongs to
// the caller, who deletes it directly: it no longer points at the factory
// that made it, since that factory may go with the registry before the
// command does.

#include "ui/GuiCommand.h"

#include "foundation/CommandInterpreter.h"

namespace GUI
{
class CGuiCommandInterpreter : public Base::CCommandInterpreter
{
    ZK_DECLARE_TYPE(CGuiCommandInterpreter, Base::CCommandInterpreter)

    CGuiCommandInterpreter();
    ~CGuiCommandInterpreter() override;

    // The engine interpreter's Start, then the GUI keywords; false when the
    // engine interpreter's Start fails.
    bool Start() override;
    void Stop() override;

    CGuiCommand* ParseCommand(const Base::CString& _strLine);
};
} // namespace GUI
