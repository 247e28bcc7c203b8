#pragma once

// Engine::CDebugDisplay: the on-screen debug text panel: numbered text lines,
// a visibility switch and the font the lines are meant for. The panel draws
// nothing; the application fills the frame number and frame rate while it is
// visible.

#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CFont;

class CDebugDisplay : public IRenderable, public Base::IUncopyable
{
    ZK_DECLARE_TYPE2(CDebugDisplay, IRenderable, Base::IUncopyable)

    CDebugDisplay() = default;
    // Draws nothing.
    void Render(CRenderer& _Renderer) override;
    ~CDebugDisplay() override = default;

    // True.
    virtual bool Start();
    // Removes every line.
    virtual void Stop();

    void Show() { m_bVisible = true; }
    void Hide() { m_bVisible = false; }
    bool IsVisible() const { return m_bVisible; }

    // Appends the text; returns its line number.
    uint32_t AddLine(const Base::CString& _strText);
    // Replaces the line when it exists; otherwise appends the text as the new
    // last line (the number is not honoured).
    void SetLine(const Base::CString& _strText, uint32_t _uLine);
    const std::vector<Base::CString>& GetLines() const { return m_Lines; }

private:
    std::vector<Base::CString> m_Lines;
    CTypedResourceHandle<CFont> m_Font;
    bool m_bVisible = false;
};
} // namespace Engine
