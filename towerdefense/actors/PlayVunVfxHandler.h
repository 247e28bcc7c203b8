#pragma once

// TD::CPlayVunVfxHandler: the handler of the "PlayVunVfx" animation message
// (type 6), with which an animation asks for a game effect at the animated
// actor: "PlayVunVfx <effect path>[,<layer>]" ("Front" or "Back"). When the
// animation loads, PreProcess checks the parameters and loads the effect data
// into the message; the actor that receives the message plays it
// (CTDActor::OnAnimationMessage), so Process does nothing.
//
// One or more than two parameters, or an effect that does not load, are
// content errors: failed checks with the texts of PreProcess.

#include "engine/animation/AnimationMessageHandler.h"

namespace TD
{
class CPlayVunVfxHandler : public Engine::CAnimationMessageHandler
{
    ZK_DECLARE_TYPE(CPlayVunVfxHandler, Engine::CAnimationMessageHandler)

    CPlayVunVfxHandler() : Engine::CAnimationMessageHandler(6) {}
    ~CPlayVunVfxHandler() override = default;

    // "PlayVunVfx".
    const Base::CString& GetName() const override;
    void PreProcess(Engine::CAnimationMessage* _pMessage) override;
};
} // namespace TD
