/*
 * Loads a window's background material by file name and reports that name back from the handle it
 * keeps.
 */
#include "ui/BackImage.h"

#include "engine/resources/ResourceManager.h"
#include "foundation/Assert.h"

namespace GUI
{
CBackImage::CBackImage(const Base::CCRCString& _Name) : CWindow(_Name) {}

CBackImage::~CBackImage() = default;

void CBackImage::SetImageName(const Base::CFileName& _FileName)
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "Loading a back image needs the resource manager");
    m_Image = pManager->LoadResource(_FileName);
}

Base::CFileName CBackImage::GetImageName() const
{
    // The handle is tested first because no material is held until SetImageName has loaded one.
    return m_Image.IsValid() ? m_Image->GetFileName() : Base::CFileName();
}
} // namespace GUI
