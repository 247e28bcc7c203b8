#pragma once

// TD::CCreepSkill: a skill (Game::CSkill) bound to the creep that owns it. The
// creep keeps its skills, updates them every frame while it lives, activates
// them when it starts walking and deletes them with itself.
//
// The kinds of skill:
//
//   freeze       fires on its cooldown: the creep plays "Skill" (the skill
//                state); at the first "DoEvent" message of its skin after that
//                every tower within game parameter 45 tiles freezes
//   riff         the same; every roadie within parameter 5 tiles goes berserk
//   shield       the same; every creep within parameter 1 tiles (its owner
//                too) gets a shield modifier over the shared data
//                "ShieldSkillModifier" (duration parameter 2)
//   vacuum       fires on its cooldown, at once: pulls every vacuumable actor
//                within parameter 28 tiles towards the creep
//   rocket jump  fired by its creep: jumps to the first rocket-jump marker of
//                the other end, in row order
//   teleporter   fired by its creep: the creep opens the portals
//
// An actor whose footprint lies on several tiles of the area gets the effect
// once per tile.

#include "game/ModifierData.h"
#include "game/Skill.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/Event.h"
#include "foundation/String.h"

#include <vector>

namespace Engine
{
class CAnimationMessage;
}

namespace TD
{
class CCreep;
class CProfessor;

class CCreepSkill : public Game::CSkill
{
    ZK_DECLARE_TYPE(CCreepSkill, Game::CSkill)

    explicit CCreepSkill(CCreep* _pCreep) : m_pCreep(_pCreep) {}
    ~CCreepSkill() override = default;

    CCreep* GetCreep() const { return m_pCreep; }
    // Appends the animations of the states the skill puts its creep in (their
    // plain names); nothing here.
    virtual void ListPlayedAnimations(std::vector<Base::CString>& /*_Names*/) const {}

private:
    CCreep* m_pCreep;
};

// A skill that fires by itself once its cooldown has run out while active.
class CCreepAutoSkill : public CCreepSkill
{
    ZK_DECLARE_TYPE(CCreepAutoSkill, CCreepSkill)

    using CCreepSkill::CCreepSkill;
    // The skill's update; ready: Trigger, true.
    bool Update(float _fDt) override;
};

// A skill whose creep plays "Skill" and whose effect waits for the next
// "DoEvent" message of the creep's skin.
class CCreepAnimatedSkill : public CCreepAutoSkill
{
    ZK_DECLARE_TYPE(CCreepAnimatedSkill, CCreepAutoSkill)

    explicit CCreepAnimatedSkill(CCreep* _pCreep);
    // Unsubscribes from the creep's skin.
    ~CCreepAnimatedSkill() override;

    // The creep enters the skill state; the skill listens to its skin.
    void Use() override;
    // The skill state's.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // A "DoEvent" message: the effect over the radius, then the skill stops
    // listening. Other messages are ignored.
    virtual void OnAnimationMessage(const Engine::CAnimationMessage& _Message);

    bool IsListening() const { return m_bSubscribed; }

protected:
    // The radius (tiles) of the effect and the effect on one tile.
    virtual float GetRadius() const = 0;
    virtual void ApplyOnTile(uint8_t _uColumn, uint8_t _uRow) = 0;

private:
    void Unsubscribe();

    Base::CEventMemberSubscriber<CCreepAnimatedSkill, void(const Engine::CAnimationMessage&)> m_Subscriber;
    bool m_bSubscribed = false;
};

class CFreezeSkill : public CCreepAnimatedSkill
{
    ZK_DECLARE_TYPE(CFreezeSkill, CCreepAnimatedSkill)

    using CCreepAnimatedSkill::CCreepAnimatedSkill;

protected:
    float GetRadius() const override;
    void ApplyOnTile(uint8_t _uColumn, uint8_t _uRow) override;
};

class CRiffSkill : public CCreepAnimatedSkill
{
    ZK_DECLARE_TYPE(CRiffSkill, CCreepAnimatedSkill)

    using CCreepAnimatedSkill::CCreepAnimatedSkill;

protected:
    float GetRadius() const override;
    void ApplyOnTile(uint8_t _uColumn, uint8_t _uRow) override;
};

class CShieldSkill : public CCreepAnimatedSkill
{
    ZK_DECLARE_TYPE(CShieldSkill, CCreepAnimatedSkill)

    using ModifierDataHandle = Engine::CTypedResourceHandle<Game::CModifierData>;

    // Takes the shared "ShieldSkillModifier" data (made empty when absent) and
    // sets its duration to game parameter 2.
    explicit CShieldSkill(CProfessor* _pProfessor);
    ~CShieldSkill() override;

    const ModifierDataHandle& GetModifierData() const { return m_ModifierData; }

protected:
    float GetRadius() const override;
    void ApplyOnTile(uint8_t _uColumn, uint8_t _uRow) override;

private:
    ModifierDataHandle m_ModifierData;
};

class CVacuumSkill : public CCreepAutoSkill
{
    ZK_DECLARE_TYPE(CVacuumSkill, CCreepAutoSkill)

    using CCreepAutoSkill::CCreepAutoSkill;
    // Pulls the vacuumable actors around the creep towards where it stands.
    void Use() override;
};

class CRocketJumpSkill : public CCreepSkill
{
    ZK_DECLARE_TYPE(CRocketJumpSkill, CCreepSkill)

    using CCreepSkill::CCreepSkill;
    // Standing on an "RJEndDummy" tile: to the first "RJStartDummy" tile;
    // elsewhere to the first "RJEndDummy" tile (rows, then columns). A map
    // without one reports it and nothing starts.
    void Use() override;
    // The jump's start, flight and landing.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
};

class CTeleporterSkill : public CCreepSkill
{
    ZK_DECLARE_TYPE(CTeleporterSkill, CCreepSkill)

    using CCreepSkill::CCreepSkill;
    // The creep enters the open-portal state.
    void Use() override;
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
};
} // namespace TD
