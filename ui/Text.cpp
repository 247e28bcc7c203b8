#include "ui/Text.h"

#include "ui/GuiLog.h"
#include "ui/StyleClass.h"

namespace GUI
{
CText::CText(const Base::CCRCString& _Name) : CWindow(_Name) {}

CText::~CText() = default;

void CText::ApplyStyle()
{
    const CStyleClass* pClass = GetAppliedStyleClass();
    if (!pClass)
        return;
    const Engine::CTypedResourceHandle<Engine::CFont>& Font = pClass->GetFont();
    if (Font.IsValid() && Font->IsKindOf(Engine::CZKFont::StaticTypeId()))
    {
        m_Font =
            Engine::CTypedResourceHandle<Engine::CZKFont>(static_cast<const Engine::CResourceHandle&>(Font));
    }
    else
    {
        m_Font.Release();
        if (Font.IsValid() && pClass->TakeFontReport())
        {
            LogGui("The font \"" + Font->GetName() +
                       "\" of a style class is not a bitmap font: texts of that class show nothing",
                   Base::LogLevel::Warning);
        }
    }
    m_Color = pClass->GetForeColor();
    m_fFontSize = pClass->GetFontSize();
    m_uTextAlign = pClass->GetTextAlign();
}

bool CText::IsFontReady() const
{
    if (!m_Font.IsValid() || !m_Font->IsLoaded())
        return false;
    const Engine::CTypedResourceHandle<Engine::CMaterial>& Material = m_Font->GetMaterial();
    return Material.IsValid() && Material->IsLoaded();
}

void CText::Render(Engine::CRenderer& _Renderer)
{
    if (!IsVisible())
        return;
    if (IsFontReady() && !IsClippedAway())
        m_Font->DrawTextClipped(GetRect(), GetClippedRect(), m_strText, m_uTextAlign, m_fFontSize, m_Color,
                                _Renderer);
    CWindow::Render(_Renderer);
}
} // namespace GUI
