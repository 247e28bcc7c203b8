#pragma once

// Engine::CVfx: a visual effect placed in the world: a figure made from its
// data's controller, playing the data's animation once or in a loop, drawn
// with its "Pivot" joint at the effect's position (its origin without such a
// joint), rotated and scaled about it by the effect's transformation.
//
// Every effect registers with the application's effects manager
// (VfxManager.h), which deletes it one manager update after it finished: a
// one-shot effect finishes when its animation ends, and every Stop finishes
// the effect, whatever it was doing (before its data loaded, while looping,
// without figure). So Stop releases the effect: its owner drops its pointer
// afterwards, or deletes the effect itself instead (the destructor takes it
// off the manager's lists).
//
// Play before the data is loaded is carried out at load; Hide or Stop before
// then cancels it. Play of loaded data with nothing to play (no figure, or no
// animation) finishes a one-shot effect at once; a looping one waits for its
// Stop. Show and Hide are hooks for subclasses that keep a drawing list; the
// base effect is drawn by whoever renders it.

#include "engine/animation/VfxData.h"
#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Event.h"
#include "foundation/Transformation.h"
#include "foundation/Uncopyable.h"

namespace Engine
{
class CCompositeController;
class CVfxManager;

class CVfx : public IRenderable, public Base::IUncopyable
{
    ZK_DECLARE_TYPE2(CVfx, IRenderable, Base::IUncopyable)

    // Registers with the application's effects manager; builds the figure now
    // when the data is loaded, else when it loads.
    explicit CVfx(const CTypedResourceHandle<CVfxData>& _Data);
    // Leaves the manager's lists and deletes the figure.
    ~CVfx() override;

    // The figure, with its "Pivot" at the position; nothing without figure.
    void Render(CRenderer& _Renderer) override;
    // Play requested := false (subclasses take the effect off their list).
    virtual void Hide();
    // Play requested := true (subclasses put the effect on their list).
    virtual void Show();

    void Play();
    // Stops the animation and finishes the effect (see above).
    void Stop();
    // The position := (x, y, 0).
    void SetPosition(const Maths::CFloat2& _vPosition);
    Maths::CTransformation& GetTransform() { return m_Transformation; }
    const Maths::CTransformation& GetTransform() const { return m_Transformation; }

    const CTypedResourceHandle<CVfxData>& GetData() const { return m_Data; }
    // Null until the data is loaded, and for data without controller.
    CCompositeController* GetFigure() const { return m_pFigure; }
    bool IsPlayRequested() const { return m_bPlayRequested; }

private:
    void OnLoaded();
    void OnAnimationEnded();
    // Queues the effect for deletion, then Hide.
    void Finish();
    static CVfxManager* GetManager();

    Maths::CTransformation m_Transformation;
    Base::CEventMemberSubscriber<CVfx, void()> m_LoadedSubscriber;
    Base::CEventMemberSubscriber<CVfx, void()> m_AnimationEndedSubscriber;
    CCompositeController* m_pFigure = nullptr;
    CTypedResourceHandle<CVfxData> m_Data;
    bool m_bPlayRequested = false;
    bool m_bWaitingForData = false;
};
} // namespace Engine
