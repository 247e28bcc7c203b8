/*
 * Keeps each window's place and size in two forms, relative to the parent and in absolute units,
 * and recomputes one from the other whenever either is set or the parent changes. Size changes run
 * down the tree through LayoutChildren, while screen positions and clipping are worked out on
 * demand by walking up through the parents. State bits spread from a window to its whole subtree
 * and choose which variant of the style class is applied. Style and class changes go through
 * ResolveStyleClass, and a setter it refuses puts the earlier value back.
 */
#include "ui/Window.h"

#include "ui/GuiManager.h"
#include "ui/StyleClass.h"

#include "engine/app/Application.h"
#include "foundation/Assert.h"
#include "foundation/NativePath.h"

#include <cmath>
#include <cstdio>

namespace GUI
{
namespace
{
// A part of a whole; 0 for a whole of 0, never infinity or NaN.
float Ratio(float _fPart, float _fWhole)
{
    return _fWhole != 0.0f ? _fPart / _fWhole : 0.0f;
}

bool Near(float _fValue, float _fTarget)
{
    return std::fabs(_fValue - _fTarget) <= 1e-6f;
}

// Over and Down leave every window of the subtree that has them.
void ClearPointerStates(CWindow& _Window)
{
    constexpr uint32_t Bits = WindowState::Over | WindowState::Down;
    if ((_Window.GetState() & Bits) != 0)
    {
        // RemoveState goes through the whole subtree itself, so the search ends here. Windows
        // without these bits are passed over, which spares them a needless restyling.
        _Window.RemoveState(Bits);
        return;
    }
    for (CWindow* pChild = _Window.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        ClearPointerStates(*pChild);
}

// What lies under the pointer changed: the GUI takes its position again.
void RefreshPointer()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    if (!pApplication)
        return;
    // Without an application, or with a GUI manager of another type, there is nothing to refresh.
    if (CGuiManager* pManager = Base::DynamicCast<CGuiManager>(pApplication->GetGuiManager(), false))
        pManager->RefreshPointer();
}
} // namespace

CWindow::CWindow(const Base::CCRCString& _Name)
    : m_AbsoluteSize(GUI::GetReferenceSize()), m_Style(GetDefaultStyle()), m_Name(_Name)
{
}

CWindow::~CWindow() = default;

void CWindow::OnChildAdded(CWindow* /*_pChild*/) {}

void CWindow::OnChildRemoved(CWindow* /*_pChild*/) {}

void CWindow::OnParentChanged(CWindow* /*_pOldParent*/)
{
    // This is the size of the new parent, or the reference size when the window now has none.
    const Maths::CSize2f Parent = GetParentSize();
    const bool bFills = Near(m_Position.x, 0.0f) && Near(m_Position.y, 0.0f) && Near(m_Size.width, 1.0f) &&
                        Near(m_Size.height, 1.0f);
    // A window that exactly fills its parent goes on filling the new one. Any other keeps its
    // absolute place and size and gets new ratios: 200 wide in a parent 800 wide becomes 0.25.
    if (m_bResizeWithParent && bFills)
    {
        UpdateAbsoluteSize();
        m_AbsolutePosition = Maths::CFloat2(m_Position.x * Parent.width, m_Position.y * Parent.height);
    }
    else
    {
        UpdateRelativeSize();
        m_Position = Maths::CFloat2(Ratio(m_AbsolutePosition.x, Parent.width),
                                    Ratio(m_AbsolutePosition.y, Parent.height));
    }
}

void CWindow::Update(float _fDt)
{
    for (CWindow* pChild = GetFirstChild(); pChild;)
    {
        // The next sibling is read first, so that a child may unlink itself during its Update;
        // that sibling must still exist afterwards. Hidden children are updated too.
        CWindow* pNext = pChild->GetNextSibling();
        pChild->Update(_fDt);
        pChild = pNext;
    }
}

void CWindow::OnStateChanged(uint32_t /*_uOldState*/)
{
    if (!m_pStyleClass)
        return;
    // m_pStyleClass stays the base class, and the variant is looked up from it anew for each
    // state, so variants never build on one another.
    m_pAppliedStyleClass = m_pStyleClass->FindStateClass(m_uState);
    ApplyStyle();
}

void CWindow::Render(Engine::CRenderer& _Renderer)
{
    if (!m_bVisible)
        return;
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (pChild->IsVisible())
            pChild->Render(_Renderer);
    }
}

CWindow* CWindow::GetChild(const Base::CCRCString& _Name) const
{
    // Depth first: the whole subtree of a child is searched before its next sibling, and among
    // equal names the first one met wins. The window itself is not compared.
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (pChild->GetName() == _Name)
            return pChild;
        if (CWindow* pFound = pChild->GetChild(_Name))
            return pFound;
    }
    return nullptr;
}

void CWindow::Show()
{
    if (m_bVisible)
        return;
    // The flag changes before anything is told, so OnShow, the pointer refresh and the subscribers
    // all find the window visible. Old pointer states are cleared before the refresh, which may
    // set them anew.
    m_bVisible = true;
    ClearPointerStates(*this);
    OnShow();
    RefreshPointer();
    m_EventShowed.Raise(this);
}

void CWindow::Hide()
{
    if (!m_bVisible)
        return;
    // As in Show, the flag goes first and the event last; hiding a hidden window raises nothing.
    m_bVisible = false;
    ClearPointerStates(*this);
    OnHide();
    RefreshPointer();
    m_EventHidden.Raise(this);
}

void CWindow::ForgetPointer()
{
    ClearPointerStates(*this);
}

void CWindow::SetVisible(bool _bVisible)
{
    if (_bVisible)
        Show();
    else
        Hide();
}

void CWindow::SetPosition(const Maths::CFloat2& _Position)
{
    const Maths::CSize2f Parent = GetParentSize();
    m_Position = _Position;
    // Children need no update, because their positions are relative to this window and
    // GetScreenPosition adds up the chain.
    m_AbsolutePosition = Maths::CFloat2(m_Position.x * Parent.width, m_Position.y * Parent.height);
}

void CWindow::SetPosX(float _fX)
{
    SetPosition(Maths::CFloat2(_fX, m_Position.y));
}

void CWindow::SetPosY(float _fY)
{
    SetPosition(Maths::CFloat2(m_Position.x, _fY));
}

void CWindow::SetSize(const Maths::CSize2f& _Size)
{
    m_Size = _Size;
    // Only the size is recomputed here, along with the children; the window's own position stays
    // as it was.
    UpdateAbsoluteSize();
}

void CWindow::SetWidth(float _fWidth)
{
    SetSize(Maths::CSize2f(_fWidth, m_Size.height));
}

void CWindow::SetHeight(float _fHeight)
{
    SetSize(Maths::CSize2f(m_Size.width, _fHeight));
}

void CWindow::SetAbsolutePosition(const Maths::CFloat2& _Position)
{
    const Maths::CSize2f Parent = GetParentSize();
    m_AbsolutePosition = _Position;
    // In a parent of size 0 the ratio becomes 0 while the absolute position is kept.
    m_Position = Maths::CFloat2(Ratio(_Position.x, Parent.width), Ratio(_Position.y, Parent.height));
}

void CWindow::SetAbsoluteX(float _fX)
{
    SetAbsolutePosition(Maths::CFloat2(_fX, m_AbsolutePosition.y));
}

void CWindow::SetAbsoluteY(float _fY)
{
    SetAbsolutePosition(Maths::CFloat2(m_AbsolutePosition.x, _fY));
}

void CWindow::SetAbsoluteSize(const Maths::CSize2f& _Size)
{
    m_AbsoluteSize = _Size;
    UpdateRelativeSize();
}

void CWindow::SetAbsoluteWidth(float _fWidth)
{
    SetAbsoluteSize(Maths::CSize2f(_fWidth, m_AbsoluteSize.height));
}

void CWindow::SetAbsoluteHeight(float _fHeight)
{
    SetAbsoluteSize(Maths::CSize2f(m_AbsoluteSize.width, _fHeight));
}

Maths::CSize2f CWindow::GetParentSize() const
{
    const CWindow* pParent = GetParent();
    return pParent ? pParent->m_AbsoluteSize : GUI::GetReferenceSize();
}

void CWindow::UpdateAbsoluteSize()
{
    float fWidth = m_Size.width;
    float fHeight = m_Size.height;
    // The ratios are multiplied up to the root and then applied to the reference size: half of a
    // half of 800 gives 200. Each ancestor's ratio must therefore be current before this runs.
    for (const CWindow* pAncestor = GetParent(); pAncestor; pAncestor = pAncestor->GetParent())
    {
        fWidth *= pAncestor->m_Size.width;
        fHeight *= pAncestor->m_Size.height;
    }
    const Maths::CSize2f Reference = GUI::GetReferenceSize();
    m_AbsoluteSize = Maths::CSize2f(Reference.width * fWidth, Reference.height * fHeight);
    LayoutChildren();
}

void CWindow::UpdateRelativeSize()
{
    const Maths::CSize2f Parent = GetParentSize();
    m_Size = Maths::CSize2f(Ratio(m_AbsoluteSize.width, Parent.width),
                            Ratio(m_AbsoluteSize.height, Parent.height));
    // The absolute size did not change here, but it may just have been set by the caller, so the
    // children are laid out again.
    LayoutChildren();
}

void CWindow::LayoutChildren()
{
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        // When a parent goes from 400 to 200 wide, a resizing child at ratio 0.5 goes from 200 to
        // 100, while a fixed child 100 wide stays so and its ratio goes from 0.25 to 0.5. Both
        // size updates call LayoutChildren on the child, which carries the change through the
        // subtree. This window's own sizes must be final first.
        if (pChild->m_bResizeWithParent)
        {
            pChild->UpdateAbsoluteSize();
            pChild->m_AbsolutePosition = Maths::CFloat2(pChild->m_Position.x * m_AbsoluteSize.width,
                                                        pChild->m_Position.y * m_AbsoluteSize.height);
        }
        else
        {
            pChild->UpdateRelativeSize();
            pChild->m_Position = Maths::CFloat2(Ratio(pChild->m_AbsolutePosition.x, m_AbsoluteSize.width),
                                                Ratio(pChild->m_AbsolutePosition.y, m_AbsoluteSize.height));
        }
    }
}

Maths::CFloat2 CWindow::GetScreenPosition() const
{
    const CWindow* pParent = GetParent();
    // Each window's position is an offset from its parent's corner; a root's is already a screen
    // position.
    return pParent ? m_AbsolutePosition + pParent->GetScreenPosition() : m_AbsolutePosition;
}

Maths::CRect CWindow::GetRect() const
{
    const Maths::CFloat2 Position = GetScreenPosition();
    return Maths::CRect(Position.x, Position.y, Position.x + m_AbsoluteSize.width,
                        Position.y + m_AbsoluteSize.height);
}

bool CWindow::ComputeClippedRect(Maths::CRect& _Rect) const
{
    const CWindow* pParent = GetParent();
    if (!pParent)
    {
        _Rect = GetRect();
        return true;
    }
    Maths::CRect ParentRect;
    // The parent's rectangle is itself clipped by its ancestors, so one empty overlap anywhere up
    // the chain makes the result false. A child from 50 to 150 in a parent from 0 to 100 leaves 50
    // to 100.
    if (!pParent->ComputeClippedRect(ParentRect))
        return false;
    return Maths::CRect::Intersect(GetRect(), ParentRect, _Rect);
}

Maths::CRect CWindow::GetClippedRect() const
{
    Maths::CRect Rect;
    // A window clipped away gives an empty rectangle at the origin; IsClippedAway tells that case
    // from a real rectangle.
    return ComputeClippedRect(Rect) ? Rect : Maths::CRect(0.0f, 0.0f, 0.0f, 0.0f);
}

bool CWindow::IsClippedAway() const
{
    Maths::CRect Rect;
    return !ComputeClippedRect(Rect);
}

bool CWindow::IsInside(const Maths::CFloat2& _Point) const
{
    Maths::CRect Rect;
    if (!ComputeClippedRect(Rect))
        return false;
    // All four edges count as inside, so a point on the shared edge of two neighbours is inside
    // both.
    return Rect.m_Min.x <= _Point.x && _Point.x <= Rect.m_Max.x && Rect.m_Min.y <= _Point.y &&
           _Point.y <= Rect.m_Max.y;
}

void CWindow::AddState(uint32_t _uBits)
{
    if (_uBits == 0)
        return;
    const uint32_t uOld = m_uState;
    m_uState |= _uBits;
    // The children change and restyle before this window does. OnStateChanged runs even if the
    // bits were already set, which applies the style again.
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->AddState(_uBits);
    OnStateChanged(uOld);
}

void CWindow::RemoveState(uint32_t _uBits)
{
    if (_uBits == 0)
        return;
    const uint32_t uOld = m_uState;
    m_uState &= ~_uBits;
    // The bits leave the children too, even where a child had been given them on its own.
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->RemoveState(_uBits);
    OnStateChanged(uOld);
}

void CWindow::SetStyle(const Engine::CTypedResourceHandle<CStyle>& _Style)
{
    const Engine::CTypedResourceHandle<CStyle> Previous = m_Style;
    m_Style = _Style;
    // A refusal puts the old style back before any child is touched. A window without a class name
    // accepts any style, so the style still reaches its children.
    if (!ResolveStyleClass())
    {
        m_Style = Previous;
        return;
    }
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->SetStyle(_Style);
}

void CWindow::SetStyleClassName(const Base::CString& _strName)
{
    const Base::CString strPrevious = m_strStyleClassName;
    // The text is stored first because the overload clears a stored text that does not match the
    // hash. On failure the overload can only restore this new text, so the earlier one is put back
    // here.
    m_strStyleClassName = _strName;
    if (!SetStyleClassName(Base::CCRCString(_strName)))
        m_strStyleClassName = strPrevious;
}

bool CWindow::SetStyleClassName(const Base::CCRCString& _Name)
{
    const Base::CCRCString Previous = m_StyleClassName;
    const Base::CString strPrevious = m_strStyleClassName;
    // A text kept from another class would put the wrong name in the failure message.
    if (Base::CCRCString(m_strStyleClassName) != _Name)
        m_strStyleClassName.clear();
    m_StyleClassName = _Name;
    if (ResolveStyleClass())
        return true;
    m_StyleClassName = Previous;
    m_strStyleClassName = strPrevious;
    return false;
}

bool CWindow::ResolveStyleClass()
{
    // No class name is a valid state: the window then has no class, and state changes leave its
    // look alone.
    if (m_StyleClassName == Base::CCRCString::Null())
    {
        m_pStyleClass = nullptr;
        m_pAppliedStyleClass = nullptr;
        return true;
    }
    const CStyleClass* pPrevious = m_pStyleClass;
    m_pStyleClass = m_Style.IsValid() ? m_Style->FindClass(m_StyleClassName) : nullptr;
    if (m_pStyleClass)
    {
        // The current state counts at once, so a window restyled while under the pointer gets the
        // matching variant.
        m_pAppliedStyleClass = m_pStyleClass->FindStateClass(m_uState);
        ApplyStyle();
        return true;
    }
    const Engine::CTypedResourceHandle<CStyle>& Default = GetDefaultStyle();
    if (!Default.IsValid())
    {
        m_pAppliedStyleClass = nullptr;
        return false;
    }
    // The class exists in the default style but not in the current one: the change is refused
    // quietly. The earlier class pointer returns, and the callers put back the name or style it
    // belongs to, so that the three agree again.
    if (Default->FindClass(m_StyleClassName))
    {
        m_pStyleClass = pPrevious;
        return false;
    }
    char szCrc[16];
    // Ten characters and the ending zero fit in the buffer; the hash stands in for the name when
    // the class was set by hash alone.
    std::snprintf(szCrc, sizeof(szCrc), "0x%08X", unsigned(m_StyleClassName.GetValue()));
    const auto fileOf = [](const Engine::CTypedResourceHandle<CStyle>& _Style)
    { return _Style.IsValid() ? Base::ToNativePath(_Style->GetName()) : Base::CString("(none)"); };
    const Base::CString strClass = m_strStyleClassName.empty() ? Base::CString(szCrc) : m_strStyleClassName;
    Base::FailCheck("m_pStyleClass", "Style class " + strClass + " not found in current style " +
                                         fileOf(m_Style) + " nor in default style " + fileOf(Default));
}
} // namespace GUI
