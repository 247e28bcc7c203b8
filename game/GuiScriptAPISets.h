#pragma once

// The method sets of the GUI's script types, as templates over the native
// window class T they are registered for. The GUI pass (GuiScriptAPI.cpp)
// registers them on the GUI's window classes; the game's pass gives the same
// Window, Text-and-image, Enable-and-lock and Click sets to its own buttons.
//
// - Window: placement, tag, visibility, the window tree, the style class and
//   the Showed/Hidden events, then the casts between T and CWindow;
// - Text-and-image: the text and image faces (GUI::IHasText, GUI::IHasImage),
//   whichever base of T they are, so that T's own versions run;
// - Enable-and-lock: the Disabled and Locked states of a button;
// - Click: the Click event of GUI::CButton, then the casts between T and CButton.
//
// Every set needs the script types its declarations name: CString, CFloat2,
// CSize2f, CFileName and CMaterial from the engine, CWindow, CImage, CText,
// CButton and the handler types CWindowEventHandler and CButtonEventHandler
// from the GUI pass.
//
// The handler objects of the register and unregister methods are the script's
// handler types (Scripting::CAngelScriptSubscriber over the event's native
// signature); a null handle is ignored.

#include "scripting/AngelScriptSubscriber.h"
#include "scripting/ScriptTypeRegistrar.h"

#include "ui/Button.h"
#include "ui/ButtonBase.h"
#include "ui/CheckBox.h"
#include "ui/Gauge.h"
#include "ui/HasImage.h"
#include "ui/HasText.h"
#include "ui/InputBox.h"
#include "ui/MessageBox.h"
#include "ui/Window.h"

#include "engine/platform/HandlesMouseEvents.h"
#include "engine/platform/Mouse.h"

#include "foundation/Assert.h"
#include "foundation/CRCString.h"
#include "foundation/String.h"

namespace Game::GuiScript
{
// The native signatures of the GUI's script handler types.
using WindowEvent = void(GUI::CWindow*);                                       // "CWindowEventHandler"
using ButtonEvent = void(GUI::CButton*);                                       // "CButtonEventHandler"
using CheckBoxEvent = void(GUI::CCheckBox*);                                   // "CCheckBoxEventHandler"
using GaugeEvent = void(GUI::CGauge*);                                         // "CGaugeEventHandler"
using StyleLoadedEvent = void();                                               // "CStyleLoadedEventHandler"
using FadeEvent = void();                                                      // "CFadeEventHandler"
using InputBoxEvent = void(GUI::InputBox::Result::Type, const Base::CString&); // "CInputBoxEventHandler"
using MessageBoxEvent = void(GUI::MessageBox::Result::Type);                   // "CMessageBoxEventHandler"
// "CMouseButtonEventHandler", registered by the engine's pass before the GUI's
// (RegisterMouseButtonEventHandler): its objects subscribe to the forms'
// mouse-button events, so its native signature must be theirs (the script
// function's bool result is never read).
using MouseButtonEvent = void(Engine::CMouse&, Engine::MouseButton::Type);

template <class F> using Handler = Scripting::CAngelScriptSubscriber<F>;

// The engine's pass registers the handler type of the forms' mouse-button
// events through this, once CMouseInfo and MouseButton exist.
inline void RegisterMouseButtonEventHandler(AS::asIScriptEngine* _pEngine)
{
    Scripting::RegisterEventHandler<MouseButtonEvent>(
        _pEngine, "bool MouseButtonEvent (const CMouseInfo@, MouseButton)", "CMouseButtonEventHandler");
}

// Calls the subscribe or unsubscribe method of the object (a method of T or
// of one of its bases) with the handler; nothing for a null handler.
template <class T, class F, auto pMethod> void CallWithHandler(T* _pSelf, Handler<F>* _pHandler)
{
    if (_pHandler)
        (_pSelf->*pMethod)(_pHandler);
}

// The tree operations of the Window set.
template <class T> void CheckNotAncestor(T* _pSelf, GUI::CWindow* _pChild)
{
    for (const GUI::CWindow* pWindow = _pSelf; pWindow; pWindow = pWindow->GetParent())
        ZK_CHECK(pWindow != _pChild, "A window cannot be added under itself or one of its children");
}
template <class T> void AddChildOnFront(T* _pSelf, GUI::CWindow* _pChild)
{
    CheckNotAncestor(_pSelf, _pChild);
    _pSelf->AddChildOnFront(_pChild);
}
template <class T> void AddChildOnEnd(T* _pSelf, GUI::CWindow* _pChild)
{
    CheckNotAncestor(_pSelf, _pChild);
    _pSelf->AddChildOnEnd(_pChild);
}
template <class T> GUI::CWindow* GetChildNamed(T* _pSelf, const Base::CString& _strName)
{
    return _pSelf->GetChild(Base::CCRCString(_strName));
}

// Window set (43 methods), then the cast pair between T and CWindow.
template <class T> void RegisterWindowSet(Scripting::CScriptTypeRegistrar<T>& _Type)
{
    using GUI::CWindow;
    using Node = Base::CNode<CWindow>;
    _Type.RegisterMethod("const CFloat2& GetPosition()const", &CWindow::GetPosition);
    _Type.RegisterMethod("const CSize2f& GetSize()const", &CWindow::GetSize);
    _Type.RegisterMethod("const CFloat2& GetAbsolutePosition()const", &CWindow::GetAbsolutePosition);
    _Type.RegisterMethod("const CSize2f& GetAbsoluteSize()const", &CWindow::GetAbsoluteSize);
    _Type.RegisterMethod("void SetPosition(const CFloat2&in )", &CWindow::SetPosition);
    _Type.RegisterMethod("void SetPosX(float)", &CWindow::SetPosX);
    _Type.RegisterMethod("void SetPosY(float)", &CWindow::SetPosY);
    _Type.RegisterMethod("void SetWidth(float)", &CWindow::SetWidth);
    _Type.RegisterMethod("void SetHeight(float)", &CWindow::SetHeight);
    _Type.RegisterMethod("void SetAbsoluteX(float)", &CWindow::SetAbsoluteX);
    _Type.RegisterMethod("void SetAbsoluteY(float)", &CWindow::SetAbsoluteY);
    _Type.RegisterMethod("void SetAbsoluteWidth(float)", &CWindow::SetAbsoluteWidth);
    _Type.RegisterMethod("void SetAbsoluteHeight(float)", &CWindow::SetAbsoluteHeight);
    _Type.RegisterMethod("float GetPosX()", &CWindow::GetPosX);
    _Type.RegisterMethod("float GetPosY()", &CWindow::GetPosY);
    _Type.RegisterMethod("float GetWidth()", &CWindow::GetWidth);
    _Type.RegisterMethod("float GetHeight()", &CWindow::GetHeight);
    _Type.RegisterMethod("float GetAbsoluteX()", &CWindow::GetAbsoluteX);
    _Type.RegisterMethod("float GetAbsoluteY()", &CWindow::GetAbsoluteY);
    _Type.RegisterMethod("float GetAbsoluteWidth()", &CWindow::GetAbsoluteWidth);
    _Type.RegisterMethod("float GetAbsoluteHeight()", &CWindow::GetAbsoluteHeight);
    _Type.RegisterMethod("void SetSize(const CSize2f&in )", &CWindow::SetSize);
    _Type.RegisterMethod("void SetAbsolutePosition(const CFloat2&in )", &CWindow::SetAbsolutePosition);
    _Type.RegisterMethod("void SetAbsoluteSize(const CSize2f&in )", &CWindow::SetAbsoluteSize);
    _Type.RegisterMethod("void SetTag(uint)", &CWindow::SetTag);
    _Type.RegisterMethod("uint GetTag()const", &CWindow::GetTag);
    _Type.RegisterMethod("void Show()", &CWindow::Show);
    _Type.RegisterMethod("void Hide()", &CWindow::Hide);
    _Type.RegisterMethod("bool IsVisible()const", &CWindow::IsVisible);
    _Type.RegisterObjectFunction("void AddChildOnFront(CWindow@)", &AddChildOnFront<T>);
    _Type.RegisterObjectFunction("void AddChildOnEnd(CWindow@)", &AddChildOnEnd<T>);
    _Type.RegisterMethod("void RemoveChild(CWindow@)", &Node::RemoveChild);
    _Type.RegisterMethod("void SetStyleClassName(const CString&in)",
                         static_cast<void (CWindow::*)(const Base::CString&)>(&CWindow::SetStyleClassName));
    _Type.RegisterMethod("CWindow@ GetParent() const", &Node::GetParent);
    _Type.RegisterMethod("CWindow@ GetFirstChild() const", &Node::GetFirstChild);
    _Type.RegisterMethod("CWindow@ GetNextSibling() const", &Node::GetNextSibling);
    _Type.RegisterMethod("CWindow@ GetChild(uint) const",
                         static_cast<CWindow* (Node::*)(uint32_t) const>(&Node::GetChild));
    _Type.RegisterObjectFunction("CWindow@ GetChild(const CString&in)", &GetChildNamed<T>);
    _Type.RegisterMethod("uint GetChildCount() const", &Node::GetChildCount);
    _Type.RegisterObjectFunction("void RegisterToEventShowed(CWindowEventHandler@+)",
                                 &CallWithHandler<T, WindowEvent, &CWindow::RegisterToEventShowed>);
    _Type.RegisterObjectFunction("void RegisterToEventHidden(CWindowEventHandler@+)",
                                 &CallWithHandler<T, WindowEvent, &CWindow::RegisterToEventHidden>);
    _Type.RegisterObjectFunction("void UnregisterFromEventShowed(CWindowEventHandler@+)",
                                 &CallWithHandler<T, WindowEvent, &CWindow::UnregisterFromEventShowed>);
    _Type.RegisterObjectFunction("void UnregisterFromEventHidden(CWindowEventHandler@+)",
                                 &CallWithHandler<T, WindowEvent, &CWindow::UnregisterFromEventHidden>);
    _Type.template RegisterImplicitCast<CWindow>("CWindow").template RegisterExplicitCast<CWindow>("CWindow");
}

// Text-and-image set (6 methods), on the text and image faces of T.
template <class T> void RegisterTextAndImageSet(Scripting::CScriptTypeRegistrar<T>& _Type)
{
    _Type.template RegisterBaseMethod<&GUI::IHasText::SetText>("void SetText(const CString&in)");
    _Type.template RegisterBaseMethod<&GUI::IHasText::GetText>("const CString& GetText()const");
    _Type.template RegisterBaseMethod<&GUI::IHasImage::SetImage>("void SetImage(const CMaterial&in)");
    _Type.template RegisterBaseMethod<&GUI::IHasImage::SetImageName>("void SetImageName(const CFileName&in)");
    _Type.template RegisterBaseMethod<&GUI::IHasImage::GetImageComponent>(
        "CImage@ GetImageComponent() const");
    _Type.template RegisterBaseMethod<&GUI::IHasText::GetTextComponent>("CText@ GetTextComponent() const");
}

// Enable-and-lock set (7 methods) of the button base.
template <class T> void RegisterEnableAndLockSet(Scripting::CScriptTypeRegistrar<T>& _Type)
{
    using GUI::CButtonBase;
    _Type.template RegisterBaseMethod<&CButtonBase::IsEnabled>("bool IsEnabled()const");
    _Type.template RegisterBaseMethod<&CButtonBase::Enable>("void Enable()");
    _Type.template RegisterBaseMethod<&CButtonBase::Disable>("void Disable()");
    _Type.template RegisterBaseMethod<&CButtonBase::IsLocked>("bool IsLocked()const");
    _Type.template RegisterBaseMethod<&CButtonBase::SetLocked>("void SetLocked(bool)const");
    _Type.template RegisterBaseMethod<&CButtonBase::Lock>("void Lock()");
    _Type.template RegisterBaseMethod<&CButtonBase::Unlock>("void Unlock()");
}

// Click set (2 methods), then the cast pair between T and CButton (explicit first).
template <class T> void RegisterClickSet(Scripting::CScriptTypeRegistrar<T>& _Type)
{
    using GUI::CButton;
    _Type.RegisterObjectFunction("void RegisterToEventClick(const CButtonEventHandler@+)",
                                 &CallWithHandler<T, ButtonEvent, &CButton::RegisterToEventClick>);
    _Type.RegisterObjectFunction("void UnregisterFromEventClick(CButtonEventHandler@+)",
                                 &CallWithHandler<T, ButtonEvent, &CButton::UnregisterFromEventClick>);
    _Type.template RegisterExplicitCast<CButton>("CButton").template RegisterImplicitCast<CButton>("CButton");
}
} // namespace Game::GuiScript
