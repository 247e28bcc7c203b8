/*
 * Keeps two child pointers in step with the window's children and forwards picture and caption
 * calls to them. OnChildAdded picks a child by its name, OnChildRemoved lets it go by comparing
 * pointers, and the setters and getters check the pointer before they use it.
 */
#include "ui/Component.h"

#include "ui/Image.h"
#include "ui/Text.h"

#include "foundation/Assert.h"

namespace GUI
{
namespace
{
const Base::CCRCString& ImageName()
{
    // A function-local static is built on the first call, so the name does not depend on the
    // initialization order of other globals.
    static const Base::CCRCString s_Name("Image");
    return s_Name;
}

const Base::CCRCString& TextName()
{
    static const Base::CCRCString s_Name("Text");
    return s_Name;
}
} // namespace

CComponent::CComponent(const Base::CCRCString& _Name) : CWindow(_Name) {}

CComponent::~CComponent() = default;

void CComponent::OnChildAdded(CWindow* _pChild)
{
    if (_pChild->GetName() == ImageName())
    {
        // A later child of the same name replaces the pointer; removing the earlier child then
        // matches nothing in OnChildRemoved, and the binding stays with the later one.
        m_pImage = Base::DynamicCast<CImage>(_pChild, true);
        OnImageAdded(m_pImage);
    }
    else if (_pChild->GetName() == TextName())
    {
        m_pText = Base::DynamicCast<CText>(_pChild, true);
        OnTextAdded(m_pText);
    }
}

void CComponent::OnChildRemoved(CWindow* _pChild)
{
    if (_pChild && _pChild == m_pText)
    {
        // The hook runs before the pointer is cleared, so an override can still reach the child
        // through GetTextComponent. The image branch keeps the same order.
        OnTextRemoved(m_pText);
        m_pText = nullptr;
    }
    else if (_pChild && _pChild == m_pImage)
    {
        OnImageRemoved(m_pImage);
        m_pImage = nullptr;
    }
}

void CComponent::SetImageName(const Base::CFileName& _FileName)
{
    if (!_FileName.IsValid())
        return;
    ZK_CHECK_AS(
        m_pImage, "m_pImage",
        "you should not call SetImageName on this component as cci does not describe an image for it");
    m_pImage->SetImageName(_FileName);
}

Base::CFileName CComponent::GetImageName() const
{
    ZK_CHECK_AS(
        m_pImage, "m_pImage",
        "you should not call GetImageName on this component as cci does not describe an image for it");
    const Engine::CTypedResourceHandle<Engine::CMaterial> Image = m_pImage->GetImage();
    // The handle is tested before it is dereferenced; an image child without a valid material
    // gives a default-constructed file name.
    return Image.IsValid() ? Image->GetFileName() : Base::CFileName();
}

void CComponent::SetImage(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Image)
{
    ZK_CHECK_AS(m_pImage, "m_pImage",
                "you should not call SetImage on this component as cci does not describe an image for it");
    m_pImage->SetImage(_Image);
}

Engine::CTypedResourceHandle<Engine::CMaterial> CComponent::GetImage() const
{
    ZK_CHECK_AS(m_pImage, "m_pImage",
                "you should not call GetImage on this component as cci does not describe an image for it");
    return m_pImage->GetImage();
}

void CComponent::SetText(const Base::CString& _strText)
{
    ZK_CHECK_AS(m_pText, "m_pText",
                "you should not call SetText on this component as cci does not describe a text for it");
    m_pText->SetText(_strText);
}

const Base::CString& CComponent::GetText() const
{
    ZK_CHECK_AS(m_pText, "m_pText",
                "you should not call GetText on this component as cci does not describe a text for it");
    return m_pText->GetText();
}
} // namespace GUI
