/*
 * Keeps a field object's picture, position, collision tests, sounds, modifiers and states in step.
 * World and skin space are joined by one shift, position minus pivot: SetPosition writes it into
 * the transform for drawing, and the collision tests undo it before asking the template's shapes.
 * SetMap has to come before the footprint test, the scripted states and the generated actors,
 * which need the map or what is built from it. Animation messages travel from the skin through the
 * subscriber to OnAnimationMessage. The actor owns its skin and its modifiers and deletes both.
 */
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/LevelServices.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/actors/TDActorScriptedState.h"
#include "towerdefense/actors/TDActorVacuumedState.h"
#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TDActorTemplate.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/Skin.h"
#include "engine/animation/VfxData.h"
#include "engine/app/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/sound/SoundTrack.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <cmath>

namespace TD
{
namespace
{
// The type id of the "PlayVunVfx" animation message.
constexpr int32_t PlayVunVfxMessage = 6;

// The name of the actor's template, for messages.
Base::CString TemplateName(const CTDActor::TemplateHandle& _Template)
{
    return _Template.IsValid() ? _Template->GetName() : Base::CString("(none)");
}

// y + 1 truncated toward zero; values beyond 32 bits are held at the limits
// (they never come from a map).
int32_t RenderRow(float _fY)
{
    // Computed in double because converting an out-of-range value to int32_t is undefined, so the
    // limits are tested first. y = 99.7 gives 100, and y = -0.5 gives 0.
    const double dT = std::trunc(double(_fY) + 1.0);
    // Written as a negated comparison so that a NaN, which fails every ordering test, also ends
    // here instead of reaching the conversion.
    if (!(dT > -2147483648.0))
        return INT32_MIN;
    if (!(dT < 2147483647.0))
        return INT32_MAX;
    return int32_t(dT);
}
} // namespace

CTDActor::CTDActor(const TemplateHandle& _Template)
    : m_AnimationMessageSubscriber(this, &CTDActor::OnSkinMessage), m_Template(_Template)
{
    m_Transform.SetIdentity();
    m_Flash.Init(Maths::CColor(0.0f, 0.78f, 0.0f, 1.0f), 0.1f, 20.0f);
    if (m_Template.IsValid() && m_Template->GetSkin().IsValid())
    {
        m_pSkin = new Engine::CSkin(m_Template->GetSkin());
        m_pSkin->RegisterToEventAnimationMessage(&m_AnimationMessageSubscriber);
    }
    else
    {
        Base::CLogger::GetInstance().Log("The actor template \"" + TemplateName(m_Template) +
                                             "\" has no valid skin: its actor draws nothing",
                                         Base::LogLevel::Warning);
    }
}

CTDActor::~CTDActor()
{
    // Comes first, so that code reached by the steps below (stopped tracks, the map, modifier
    // destructors) already finds null in its weak pointers. The derived parts are gone by now, and
    // virtual calls resolve to this class.
    ReleaseWeakReferences();
    StopAllLoopingSounds();
    if (m_pMap)
        m_pMap->RemoveRenderable(this);
    for (Game::CModifier* pModifier : m_Modifiers)
        delete pModifier;
    m_Modifiers.clear();
    if (m_pSkin)
    {
        // The subscriber is a member of this actor, so the skin has to let go of it before either
        // of them is destroyed.
        m_pSkin->UnregisterFromEventAnimationMessage(&m_AnimationMessageSubscriber);
        delete m_pSkin;
        m_pSkin = nullptr;
    }
}

bool CTDActor::Update(float _fDt)
{
    if (!Base::CActor::Update(_fDt))
        return false;
    // Reset before the modifiers run, so that what they alter in this update starts from the base
    // values and does not pile up on the last update's result.
    ResetAlterableValues();
    for (size_t i = 0; i < m_Modifiers.size();)
    {
        Game::CModifier* pModifier = m_Modifiers[i];
        pModifier->Update(_fDt);
        // A modifier's Update may change the list, even remove and delete itself. The slot is
        // therefore compared with the pointer before the modifier is touched again, and an index
        // is used because growth would invalidate iterators.
        if (i < m_Modifiers.size() && m_Modifiers[i] == pModifier && !pModifier->IsActive())
        {
            m_Modifiers.erase(m_Modifiers.begin() + std::ptrdiff_t(i));
            delete pModifier;
            // The next modifier has moved into this slot, so the index stays. With three attached
            // and the second finished, the third is at index 1 and is handled next.
            continue;
        }
        ++i;
    }
    // Restarted before each of three updates of 0.1 s, the flash brings the time to about 0.3; the
    // first update that finds it stopped sets the time back to 0.
    if (m_Flash.IsRunning())
    {
        m_fFlashTime += _fDt;
        m_Flash.Update(_fDt);
        m_Flash.Stop();
    }
    else
    {
        m_fFlashTime = 0.0f;
    }
    return true;
}

bool CTDActor::HasCollisionData() const
{
    return m_Template.IsValid() && m_Template->GetCollisionData().IsValid();
}

Maths::CFloat2 CTDActor::GetPivotPosition() const
{
    if (!m_pSkin)
        return Maths::CFloat2();
    const Maths::CFloat3 vPivot = m_pSkin->GetPivotPosition();
    return Maths::CFloat2(vPivot.x, vPivot.y);
}

bool CTDActor::ContainsPoint(const Maths::CFloat2& _vPoint) const
{
    if (!HasCollisionData())
        return false;
    // Undoes the shift of the transform. For an actor at (100, 50) with pivot (16, 24), the world
    // point (110, 50) is tested as (26, 24) in skin space.
    return m_Template->GetCollisionData()->ContainsPoint(_vPoint - m_vPosition + GetPivotPosition());
}

bool CTDActor::IsOnPicture(const Maths::CFloat2& _vPoint) const
{
    if (!m_pSkin)
        return false;
    // The pose now, not the last drawn one: a barn or ship asks before its
    // first frame is drawn.
    const Maths::CRect rect = m_pSkin->GetPoseRect();
    // No pivot is added here, unlike in the collision tests: the pose rectangle is compared with
    // the offset from the position itself. Points on the edges count as inside.
    const Maths::CFloat2 vLocal = _vPoint - m_vPosition;
    return rect.m_Min.x <= vLocal.x && vLocal.x <= rect.m_Max.x && rect.m_Min.y <= vLocal.y && vLocal.y <= rect.m_Max.y;
}

bool CTDActor::IntersectsCircle(const Maths::CFloat2& _vCenter, float _fRadius) const
{
    if (!HasCollisionData())
        return false;
    const Maths::CFloat2 vCenter = _vCenter - m_vPosition + GetPivotPosition();
    return m_Template->GetCollisionData()->IntersectsDisk(Engine::CCollisionDisk(vCenter.x, vCenter.y, _fRadius));
}

bool CTDActor::IntersectsRect(const Maths::CRect& _Rect) const
{
    if (!HasCollisionData())
        return false;
    // The same shift as for a point, applied to the whole rectangle: plus the pivot, minus the
    // position.
    return m_Template->GetCollisionData()->IntersectsRect(_Rect.Translate(GetPivotPosition() - m_vPosition));
}

Maths::CRect CTDActor::GetBoundingBox() const
{
    if (!HasCollisionData())
        return Maths::CRect();
    return m_Template->GetCollisionData()->GetBoundingBox();
}

bool CTDActor::IntersectsWorldRect(const Maths::CRect& _Rect) const
{
    if (!HasCollisionData())
        return false;
    Maths::CRect common;
    // Tests only the footprint that SetMap built, not the separate shapes; the overlap itself is
    // not used.
    return Maths::CRect::Intersect(m_Footprint, _Rect.Translate(GetPivotPosition() - m_vPosition), common);
}

void CTDActor::UpdateRenderDepth()
{
    const uint32_t uT = uint32_t(RenderRow(m_vPosition.y));
    // Setting the high bits keeps bit 31 on for every row, so a moved actor sorts behind no key
    // below 0x80000000. The order follows y while the row lies between 0 and 8191, as only 13 bits
    // of it survive the shift. Actors in the same row get equal keys: y = 100 and y = 100.9 both
    // give 0x81940000.
    m_uRenderDepth = (uT | 0xFFFFE000u) << 18;
}

void CTDActor::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    if (_Message.m_iMessageTypeID != PlayVunVfxMessage)
        return;
    int32_t iLayer = 4;
    if (_Message.m_ParamArray.size() >= 2)
    {
        if (_Message.m_ParamArray[1] == "Front")
            iLayer = 5;
        else if (_Message.m_ParamArray[1] == "Back")
            iLayer = 3;
    }
    // The class is checked before the untyped handle is turned into an effect data handle below,
    // so a wrong resource ends in a log entry and no effect is made.
    if (!_Message.m_ResourceUsed.IsValid() ||
        !_Message.m_ResourceUsed.Get()->IsKindOf(Engine::CVfxData::StaticTypeId()))
    {
        Base::CLogger::GetInstance().Log("A PlayVunVfx message of the actor of \"" + TemplateName(m_Template) +
                                             "\" carries no effect data: nothing is played",
                                         Base::LogLevel::Error);
        return;
    }
    // The effect belongs to the effects manager once played (and to the map
    // at the level's end).
    CVunVfx* pEffect = new CVunVfx(m_pMap, Engine::CTypedResourceHandle<Engine::CVfxData>(_Message.m_ResourceUsed),
                                   iLayer);
    pEffect->SetPosition(m_vPosition);
    pEffect->Play();
}

void CTDActor::Render(Engine::CRenderer& _Renderer)
{
    if (!m_pSkin)
        return;
    // The push and pop keep the actor's transform from leaking into whatever is drawn next. The
    // return without a skin comes before the push, so the two stay paired.
    _Renderer.PushModelMatrix();
    _Renderer.SetModelMatrix(_Renderer.GetModelMatrix() * m_Transform);
    m_pSkin->Render(_Renderer);
    _Renderer.PopModelMatrix();
}

void CTDActor::RenderInMap(Engine::CRenderer& _Renderer)
{
    if (!m_pSkin)
        return;
    Engine::CMaterial* pMaterial = m_pSkin->GetMaterial().Get();
    if (pMaterial)
        pMaterial->SetFlags(2);
    // Replaces any colour given through SetColor, and white is left behind afterwards, so a colour
    // set from outside does not last through a draw by this method. The qualified Render call
    // below avoids the virtual one, which would recurse without end for a kind whose Render calls
    // this method.
    m_pSkin->SetColor(m_Flash.GetColor());
    // The picture alone: the kinds call this from their own Render.
    CTDActor::Render(_Renderer);
    m_pSkin->SetColor(Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (pMaterial)
        pMaterial->SetFlags(0);
}

void CTDActor::SetMap(CMap* _pMap)
{
    m_pMap = _pMap;
    if (m_pMap && HasCollisionData())
    {
        const Maths::CFloat2 vPivot = GetPivotPosition();
        // Starts as one tile wide and half a tile high from the pivot's y, then is clipped by each
        // collision rectangle that meets what is left; one that misses is skipped. With 80 by 80
        // tiles and pivot y 20 it starts as (0, 20) to (80, 60), and a rectangle (10, 30) to (70,
        // 100) cuts it to (10, 30) to (70, 60).
        m_Footprint = Maths::CRect(0.0f, vPivot.y, m_pMap->GetTileWidth(),
                                   vPivot.y + m_pMap->GetTileHeight() * 0.5f);
        const Engine::C2DCollisionData& collision = *m_Template->GetCollisionData();
        for (uint32_t i = 0; i < collision.GetRectCount(); ++i)
        {
            Maths::CRect common;
            if (Maths::CRect::Intersect(m_Footprint, collision.GetRect(i), common))
                m_Footprint = common;
        }
    }
    // Runs for a null map too, so an override has to check the map before using it.
    OnAddedToMap();
}

void CTDActor::SetPosition(const Maths::CFloat2& _vPosition)
{
    // Measured from the last accepted position, so a slow drift is not lost: targets 4e-7, 8e-7
    // and 1.2e-6 away from it are skipped, skipped and then applied.
    if (std::fabs(_vPosition.x - m_vPosition.x) < 1e-6f && std::fabs(_vPosition.y - m_vPosition.y) < 1e-6f)
        return;
    const Maths::CFloat2 vPivot = GetPivotPosition();
    // Puts the pivot joint on the position: position (100, 50) with pivot (16, 24) gives the
    // translation (84, 26).
    m_Transform[12] = _vPosition.x - vPivot.x;
    m_Transform[13] = _vPosition.y - vPivot.y;
    m_Transform[14] = 0.0f;
    const Maths::CFloat2 vOld = m_vPosition;
    m_vPosition = _vPosition;
    UpdateRenderDepth();
    // Raised once the position, transform and render key all agree, so subscribers and the hook
    // can read any of them from the actor.
    m_EventPositionChanged.Raise(this, vOld, _vPosition);
    OnPositionChanged(vOld, _vPosition);
}

float CTDActor::SetAnimation(const Base::CString& _strName)
{
    // Stored before the lookup, so after a miss GetAnimationName gives the missing name while the
    // skin goes on with its former animation.
    m_strAnimationName = GetVariantName(_strName);
    if (!m_Template.IsValid())
        return 0.0f;
    const Engine::CTypedResourceHandle<Engine::CAnimation>& animation = m_Template->GetAnimation(m_strAnimationName);
    if (!animation.IsValid())
        return 0.0f;
    if (m_pSkin)
    {
        if (m_pSkin->GetAnimation() != animation)
            m_pSkin->SetAnimation(animation, true);
        // Also called when the animation is unchanged, so that one halted by StopAnimation runs
        // again.
        m_pSkin->PlayAnimation(true);
    }
    else
    {
        m_UnskinnedAnimation = animation;
    }
    return animation->GetLength();
}

float CTDActor::GetAnimationLength() const
{
    const Engine::CAnimation* pAnimation =
        m_pSkin ? m_pSkin->GetAnimation().Get() : m_UnskinnedAnimation.Get();
    return pAnimation ? pAnimation->GetLength() : 0.5f;
}

void CTDActor::StopAnimation()
{
    if (m_pSkin)
        m_pSkin->StopAnimation();
}

void CTDActor::SetAnimationTime(float _fTime)
{
    if (m_pSkin)
        m_pSkin->SetAnimationTime(_fTime);
}

void CTDActor::SetColor(const Maths::CColor& _Color)
{
    if (m_pSkin)
        m_pSkin->SetColor(_Color);
}

void CTDActor::Flip()
{
    m_bFlipped = !m_bFlipped;
    Engine::CSkeleton* pSkeleton = m_pSkin ? m_pSkin->GetSkeleton() : nullptr;
    if (pSkeleton)
    {
        // Mirroring x alone would throw the picture to the other side of the origin; adding twice
        // the pivot brings it back. With a root at 0, scale 1 and pivot x 16, x = 10 becomes -10 +
        // 32 = 22 and 16 stays 16. The second flip subtracts the same amount.
        const float fFactor = m_bFlipped ? 2.0f : -2.0f;
        const float fPivotX = GetPivotPosition().x;
        Maths::CMatrix4x4& root = pSkeleton->GetRoot()->GetTransformationForChange();
        root[12] += fPivotX * fFactor;
        root[0] = -root[0];
    }
    OnFlipped();
}

void CTDActor::PlaySound(const Base::CString& _strName)
{
    if (!m_Template.IsValid())
        return;
    bool bLoop = false;
    // The variant name picks the sound, but the table below is keyed by the name as passed, so
    // StopSound finds the loop even if the variant has changed since. A name without a sound
    // returns before the table is touched, and a loop kept under it plays on.
    const CTDActorTemplate::SoundHandle& sound = m_Template->GetSound(GetVariantName(_strName), &bLoop);
    if (!sound.IsValid())
        return;
    auto it = m_LoopingSounds.find(_strName);
    if (it != m_LoopingSounds.end())
    {
        Engine::CSoundTrack* pTrack = it->second.Get();
        if (pTrack && pTrack->GetSound() == sound)
            return;
        m_LoopingSounds.erase(it);
        if (pTrack)
            pTrack->Stop(0.0f);
    }
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::CSoundPlayer* pPlayer = pApplication ? pApplication->GetSoundPlayer() : nullptr;
    if (!pPlayer)
        return;
    Engine::CSoundTrack* pTrack = pPlayer->Play(sound, bLoop, 0.0f);
    // Only loops are kept. A sound played once ends by itself, and StopSound cannot reach it.
    if (pTrack && bLoop)
        m_LoopingSounds[_strName] = pTrack->GetHandle();
}

void CTDActor::StopSound(const Base::CString& _strName)
{
    auto it = m_LoopingSounds.find(_strName);
    if (it == m_LoopingSounds.end())
        return;
    // The track is fetched before the erase, which makes the iterator invalid.
    Engine::CSoundTrack* pTrack = it->second.Get();
    m_LoopingSounds.erase(it);
    if (pTrack)
        pTrack->Stop(0.0f);
}

Engine::CSoundTrackHandle CTDActor::GetLoopingSound(const Base::CString& _strName) const
{
    auto it = m_LoopingSounds.find(_strName);
    return it == m_LoopingSounds.end() ? Engine::CSoundTrackHandle() : it->second;
}

void CTDActor::StopAllLoopingSounds()
{
    std::map<Base::CString, Engine::CSoundTrackHandle> sounds;
    // Swapped out first, so the member table is already empty while the tracks stop and the loop
    // walks a map nothing else can change.
    sounds.swap(m_LoopingSounds);
    for (auto& entry : sounds)
    {
        if (Engine::CSoundTrack* pTrack = entry.second.Get())
            pTrack->Stop(0.0f);
    }
}

// Takes ownership in every case. The caller must not use the pointer afterwards, since a duplicate
// is deleted here.
void CTDActor::AddModifier(Game::CModifier* _pModifier)
{
    if (!_pModifier)
        return;
    const Base::CString strName = _pModifier->GetDataName();
    for (Game::CModifier* pAttached : m_Modifiers)
    {
        if (pAttached->GetDataName() == strName)
        {
            pAttached->Restart();
            delete _pModifier;
            return;
        }
    }
    // Listed first: a target the modifier cannot take (a failed check) leaves
    // it listed without target.
    m_Modifiers.push_back(_pModifier);
    _pModifier->SetTarget(static_cast<Game::IAlterable*>(this));
}

bool CTDActor::HasModifier(const Base::CString& _strDataName) const
{
    const Base::CString strKey = Engine::CResourceManager::MakeKey(_strDataName);
    for (const Game::CModifier* pModifier : m_Modifiers)
    {
        if (pModifier->GetDataName() == strKey)
            return true;
    }
    return false;
}

void CTDActor::RemoveModifier(const Base::CString& _strDataName)
{
    const Base::CString strKey = Engine::CResourceManager::MakeKey(_strDataName);
    for (auto it = m_Modifiers.begin(); it != m_Modifiers.end(); ++it)
    {
        if ((*it)->GetDataName() == strKey)
        {
            Game::CModifier* pModifier = *it;
            // Taken off the list before it is deleted, so the list never holds a dead pointer
            // while the destructor runs. The loop must end here, as the iterator is no longer
            // valid.
            m_Modifiers.erase(it);
            delete pModifier;
            return;
        }
    }
}

CTDActor* CTDActor::SpawnGeneratedActor()
{
    if (!m_Template.IsValid() || !m_Template->GetGeneratedActorTemplate().IsValid())
        return nullptr;
    Base::CActor* pParent = GetParent();
    if (!pParent || !m_pMap)
    {
        Base::CLogger::GetInstance().Log("The actor of \"" + TemplateName(m_Template) +
                                             "\" has no " + (pParent ? "map" : "parent") +
                                             ": its generated actor is not made",
                                         Base::LogLevel::Warning);
        return nullptr;
    }
    ILevelServices* pLevel = GetLevelServices();
    CTDActorManager* pManager = pLevel ? pLevel->GetActorManager() : nullptr;
    ZK_CHECK(pManager != nullptr, "No actor manager to make a generated actor with");
    if (!pManager)
        return nullptr;
    CTDActor* pActor = pManager->CreateActor(m_Template->GetGeneratedActorTemplate());
    if (!pActor)
        return nullptr;
    // The map is set before the position, so OnPositionChanged can already use it, while
    // OnAddedToMap runs before the actor is moved here. The first state is entered with both in
    // place but without a parent; OnSpawned comes last, when all is set.
    pActor->Activate();
    pActor->SetMap(m_pMap);
    pActor->SetPosition(m_vPosition);
    pActor->ChangeToDefaultState();
    pParent->AddChild(pActor);
    pActor->OnSpawned();
    return pActor;
}

void CTDActor::Vacuum(const Maths::CFloat2& _vTarget)
{
    if (!IsActive())
        return;
    // Updated on every call, so a moving target is followed. The state below is entered once in
    // the actor's life, because the flag is never cleared, and while it is being entered
    // IsBeingVacuumed still answers false.
    m_vVacuumTarget = _vTarget;
    if (m_bBeingVacuumed)
        return;
    ChangeState<CTDActorVacuumedState>(CTDActorStateParams(this));
    m_bBeingVacuumed = true;
    OnVacuumed();
}

ILevelServices* CTDActor::GetLevelServices() const
{
    return m_pMap ? m_pMap->GetLevel() : nullptr;
}

Base::CString CTDActor::GetNameForMap() const
{
    return "the actor of the template \"" + (m_Template.IsValid() ? m_Template->GetName() : Base::CString()) + "\"";
}

ICreepObjective* CTDActor::GetCreepObjective()
{
    // The interface is another base of the actor's class.
    return IsKindOf(ICreepObjective::StaticTypeId()) ? dynamic_cast<ICreepObjective*>(this) : nullptr;
}

bool CTDActor::GetFieldFootprint(Maths::CRect& _Box, Maths::CFloat2& _vPivot) const
{
    if (!HasCollisionData())
        return false;
    // The box around all the collision data in skin space, not the clipped footprint of SetMap.
    // Both outputs are left untouched when the answer is false.
    _Box = GetBoundingBox();
    _vPivot = GetPivotPosition();
    return true;
}

Engine::CProgram* CTDActor::GetLevelProgram() const
{
    ILevelServices* pLevel = GetLevelServices();
    Engine::CProgram* pProgram = pLevel ? pLevel->GetScriptProgram() : nullptr;
    ZK_CHECK_AS(pProgram != nullptr, "m_pMap->GetLevel()->GetCurrentProgram()",
                "Cannot play the level without a script");
    return pProgram;
}

void CTDActor::ChangeState(const Base::CString& _strScriptClassName)
{
    // Fetched before the state stack is touched, so without a program the actor stays in its
    // present state.
    Engine::CProgram* pProgram = GetLevelProgram();
    if (!pProgram)
        return;
    ChangeState<CTDActorScriptedState>(CTDActorScriptedStateParams(_strScriptClassName, pProgram));
}

void CTDActor::PushScriptedState(const Base::CString& _strScriptClassName)
{
    Engine::CProgram* pProgram = GetLevelProgram();
    if (!pProgram)
        return;
    PushState<CTDActorScriptedState>(CTDActorScriptedStateParams(_strScriptClassName, pProgram));
}
} // namespace TD
