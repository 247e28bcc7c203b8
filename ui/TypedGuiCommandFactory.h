#pragma once

// GUI::CTypedGuiCommandFactory<TCommand>: the factory of one GUI keyword,
// making commands of the class TCommand (which takes the keyword in its
// constructor). Every creation and property command has its factory named
// after it with "Factory" appended, as an alias of this template.

#include "ui/GuiCommand.h"

namespace GUI
{
template <class TCommand> class CTypedGuiCommandFactory : public CGuiCommandFactory
{
    ZK_DECLARE_TYPE(CTypedGuiCommandFactory, CGuiCommandFactory)

    explicit CTypedGuiCommandFactory(const Base::CCRCString& _Keyword) : CGuiCommandFactory(_Keyword) {}
    ~CTypedGuiCommandFactory() override = default;

    // A new command made with the keyword.
    Base::CCommand* Create(const Base::CCRCString& _Keyword) override { return new TCommand(_Keyword); }
    // Null is ignored.
    void Destroy(Base::CCommand* _pCommand) override { delete _pCommand; }
};
} // namespace GUI
