#pragma once

// TD::CGear: a gear lying on the field, worth cogs when the player picks it
// up. It is a field object (the map files it and raises CogGenerated when it
// is registered) and a thing the hand grabs.
//
// Its age runs from construction. Its states (GearStates.h): a spawn
// animation, then idle (alerting from AlertTime on, unless AlertTime is -1),
// despawning once LifeTime is reached; once grabbed, the "Grabbed"
// animation, the flight to the cog counter (game parameters 15 and 16) and
// "Register", which adds the gear's value to the player's cogs. Both ends
// remove the gear. Until it is grabbed the vacuum skill may take it.
// Gears are drawn over the field's actors (render key | 0xC000C000).

#include "towerdefense/actors/Grabbable.h"
#include "towerdefense/actors/TDObject.h"
#include "towerdefense/formats/GearParams.h"
#include "towerdefense/formats/GearTemplate.h"

namespace TD
{

class CGear : public CTDObject, public IGrabbable
{
    ZK_DECLARE_TYPE2(CGear, CTDObject, IGrabbable)

    using GearTemplateHandle = Engine::CTypedResourceHandle<CGearTemplate>;

    // The params are copied from the template (the defaults without one).
    explicit CGear(const GearTemplateHandle& _Template);
    ~CGear() override;

    // The field object's update, then the age grows.
    bool Update(float _fDt) override;
    bool CanBeVacuumed() const override { return m_bVacuumable; }
    // True: the map raises CogGenerated when a gear is registered.
    bool IsCog() const override { return true; }
    // The spawn-from-tower state.
    void ChangeToDefaultState() override;
    // Its states' names and the vacuum's pull.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    void UpdateRenderDepth() override;
    // Grabbed; no longer vacuumable.
    void Grab() override;

    // LifeTime <= age.
    bool IsExpired() const;
    // AlertTime is not -1 and AlertTime <= age.
    bool IsAlerting() const;
    bool WasGrabbed() const { return m_bGrabbed; }
    // Not grabbed yet, and not on its way out (fading in its despawn state,
    // or pulled off by the vacuum): only such a gear still pays its cogs
    // when it is grabbed.
    bool CanBeTaken() const;
    uint32_t GetValue() const { return m_Params.GetGearValue(); }
    const CGearParams& GetParams() const { return m_Params; }
    float GetAge() const { return m_fAge; }

private:
    CGearParams m_Params;
    float m_fAge = 0.0f;
    bool m_bGrabbed = false;
    bool m_bVacuumable = true;
};

// The field objects registered on the map that are gears.
uint32_t GetCogCount(const CMap& _Map);
} // namespace TD
