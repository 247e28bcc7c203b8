/*
 * Takes a picture and tint from the style or from setters and draws them beneath the window's
 * children.
 */
#include "ui/Image.h"

#include "ui/StyleClass.h"

#include "engine/render/Renderer.h"
#include "engine/resources/ResourceManager.h"
#include "foundation/Assert.h"

namespace GUI
{
CImage::CImage(const Base::CCRCString& _Name) : CWindow(_Name) {}

CImage::~CImage() = default;

// Without an applied class the current image and colour stay; with one, both are overwritten,
// including values set by hand.
void CImage::ApplyStyle()
{
    const CStyleClass* pClass = GetAppliedStyleClass();
    if (!pClass)
        return;
    m_Image = pClass->GetImage();
    m_Color = pClass->GetForeColor();
}

void CImage::Render(Engine::CRenderer& _Renderer)
{
    if (!IsVisible())
        return;
    // Failing this test skips only the picture; the base call still runs.
    if (m_Image.IsValid() && m_Image->IsLoaded() && !IsClippedAway())
        _Renderer.DrawQuadPart(GetRect(), GetClippedRect(), m_Image, m_Color);
    CWindow::Render(_Renderer);
}

void CImage::SetImageName(const Base::CFileName& _FileName)
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pManager, "Images are loaded through the resource manager");
    m_Image = pManager->LoadResource(_FileName);
}
} // namespace GUI
