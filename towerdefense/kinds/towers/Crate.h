#pragma once

// TD::CCrate: a pick-up on the field that holds one deck element (the bomb a
// bomb dispenser produces). Clicking it (Grab) empties the hand and puts the
// tower builder in it armed with the crate's element; the crate shows
// "IdleGrabbed" and listens to the builder: once the element is built it
// removes itself, and when the builder is dropped without a build it waits
// ("Idle") to be clicked again. The build costs the element's cogs as any
// other. A locked builder leaves the hand empty but the crate still counts as
// grabbed until the builder reports a build or a drop.
//
// Removing a crate tells the dispenser that produced it (when there is one,
// and it still exists) that its crate is gone. Crates are drawn over the
// field's actors (render key | 0xC000).

#include "towerdefense/actors/Grabbable.h"
#include "towerdefense/actors/TDObject.h"
#include "towerdefense/formats/CrateTemplate.h"

#include "foundation/WeakPtr.h"

namespace TD
{
class CBombDispenser;

class CCrate : public CTDObject, public IGrabbable
{
    ZK_DECLARE_TYPE2(CCrate, CTDObject, IGrabbable)

    using CrateTemplateHandle = Engine::CTypedResourceHandle<CCrateTemplate>;

    explicit CCrate(const TemplateHandle& _Template);
    ~CCrate() override;

    // The idle state.
    void ChangeToDefaultState() override;
    // Its states' names.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    void UpdateRenderDepth() override;
    // Out of play; the dispenser is told.
    void Remove() override;
    // The hand's tool dropped, the builder armed with the crate's element.
    void Grab() override;

    bool WasGrabbed() const { return m_bGrabbed; }
    void ClearGrabbed() { m_bGrabbed = false; }
    void SetDispenser(CBombDispenser* _pDispenser);
    CBombDispenser* GetDispenser() const;
    const CrateTemplateHandle& GetCrateTemplate() const { return m_CrateTemplate; }

private:
    Base::CWeakPtr<CBombDispenser> m_pDispenser;
    CrateTemplateHandle m_CrateTemplate;
    bool m_bGrabbed = false;
};
} // namespace TD
