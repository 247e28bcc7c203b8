#pragma once

// TD::CPointer: the player's hand. It turns the mouse into tool use on the
// field: it holds at most one tool in hand, remembers a tool it has set aside,
// owns the default cursor, picks up gears and crates under the mouse and
// passes mouse moves and buttons to the tool in hand. The player owns it and
// forwards its frame update; the game and the level switch its input on and
// off (RegisterToEvents / UnregisterFromEvents).
//
// ToggleTool puts a tool in hand, or takes the tool in hand out of it: a
// locked tool is refused (false); otherwise whatever is in hand or set aside
// is dropped, and a tool other than the one that was in hand is grabbed and
// becomes the tool in hand (a set-aside tool counts as in hand when nothing
// else is). DropCurrentTool drops the tool in hand, then the set-aside one,
// forgets both and restores the default cursor.
//
// Hovering: while a gear or crate lies under the pointer, the tool in hand is
// set aside (Use), except a firing zapper and the tower builder; off the
// pick-up, the set-aside tool is taken back (dropped and grabbed again).
//
// Mouse: a press over a pick-up (any button) picks it up, and when a tool is
// in hand or set aside the next release that finds a tool in hand is
// swallowed. Otherwise the left button drives the tool in hand (press and
// release) and a right-button release drops it. With nothing in hand, the
// right button held over a tower shows its range overlay every frame.
//
// Positions are taken from the mouse as it reports them and used directly as
// map world coordinates; the map is the current level's.

#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/platform/HandlesMouseEvents.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/TypeId.h"
#include "foundation/Uncopyable.h"

namespace Engine
{
class CMouse;
}

namespace TD
{
class CBuildTower;
class CMap;
class CPlayerSkill;
class CTDActorFromDeck;
class CTDActorTemplate;
class CVUNPlayer;
class CWrench;
class IGrabbable;

class CPointer : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CPointer, Base::IUncopyable)

    using TemplateHandle = Engine::CTypedResourceHandle<CTDActorTemplate>;

    // The owning player (not owned).
    explicit CPointer(CVUNPlayer* _pPlayer);
    // Undoes the subscriptions, then releases the cursor handles.
    ~CPointer() override;

    // The four tools' updates (cow bell, tower builder, zapper, scrapper),
    // then the hover and the inspection of towers.
    virtual void Update(float _fDt);

    // Input on (when a level starts or the game resumes) and off: the tower
    // builder's ElementBuilt, the scrapper's Scrapped and the application's
    // mouse move, button up and button down events.
    void RegisterToEvents();
    void UnregisterFromEvents();
    bool IsSubscribed() const { return m_bSubscribed; }

    // A tool is in hand or set aside.
    bool IsUsingTool() const { return m_pToolInHand || m_pSetAsideTool; }
    void DropCurrentTool();
    bool ToggleTool(CPlayerSkill* _pTool);
    void ToggleZapper();
    void ToggleCowBell();
    void ToggleScrapper();
    // Arms the tower builder with the template: the template already armed
    // takes the builder out of hand, another one re-arms it in hand, and a
    // builder out of hand is put in hand with it.
    void ToggleBuildTower(const TemplateHandle& _Template);
    // A set-aside tool is taken back in hand.
    void RetakePreviousTool();
    // The tool in hand is used and set aside; the default cursor comes back.
    void SetAsideCurrentTool();
    // A pause: the hand drops what it holds (in hand or set aside) and keeps
    // which tool it was, and the tower builder's element; PickUpAfterPause
    // takes it back in hand as the player left it (a tool locked meanwhile
    // stays down) and follows the mouse at once from _pMouse when given.
    // DropCurrentTool forgets it.
    void PutDownForPause();
    void PickUpAfterPause(const Engine::CMouse* _pMouse);

    // The default cursor skin (set on the cursor at once) and animation.
    void SetDefaultCursor(const Base::CFileName& _File);
    void SetDefaultCursorAnim(const Base::CFileName& _File);

    // The gear or crate under the position on the current level's map, or
    // null; a gear that can no longer be taken (CGear::CanBeTaken) is
    // passed over.
    IGrabbable* FindGrabbable(const Maths::CFloat2& _vPosition) const;
    void UpdateHover();
    void UpdateInspect();

    // The application's mouse events; true when handled.
    bool OnMouseMove(const Engine::CMouse& _Mouse, const Maths::C2DVector<float>& _vDelta, bool _bFlag);
    bool OnMouseButtonUp(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton, bool _bFlag);
    bool OnMouseButtonDown(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton, bool _bFlag);

    CPlayerSkill* GetToolInHand() const { return m_pToolInHand; }
    CPlayerSkill* GetSetAsideTool() const { return m_pSetAsideTool; }
    CVUNPlayer* GetPlayer() const { return m_pPlayer; }
    const Maths::CFloat2& GetPointerPosition() const { return m_vPointerPosition; }
    const Engine::CTypedResourceHandle<Engine::CSkinData>& GetDefaultCursorSkin() const { return m_DefaultSkin; }
    const Engine::CTypedResourceHandle<Engine::CAnimation>& GetDefaultCursorAnimation() const
    {
        return m_DefaultAnimation;
    }
    bool IsSwallowingNextRelease() const { return m_bSwallowNextRelease; }

    // The map of the level the player plays, or null.
    CMap* GetCurrentMap() const;

private:
    void RestoreDefaultCursor();
    void OnElementBuilt(CBuildTower* _pTool, CTDActorFromDeck* _pElement);
    void OnScrapped(CWrench* _pTool);

    Base::CEventMemberSubscriber<CPointer, bool(const Engine::CMouse&, const Maths::C2DVector<float>&, bool)>
        m_MouseMoveSubscriber;
    Base::CEventMemberSubscriber<CPointer, bool(const Engine::CMouse&, Engine::MouseButton::Type, bool)>
        m_ButtonUpSubscriber;
    Base::CEventMemberSubscriber<CPointer, bool(const Engine::CMouse&, Engine::MouseButton::Type, bool)>
        m_ButtonDownSubscriber;
    Base::CEventMemberSubscriber<CPointer, void(CBuildTower*, CTDActorFromDeck*)> m_ElementBuiltSubscriber;
    Base::CEventMemberSubscriber<CPointer, void(CWrench*)> m_ScrappedSubscriber;
    CPlayerSkill* m_pToolInHand = nullptr;
    CPlayerSkill* m_pSetAsideTool = nullptr;
    CVUNPlayer* m_pPlayer;
    // What PutDownForPause put down, for PickUpAfterPause.
    CPlayerSkill* m_pPutDownTool = nullptr;
    TemplateHandle m_PutDownElement;
    Engine::CTypedResourceHandle<Engine::CSkinData> m_DefaultSkin;
    Engine::CTypedResourceHandle<Engine::CAnimation> m_DefaultAnimation;
    Maths::CFloat2 m_vPointerPosition;
    bool m_bSubscribed = false;
    bool m_bSwallowNextRelease = false;
    bool m_bRightButtonDown = false;
};
} // namespace TD
