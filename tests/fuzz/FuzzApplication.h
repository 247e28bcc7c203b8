#pragma once

// The application that the engine's readers ask for while a fuzz target runs:
// an animation player with the engine's message handlers (animations resolve
// their messages with it), a first viewport of 1024 x 768 (cinematics without
// a size take it), a localizer without texts (a target that gives it texts
// takes them back before its input ends) and a renderer that keeps everything
// in memory (textures, fonts). Made at the first call, it lives as long as the
// process.

#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/app/Application.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/resources/Localizer.h"

#include "tests/fuzz/FuzzSupport.h"

namespace FuzzSupport
{
class CFuzzApplication : public Engine::CApplication
{
public:
    CFuzzApplication()
    {
        if (!m_Renderer.Init(1024, 768))
            Abort("the renderer does not start");
        m_pAnimationPlayer = new Engine::CAnimationPlayer();
        m_pAnimationPlayer->AddMessageHandler(new Engine::CPlaySoundHandler());
        m_pAnimationPlayer->AddMessageHandler(new Engine::CImportHandler());
        m_pAnimationPlayer->AddMessageHandler(new Engine::CSetAnimationHandler());
        m_pAnimationPlayer->AddMessageHandler(new Engine::CDoEventHandler());
        m_pAnimationPlayer->AddMessageHandler(new Engine::CDestroyHandler());
        m_pFirstViewport = &m_Viewport;
        m_pLocalizer = &m_Localizer;
        SetInstance(this);
    }
    ~CFuzzApplication() override
    {
        SetInstance(nullptr);
        m_pFirstViewport = nullptr;
        m_pLocalizer = nullptr;
        delete m_pAnimationPlayer;
        m_pAnimationPlayer = nullptr;
        m_Renderer.Shutdown();
    }

    // A target that runs a GUI manager sets it for its input (and null after).
    void SetGuiManager(Engine::IGuiManager* _pGuiManager) { m_pGuiManager = _pGuiManager; }

    // The one instance, made at the first call.
    static CFuzzApplication& Get()
    {
        static CFuzzApplication s_Application;
        return s_Application;
    }

private:
    Engine::CNullRenderer m_Renderer;
    Engine::CViewport m_Viewport{0, 0, 1024, 768};
    Engine::CLocalizer m_Localizer;
};
} // namespace FuzzSupport
