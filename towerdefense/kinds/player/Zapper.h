#pragma once

// TD::CZapper: the player's beam tool. With the zapper in hand, holding the
// left button fires a beam at the pointer: every frame the topmost actor
// registered on the pointer's tile that passes its point test (cows and
// decoys never) is called back through its Accept; a tower in ice is also
// hit wherever its ice shows (the ice's point test), on its own tile and on
// the tile above, which its ice rises over. Creeps are zapped (a
// shield breaks, else the creep flashes) and, unshielded, take DPS x dt;
// towers, field objects and deck objects react in their own way; a miss
// plays the "NoInteraction" effect, a hit "Interaction" with its looped sound.
//
// The beam heats the zapper while it acts on what it points at (a creep, a
// tower, a field or deck object that reacts; never empty ground or a miss):
// one overheat level per "OverheatTime" seconds of hits; it cools one level
// per "HandCoolDownTime" seconds in hand and per "GUICoolDownTime" seconds out
// of hand (a zero time: no cooling). Passing level 2 breaks it (Broken,
// "Break"); broken, it cools evenly to nothing over "DownTime" seconds, then it
// is repaired (Repaired, heat and level 0). HeatChanged is raised whenever the heat changes. The states
// (ZapperStates.h) follow the hand and drive the cursor animations, the heat
// and the events. A broken zapper fires no beam: the break ends the beam held,
// and a press while broken does nothing until it is repaired.
//
// The look, sounds, effects and timings come from the zapper template the
// level sets; names it lacks play nothing. Effects and the trail live on the
// current level's map.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "engine/resources/ResourceHandle.h"
#include "engine/sound/SoundTrackHandle.h"

#include "foundation/WeakPtr.h"

#include <cstdint>
#include <memory>

namespace TD
{
class CMap;
class CVunTrail;
class CVunVfx;

class CZapper : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CZapper, CPlayerSkill)

    using ZapperSignature = void(CZapper*);
    using ZapperSubscriber = Base::CEventSubscriber<ZapperSignature>;
    // Kept for the subscribers written against the first form.
    using BrokenSignature = ZapperSignature;
    using BrokenSubscriber = ZapperSubscriber;
    using TemplateHandle = Engine::CTypedResourceHandle<CZapperTemplate>;

    CZapper();
    ~CZapper() override;

    bool Update(float _fDt) override;
    void Reset() override;
    void Activate() override;
    void Deactivate() override;
    void OnGrabbed() override;
    void OnDropped() override { StopZapping(); }
    void OnUsed() override { StopZapping(); }
    bool OnMouseButtonDown(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseMove(const Engine::CMouse& _Mouse, const Maths::CFloat2& _vDelta) override;
    bool OnMouseButtonUp(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    void OnAction() override;

    void VisitCreep(CCreep* _pCreep) override;
    void VisitTower(CTower* _pTower) override;
    void VisitObject(CTDObject* _pObject) override;
    void VisitTile(CTile* _pTile) override;
    void VisitDeckObject(CDeckObject* _pDeckObject) override;

    uint32_t GetOverheatLevel() const { return m_uOverheatLevel; }
    float GetHeat() const { return m_fHeat; }
    // The heat in overheat levels with their fraction (heat / "OverheatTime";
    // 0 when that time is 0): the zapper breaks once it passes 3.
    float GetHeatLevel() const;
    bool IsZapping() const { return m_bZapping; }
    bool IsHitting() const { return m_bHitting; }
    bool IsBroken() const { return m_bBroken; }
    const Maths::CFloat2& GetPointerPosition() const { return m_vPointerPosition; }

    void AddHeat(float _fAmount);
    void RemoveHeat(float _fAmount);
    void SetOverheatLevel(uint32_t _uLevel);
    void Break();
    void Repair();
    void StopZapping();
    // The animation of the name from the template becomes the cursor's (when
    // it differs); its length, or 0 (nothing changed) when the name is absent.
    float PlayAnimation(const Base::CString& _strName);
    // "Idle", "OverHeating" or "OverHeatingPlus" for levels 0 to 2; 0 beyond.
    float PlayLevelAnimation();

    // The template's entries of the name, or an empty handle.
    const Engine::CTypedResourceHandle<Engine::CSound>& GetSound(const Base::CString& _strName) const;
    const Engine::CTypedResourceHandle<Engine::CVfxData>& GetVfx(const Base::CString& _strName) const;
    const Engine::CTypedResourceHandle<Engine::CAnimation>& GetAnimation(const Base::CString& _strName) const;
    // The template, when it is set and loaded.
    const CZapperTemplate* GetTemplateData() const;

    const TemplateHandle& GetTemplate() const { return m_Template; }
    void SetTemplate(const TemplateHandle& _Template) { m_Template = _Template; }
    const Engine::CTypedResourceHandle<Engine::CAnimation>& GetCurrentAnimation() const { return m_CurrentAnimation; }
    CVunTrail* GetTrail() const { return m_pTrail.get(); }
    CVunVfx* GetInteractionEffect() const;
    CVunVfx* GetNoInteractionEffect() const;
    Engine::CSoundTrackHandle GetShotSound() const { return m_ShotSound; }
    Engine::CSoundTrackHandle GetInteractionSound() const { return m_InteractionSound; }

    ZK_EVENT_ACCESSORS(Broken, ZapperSubscriber)
    ZK_EVENT_ACCESSORS(Repaired, ZapperSubscriber)
    ZK_EVENT_ACCESSORS(OverHeatLevelChanged, ZapperSubscriber)
    ZK_EVENT_ACCESSORS(HeatChanged, ZapperSubscriber)

protected:
    // The map of the level the player plays (null without level).
    virtual CMap* GetCurrentMap() const;

private:
    void StartInteraction();
    void StartNoInteraction();
    // The heat becomes the value (at least 0), HeatChanged when it changed,
    // and the overheat level follows it.
    void SetHeat(float _fHeat);
    float GetOverheatTime() const;
    // A new effect of the name at the pointer, playing (null when absent).
    CVunVfx* PlayEffect(const Base::CString& _strName);
    static void StopEffect(Base::CWeakPtr<CVunVfx>& _pEffect);
    static void StopSound(Engine::CSoundTrackHandle& _Sound);
    Engine::CSoundTrackHandle PlaySound(const Base::CString& _strName, bool _bLoop);
    Base::CString ShotSoundName() const;
    bool IsPointerTileInside() const;

    Base::CEvent<ZapperSignature> m_EventBroken;
    Base::CEvent<ZapperSignature> m_EventRepaired;
    Base::CEvent<ZapperSignature> m_EventOverHeatLevelChanged;
    Base::CEvent<ZapperSignature> m_EventHeatChanged;
    Maths::CFloat2 m_vPointerPosition;
    uint8_t m_uPointerColumn = 0xFF;
    uint8_t m_uPointerRow = 0xFF;
    TemplateHandle m_Template;
    Engine::CTypedResourceHandle<Engine::CAnimation> m_CurrentAnimation;
    float m_fHeat = 0.0f;
    float m_fLastDt = 0.0f;
    uint32_t m_uOverheatLevel = 0;
    Engine::CSoundTrackHandle m_ShotSound;
    Engine::CSoundTrackHandle m_InteractionSound;
    Base::CWeakPtr<CVunVfx> m_pInteractionEffect;
    Base::CWeakPtr<CVunVfx> m_pNoInteractionEffect;
    std::unique_ptr<CVunTrail> m_pTrail;
    bool m_bZapping = false;
    bool m_bHitting = false;
    bool m_bBroken = false;
};
} // namespace TD
