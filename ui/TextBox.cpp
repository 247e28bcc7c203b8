/*
 * Keeps the whole text, a caret index and a first visible index in the box, while after an edit
 * the text child holds only the part from the first visible character on. Keys and characters
 * change the text or the caret and then call UpdateDisplay, which lays the text out with the font
 * to find the scroll position, the child's text and the caret's x. Update runs the blink timer
 * that UpdateDisplay restarts, and Render draws the component first and the caret over it. Code
 * that changes the text must keep the caret index within it before UpdateDisplay runs.
 */
#include "ui/TextBox.h"

#include "ui/Form.h"
#include "ui/Text.h"
#include "ui/TextAlign.h"

#include "engine/platform/Mouse.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

#include <algorithm>

namespace GUI
{
namespace
{
constexpr uint8_t BackSpace = 8;
constexpr uint8_t FirstPrintable = 32;

// The built-in one-texel white material, when the resource manager holds it.
Engine::CTypedResourceHandle<Engine::CMaterial> CaretMaterial()
{
    // The result is an invalid handle when there is no manager, no such resource or one of another
    // kind; Render then draws no caret.
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    if (!pManager)
        return Engine::CTypedResourceHandle<Engine::CMaterial>();
    Engine::CResourceHandle Handle = pManager->GetResource("DefaultMaterial");
    if (!Handle.IsValid() || !Handle.Get()->IsKindOf(Engine::CMaterial::StaticTypeId()))
        return Engine::CTypedResourceHandle<Engine::CMaterial>();
    return Engine::CTypedResourceHandle<Engine::CMaterial>(Handle);
}

void CollectTextBoxes(CWindow* _pWindow, std::vector<CTextBox*>& _Boxes)
{
    // Boxes are gathered depth first, and the search goes on below a box that was found; _pWindow
    // itself is not tested.
    for (CWindow* pChild = _pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (CTextBox* pBox = Base::DynamicCast<CTextBox>(pChild, false))
            _Boxes.push_back(pBox);
        CollectTextBoxes(pChild, _Boxes);
    }
}
} // namespace

CTextBox::CTextBox(const Base::CCRCString& _Name) : CComponent(_Name) {}

CTextBox::~CTextBox() = default;

bool CTextBox::IsFontReady() const
{
    // The text's own check has to come first, because the font and its material are dereferenced
    // right after it. The texture must be loaded too, and a line height of 0 counts as not ready.
    const CText* pText = GetTextComponent();
    if (!pText || !pText->IsFontReady())
        return false;
    const Engine::CTypedResourceHandle<Engine::CTexture>& Texture =
        pText->GetFont()->GetMaterial()->GetTexture();
    return Texture.IsValid() && Texture->IsLoaded() && pText->GetFont()->GetLineHeight() > 0.0f;
}

float CTextBox::GetCaretStartOffset() const
{
    const CText* pText = GetTextComponent();
    if (!pText)
        return m_fCaretOffset;
    // With an empty text there is no glyph to measure from, so the start comes from the window's
    // width: 200 wide gives 0, 200 or 100 for left, right or centred.
    switch (pText->GetTextAlign())
    {
    case TextAlign::LeftAligned:
        return 0.0f;
    case TextAlign::RightAligned:
        return pText->GetAbsoluteWidth();
    case TextAlign::Centered:
        return pText->GetAbsoluteWidth() * 0.5f;
    default:
        return m_fCaretOffset;
    }
}

void CTextBox::OnTextAdded(CText* /*_pText*/)
{
    m_uCaretIndex = 0;
    m_fCaretOffset = GetCaretStartOffset();
}

void CTextBox::SetText(const Base::CString& _strText)
{
    CComponent::SetText(_strText);
    m_strText = _strText;
    m_bRefused = false;
    // With the caret at 5, a new text of 3 characters moves it to 3. The first visible index may
    // be stale until UpdateDisplay limits it to the caret.
    m_uCaretIndex = std::min<uint32_t>(m_uCaretIndex, uint32_t(m_strText.size()));
    // An emptied box has nothing to scroll: the caret goes back to its start.
    if (m_strText.empty())
        UpdateDisplay();
}

const Base::CString& CTextBox::GetText() const
{
    return m_strText;
}

void CTextBox::PlaceTextWindow(CText& _Text) const
{
    // A line height of 20 with a font size of 14 in a box 30 high gives a height of 14 at y 8;
    // with no size set it is 20 at y 5. Without a font the height is 0, which also keeps Render
    // from drawing a caret.
    float fHeight = _Text.GetFont().IsValid() ? _Text.GetFont()->GetLineHeight() : 0.0f;
    // A text without a style has no size: it draws at the font's own height.
    if (_Text.GetFontSize() > 0.0f)
        fHeight = std::min(fHeight, _Text.GetFontSize());
    fHeight = std::max(fHeight, 0.0f);
    _Text.SetAbsoluteHeight(fHeight);
    _Text.SetAbsoluteY((GetAbsoluteHeight() - fHeight) * 0.5f);
}

void CTextBox::UpdateDisplay()
{
    if (CText* pText = GetTextComponent())
    {
        if (m_strText.empty())
        {
            pText->SetText(Base::CString());
            m_fCaretOffset = GetCaretStartOffset();
            m_uFirstVisible = 0;
        }
        else if (!IsFontReady())
        {
            // Nothing can be measured without a font, so the view only moves back when the caret
            // lies before it. This also keeps the start index within the text for substr.
            m_uFirstVisible = std::min(m_uFirstVisible, m_uCaretIndex);
            pText->SetText(m_strText.substr(m_uFirstVisible));
            m_fCaretOffset = GetCaretStartOffset();
        }
        else
        {
            // The window gets its height before its rectangle is read, since Layout works within
            // that rectangle.
            PlaceTextWindow(*pText);
            Engine::CZKFont& Font = *pText->GetFont();
            const Maths::CRect Rect = pText->GetRect();
            const float fLeft = Rect.m_Min.x;

            // The characters just before the caret that fit in the field.
            Base::CString strPrefix = m_strText.substr(0, m_uCaretIndex);
            // Layout fills from the start of a string, so reversing the prefix makes it place the
            // characters nearest the caret first. The number of glyphs placed is taken as the
            // number of characters that fit.
            std::reverse(strPrefix.begin(), strPrefix.end());
            Engine::GlyphList Glyphs;
            Font.Layout(Rect, strPrefix, pText->GetTextAlign(), pText->GetFontSize(), Glyphs);
            const uint32_t uFit = uint32_t(Glyphs.size());
            const uint32_t uFirst = m_uCaretIndex > uFit ? m_uCaretIndex - uFit : 0;
            // The view moves only when the caret would leave it. With the caret at 8 and 5
            // characters fitting, uFirst is 3 and a view starting at 0 moves to 3; with the caret
            // at 2, a view starting at 6 moves back to 2. The result is never past the caret, so
            // the substr and the subtraction below stay in range.
            m_uFirstVisible = std::max(std::min(m_uFirstVisible, m_uCaretIndex), uFirst);
            const Base::CString strShown = m_strText.substr(m_uFirstVisible);
            pText->SetText(strShown);

            Glyphs.clear();
            Font.Layout(Rect, strShown, pText->GetTextAlign(), pText->GetFontSize(), Glyphs);
            const size_t uPlaced = Glyphs.size();
            const size_t uCaret = m_uCaretIndex - m_uFirstVisible;
            // The caret stands at the left edge of the glyph it precedes, or at the right edge of
            // the last one placed when it is past them all. If nothing was placed, the old offset
            // stays.
            if (uCaret < uPlaced)
                m_fCaretOffset = Glyphs[uCaret].m_fLeft - fLeft;
            else if (uPlaced > 0)
                m_fCaretOffset = Glyphs[uPlaced - 1].m_fRight - fLeft;
        }
    }
    m_fBlinkTimer = BlinkPeriod;
}

void CTextBox::Update(float _fDt)
{
    CComponent::Update(_fDt);
    if (m_bFocused)
    {
        // The timer falls from 0.4 to -0.4 and starts again; the caret shows while it is not
        // negative. It stands still while the box is unfocused.
        m_fBlinkTimer -= _fDt;
        if (m_fBlinkTimer < -BlinkPeriod)
            m_fBlinkTimer = BlinkPeriod;
    }
    CText* pText = GetTextComponent();
    if (pText && pText->GetTextAlign() == TextAlign::Justified)
    {
        // The alignment changes before the display is updated, so that the caret is measured
        // against the left-aligned layout.
        pText->SetTextAlign(TextAlign::LeftAligned);
        UpdateDisplay();
    }
}

void CTextBox::Render(Engine::CRenderer& _Renderer)
{
    if (!IsVisible())
        return;
    CText* pText = GetTextComponent();
    // Done before the component draws, so that the text and the caret below use the same, current
    // place.
    if (pText)
        PlaceTextWindow(*pText);
    CComponent::Render(_Renderer);
    if (!pText || !m_bFocused || m_fBlinkTimer < 0.0f)
        return;
    const Maths::CRect Clipped = pText->GetClippedRect();
    const float fHeight = Clipped.m_Max.y - Clipped.m_Min.y;
    const Engine::CTypedResourceHandle<Engine::CMaterial> Material = CaretMaterial();
    if (!(fHeight > 0.0f) || !Material.IsValid())
        return;
    const Maths::CFloat2 Position = pText->GetScreenPosition();
    // The offset is relative to the text window, so it is added to the window's unclipped screen
    // x; only the height comes from the clipped rectangle.
    const float fX = Position.x + m_fCaretOffset;
    _Renderer.DrawQuad(Maths::CRect(fX, Position.y, fX + 1.0f, Position.y + fHeight), Material,
                       pText->GetColor());
}

void CTextBox::TakeFocusFromOthers()
{
    CWindow* pRoot = this;
    // The walk starts at the box itself and ends at the nearest form, or at the topmost window
    // when there is none.
    while (pRoot->GetParent() && !pRoot->IsKindOf(CForm::StaticTypeId()))
        pRoot = pRoot->GetParent();
    std::vector<CTextBox*> Boxes;
    CollectTextBoxes(pRoot, Boxes);
    for (CTextBox* pBox : Boxes)
    {
        if (pBox != this && pBox->m_bFocused)
            pBox->RemoveFocus();
    }
}

void CTextBox::SetFocus()
{
    m_bFocused = true;
    TakeFocusFromOthers();
    UpdateDisplay();
}

void CTextBox::RemoveFocus()
{
    m_bFocused = false;
    UpdateDisplay();
}

bool CTextBox::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    m_bFocused = IsInside(_Mouse.GetPosition()) && _eButton == Engine::MouseButton::LeftButton;
    if (m_bFocused)
        TakeFocusFromOthers();
    // Runs for a press that unfocuses as well, and brings the shown part up to date after a
    // SetText.
    UpdateDisplay();
    return m_bFocused;
}

bool CTextBox::OnKeyDown(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value _eKey)
{
    if (!m_bFocused || _eKey == Engine::KeyScanCode::Return || _eKey == Engine::KeyScanCode::Escape)
        return false;
    const uint32_t uLength = uint32_t(m_strText.size());
    bool bChanged = false;
    switch (_eKey)
    {
    case Engine::KeyScanCode::Home:
        m_uCaretIndex = 0;
        bChanged = true;
        break;
    case Engine::KeyScanCode::LeftArrow:
        if (m_uCaretIndex > 0)
        {
            --m_uCaretIndex;
            bChanged = true;
        }
        break;
    case Engine::KeyScanCode::RightArrow:
        if (m_uCaretIndex < uLength)
        {
            ++m_uCaretIndex;
            bChanged = true;
        }
        break;
    case Engine::KeyScanCode::End:
        m_uCaretIndex = uLength;
        bChanged = true;
        break;
    case Engine::KeyScanCode::Suppr:
        if (m_uCaretIndex < uLength)
        {
            // The caret stays where it is, as the following characters move up to it.
            m_strText.erase(m_uCaretIndex, 1);
            m_bRefused = m_bRefused && !m_strText.empty();
            bChanged = true;
        }
        break;
    default:
        break;
    }
    if (bChanged)
        UpdateDisplay();
    // A focused box answers true even when the key changed nothing, such as LeftArrow at index 0.
    return true;
}

bool CTextBox::OnChar(Engine::CKeyboard& /*_Keyboard*/, uint8_t _uCharacter)
{
    const CText* pText = GetTextComponent();
    if (!pText || !m_bFocused || !IsFontReady())
        return false;
    if (_uCharacter == BackSpace)
    {
        if (m_uCaretIndex > 0)
        {
            // The caret steps back first, so that its new index is that of the character to erase.
            --m_uCaretIndex;
            m_strText.erase(m_uCaretIndex, 1);
            m_bRefused = m_bRefused && !m_strText.empty();
            UpdateDisplay();
        }
        return false;
    }
    const char cCharacter = char(_uCharacter);
    // RefusedCharacter is compared on its own, whatever its code; the glyph test is for printable
    // codes only, so that control codes reach the silent return below. The comparisons use the
    // unsigned byte, because a char above 127 may be negative.
    if (_uCharacter == Engine::RefusedCharacter ||
        (_uCharacter >= FirstPrintable && !pText->GetFont()->HasCharacter(cCharacter)))
    {
        m_bRefused = true;
        m_EventCharacterRefused.Raise(this);
        return false;
    }
    if (_uCharacter < FirstPrintable)
        return false;
    // With a maximum of 5, a text of 4 characters is full, as 4 + 1 reaches 5. Adding to the size
    // rather than subtracting from the maximum avoids wrapping when the maximum is 0.
    if (m_strText.size() + 1 >= m_uMaxLength)
    {
        m_EventTextFull.Raise(this);
        return false;
    }
    // Nothing was left of a text before a refusal: a new one begins.
    if (m_strText.empty())
        m_bRefused = false;
    m_strText.insert(m_strText.begin() + m_uCaretIndex, cCharacter);
    ++m_uCaretIndex;
    UpdateDisplay();
    return false;
}
} // namespace GUI
