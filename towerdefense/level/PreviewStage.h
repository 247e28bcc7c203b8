#pragma once

// TD::CPreviewStage: what the barn and the ship have in common. A stage plays
// the cinematic of its data, made by the application's Rtc player and taken out
// of the display tree (the stage draws it), and shows preview actors placed on
// the cinematic's marker joints. It starts at (0, 0), inactive and under no
// actor; the level's travel states move it and SetPosition raises
// PositionChanged.
//
// The kinds place their actors in their constructors, between making the
// cinematic (the base constructor) and starting it (StartRtc); their actors are
// made and destroyed through the actor manager, under no actor and on no map.

#include "towerdefense/formats/PreviewSceneData.h"

#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Event.h"
#include "foundation/Matrix4x4.h"

namespace Engine
{
class CRtc;
}

namespace TD
{
class CLevel;
class CTDActor;

class CPreviewStage : public Base::CActor, public Engine::IRenderable
{
    ZK_DECLARE_TYPE2(CPreviewStage, Base::CActor, Engine::IRenderable)

    using SceneDataHandle = Engine::CTypedResourceHandle<CPreviewSceneData>;
    using PositionChangedSignature = void(const Maths::CFloat2&);
    using PositionChangedSubscriber = Base::CEventSubscriber<PositionChangedSignature>;

    CPreviewStage(const CPreviewStage&) = delete;
    CPreviewStage& operator=(const CPreviewStage&) = delete;
    // The cinematic back to the Rtc player, unless DestroyRtc did it already.
    ~CPreviewStage() override;

    // Under the stage's transformation: the cinematic, then the actors.
    void Render(Engine::CRenderer& _Renderer) override;

    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    // The transformation becomes the translation to the position; then
    // PositionChanged.
    void SetPosition(const Maths::CFloat2& _vPosition);
    // The data's size ((0, 0) while it is not loaded).
    Maths::CFloat2 GetSize() const;
    const Maths::CMatrix4x4& GetTransform() const { return m_Transform; }
    CLevel* GetLevel() const { return m_pLevel; }
    const SceneDataHandle& GetSceneData() const { return m_SceneData; }
    Engine::CRtc* GetRtc() const { return m_pRtc; }

    ZK_EVENT_ACCESSORS(PositionChanged, PositionChangedSubscriber)

protected:
    // The cinematic made (an empty one while the data is not loaded; none
    // without Rtc player), not yet playing.
    CPreviewStage(const SceneDataHandle& _Data, CLevel* _pLevel);

    // Takes the cinematic out of the display tree and plays it.
    void StartRtc();
    // Gives the cinematic back to the Rtc player.
    void DestroyRtc();
    // The actors, in their drawing order.
    virtual void RenderActors(Engine::CRenderer& _Renderer) = 0;

    // What every preview actor does: the animation of the name from a random
    // time of the default generator; drawn as on a map; destroyed through the
    // actor manager (deleted when there is none).
    static void PlayFromRandomTime(CTDActor* _pActor, const char* _pAnimation);
    static void RenderActor(CTDActor* _pActor, Engine::CRenderer& _Renderer);
    static void DestroyActor(CTDActor* _pActor);

private:
    Base::CEvent<PositionChangedSignature> m_EventPositionChanged;
    CLevel* m_pLevel;
    SceneDataHandle m_SceneData;
    Engine::CRtc* m_pRtc = nullptr;
    Maths::CMatrix4x4 m_Transform;
    Maths::CFloat2 m_vPosition;
};
} // namespace TD
