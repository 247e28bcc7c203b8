#pragma once

// GUI::CWindow: the base of everything the GUI shows (forms, frames,
// components, images, texts). Windows form a tree; a form is the root of its
// tree.
//
// Placement is kept twice, relative to the parent size (fractions) and in
// pixels from the parent's top-left corner; every setter stores what it is
// given and recomputes the other form at once, then lays the children out
// again. The parent size is the parent's absolute size, or the GUI manager's
// reference size for a window without a parent. A parent size of 0 gives a
// relative value of 0. A child that resizes with its parent keeps its relative
// placement when the parent changes size; any other child keeps its pixels.
//
// A window draws its visible children (a hidden window draws nothing of its
// subtree), updates all its children, and answers whether a point lies inside
// its clipped rectangle (bounds included). A window lying wholly outside its
// parent's clipped rectangle is clipped away: its clipped rectangle is
// (0, 0, 0, 0) and no point is inside it.
//
// State bits (WindowState) are pushed down the subtree: each descendant gets
// them and its OnStateChanged before the window's own OnStateChanged.
//
// Style: a window holds a style handle (a copy of the default style handle at
// construction) and a style class name; the class is looked up in its style,
// falling back on the default style, and the state class that fits the
// state bits is applied (ApplyStyle). An empty class name means no class.
//
// Ownership: a window does not own its children. Destroying a window deletes
// none of them; only the component factory's DestroyComponent takes a subtree
// apart and deletes it. (The node base takes a destroyed node out of its
// parent's list and detaches its children, so no link to it is left.)

#include "ui/Style.h"
#include "ui/WindowState.h"

#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/2DVector.h"
#include "foundation/CRCString.h"
#include "foundation/Event.h"
#include "foundation/Node.h"
#include "foundation/Rect.h"
#include "foundation/String.h"

#include <cstdint>

namespace GUI
{
class CStyleClass;

class CWindow : public Base::CNode<CWindow>, public Engine::IRenderable
{
    ZK_DECLARE_TYPE2(CWindow, Base::CNode<CWindow>, Engine::IRenderable)

    using WindowEvent = Base::CEvent<void(CWindow*)>;
    using WindowSubscriber = Base::CEventSubscriber<void(CWindow*)>;

    explicit CWindow(const Base::CCRCString& _Name);
    // Deletes no child (see the file comment).
    ~CWindow() override;

    // Tree hooks.
    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;
    // A window that resizes with its parent and fills it exactly takes the
    // parent size; any other keeps its pixels.
    void OnParentChanged(CWindow* _pOldParent) override;
    // Updates every child, visible or not.
    virtual void Update(float _fDt);
    virtual void OnShow() {}
    virtual void OnHide() {}
    // Takes the look of the applied style class; nothing here.
    virtual void ApplyStyle() {}
    // With a style class: applies the state class for the current state.
    virtual void OnStateChanged(uint32_t _uOldState);
    // Draws the visible children in order, nothing when hidden.
    void Render(Engine::CRenderer& _Renderer) override;

    using Base::CNode<CWindow>::GetChild;
    // Depth first, the window itself excluded: a child of that name, else a
    // match in that child's subtree, before the next child.
    CWindow* GetChild(const Base::CCRCString& _Name) const;

    const Base::CCRCString& GetName() const { return m_Name; }
    void SetName(const Base::CCRCString& _Name) { m_Name = _Name; }
    uint32_t GetTag() const { return m_uTag; }
    void SetTag(uint32_t _uTag) { m_uTag = _uTag; }

    // Show a hidden window: OnShow, then Showed. Hide a visible one: OnHide,
    // then Hidden. Otherwise nothing, and nothing is raised. Either first
    // clears Over and Down in the subtree (what the pointer hovered when it
    // went is not hovered when it comes back), then asks the GUI manager to
    // take the pointer's position again (RefreshPointer).
    void Show();
    void Hide();
    // Over and Down leave the subtree, as they do at Show and Hide: the
    // pointer is over a window that covers this one.
    void ForgetPointer();
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool _bVisible);
    ZK_EVENT_ACCESSORS(Showed, WindowSubscriber)
    ZK_EVENT_ACCESSORS(Hidden, WindowSubscriber)

    // Placement relative to the parent size.
    const Maths::CFloat2& GetPosition() const { return m_Position; }
    float GetPosX() const { return m_Position.x; }
    float GetPosY() const { return m_Position.y; }
    const Maths::CSize2f& GetSize() const { return m_Size; }
    float GetWidth() const { return m_Size.width; }
    float GetHeight() const { return m_Size.height; }
    void SetPosition(const Maths::CFloat2& _Position);
    void SetPosX(float _fX);
    void SetPosY(float _fY);
    void SetSize(const Maths::CSize2f& _Size);
    void SetWidth(float _fWidth);
    void SetHeight(float _fHeight);

    // Placement in pixels.
    const Maths::CFloat2& GetAbsolutePosition() const { return m_AbsolutePosition; }
    float GetAbsoluteX() const { return m_AbsolutePosition.x; }
    float GetAbsoluteY() const { return m_AbsolutePosition.y; }
    const Maths::CSize2f& GetAbsoluteSize() const { return m_AbsoluteSize; }
    float GetAbsoluteWidth() const { return m_AbsoluteSize.width; }
    float GetAbsoluteHeight() const { return m_AbsoluteSize.height; }
    void SetAbsolutePosition(const Maths::CFloat2& _Position);
    void SetAbsoluteX(float _fX);
    void SetAbsoluteY(float _fY);
    void SetAbsoluteSize(const Maths::CSize2f& _Size);
    void SetAbsoluteWidth(float _fWidth);
    void SetAbsoluteHeight(float _fHeight);

    void SetResizeWithParent(bool _bResize) { m_bResizeWithParent = _bResize; }
    bool IsResizedWithParent() const { return m_bResizeWithParent; }

    // On screen, in the GUI's pixel space (the mouse position's space).
    Maths::CFloat2 GetScreenPosition() const;
    Maths::CRect GetRect() const;
    // The rectangle cut by every ancestor's; (0, 0, 0, 0) when clipped away.
    Maths::CRect GetClippedRect() const;
    // False when the window lies wholly outside its parent's clipped rectangle.
    bool IsClippedAway() const;
    // Bounds included; never true for a window that is clipped away.
    bool IsInside(const Maths::CFloat2& _Point) const;

    uint32_t GetState() const { return m_uState; }
    bool HasState(uint32_t _uBits) const { return (m_uState & _uBits) == _uBits; }
    // Nothing for 0; otherwise the bits go to the whole subtree, children
    // first, then this window's OnStateChanged.
    void AddState(uint32_t _uBits);
    void RemoveState(uint32_t _uBits);

    // Sets the style and resolves the class in it. On success the children get
    // the same style; otherwise the previous style handle is put back and the
    // children are left as they were.
    void SetStyle(const Engine::CTypedResourceHandle<CStyle>& _Style);
    const Engine::CTypedResourceHandle<CStyle>& GetStyle() const { return m_Style; }
    // Sets the name and resolves the class; the previous name is put back when
    // that fails.
    void SetStyleClassName(const Base::CString& _strName);
    void SetStyleClassName(const char* _pName) { SetStyleClassName(Base::CString(_pName)); }
    bool SetStyleClassName(const Base::CCRCString& _Name);
    const Base::CCRCString& GetStyleClassName() const { return m_StyleClassName; }
    const CStyleClass* GetStyleClass() const { return m_pStyleClass; }
    // The style class, or the state class of it, last applied.
    const CStyleClass* GetAppliedStyleClass() const { return m_pAppliedStyleClass; }
    // Looks the class up:
    // - an empty name: no class (style class null), nothing applied, true;
    // - found in the window's style: the state class for the current state is
    //   applied, true;
    // - not found and no valid default style: the style class is null, false;
    // - not found and the default style has a class of that name: the previous
    //   style class stays, false;
    // - otherwise the check "Style class <name> not found in current style
    //   <file> nor in default style <file>" fails (the name as given, or its
    //   CRC when it was given as a CRC).
    // A window whose style handle is not valid finds nothing in it.
    bool ResolveStyleClass();

protected:
    // The parent's absolute size, or the reference size without a parent.
    Maths::CSize2f GetParentSize() const;
    // Relative size x every ancestor's relative size x the reference size.
    void UpdateAbsoluteSize();
    // Relative size from the absolute one and the parent size.
    void UpdateRelativeSize();
    void LayoutChildren();

private:
    bool ComputeClippedRect(Maths::CRect& _Rect) const;

    const CStyleClass* m_pAppliedStyleClass = nullptr;
    WindowEvent m_EventShowed;
    WindowEvent m_EventHidden;
    Maths::CFloat2 m_Position;
    Maths::CFloat2 m_AbsolutePosition;
    Maths::CSize2f m_Size{1.0f, 1.0f};
    Maths::CSize2f m_AbsoluteSize;
    uint32_t m_uTag = 0;
    Engine::CTypedResourceHandle<CStyle> m_Style;
    Base::CCRCString m_StyleClassName;
    // The class name as text when it was given as text ("" otherwise), for reports.
    Base::CString m_strStyleClassName;
    const CStyleClass* m_pStyleClass = nullptr;
    uint32_t m_uState = 0;
    Base::CCRCString m_Name;
    bool m_bVisible = true;
    bool m_bResizeWithParent = true;
};
} // namespace GUI
