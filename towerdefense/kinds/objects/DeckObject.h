#pragma once

// TD::CDeckObject: the base of the objects the player places from the deck
// that are not towers (bombs, mines, barrels, decoys, traps...). It files the
// object in the map's deck-object buckets when it is placed and at every move
// (the map raises DeckObjectCreated at the first registration, so a builder's
// preview is announced as soon as it is put on the map), opens and closes the
// object's life with two generic states, answers the player's tools and the
// vacuum skill, and leaves the map when it is deleted. Render key | 0x8000.
//
// Setup ("Setup"): once played, OnSetupEnded, which pops the setup state and
// leaves the object with no state; kinds that override it call the base first
// and then begin their own behaviour. Destruction ("Destroy", entered by
// Destroy): once played, Remove. Update answers false from the moment the
// object is vacuumed, so that no kind's timers run from then on; kinds that
// run only without a current state test GetCurrentState themselves.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/actors/TDActorKindState.h"
#include "towerdefense/formats/DeckObjectTemplate.h"

namespace TD
{

class CDeckObject : public CTDActorFromDeck
{
    ZK_DECLARE_TYPE(CDeckObject, CTDActorFromDeck)

    using DeckObjectTemplateHandle = Engine::CTypedResourceHandle<CDeckObjectTemplate>;

    explicit CDeckObject(const DeckObjectTemplateHandle& _Template);
    // Unregisters from the map's deck-object buckets when on a map.
    ~CDeckObject() override;

    bool Update(float _fDt) override;
    bool CanBeVacuumed() const override { return true; }
    // The tool's VisitDeckObject.
    void Accept(CPlayerSkill* _pTool) override;
    // The setup state.
    void ChangeToDefaultState() override;
    // Register with the map (at the position / the new position) when on one.
    void OnAddedToMap() override;
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    void UpdateRenderDepth() override;
    // No range overlay.
    uint32_t GetRange() const override { return 0; }
    // The being-destroyed flag, then the destruction state.
    void Destroy() override;

    // The zapper's question each frame it zaps the object: true is a hit.
    virtual bool OnZapped() { return false; }
    // Called by the setup state once "Setup" has played: pops it.
    virtual void OnSetupEnded();
    // The deck element's names, the setup state's and ListLifeAnimations.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The names that end a deck object: its destruction, the vacuum's pull.
    static void ListLifeAnimations(std::vector<Base::CString>& _Names);
};

class CDeckObjectStateParams : public CTDActorStateParams
{
    ZK_DECLARE_TYPE(CDeckObjectStateParams, CTDActorStateParams)

    explicit CDeckObjectStateParams(CDeckObject* _pDeckObject = nullptr)
        : CTDActorStateParams(_pDeckObject), m_pDeckObject(_pDeckObject)
    {
    }
    ~CDeckObjectStateParams() override = default;

    CDeckObject* m_pDeckObject = nullptr;
};

class CDeckObjectState
    : public CTDActorKindState<CDeckObject, CDeckObjectStateParams, &CDeckObjectStateParams::m_pDeckObject>
{
    ZK_DECLARE_TYPE(CDeckObjectState, CTDActorState)

    CDeckObject* GetDeckObject() const { return m_pActor; }
};

class CDeckObjectSetupState : public CDeckObjectState
{
    ZK_DECLARE_TYPE(CDeckObjectSetupState, CDeckObjectState)
    const char* GetAnimationName() const override { return "Setup"; }
    bool Update(float _fDt) override;
};

class CDeckObjectDestructionState : public CDeckObjectState
{
    ZK_DECLARE_TYPE(CDeckObjectDestructionState, CDeckObjectState)
    const char* GetAnimationName() const override { return "Destroy"; }
    bool Update(float _fDt) override;
};
} // namespace TD
