#pragma once

// Engine::CRtc: a real-time cinematic playing: a figure made from its data's
// controller plays the scenes' animations one after the other, each over its
// optional background (drawn in the data's frame), through its own node at
// the end of the display tree while it plays.
//
// When a scene's animation ends the next scene starts (RtcSceneEnded is
// raised); after the last one the cinematic stops, releases itself into the
// application's Rtc player (deleted at the player's next update) and raises
// RtcSceneEnded, then RtcEnded; handlers may still use it during the raise. A
// looping scene never ends by itself. Play with no scene or no figure releases
// the cinematic at once and raises RtcEnded alone.
//
// Stop neither advances nor releases: it stops the figure and goes back to
// scene 0, and a later Play starts from there. Play before the data is loaded
// is carried out at load; Stop and NextScene then only reset the scene index
// or answer false.
//
// A cinematic its owner draws itself (RemoveFromDisplayTree: the owner
// renders it) is not released by its own end: it raises its events and stops,
// and its owner releases it with CRtcPlayer::DestroyRtc.

#include "engine/animation/RtcData.h"
#include "engine/render/DisplayTree.h"
#include "engine/render/Renderable.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/Event.h"

#include <cstdint>

namespace Engine
{
class CCompositeController;

class CRtc : public IRenderable
{
    ZK_DECLARE_TYPE(CRtc, IRenderable)

    using EventSignature = void(CRtc*);
    using Subscriber = Base::CEventSubscriber<EventSignature>;

    // Builds the figure now when the data is loaded, else when it loads, and
    // adds a node (drawing nothing yet) at the end of the application's
    // display tree.
    explicit CRtc(const CTypedResourceHandle<CRtcData>& _Data);
    CRtc(const CRtc&) = delete;
    CRtc& operator=(const CRtc&) = delete;
    // Leaves the display tree and deletes the figure.
    ~CRtc() override;

    // The current scene's background over the frame (when it has one), then the figure.
    void Render(CRenderer& _Renderer) override;

    void Play();
    void Stop();
    // Steps to the next scene (clearing the imports of a CleanAtEnd scene,
    // raising RtcSceneEnded) and plays it; false on the last scene or before
    // the data is loaded.
    bool NextScene();
    bool IsLastScene() const;

    // The figure once the data and the controller data are loaded, else null.
    CCompositeController* GetSkin() const;
    // Takes the cinematic's node out of the display tree for good: its owner
    // draws it and releases it.
    void RemoveFromDisplayTree();

    ZK_EVENT_ACCESSORS(RtcEnded, Subscriber)
    ZK_EVENT_ACCESSORS(RtcSceneEnded, Subscriber)

    const CTypedResourceHandle<CRtcData>& GetData() const { return m_Data; }
    bool IsPlaying() const { return m_bPlaying; }
    uint32_t GetSceneIndex() const { return m_uSceneIndex; }
    // The node in the display tree, or null once removed.
    CDisplayNode* GetDisplayNode() const { return m_pDisplayNode; }
    // True while one of the cinematic's own operations is running (its events
    // may be being raised): the player then defers its deletion.
    bool IsBusy() const { return m_uBusy > 0; }

private:
    class CBusy;

    bool IsDataLoaded() const { return m_Data.IsValid() && m_Data->IsLoaded(); }
    void OnLoaded();
    void OnAnimationEnded();
    void StartScene();
    // Into the player's release queue, unless the owner draws it.
    void Release();
    void RaiseEnded(bool _bWithSceneEnded);
    void DeleteDisplayNode();

    Base::CEventMemberSubscriber<CRtc, void()> m_LoadedSubscriber;
    CCompositeController* m_pFigure = nullptr;
    uint32_t m_uSceneIndex = 0;
    CTypedResourceHandle<CRtcData> m_Data;
    CDisplayNode* m_pDisplayNode = nullptr;
    Base::CEventMemberSubscriber<CRtc, void()> m_AnimationEndedSubscriber;
    Base::CEvent<EventSignature> m_EventRtcEnded;
    Base::CEvent<EventSignature> m_EventRtcSceneEnded;
    bool m_bPlaying = false;
    bool m_bWaitingForData = false;
    bool m_bOwnerDrawn = false;
    uint32_t m_uBusy = 0;
};
} // namespace Engine
