#pragma once

// TD::CBarn: the barn, which shows the deck elements the level offers beside the field
// during the previews. The level makes it at set-up (when its level data
// names Barn data) and deletes it when the previews end or with the level. The
// level's travel states move it; SetPosition raises PositionChanged.
//
// Its cinematic and the actors it shows are not built yet: Render draws nothing.

#include "towerdefense/level/BarnData.h"

#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Event.h"
#include "foundation/Matrix4x4.h"

namespace TD
{
class CLevel;

class CBarn : public Base::CActor, public Engine::IRenderable
{
    ZK_DECLARE_TYPE2(CBarn, Base::CActor, Engine::IRenderable)

    using DataHandle = Engine::CTypedResourceHandle<CBarnData>;
    using PositionChangedSignature = void(const Maths::CFloat2&);
    using PositionChangedSubscriber = Base::CEventSubscriber<PositionChangedSignature>;

    // At (0, 0), inactive, under no actor.
    CBarn(const DataHandle& _Data, CLevel* _pLevel);
    ~CBarn() override = default;

    void Render(Engine::CRenderer& _Renderer) override;

    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    // The transformation becomes the translation to the position; then
    // PositionChanged.
    void SetPosition(const Maths::CFloat2& _vPosition);
    // The data's size ((0, 0) while it is not loaded).
    Maths::CFloat2 GetSize() const;
    const Maths::CMatrix4x4& GetTransform() const { return m_Transform; }
    CLevel* GetLevel() const { return m_pLevel; }
    const DataHandle& GetData() const { return m_Data; }

    void RegisterToEventPositionChanged(PositionChangedSubscriber* _pSubscriber)
    {
        m_EventPositionChanged.Subscribe(_pSubscriber);
    }
    void UnregisterFromEventPositionChanged(PositionChangedSubscriber* _pSubscriber)
    {
        m_EventPositionChanged.Unsubscribe(_pSubscriber);
    }

private:
    Base::CEvent<PositionChangedSignature> m_EventPositionChanged;
    CLevel* m_pLevel;
    DataHandle m_Data;
    Maths::CMatrix4x4 m_Transform;
    Maths::CFloat2 m_vPosition;
};
} // namespace TD
