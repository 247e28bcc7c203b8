#pragma once

// TD::CPointer: the player's hand. It holds at most one tool in hand and
// remembers a tool set aside, and updates the four tools every frame (cow
// bell, tower builder, zapper, scrapper).
//
// ToggleTool puts a tool in hand, or takes the tool in hand out of it: a
// locked tool is refused (false); otherwise whatever is in hand or set aside
// is dropped, and a tool other than the one that was in hand is grabbed and
// becomes the tool in hand. DropCurrentTool drops the tool in hand, then the
// set-aside one, and forgets both.

#include "engine/resources/ResourceHandle.h"

#include "foundation/TypeId.h"
#include "foundation/Uncopyable.h"

namespace TD
{
class CPlayerSkill;
class CTDActorFromDeckTemplate;
class CVUNPlayer;

class CPointer : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CPointer, Base::IUncopyable)

    // The owning player (not owned).
    explicit CPointer(CVUNPlayer* _pPlayer) : m_pPlayer(_pPlayer) {}
    // Undoes the subscriptions.
    ~CPointer() override;

    // The four tools' updates.
    virtual void Update(float _fDt);

    // Input on (when a level starts or the game resumes) and off.
    void RegisterToEvents();
    void UnregisterFromEvents();
    bool IsSubscribed() const { return m_bSubscribed; }

    bool ToggleTool(CPlayerSkill* _pTool);
    void DropCurrentTool();
    // The tower builder armed with the element, toggled; when it was in hand
    // with another element it stays in hand, re-armed.
    void ToggleBuildTower(const Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>& _Template);
    // A tool is in hand or set aside.
    bool IsUsingTool() const { return m_pToolInHand || m_pSetAsideTool; }
    CPlayerSkill* GetToolInHand() const { return m_pToolInHand; }
    CPlayerSkill* GetSetAsideTool() const { return m_pSetAsideTool; }
    CVUNPlayer* GetPlayer() const { return m_pPlayer; }

private:
    CPlayerSkill* m_pToolInHand = nullptr;
    CPlayerSkill* m_pSetAsideTool = nullptr;
    CVUNPlayer* m_pPlayer;
    bool m_bSubscribed = false;
};
} // namespace TD
