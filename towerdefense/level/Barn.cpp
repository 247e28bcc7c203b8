/*
 * Fills the barn with the elements the level offers, draws them, finds them by point, template or
 * index, and applies the selections made by scripts. The constructor fills m_Elements and the
 * destructor empties it; nothing changes the list in between, so an index keeps its meaning for
 * the life of the barn. Elements are drawn from first to last, which is why the searches by point
 * run backwards: where pictures overlap, the one drawn last wins.
 */
#include "towerdefense/level/Barn.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/PreviewScene.h"
#include "towerdefense/level/TD.h"

#include "engine/animation/Rtc.h"
#include "engine/animation/Skin.h"

#include "foundation/Assert.h"
#include "foundation/Color.h"
#include "foundation/Float3.h"
#include "foundation/Logger.h"

#include <string>

namespace TD
{
namespace
{

// Null when the game, the player or the deck is missing; the callers then leave the generator
// count alone.
CDeck* BarnPlayerDeck()
{
    CTD* pGame = CTD::GetInstance();
    CVUNPlayer* pPlayer = pGame ? pGame->GetPlayer() : nullptr;
    return pPlayer ? pPlayer->GetDeck() : nullptr;
}

// An element that is not a tower is an ordinary case here, and the answer is false.
bool IsGeneratorInBarn(const CTDActorFromDeck* _pElement)
{
    const CTower* pTower = Base::DynamicCast<CTower>(_pElement, false);
    return pTower && pTower->IsGenerator();
}
} // namespace

CBarn::CBarn(const DataHandle& _Data, CLevel* _pLevel) : CPreviewStage(_Data, _pLevel)
{
    SetUpElements();
    StartRtc();
}

CBarn::~CBarn()
{
    for (CTDActorFromDeck* pElement : m_Elements)
    {
        // Only the colour is reset; a generator counted by SelectDeckElement stays counted in the
        // player's deck.
        pElement->SetColor(Maths::colorWhite());
        DestroyActor(pElement);
    }
    m_Elements.clear();
}

void CBarn::SetUpElements()
{
    CLevel* pLevel = GetLevel();
    if (!pLevel || !pLevel->GetLevelData().IsValid())
        return;
    const CLevelData::ElementList& elements = pLevel->GetLevelData()->GetAvailableElements();
    // Every joint is there before any element is made.
    for (uint32_t i = 0; i < elements.size(); ++i)
        ZK_CHECK_AS(FindMarkerJoint(GetRtc(), i) != nullptr, "pDummy",
                    "Not enough dummies in the barn RTC for this level");
    CTDActorManager* pActors = PreviewActorManager();
    if (!pActors)
        return;
    for (uint32_t i = 0; i < elements.size(); ++i)
    {
        // An element that cannot be made is skipped, but its joint is not reused. If the second of
        // three fails, the third still stands on joint 2 while its index in m_Elements is 1.
        CTDActorFromDeck* pElement = pActors->CreateActorFromDeck(elements[i]);
        if (!pElement)
            continue;
        m_Elements.push_back(pElement);
        const Maths::CFloat3& vJoint = FindMarkerJoint(GetRtc(), i)->GetPosition();
        pElement->SetPosition(Maths::CFloat2(vJoint.x, vJoint.y));
        PlayFromRandomTime(pElement, CTDActorFromDeck::BarnAnimation);
    }
}

void CBarn::RenderActors(Engine::CRenderer& _Renderer)
{
    for (CTDActorFromDeck* pElement : m_Elements)
        RenderActor(pElement, _Renderer);
}

// Tests the picture only, so it can disagree with GetDeckElementIndexForPosition: for a point
// inside the collision shape of element 0 and on the picture of element 1, this returns element 1
// and the other returns 0.
const CTDActorFromDeck* CBarn::GetDeckElementForPosition(const Maths::CFloat2& _vPoint) const
{
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it)
        if ((*it)->IsOnPicture(_vPoint))
            return *it;
    return nullptr;
}

// Makes two full passes, so a collision hit on any element comes before a picture hit, even one on
// an element drawn later.
int CBarn::GetDeckElementIndexForPosition(const Maths::CFloat2& _vPoint) const
{
    for (int i = int(m_Elements.size()) - 1; i >= 0; --i)
        if (m_Elements[size_t(i)]->ContainsPoint(_vPoint))
            return i;
    // A tower's collision shape covers its foot; a person points anywhere on
    // its picture.
    for (int i = int(m_Elements.size()) - 1; i >= 0; --i)
        if (m_Elements[size_t(i)]->IsOnPicture(_vPoint))
            return i;
    return -1;
}

int CBarn::GetDeckElementIndexForTemplate(const ElementTemplateHandle& _Template) const
{
    for (int i = int(m_Elements.size()) - 1; i >= 0; --i)
        if (m_Elements[size_t(i)]->GetDeckTemplate() == _Template)
            return i;
    return -1;
}

const CTDActorFromDeck* CBarn::GetDeckElementForIndex(uint32_t _uIndex) const
{
    // The upper bound is enough for an unsigned index: a -1 from one of the searches arrives as
    // 4294967295 and gives null.
    return _uIndex < m_Elements.size() ? m_Elements[_uIndex] : nullptr;
}

CTDActorFromDeck* CBarn::GetElementForScript(int _iIndex, const char* _pOperation) const
{
    if (_iIndex >= 0 && size_t(_iIndex) < m_Elements.size())
        return m_Elements[size_t(_iIndex)];
    Base::CLogger::GetInstance().Log(Base::CString(std::string("CBarn::") + _pOperation + ": no deck element of index " +
                                                   std::to_string(_iIndex) + " (the barn shows " +
                                                   std::to_string(m_Elements.size()) + ")"),
                                     Base::LogLevel::Warning);
    return nullptr;
}

// Nothing records that an element is selected, so calls must be paired with UnselectDeckElement:
// selecting the same generator twice calls AddGenerator twice, and one unselect calls
// RemoveGenerator once.
void CBarn::SelectDeckElement(int _iIndex)
{
    CTDActorFromDeck* pElement = GetElementForScript(_iIndex, "SelectDeckElement");
    if (!pElement)
        return;
    pElement->SetColor(Maths::CColor(0.25f, 0.25f, 0.25f, 1.0f));
    if (IsGeneratorInBarn(pElement))
        if (CDeck* pDeck = BarnPlayerDeck())
            pDeck->AddGenerator();
}

void CBarn::UnselectDeckElement(int _iIndex)
{
    CTDActorFromDeck* pElement = GetElementForScript(_iIndex, "UnselectDeckElement");
    if (!pElement)
        return;
    pElement->SetColor(Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (IsGeneratorInBarn(pElement))
        if (CDeck* pDeck = BarnPlayerDeck())
            pDeck->RemoveGenerator();
}
} // namespace TD
