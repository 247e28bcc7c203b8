#pragma once

// The creep kinds that differ from the plain creep in a few operations and in
// the skill they carry (CreepSkill.h):
//
//   "Clown"         CClown           dying, overclocks every tower within game
//                                    parameter 8 tiles (unless frozen)
//   "Freeze"        CFreezer         freeze skill (cooldown parameter 44,
//                                    ready at once); walks during its skill
//   "Incognito"     CIncognito       under cover at first ("UnderCover"
//                                    animations, threat -5, template speed);
//                                    the first zap uncovers it: threat 1,
//                                    speed parameter 22, it plays "Skill"
//   "Maid"          CMaid            vacuum skill (every frame once walking)
//   "MetalHead"     CMetalGuitarist  riff skill (cooldown parameter 4); walks
//                                    during its skill
//   "Professor"     CProfessor       shield skill (cooldown parameter 0, ready
//                                    at once); walks during its skill
//   "NinjaRed"      CRedNinja        spawns its generated actor at every
//                                    "DoEvent" of its animations, not at death
//   "Roadie"        CRoadie          a riff sends it berserk once: life
//                                    parameter 6, speed parameter 7, "Berserk"
//                                    animations, no damage marks
//   "Soldier"       CSoldier         rocket-jumps once from a marker tile of
//                                    its way ("RJStartDummy" walking in,
//                                    "RJEndDummy" carrying out), then is
//                                    "Unarmed"
//   "TeleportUser"  CTeleporter      opens the closed portal it reaches
//
// Speeds read from the parameters are in tiles a second (x 77).

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/creeps/Creep.h"

namespace TD
{
class CFreezeSkill;
class CRocketJumpSkill;
class CTeleporterSkill;

class CClown : public CCreep
{
    ZK_DECLARE_TYPE(CClown, CCreep)

    explicit CClown(const CreepTemplateHandle& _Template) : CCreep(_Template) {}
    ~CClown() override = default;

    // The creep's, then the towers around overclock.
    void OnLifeDepleted() override;
};

class CFreezer : public CCreep
{
    ZK_DECLARE_TYPE(CFreezer, CCreep)

    explicit CFreezer(const CreepTemplateHandle& _Template);
    ~CFreezer() override = default;

    bool MovesDuringSkill() const override { return true; }
};

class CIncognito : public CCreep
{
    ZK_DECLARE_TYPE(CIncognito, CCreep)

    explicit CIncognito(const CreepTemplateHandle& _Template);
    ~CIncognito() override = default;

    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // Every creep's names under cover and uncovered; "Skill" as it uncovers.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // Its own base speed (no stun reading).
    float GetBaseSpeed() const override { return m_fBaseSpeed; }
    // Uncovered once.
    void OnZapped() override;

    bool IsUnderCover() const { return m_bUnderCover; }

private:
    float m_fBaseSpeed = 0.0f;
    bool m_bUnderCover = true;
};

class CMaid : public CCreep
{
    ZK_DECLARE_TYPE(CMaid, CCreep)

    explicit CMaid(const CreepTemplateHandle& _Template);
    ~CMaid() override = default;
};

class CMetalGuitarist : public CCreep
{
    ZK_DECLARE_TYPE(CMetalGuitarist, CCreep)

    explicit CMetalGuitarist(const CreepTemplateHandle& _Template);
    ~CMetalGuitarist() override = default;

    bool MovesDuringSkill() const override { return true; }
};

class CProfessor : public CCreep
{
    ZK_DECLARE_TYPE(CProfessor, CCreep)

    explicit CProfessor(const CreepTemplateHandle& _Template);
    ~CProfessor() override = default;

    bool MovesDuringSkill() const override { return true; }
};

class CRedNinja : public CCreep
{
    ZK_DECLARE_TYPE(CRedNinja, CCreep)

    explicit CRedNinja(const CreepTemplateHandle& _Template) : CCreep(_Template) {}
    ~CRedNinja() override = default;

    // The actor's, then a "DoEvent" spawns the generated actor.
    void OnAnimationMessage(const Engine::CAnimationMessage& _Message) override;
    // Nothing at death.
    void OnLifeDepleted() override {}
};

class CRoadie : public CCreep
{
    ZK_DECLARE_TYPE(CRoadie, CCreep)

    explicit CRoadie(const CreepTemplateHandle& _Template);
    ~CRoadie() override = default;

    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // Every creep's names, also berserk; "Skill" berserk.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    float GetBaseSpeed() const override { return m_fBaseSpeed; }
    bool ShowsDamage() const override { return !m_bBerserk; }

    // Once, while alive: new life and speed, and it plays its "Skill".
    void GoBerserk();
    bool IsBerserk() const { return m_bBerserk; }

private:
    float m_fBaseSpeed = 0.0f;
    bool m_bBerserk = false;
};

class CSoldier : public CCreep
{
    ZK_DECLARE_TYPE(CSoldier, CCreep)

    explicit CSoldier(const CreepTemplateHandle& _Template);
    ~CSoldier() override = default;

    // The creep's; then, still armed, the jump from a marker tile.
    bool Update(float _fDt) override;
    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // Every creep's names, also unarmed; the jump starts armed ("Skill"),
    // its flight and landing are unarmed.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    bool IsUnarmed() const { return m_bUnarmed; }
    CRocketJumpSkill* GetRocketJumpSkill() const { return m_pRocketJump; }

private:
    CRocketJumpSkill* m_pRocketJump = nullptr;
    bool m_bUnarmed = false;
};

class CTeleporter : public CCreep
{
    ZK_DECLARE_TYPE(CTeleporter, CCreep)

    explicit CTeleporter(const CreepTemplateHandle& _Template);
    ~CTeleporter() override = default;

    // The creep's; then, closer than 4 units to the centre of a portal tile
    // whose portal is closed, the teleporter skill.
    bool Update(float _fDt) override;

    CTeleporterSkill* GetTeleporterSkill() const { return m_pTeleporter; }

private:
    CTeleporterSkill* m_pTeleporter = nullptr;
};

using CClownFactory = CTDActorFactoryOf<CClown, CCreepTemplate>;
using CFreezerFactory = CTDActorFactoryOf<CFreezer, CCreepTemplate>;
using CIncognitoFactory = CTDActorFactoryOf<CIncognito, CCreepTemplate>;
using CMaidFactory = CTDActorFactoryOf<CMaid, CCreepTemplate>;
using CMetalGuitaristFactory = CTDActorFactoryOf<CMetalGuitarist, CCreepTemplate>;
using CProfessorFactory = CTDActorFactoryOf<CProfessor, CCreepTemplate>;
using CRedNinjaFactory = CTDActorFactoryOf<CRedNinja, CCreepTemplate>;
using CRoadieFactory = CTDActorFactoryOf<CRoadie, CCreepTemplate>;
using CSoldierFactory = CTDActorFactoryOf<CSoldier, CCreepTemplate>;
using CTeleporterFactory = CTDActorFactoryOf<CTeleporter, CCreepTemplate>;
} // namespace TD
