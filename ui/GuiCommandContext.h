#pragma once

// GUI::CGuiCommandContext: the state GUI commands run in. A creation command
// stores the window it made as the current window; a property command acts on
// the current window. During a creation walk the name is the name of the
// component being built. The context owns nothing.

#include "foundation/CRCString.h"
#include "foundation/TypeId.h"

#include <cstdint>

namespace GUI
{
class CWindow;

class CGuiCommandContext
{
    ZK_DECLARE_ROOT_TYPE(CGuiCommandContext)

    CGuiCommandContext() = default;
    virtual ~CGuiCommandContext() = default;
    CGuiCommandContext(const CGuiCommandContext&) = delete;
    CGuiCommandContext& operator=(const CGuiCommandContext&) = delete;

    CWindow* GetCurrentWindow() const { return m_pCurrentWindow; }
    void SetCurrentWindow(CWindow* _pWindow) { m_pCurrentWindow = _pWindow; }
    const Base::CCRCString& GetName() const { return m_Name; }
    void SetName(const Base::CCRCString& _Name) { m_Name = _Name; }
    // A word no command reads.
    uint32_t GetUserData() const { return m_uUserData; }
    void SetUserData(uint32_t _uData) { m_uUserData = _uData; }

private:
    CWindow* m_pCurrentWindow = nullptr;
    Base::CCRCString m_Name;
    uint32_t m_uUserData = 0;
};
} // namespace GUI
