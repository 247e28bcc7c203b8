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

#include "towerdefense/formats/BarnData.h"
#include "towerdefense/level/PreviewStage.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"

#include <cstdint>
#include <vector>

namespace TD
{
class CTDActorFromDeck;
class CTDActorFromDeckTemplate;

class CBarn : public CPreviewStage
{
    ZK_DECLARE_TYPE(CBarn, CPreviewStage)

    using DataHandle = Engine::CTypedResourceHandle<CBarnData>;
    using ElementTemplateHandle = Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>;

    // At (0, 0), inactive, under no actor; the cinematic made and playing, the
    // elements placed (see the file comment).
    CBarn(const DataHandle& _Data, CLevel* _pLevel);
    // Every element white again and destroyed, then the cinematic back to the
    // Rtc player.
    ~CBarn() override;

    DataHandle GetData() const { return DataHandle(GetSceneData()); }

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

protected:
    // The elements in order.
    void RenderActors(Engine::CRenderer& _Renderer) override;

private:
    void SetUpElements();
    // The element of the index, or null after a warning naming the operation.
    CTDActorFromDeck* GetElementForScript(int _iIndex, const char* _pOperation) const;

    std::vector<CTDActorFromDeck*> m_Elements;
};
} // namespace TD
