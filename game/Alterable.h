#pragma once

// Game::IAlterable and its two faces: what modifiers (Modifier.h) act on. An
// actor that can be altered is an IAlterable; one whose life or speed can be
// changed also offers IHasAlterableLife or IHasAlterableSpeed, which the
// modifiers of those values reach from the IAlterable they are given.

#include "foundation/TypeId.h"

namespace Game
{
class IAlterable
{
    ZK_DECLARE_ROOT_TYPE(IAlterable)

    virtual ~IAlterable() = default;
};

class IHasAlterableLife : public IAlterable
{
    ZK_DECLARE_TYPE(IHasAlterableLife, IAlterable)

    ~IHasAlterableLife() override = default;

    virtual float GetLife() const = 0;
    virtual float GetBaseLife() const = 0;
    virtual void SetLife(float _fLife) = 0;
};

class IHasAlterableSpeed : public IAlterable
{
    ZK_DECLARE_TYPE(IHasAlterableSpeed, IAlterable)

    ~IHasAlterableSpeed() override = default;

    virtual float GetSpeed() const = 0;
    virtual float GetBaseSpeed() const = 0;
    virtual void SetSpeed(float _fSpeed) = 0;
};
} // namespace Game
