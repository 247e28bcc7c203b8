#pragma once

// TD::CDebugModule: the GUI module ("DebugModule") of the debug forms that
// follow the level's creeps and towers while the debug mode is on. The game
// makes it at start-up and hands it to the GUI manager; the forms are not
// built yet.

#include "ui/GuiModule.h"

namespace TD
{
class CDebugModule : public GUI::CGuiModule
{
    ZK_DECLARE_TYPE(CDebugModule, GUI::CGuiModule)

    CDebugModule(const Base::CCRCString& _Name, GUI::CFocusManager* _pFocusManager)
        : GUI::CGuiModule(_Name, _pFocusManager)
    {
    }
    ~CDebugModule() override = default;
};
} // namespace TD
