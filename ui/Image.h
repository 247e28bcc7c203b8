#pragma once

// GUI::CImage: a window that draws a material over its rectangle, tinted by a
// colour. The applied style class gives both (its image and fore colour).
//
// Drawing: when the material is valid and loaded, the whole material fills the
// window's rectangle, of which only the clipped part is drawn (the material's
// UV rectangle cut in the same proportion); then the visible children. A window
// clipped away draws nothing of its own.

#include "ui/Window.h"

#include "engine/render/Material.h"
#include "foundation/Color.h"
#include "foundation/FileName.h"

namespace GUI
{
class CImage : public CWindow
{
    ZK_DECLARE_TYPE(CImage, CWindow)

    explicit CImage(const Base::CCRCString& _Name);
    ~CImage() override;

    void ApplyStyle() override;
    void Render(Engine::CRenderer& _Renderer) override;

    // The material loaded through the resource manager.
    void SetImageName(const Base::CFileName& _FileName);
    void SetImage(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Image) { m_Image = _Image; }
    Engine::CTypedResourceHandle<Engine::CMaterial> GetImage() const { return m_Image; }
    void SetColor(const Maths::CColor& _Color) { m_Color = _Color; }
    const Maths::CColor& GetColor() const { return m_Color; }
    // Stored for the instruction files; drawing always stretches.
    void SetStretch(bool _bStretch) { m_bStretch = _bStretch; }
    bool IsStretched() const { return m_bStretch; }

private:
    Engine::CTypedResourceHandle<Engine::CMaterial> m_Image;
    Maths::CColor m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bStretch = true;
};
} // namespace GUI
