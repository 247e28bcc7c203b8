#pragma once

// GUI::CGuiCommand: a command of the engine's interpreter that acts on a
// window. A creation command makes a window and stores it as the context's
// current window; a property command sets one property of the current window.
// A GUI command does all its work in Execute(context): run through the
// interpreter's own queue it does nothing (its run steps are empty).
//
// GUI::CGuiCommandFactory: the factory of the commands of one GUI keyword.

#include "foundation/Command.h"

namespace GUI
{
class CGuiCommandContext;

class CGuiCommand : public Base::CCommand
{
    ZK_DECLARE_TYPE(CGuiCommand, Base::CCommand)

    explicit CGuiCommand(const Base::CCRCString& _Keyword) : CCommand(_Keyword) {}
    ~CGuiCommand() override = default;

    using Base::CCommand::Execute;
    // Does the work on the context; true when it was done.
    virtual bool Execute(CGuiCommandContext& _Context) = 0;
    // True for a command that acts on the context's current window (a property
    // line): the creation walk does not run it while there is no current
    // window. False here: creation commands need no window.
    virtual bool IsPropertyCommand() const { return false; }
};

class CGuiCommandFactory : public Base::CCommandFactory
{
    ZK_DECLARE_TYPE(CGuiCommandFactory, Base::CCommandFactory)

    explicit CGuiCommandFactory(const Base::CCRCString& _Keyword) : CCommandFactory(_Keyword) {}
    ~CGuiCommandFactory() override = default;
};
} // namespace GUI
