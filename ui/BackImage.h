#pragma once

// GUI::CBackImage: a window that holds a material named by a file; it draws
// only its children (the material is kept for whoever draws the background).

#include "ui/Window.h"

#include "engine/render/Material.h"
#include "foundation/FileName.h"

namespace GUI
{
class CBackImage : public CWindow
{
    ZK_DECLARE_TYPE(CBackImage, CWindow)

    explicit CBackImage(const Base::CCRCString& _Name);
    ~CBackImage() override;

    // Loads the material through the resource manager and keeps it (the
    // previous one is released).
    void SetImageName(const Base::CFileName& _FileName);
    // The material's file name (empty without one).
    Base::CFileName GetImageName() const;
    const Engine::CTypedResourceHandle<Engine::CMaterial>& GetImage() const { return m_Image; }

private:
    Engine::CTypedResourceHandle<Engine::CMaterial> m_Image;
};
} // namespace GUI
