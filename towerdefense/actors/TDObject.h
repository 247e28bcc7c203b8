#pragma once

// TD::CTDObject: the base of the things that lie on the field without being
// placed from the deck and without walking: obstacles and alien objects,
// gears and crates. It registers with its map when it is placed and at every
// move (at the new position only), answers the player's tools as a field
// object, and leaves the map when it is destroyed.
//
// Remove takes the object out of play: its states are popped, OnRemoved
// runs, and its parent destroys it (after the parent's loop when the parent
// is updating its children, otherwise at once: nothing of the object may be
// used after the call).

#include "towerdefense/actors/TDActor.h"

namespace TD
{
class CTDObject : public CTDActor
{
    ZK_DECLARE_TYPE(CTDObject, CTDActor)

    using CTDActor::CTDActor;
    // Unregisters from the map first, when there is one.
    ~CTDObject() override;

    // The tool's VisitObject.
    void Accept(CPlayerSkill* _pTool) override;
    // Registers with the map at the position.
    void OnAddedToMap() override;
    // Registers with the map at the new position.
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;

    // See the file comment. An object without parent is only emptied of its
    // states (logged): whoever holds it deletes it.
    virtual void Remove();
    // The zapper's question: true when the object reacts to the beam.
    virtual bool OnZapped() { return false; }
    // The object's last word before it is destroyed.
    virtual void OnRemoved() {}
};
} // namespace TD
