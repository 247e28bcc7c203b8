// The level's set-up and tear-down (Level.h): what the level builds from its
// level data and takes down again.

#include "towerdefense/level/Level.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/Slot.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/kinds/farm/Barney.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/farm/Obstacle.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/Ship.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/Game.h"

#include "scripting/BaseScriptProgram.h"

#include "engine/app/InitAction.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptCompiler.h"
#include "engine/resources/ScriptProject.h"
#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"

namespace TD
{
namespace
{
CTD& Game()
{
    CTD* pGame = CTD::GetInstance();
    ZK_CHECK(pGame, "The level needs the game");
    return *pGame;
}

// An actor of the template through the actor manager, which must be a T (an
// actor of another kind is destroyed and fails the bad-cast check).
template <class T> T* CreateActorAs(const Engine::CResourceHandle& _Template)
{
    CTDActorManager* pManager = Game().GetActorManager();
    ZK_CHECK(pManager, "The level needs the game's actor manager");
    CTDActor* pActor = pManager->CreateActor(_Template);
    // A null actor skips the kind check and is returned as null; the callers here each test for
    // it.
    if (pActor && !pActor->IsKindOf(T::StaticTypeId()))
    {
        pManager->DestroyActor(pActor);
        Base::FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    }
    return static_cast<T*>(pActor);
}

bool Has(const CTile* _pTile, const CTileFlag& _Flag)
{
    // A null tile counts as having no flag, so after a true result the caller may use the tile
    // without a test of its own.
    return _pTile && _pTile->HasFlag(_Flag);
}

Base::CString CellName(uint8_t _uRow, uint8_t _uColumn)
{
    // uint8_t is a character type, so both values are widened to be converted as numbers: row 3,
    // column 12 gives "(3, 12)".
    return "(" + Base::ConvertToString(uint32_t(_uRow)) + ", " + Base::ConvertToString(uint32_t(_uColumn)) + ")";
}
} // namespace

// Needs the level data loaded, as the handle is dereferenced at once. The map is made first
// because the weather, the cows, the tile actors and Barney are all given it. Activation and
// LevelStarted come last, so subscribers find everything built.
void CLevel::SetUp()
{
    CLevelData& data = *m_pLevelData;

    // 1-2.
    m_pMap = new CMap(data.GetMapData(), this);
    CVUNPlayer* pPlayer = Game().GetPlayer();
    ZK_CHECK(pPlayer, "The level needs the game's player");

    // 3-6. The tools.
    if (data.GetScrapperAvailability())
        UnlockBoomer();
    if (data.GetBuildTowerAvailability() && pPlayer->GetBuildTowerTool())
        pPlayer->GetBuildTowerTool()->Unlock();
    // An implication: it holds for a level that doesn't offer the zapper, whatever its template,
    // and fails only when the zapper is offered with an invalid template. It stands before the
    // unlock so that the tool isn't unlocked without one.
    ZK_CHECK_AS(!data.GetZapperAvailability() || data.GetZapperTemplate().IsValid(),
                "!m_pLevelData->GetZapperAvailability() || (m_pLevelData->GetZapperAvailability() && "
                "m_pLevelData->GetZapperTemplate().IsValidHandle())",
                "Use zapper is specified on this map but zapper template is invalid");
    if (data.GetZapperAvailability())
        UnlockZapper();
    if (data.GetCowBellAvailability())
        UnlockCowBell();

    // 7. The sound mix.
    if (data.GetSoundMix().IsValid())
    {
        Engine::CSoundPlayer* pSoundPlayer = Game().GetSoundPlayer();
        if (pSoundPlayer && pSoundPlayer->GetSoundMixer())
            pSoundPlayer->GetSoundMixer()->LoadSoundMix(data.GetSoundMix());
    }

    // 8. The weather.
    if (data.GetWeatherEffect().IsValid())
    {
        auto* pWeather = new CVunVfx(m_pMap, data.GetWeatherEffect(), 6);
        // The member is a weak pointer, so the level doesn't keep the effect alive; TearDown has
        // to ask it for the effect again and may get null.
        m_pWeatherVfx = pWeather;
        pWeather->SetPosition(Maths::CFloat2(0.0f, 0.0f));
        pWeather->Play();
    }

    // 9. The deck.
    CDeck* pDeck = pPlayer->GetDeck();
    // The player and the deck belong to the game and outlast a level, so what an earlier level
    // left in them is emptied before this level's slots and cogs go in.
    pPlayer->ClearSlots();
    pDeck->Clear();
    // A negative size has to be raised to 0 before the cast: -1 would otherwise wrap to
    // 4294967295. The starting cogs below are clamped for the same reason.
    pDeck->SetMaxSlotCount(uint32_t(std::max(data.GetDeckSize(), 0)));
    pPlayer->ClearCogs();
    pPlayer->AddCogs(uint32_t(std::max(data.GetStartingCogsCount(), 0)));

    // 10. A slot per element the level offers; the deck takes them when it
    // holds them all.
    const CLevelData::ElementList& elements = data.GetAvailableElements();
    // All or nothing: with a maximum of 6 slots, 6 elements all go into the deck, while 7 put none
    // there and fill only the player's slots.
    const bool bAllInDeck = pDeck->GetMaxSlotCount() >= elements.size();
    for (const Engine::CTypedResourceHandle<CTDActorFromDeckTemplate>& element : elements)
    {
        CSlot slot;
        slot.SetTemplateHandle(CSlot::TemplateHandle(element));
        // An element whose template is invalid still gets a slot, with nothing but its template
        // handle set, so the player has one slot for each element.
        if (element.IsValid())
        {
            slot.SetCost(element->GetCost());
            slot.SetName(element->GetFileName().GetFileNameNoExt());
            slot.SetPreview(element->GetDeckPreview());
            slot.SetReuseTime(element->GetCoolDownDuration());
        }
        pPlayer->AddSlot(slot);
        if (bAllInDeck)
            pDeck->AddSlot(slot);
    }

    // 11. The map, beside the level.
    if (Base::CActor* pParent = GetParent())
        pParent->AddChild(m_pMap);
    // Has to come before CreateCows, which looks up the pasture of each spawn tile and fails its
    // check when there is none.
    m_pMap->BuildPastures();

    // 12.
    CreateCows();
    CreateTileActors();
    CreateBarney();
    CreateBarn();
    CreateShip();

    // 13-15.
    Activate();
    // Counted before the event is raised, so a subscriber that reads the count finds this play
    // included.
    if (m_pLevelInfo)
        ++m_pLevelInfo->m_PlayCount;
    m_EventLevelStarted.Raise();
}

void CLevel::CreateCows()
{
    const Engine::CResourceHandle& cowTemplate = m_pLevelData->GetCowTemplate();
    // Without a cow template the level has no cows, and its spawn tiles aren't checked for
    // pastures either.
    if (!cowTemplate.IsValid())
        return;
    const CTileFlag& cowSpawn = GetTileFlagCowSpawn();
    for (uint8_t uRow = 0; uRow < m_pMap->GetHeight(); ++uRow)
    {
        for (uint8_t uColumn = 0; uColumn < m_pMap->GetWidth(); ++uColumn)
        {
            if (!Has(m_pMap->GetTile(uRow, uColumn), cowSpawn))
                continue;
            CPasture* pPasture = m_pMap->GetPastureAt(uRow, uColumn);
            ZK_CHECK_AS(pPasture, "pPasture",
                        m_pLevelData->GetFileName().GetFullFileName() + ": the \"CowSpawn\" tile " +
                            CellName(uRow, uColumn) + " is not a \"Pasture\" tile");
            CCow* pCow = CreateActorAs<CCow>(cowTemplate);
            if (!pCow)
                continue;
            pCow->Activate();
            pCow->ChangeToDefaultState();
            pCow->SetMap(m_pMap);
            pCow->SetPosition(m_pMap->GetTileCenter(uRow, uColumn));
            // Cow and pasture are linked both ways; a change to one side has to be made to the
            // other too.
            pCow->SetPasture(pPasture);
            pPasture->SetOccupant(pCow);
            AddChild(pCow);
            // The cow is a child of the level and also listed here. RemoveCow and TearDown go by
            // this list, so a cow left out of it would be ignored by RemoveCow.
            m_Cows.push_back(pCow);
        }
    }
}

void CLevel::CreateTileActors()
{
    const CLevelData& data = *m_pLevelData;
    for (uint8_t uRow = 0; uRow < m_pMap->GetHeight(); ++uRow)
    {
        for (uint8_t uColumn = 0; uColumn < m_pMap->GetWidth(); ++uColumn)
        {
            // A tile gets one actor at most, from the first flag that matches in the order of the
            // tests below: a tile flagged both haystack and rock gets the haystack alone.
            CTile* pTile = m_pMap->GetTile(uRow, uColumn);
            if (Has(pTile, GetTileFlagHaystack()))
                CreateActorOnTile(*m_pMap, GetActorManager(), data.GetHaystackTemplate(), uRow, uColumn);
            else if (Has(pTile, GetTileFlagGrownMushrooms()))
            {
                CObstacle* pMushrooms =
                    CreateActorOnTile(*m_pMap, GetActorManager(), data.GetMushroomsTemplate(), uRow, uColumn);
                // The plain flag is added even if no actor was made. The plain mushrooms branch
                // doesn't run for this tile in the same pass, because the branches exclude each
                // other.
                pTile->AddFlag(GetTileFlagMushrooms());
                if (pMushrooms)
                    pMushrooms->SetLevel(0);
            }
            else if (Has(pTile, GetTileFlagMushrooms()))
                CreateActorOnTile(*m_pMap, GetActorManager(), data.GetMushroomsTemplate(), uRow, uColumn);
            else if (Has(pTile, GetTileFlagRock()))
                CreateActorOnTile(*m_pMap, GetActorManager(), data.GetRockTemplate(), uRow, uColumn);
            else if (Has(pTile, GetTileFlagPortalDummy()))
            {
                // Checked only on reaching a portal tile, so a map without portals needs no portal
                // template. A tower tile without a valid tower template is passed over silently
                // instead.
                ZK_CHECK_AS(data.GetPortalTemplate().IsValid(), "m_pLevelData->GetPortalTemplate().IsValidHandle()",
                            "Level's map is containing portals, but no template has been defined");
                CreateActorOnTile(*m_pMap, GetActorManager(), data.GetPortalTemplate(), uRow, uColumn);
            }
            else if (Has(pTile, GetTileFlagTower()) && data.GetTowerTemplate().IsValid())
            {
                CTower* pTower = CreateActorAs<CTower>(data.GetTowerTemplate());
                if (!pTower)
                    continue;
                pTower->Activate();
                pTower->SetMap(m_pMap);
                pTower->SetPosition(m_pMap->GetTileCenter(uRow, uColumn));
                pTower->ChangeToDefaultState();
                // As a child of the level, the tower is taken down with the remaining children in
                // TearDown and needs no list of its own.
                AddChild(pTower);
            }
        }
    }
}

void CLevel::CreateBarney()
{
    ZK_CHECK_AS(m_pLevelData->GetBarneyTemplate().IsValid(), "m_pLevelData->GetBarneyTemplate().IsValidHandle()",
                "Barney template is not specified for this level. \nCannot have a level without barney!");
    m_pBarney = CreateActorAs<CBarney>(m_pLevelData->GetBarneyTemplate());
    if (!m_pBarney)
        return;
    // No state is entered here, unlike for the cows and towers: Barney's default state waits until
    // the level program has run, which Update sees to.
    m_pBarney->Activate();
    m_pBarney->SetMap(m_pMap);
    m_pBarney->SetPosition(Maths::CFloat2(GetGameParam(18), GetGameParam(19)));
    // Barney goes under the main actor, not the level, so destroying the level's children doesn't
    // reach him and TearDown removes him separately.
    if (Engine::CMainActor* pMain = Game().GetRootActor())
        pMain->AddChild(m_pBarney);
}

void CLevel::CreateBarn()
{
    CLevelData& data = *m_pLevelData;
    // A barn identifier that localizes to a valid file replaces the barn data, and the replacement
    // is stored in the level data itself. If the texts aren't available or no file is found, the
    // barn data already there is used.
    if (!data.GetBarnIdentifier().IsEmpty())
    {
        const Engine::CLocalizer* pLocalizer = Game().GetLocalizer();
        if (pLocalizer && pLocalizer->AreTextsAvailable())
        {
            const Base::CFileName& file = pLocalizer->LocalizeResource(data.GetBarnIdentifier());
            if (file.IsValid() && Game().GetResourceManager())
                data.SetBarnData(Game().GetResourceManager()->LoadResource(file));
        }
    }
    if (!data.GetBarnData().IsValid())
        return;
    m_pBarn = new CBarn(data.GetBarnData(), this);
    m_pBarn->Activate();
    // Placed its own width to the left of the origin: a barn 800 wide starts at x = -800. The ship
    // is likewise placed its own height above, at a negative y.
    m_pBarn->SetPosition(Maths::CFloat2(-m_pBarn->GetSize().x, 0.0f));
}

void CLevel::CreateShip()
{
    if (!m_pLevelData->GetShipData().IsValid())
        return;
    m_pShip = new CShip(m_pLevelData->GetShipData(), this);
    m_pShip->Activate();
    m_pShip->SetPosition(Maths::CFloat2(0.0f, -m_pShip->GetSize().y));
}

void CLevel::TearDown()
{
    // SetUp's activation opens this guard and the Deactivate below closes it, so the destructor's
    // call returns here when the application has already taken the level down.
    if (!IsActive())
        return;
    // Asked for directly rather than through Game(), whose check fails without a game; the steps
    // below test the game and the player for null instead.
    CTD* pGame = CTD::GetInstance();
    CVUNPlayer* pPlayer = pGame ? pGame->GetPlayer() : nullptr;

    // 1.
    if (pPlayer)
    {
        if (CPointer* pHand = pPlayer->GetPlayerHand())
            pHand->UnregisterFromEvents();
        if (CBuildTower* pBuildTower = pPlayer->GetBuildTowerTool())
            pBuildTower->Lock();
    }
    // 2.
    if (CVunVfx* pWeather = m_pWeatherVfx.Get())
        pWeather->Stop();
    m_pWeatherVfx.Reset();
    // 3.
    if (pPlayer)
        pPlayer->Reset();
    // 4.
    std::vector<CTDActor*> actors(m_Cows.begin(), m_Cows.end());
    // No cow is destroyed twice: RemoveCow takes a cow out of the cow list when it queues it, so
    // the two lists don't share one.
    actors.insert(actors.end(), m_ActorsToDestroy.begin(), m_ActorsToDestroy.end());
    // Both lists are emptied before the first actor is destroyed, so code that runs during the
    // destruction finds no dying actor in them.
    m_Cows.clear();
    m_ActorsToDestroy.clear();
    for (CTDActor* pActor : actors)
        DestroyQueuedActor(pActor);
    // 5.
    DropCurrentAssault();
    m_uiLaunchedAssaults = 0;
    // 6.
    for (Base::CActor* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        // Every child leaves its states in this pass before DestroyAllChildren destroys the first,
        // so code run on leaving a state still finds the other children alive.
        pChild->PopAllStates();
        pChild->Deactivate();
    }
    DestroyAllChildren();
    // 7.
    PopAllStates();
    Deactivate();
    // 8.
    if (m_pBarney)
    {
        // The map may still hold Barney as a renderable, so he is taken out while both exist; the
        // map itself goes only in step 11.
        if (m_pMap)
            m_pMap->RemoveRenderable(m_pBarney);
        m_pBarney->PopAllStates();
        // Without a main actor Barney was never given a parent; the actor manager that created him
        // then destroys him.
        if (Base::CActor* pParent = m_pBarney->GetParent())
            pParent->DestroyChild(m_pBarney);
        else if (pGame && pGame->GetActorManager())
            pGame->GetActorManager()->DestroyActor(m_pBarney);
        m_pBarney = nullptr;
    }
    // 9.
    DropShip();
    DropBarn();
    // 10.
    m_ScriptProject = Engine::CTypedResourceHandle<Engine::CScriptProject>();
    // Comes after the actors have left their states, as scripted states need this program. The
    // garbage collection has to run before the release, while the program can still be used.
    if (m_pLevelProgram)
    {
        if (auto* pProgram = Base::DynamicCast<Scripting::CBaseScriptProgram>(m_pLevelProgram, false))
            pProgram->GarbageCollect();
        if (Engine::CScriptCompiler* pCompiler = pGame ? pGame->GetScriptCompiler() : nullptr)
            pCompiler->ReleaseProgram(m_pLevelProgram);
        m_pLevelProgram = nullptr;
    }
    // 11.
    if (m_pMap)
    {
        m_pMap->Activate();
        // SetUp adds the map to the level's parent if there is one, and that parent then destroys
        // it; a map without parent is deleted directly.
        if (Base::CActor* pParent = m_pMap->GetParent())
            pParent->DestroyChild(m_pMap);
        else
            delete m_pMap;
        // Cleared so that the destructor, which also destroys a map that still exists, doesn't do
        // so a second time.
        m_pMap = nullptr;
    }
    // 12.
    if (pGame && pGame->GetSoundPlayer())
        pGame->GetSoundPlayer()->StopAllSounds();
}
} // namespace TD
