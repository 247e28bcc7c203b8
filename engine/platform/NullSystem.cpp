/*
 * Supplies the objects a run without a display needs: the factories return a new object at each
 * call, and the main window is only a title and a flag.
 */
#include "engine/platform/NullSystem.h"

#include "engine/platform/AnsiConsole.h"
#include "engine/platform/InputManager.h"
#include "engine/render/RecordingRenderer.h"
#include "foundation/PosixNetworkManager.h"

namespace Engine
{
CSysConsole* CNullSystem::CreateConsole()
{
    // A second call replaces the console, so a pointer from an earlier call is no longer valid.
    delete m_pConsole;
    m_pConsole = new CAnsiConsole();
    return m_pConsole;
}

void CNullSystem::CreateMainWindow(const Base::CString& _strTitle, int32_t /*_iX*/, int32_t /*_iY*/,
                                   int32_t /*_iWidth*/, int32_t /*_iHeight*/)
{
    m_strWindowTitle = _strTitle;
    m_bWindow = true;
}

CRenderer* CNullSystem::CreateRenderer()
{
    return new CRecordingRenderer();
}

CInputManager* CNullSystem::CreateInputManager()
{
    return new CInputManager();
}

Base::CNetworkManager* CNullSystem::CreateNetworkManager()
{
    return new Base::CPosixNetworkManager();
}
} // namespace Engine
