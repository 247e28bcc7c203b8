#pragma once

// GUI::CCursor: the mouse pointer the game draws itself, an animated skin
// whose joint "Pivot" (its hot spot) sits on the mouse position, drawn after
// everything else. Until it has a skin it draws nothing and ignores
// animations, but keeps the moves: a skin set later shows at the last
// position given, or at (0, 0) before any.

#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/render/Renderable.h"
#include "foundation/2DVector.h"
#include "foundation/Matrix4x4.h"
#include "foundation/Uncopyable.h"

namespace Engine
{
class CSkin;
}

namespace GUI
{
class CCursor : public Base::IUncopyable, public Engine::IRenderable
{
    ZK_DECLARE_TYPE2(CCursor, Base::IUncopyable, Engine::IRenderable)

    CCursor();
    // Deletes the skin.
    ~CCursor() override;

    // Replaces the skin by a new one of the data and places it.
    void SetSkin(const Engine::CTypedResourceHandle<Engine::CSkinData>& _Data);
    // Plays the animation on the skin, looping; nothing without a skin.
    void SetAnimation(const Engine::CTypedResourceHandle<Engine::CAnimation>& _Animation);
    // Stores the position and places the skin; nothing without a skin.
    void SetPosition(const Maths::CFloat2& _Position);

    // Draws the skin through the model matrix (current x placement).
    void Render(Engine::CRenderer& _Renderer) override;

    Engine::CSkin* GetSkin() const { return m_pSkin; }
    const Maths::CMatrix4x4& GetPlacement() const { return m_Placement; }
    const Maths::CFloat2& GetPosition() const { return m_Position; }

private:
    // The placement translated by the position minus the skin's pivot.
    void Place();

    Engine::CSkin* m_pSkin = nullptr;
    Maths::CMatrix4x4 m_Placement;
    Maths::CFloat2 m_Position;
};
} // namespace GUI
