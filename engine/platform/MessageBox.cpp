#include "engine/platform/MessageBox.h"

#include "engine/platform/SdlSystem.h"
#include "foundation/Assert.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace Engine
{
namespace
{
bool IsSet(const char* _pName)
{
    const char* pValue = std::getenv(_pName);
    return pValue && *pValue;
}
} // namespace

bool CanShowErrorMessageBox()
{
    const char* pHeadless = std::getenv("QUILLMOOR_HEADLESS");
    if (pHeadless && *pHeadless && std::strcmp(pHeadless, "0") != 0)
        return false;
    const char* pDriver = std::getenv("SDL_VIDEODRIVER");
    if (pDriver && (std::strcmp(pDriver, "dummy") == 0 || std::strcmp(pDriver, "offscreen") == 0))
        return false;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

void ShowErrorMessageBox(const char* _pText)
{
    if (!CanShowErrorMessageBox())
        return;
    if (CSdlSystem* pSystem = CSdlSystem::GetInstance())
    {
        // Up to a shown cursor, as many steps as it takes.
        while (pSystem->GetCursorCounter() < 0)
            pSystem->ShowCursor();
    }
    else
    {
        SDL_ShowCursor(SDL_ENABLE);
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", _pText ? _pText : "", nullptr);
}

void InstallErrorMessageBox()
{
    Base::SetErrorMessageHandler(&ShowErrorMessageBox);
}
} // namespace Engine
