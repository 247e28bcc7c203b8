/*
 * Owns one skin, built from loaded skin data, and keeps a handle to the animation playing on it.
 * SetSkinName must come before SetAnimationName, and again before a new scale shows; each Render
 * places the skin at the window's current position.
 */
#include "ui/SkinDisplay.h"

#include "engine/animation/Skin.h"
#include "engine/resources/ResourceManager.h"
#include "foundation/Assert.h"

namespace GUI
{
namespace
{
Engine::CResourceManager& Resources()
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "A skin display needs the resource manager");
    return *pManager;
}
} // namespace

CSkinDisplay::CSkinDisplay(const Base::CCRCString& _Name) : CWindow(_Name) {}

CSkinDisplay::~CSkinDisplay()
{
    delete m_pSkin;
    m_pSkin = nullptr;
    m_Animation.Release();
}

void CSkinDisplay::SetSkinName(const Base::CFileName& _FileName)
{
    // The pointer is cleared before loading, so if the load throws, the destructor does not delete
    // the old skin a second time.
    delete m_pSkin;
    m_pSkin = nullptr;
    // Dropped with the old skin, so GetAnimationName gives an empty name until SetAnimationName is
    // called again.
    m_Animation.Release();
    const Engine::CTypedResourceHandle<Engine::CSkinData> Data = Resources().LoadResource(_FileName);
    m_pSkin = new Engine::CSkin(Data);
    m_pSkin->Scale(m_fScale);
}

bool CSkinDisplay::SetAnimationName(const Base::CFileName& _FileName)
{
    if (!_FileName.IsValid())
        return false;
    ZK_CHECK_AS(m_pSkin, "m_pSkin", "SetAnim done without skin");
    m_Animation = Resources().LoadResource(_FileName);
    m_pSkin->SetAnimation(m_Animation, true);
    return true;
}

Base::CFileName CSkinDisplay::GetSkinName() const
{
    // A missing skin or an invalid data handle gives an empty name, so callers need no skin to
    // ask.
    if (!m_pSkin || !m_pSkin->GetSkinData().IsValid())
        return Base::CFileName();
    return m_pSkin->GetSkinData()->GetFileName();
}

Base::CFileName CSkinDisplay::GetAnimationName() const
{
    return m_Animation.IsValid() ? m_Animation->GetFileName() : Base::CFileName();
}

void CSkinDisplay::Render(Engine::CRenderer& _Renderer)
{
    if (!IsVisible() || !m_pSkin)
        return;
    const Maths::CFloat2 Position = GetScreenPosition();
    m_pSkin->SetPosition(Maths::CFloat3(Position.x, Position.y, 0.0f));
    m_pSkin->Render(_Renderer);
}
} // namespace GUI
