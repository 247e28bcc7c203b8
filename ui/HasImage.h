#pragma once

// GUI::IHasImage: the face of a window that shows a picture through an image
// child (a GUI::CImage).

#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/FileName.h"
#include "foundation/TypeId.h"

namespace GUI
{
class CImage;

class IHasImage
{
    ZK_DECLARE_ROOT_TYPE(IHasImage)

    virtual ~IHasImage() = default;
    virtual void SetImageName(const Base::CFileName& _FileName) = 0;
    virtual Base::CFileName GetImageName() const = 0;
    virtual void SetImage(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Image) = 0;
    virtual Engine::CTypedResourceHandle<Engine::CMaterial> GetImage() const = 0;
    virtual CImage* GetImageComponent() const = 0;
};
} // namespace GUI
