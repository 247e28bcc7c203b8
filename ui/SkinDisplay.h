#pragma once

// GUI::CSkinDisplay: an animated skin shown inside the GUI with its origin at
// the window's top-left corner. The scale applies to the next skin made by
// SetSkinName, not to the one on display. The animation loops; it advances
// through the application's animation player, not through the window's
// update. The display draws no children and takes nothing from the style.

#include "ui/Window.h"

#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "foundation/FileName.h"

namespace Engine
{
class CSkin;
}

namespace GUI
{
class CSkinDisplay : public CWindow
{
    ZK_DECLARE_TYPE(CSkinDisplay, CWindow)

    explicit CSkinDisplay(const Base::CCRCString& _Name);
    // Deletes the skin and releases the animation.
    ~CSkinDisplay() override;

    void ApplyStyle() override {}
    // The skin placed at the screen position (depth 0) and drawn; no children.
    void Render(Engine::CRenderer& _Renderer) override;

    void SetScale(float _fScale) { m_fScale = _fScale; }
    float GetScale() const { return m_fScale; }
    // Deletes the skin on display, loads the skin data and shows a new skin
    // of it, scaled by the display's scale. The animation is not carried over.
    void SetSkinName(const Base::CFileName& _FileName);
    // An invalid file name answers false and changes nothing. Otherwise there
    // must be a skin (the check "SetAnim done without skin"); the animation is
    // loaded and played on it, looping, and the answer is true.
    bool SetAnimationName(const Base::CFileName& _FileName);
    Base::CFileName GetSkinName() const;
    Base::CFileName GetAnimationName() const;
    Engine::CSkin* GetSkin() const { return m_pSkin; }

private:
    Engine::CSkin* m_pSkin = nullptr;
    Engine::CTypedResourceHandle<Engine::CAnimation> m_Animation;
    float m_fScale = 1.0f;
};
} // namespace GUI
