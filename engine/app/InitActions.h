#pragma once

// The engine's start-up actions (see InitAction.h). The application queues the
// first fourteen in its Init; the network manager's is queued by the game.
//
// | id | action                          | prio | depends on | makes                   |
// |  9 | CCreateSystemState              |  4   | -          | system, user folder, log|
// |  5 | CCreateMainWindowState          |  3   | 9          | main window             |
// |  6 | CCreateRendererState            |  3   | 5          | renderer                |
// |  7 | CCreateResourceManagerState     |  3   | 6          | (starts the manager)    |
// | 10 | CCreateDefaultShadersState      |  3   | 6, 7       | nothing                 |
// |  3 | CCreateInputManagerState        |  4   | 9, 5       | input manager           |
// |  1 | CCreateCommandInterpreterState  |  2   | 7          | command interpreter     |
// |  2 | CCreateDebugDisplayState        |  2   | 6          | debug display           |
// |  0 | CCreateAnimationPlayerState     |  3   | 7          | animation player        |
// | 12 | CCreateRtcPlayerState           |  3   | 7          | Rtc player              |
// | 13 | CCreateVfxManagerState          |  3   | 7          | visual effects manager  |
// |  4 | CCreateLocalizerState           |  3   | 7          | localizer               |
// |  8 | CCreateSoundPlayerState         |  3   | 7          | sound player            |
// | 14 | CLastInitAction                 |  0   | -          | hands over to main actor|
// | 11 | CCreateNetworkManagerState      |  1   | 9, 5       | network manager         |
//
// Each writes its lines on the "System" channel at the level Information
// (start line before its work, end line after its pop) and pops itself when
// its work is done, so one action runs per frame.

#include "engine/app/InitAction.h"

namespace Engine
{
// The id, priority and dependency list of an engine action.
template <int32_t Id, int32_t Priority, int32_t... Dependencies> class CEngineInitAction : public CInitAction
{
public:
    int32_t GetPriority() const override { return Priority; }
    const std::vector<int32_t>& GetDependencies() const override
    {
        static const std::vector<int32_t> s_Dependencies{Dependencies...};
        return s_Dependencies;
    }
    int32_t GetId() const override { return Id; }
};

#define ZK_ENGINE_INIT_ACTION(Class, ...)                                                                    \
    class Class : public CEngineInitAction<__VA_ARGS__>                                                      \
    {                                                                                                        \
        ZK_DECLARE_TYPE(Class, CInitAction)                                                                  \
                                                                                                             \
        bool Update(float _fDt) override;                                                                    \
    };

// Creates the system and its console, builds the user folder
// "<app data>\Corvale Studio\<window class name>\" (or takes the one of
// QUILLMOOR_USER_DIR), creates it when missing and points the log at its
// "event.log". A folder that cannot be had or made is a warning: the log then
// stays in memory and on stderr.
ZK_ENGINE_INIT_ACTION(CCreateSystemState, 9, 4)
// The system's main window with the application's title, position and size.
ZK_ENGINE_INIT_ACTION(CCreateMainWindowState, 5, 3, 9)
// The system's renderer, started with the application's size; a renderer that
// does not start throws "Cannot start Renderer". Then hides the cursor.
ZK_ENGINE_INIT_ACTION(CCreateRendererState, 6, 3, 5)
// Starts the application's resource manager; a failure is logged ("Cannot
// start resource manager") and the action runs again next frame.
ZK_ENGINE_INIT_ACTION(CCreateResourceManagerState, 7, 3, 6)
// Nothing to do: it only pops itself.
ZK_ENGINE_INIT_ACTION(CCreateDefaultShadersState, 10, 3, 6, 7)
// The system's input manager, with the application listening to its mouse,
// keyboard and focus; activates it.
ZK_ENGINE_INIT_ACTION(CCreateInputManagerState, 3, 4, 9, 5)
// Creates and starts the command interpreter, under the main actor.
ZK_ENGINE_INIT_ACTION(CCreateCommandInterpreterState, 1, 2, 7)
// Creates and starts the debug display (a failure is logged and passed over).
ZK_ENGINE_INIT_ACTION(CCreateDebugDisplayState, 2, 2, 6)
// Creates the animation player, active, under the main actor, with the
// engine's message handlers: PlaySound, Import, SetAnimation, DoEvent, Destroy.
ZK_ENGINE_INIT_ACTION(CCreateAnimationPlayerState, 0, 3, 7)
// Creates the Rtc player, active, under the main actor.
ZK_ENGINE_INIT_ACTION(CCreateRtcPlayerState, 12, 3, 7)
// Creates the visual effects manager, active, under the main actor.
ZK_ENGINE_INIT_ACTION(CCreateVfxManagerState, 13, 3, 7)
// Creates the localizer (no table, French).
ZK_ENGINE_INIT_ACTION(CCreateLocalizerState, 4, 3, 7)
// The application's sound player (CreateSoundPlayer), active, under the main
// actor; without one, the warning "Cannot start sound player" and a silent
// CNullSoundPlayer in its place (its mixer keeps the volumes).
ZK_ENGINE_INIT_ACTION(CCreateSoundPlayerState, 8, 3, 7)
// "Application Started OK"; the main actor becomes the running actor.
ZK_ENGINE_INIT_ACTION(CLastInitAction, 14, 0)
// The system's network manager, started (its result is ignored).
ZK_ENGINE_INIT_ACTION(CCreateNetworkManagerState, 11, 1, 9, 5)

#undef ZK_ENGINE_INIT_ACTION
} // namespace Engine
