#pragma once

// TD::CBarn: the barn, which shows the deck elements the level offers beside the field
// during the previews. The level makes it at set-up (when its level data
// names Barn data) and deletes it when the previews end or with the level. The
// level's travel states move it; SetPosition raises PositionChanged.
//
// The barn plays its data's cinematic (made by the application's Rtc player,
// taken out of the display tree: the barn draws it) and shows one element per
// deck element the level offers, element i on the cinematic's marker joint
// "DUMMY_i" (searched below the root joint of the cinematic's skin), each
// playing "IdleBarn" from a random time of the default generator. A missing
// joint fails the check "Not enough dummies in the barn RTC for this level".
//
// Scripts pick elements by index: SelectDeckElement darkens the element and,
// for a generator tower, counts one more generator in the player's deck;
// UnselectDeckElement undoes both. An index outside [0, count) is logged as a
// warning and ignored.
//
// The elements are made and destroyed through the actor manager; they are
// under no actor and on no map.

#include "towerdefense/level/BarnData.h"

#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Event.h"
#include "foundation/Matrix4x4.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CRtc;
}

namespace TD
{
class CLevel;
class CTDActorFromDeck;
class CTDActorFromDeckTemplate;

class CBarn : public Base::CActor, public Engine::IRenderable
{
    ZK_DECLARE_TYPE2(CBarn, Base::CActor, Engine::IRenderable)

    using DataHandle = Engine::CTypedResourceHandle<CBarnData>;
    using ElementTemplateHandle = Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>;
    using PositionChangedSignature = void(const Maths::CFloat2&);
    using PositionChangedSubscriber = Base::CEventSubscriber<PositionChangedSignature>;

    // At (0, 0), inactive, under no actor; the cinematic made and playing, the
    // elements placed (see the file comment).
    CBarn(const DataHandle& _Data, CLevel* _pLevel);
    CBarn(const CBarn&) = delete;
    CBarn& operator=(const CBarn&) = delete;
    // Every element white again and destroyed, then the cinematic back to the
    // Rtc player.
    ~CBarn() override;

    // Under the barn's transformation: the cinematic, then the elements in order.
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
    Engine::CRtc* GetRtc() const { return m_pRtc; }

    // From the last element to the first, the first whose skin's rectangle
    // holds the point minus the element's position (edges included); null
    // when none.
    const CTDActorFromDeck* GetDeckElementForPosition(const Maths::CFloat2& _vPoint) const;
    // From the last element to the first, the index of the first whose
    // collision test holds for the point; -1 when none.
    int GetDeckElementIndexForPosition(const Maths::CFloat2& _vPoint) const;
    // From the last element to the first, the index of the first made from the
    // template; -1 when none.
    int GetDeckElementIndexForTemplate(const ElementTemplateHandle& _Template) const;
    // Null for an index at or past the count.
    const CTDActorFromDeck* GetDeckElementForIndex(uint32_t _uIndex) const;
    uint32_t GetElementCount() const { return uint32_t(m_Elements.size()); }

    // See the file comment.
    void SelectDeckElement(int _iIndex);
    void UnselectDeckElement(int _iIndex);

    void RegisterToEventPositionChanged(PositionChangedSubscriber* _pSubscriber)
    {
        m_EventPositionChanged.Subscribe(_pSubscriber);
    }
    void UnregisterFromEventPositionChanged(PositionChangedSubscriber* _pSubscriber)
    {
        m_EventPositionChanged.Unsubscribe(_pSubscriber);
    }

private:
    void SetUpElements();
    // The element of the index, or null after a warning naming the operation.
    CTDActorFromDeck* GetElementForScript(int _iIndex, const char* _pOperation) const;

    Base::CEvent<PositionChangedSignature> m_EventPositionChanged;
    CLevel* m_pLevel;
    DataHandle m_Data;
    Engine::CRtc* m_pRtc = nullptr;
    Maths::CMatrix4x4 m_Transform;
    Maths::CFloat2 m_vPosition;
    std::vector<CTDActorFromDeck*> m_Elements;
};
} // namespace TD
