#pragma once

// GUI::CComponent: a window that may show a picture and a caption through two
// direct children of its own, named "Image" (a GUI::CImage) and "Text" (a
// GUI::CText). The children are bound when they are added and unbound when
// they are removed; an "Image" or "Text" window deeper in the subtree is not
// bound. A child of one of these names but of another class fails the check
// "Bad cast, object type is not this one".
//
// The IHasImage and IHasText operations forward to the bound children; using
// them on a component that has no such child is a failed check (its creation
// instructions describe no image, or no text), except SetImageName with an
// invalid file name, which does nothing.

#include "ui/HasImage.h"
#include "ui/HasText.h"
#include "ui/Window.h"

namespace GUI
{
class CComponent : public CWindow, public IHasImage, public IHasText
{
public:
    ZK_DECLARE_TYPE3(CComponent, CWindow, IHasImage, IHasText)

    explicit CComponent(const Base::CCRCString& _Name);
    ~CComponent() override;

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;
    // Hooks of the binding, empty here.
    virtual void OnImageAdded(CImage* /*_pImage*/) {}
    virtual void OnTextAdded(CText* /*_pText*/) {}
    virtual void OnImageRemoved(CImage* /*_pImage*/) {}
    virtual void OnTextRemoved(CText* /*_pText*/) {}

    // IHasImage.
    void SetImageName(const Base::CFileName& _FileName) override;
    Base::CFileName GetImageName() const override;
    void SetImage(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Image) override;
    Engine::CTypedResourceHandle<Engine::CMaterial> GetImage() const override;
    CImage* GetImageComponent() const override { return m_pImage; }

    // IHasText.
    void SetText(const Base::CString& _strText) override;
    const Base::CString& GetText() const override;
    CText* GetTextComponent() const override { return m_pText; }

private:
    CText* m_pText = nullptr;
    CImage* m_pImage = nullptr;
};
} // namespace GUI
