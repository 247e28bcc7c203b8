#pragma once

// TD::CTDActor: the base of every object on the playing field (creeps, cows,
// towers, deck objects, obstacles, gears...): an actor of the actor tree with
// its own states, built from its template, placed on a map and drawn by it in
// depth order.

#include "towerdefense/actors/RenderableByMap.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Rect.h"

#include <cstdint>

namespace TD
{
class CMap;
class CTDActorTemplate;

class CTDActor : public Base::CActor, public IRenderableByMap
{
    ZK_DECLARE_TYPE2(CTDActor, Base::CActor, IRenderableByMap)

    using TemplateHandle = Engine::CTypedResourceHandle<CTDActorTemplate>;

    explicit CTDActor(const TemplateHandle& _Template);
    ~CTDActor() override;

    const TemplateHandle& GetTemplate() const { return m_Template; }

    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    void SetPosition(const Maths::CFloat2& _vPosition) { m_vPosition = _vPosition; }
    CMap* GetMap() const { return m_pMap; }
    void SetMap(CMap* _pMap) { m_pMap = _pMap; }

    // Enters the kind's first state.
    virtual void ChangeToDefaultState() = 0;

    // Whether the template has collision data.
    virtual bool HasCollisionData() const;
    // The bounding box of the template's collision data, relative to the
    // actor (in skin space); the actor must have collision data.
    virtual Maths::CRect GetBoundingBox() const;
    // The position of the skin's "Pivot" joint (the zero vector without one).
    virtual Maths::CFloat2 GetPivotPosition() const;

    void Render(Engine::CRenderer& _Renderer) override;
    uint32_t GetRenderDepth() const override { return m_uRenderDepth; }

protected:
    uint32_t m_uRenderDepth = 0;

private:
    Maths::CFloat2 m_vPosition;
    CMap* m_pMap = nullptr;
    TemplateHandle m_Template;
};
} // namespace TD
