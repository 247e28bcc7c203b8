#pragma once

// TD::CHelicowpter: the helicowpter deck object (factory name
// "Helicowpter"). After "Setup" it arms itself ("Activating") for game
// parameter 54 seconds, then waits ("Activated") for a cow: the grabbable
// cow filed on its tile that stands nearest to it, within 4 units, is marked
// as flying (its own states lift it and fly it back) while the helicowpter
// plays "Deploy" and then goes. A cow that comes while it is still arming is
// not taken; it lifts one cow only. Its timers run only while no state is
// current. Until it deploys its render key has bit 31 cleared and bit 30 set.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/objects/DeckObject.h"

#include "foundation/WeakPtr.h"

namespace TD
{
class CCow;

class CHelicowpter : public CDeckObject
{
    ZK_DECLARE_TYPE(CHelicowpter, CDeckObject)

    // The arming time is game parameter 54.
    explicit CHelicowpter(const DeckObjectTemplateHandle& _Template);
    ~CHelicowpter() override = default;

    bool Update(float _fDt) override;
    // The deck object's, then the tile under it (also when it is put on a map
    // where it stands).
    void OnAddedToMap() override;
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    void UpdateRenderDepth() override;
    // The base, then "Activating".
    void OnSetupEnded() override;
    // The deck object's names and the ones it plays by name.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    // The nearest grabbable cow of the tile within 4 units becomes the
    // target; armed, it deploys at once.
    void SeekCow();
    // "Deploy", its length as the deploy timer, the cow flies.
    void Deploy();

    float GetArmingTimer() const { return m_fArmingTimer; }
    float GetDeployTimer() const { return m_fDeployTimer; }
    bool IsActivated() const { return m_bActivated; }
    CCow* GetTarget() const { return m_pTarget.Get(); }

private:
    float m_fArmingTimer = 0.0f;
    float m_fDeployTimer = -1.0f;
    Base::CWeakPtr<CCow> m_pTarget;
    CMapData::TileCoordinates m_Tile{0, 0};
    bool m_bActivated = false;
};

using CHelicowpterFactory = CTDActorFactoryOf<CHelicowpter, CDeckObjectTemplate>;
} // namespace TD
