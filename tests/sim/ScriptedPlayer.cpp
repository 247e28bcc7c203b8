#include "tests/sim/ScriptedPlayer.h"

#include "tests/support/AppTestSupport.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/Pointer.h"
#include "towerdefense/actors/Slot.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/actors/TDActorFromDeckTemplate.h"
#include "towerdefense/actors/VUNPlayer.h"
#include "towerdefense/kinds/Tower.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/Map.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "ui/FadeForm.h"
#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/ScrollableFrame.h"
#include "ui/Window.h"

#include "engine/platform/KeyScanCode.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include "foundation/Buffer.h"
#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace Sim
{
namespace
{
constexpr uint32_t LeftButton = Engine::MouseButton::LeftButton;
constexpr uint32_t RightButton = Engine::MouseButton::RightButton;
// Frames a gear must lie still before it is pressed.
constexpr int GearStillFrames = 8;
// A late player's wait for a gear, in seconds.
constexpr float LateGearSeconds = 5.0f;

std::vector<std::string> SplitList(const std::string& _strText)
{
    std::vector<std::string> items;
    std::stringstream stream(_strText);
    std::string strItem;
    while (std::getline(stream, strItem, ','))
        if (!strItem.empty())
            items.push_back(strItem);
    return items;
}

std::string Number(float _fValue)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), _fValue, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

std::string CellText(int _iColumn, int _iRow)
{
    return "(" + std::to_string(_iColumn) + ", " + std::to_string(_iRow) + ")";
}

GUI::CWindow* FindWindow(const std::string& _strModule, const std::string& _strForm, const std::string& _strChild)
{
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    if (!pGui)
        return nullptr;
    GUI::CGuiModule* pModule = _strModule == "System" ? pGui->GetSystemModule()
                                                       : pGui->GetModule(Base::CCRCString(_strModule.c_str()));
    GUI::CForm* pForm = pModule ? pModule->GetForm(Base::CCRCString(_strForm.c_str())) : nullptr;
    if (!pForm || _strChild.empty())
        return pForm;
    return pForm->GetChild(Base::CCRCString(_strChild.c_str()));
}

bool IsShown(const GUI::CWindow* _pWindow)
{
    for (const GUI::CWindow* pWindow = _pWindow; pWindow; pWindow = pWindow->GetParent())
        if (!pWindow->IsVisible())
            return false;
    return _pWindow != nullptr;
}

bool Centre(const GUI::CWindow* _pWindow, float& _fX, float& _fY)
{
    if (!_pWindow)
        return false;
    const Maths::CRect rect = _pWindow->GetRect();
    _fX = (rect.m_Min.x + rect.m_Max.x) * 0.5f;
    _fY = (rect.m_Min.y + rect.m_Max.y) * 0.5f;
    return true;
}

// Not disabled and not locked (a button's states; other windows have neither).
bool TakesPress(const GUI::CWindow* _pWindow)
{
    return !_pWindow->HasState(GUI::WindowState::Disabled) && !_pWindow->HasState(GUI::WindowState::Locked);
}

bool FadeCovers()
{
    GUI::CFadeForm* pFade = GUI::GetFadeForm();
    return pFade && pFade->IsVisible();
}

TD::CVUNPlayer* Player(CLevelSim& _Sim)
{
    return _Sim.Game().GetPlayer();
}

// The HUD slot of the deck whose element has the class name, or null.
GUI::CWindow* DeckSlotOf(CLevelSim& _Sim, const std::string& _strElement)
{
    TD::CVUNPlayer* pPlayer = Player(_Sim);
    TD::CDeck* pDeck = pPlayer ? pPlayer->GetDeck() : nullptr;
    if (!pDeck)
        return nullptr;
    for (uint32_t i = 0; i < pDeck->GetSlotCount(); ++i)
    {
        const auto& element = pDeck->GetSlot(i).GetTemplate();
        if (element.IsValid() && std::string(element->GetClassName().c_str()) == _strElement)
            return FindWindow("Hud", "HudForm", "Deck" + std::to_string(i));
    }
    return nullptr;
}

uint32_t ScanCode(const std::string& _strName)
{
    if (_strName == "Escape")
        return Engine::KeyScanCode::Escape;
    if (_strName == "Return")
        return Engine::KeyScanCode::Return;
    return 0;
}
} // namespace

bool ReadPlayPlan(const std::string& _strFile, SPlayPlan& _Plan, std::string& _strError)
{
    std::ifstream file(_strFile, std::ios::binary);
    if (!file)
    {
        _strError = "cannot read " + _strFile;
        return false;
    }
    const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Base::CBuffer buffer;
    buffer.Append(strText.data(), uint32_t(strText.size()));
    Base::CStreamReader reader(buffer);
    Engine::CTvkDocument document;
    document.Read(reader);
    const Engine::CTvkNode* pRoot = document.GetRoot();
    _Plan = SPlayPlan();
    if (const Engine::CTvkNode* pGears = pRoot->FindChild("Gears"))
    {
        const std::string strGears = pGears->GetValue().c_str();
        _Plan.m_bGears = strGears == "late" || Base::ConvertToBool(pGears->GetValue());
        _Plan.m_fGearDelay = strGears == "late" ? LateGearSeconds : 0.0f;
    }
    if (const Engine::CTvkNode* pBarn = pRoot->FindChild("Barn"))
        _Plan.m_Barn = SplitList(pBarn->GetValue().c_str());
    if (const Engine::CTvkNode* pZap = pRoot->FindChild("Zap"))
        _Plan.m_ZapClasses = SplitList(pZap->GetValue().c_str());
    const Engine::CTvkNode* pActions = pRoot->FindChild("Actions");
    for (const Engine::CTvkNode* pNode = pActions ? pActions->GetFirstChild() : nullptr; pNode;
         pNode = pNode->GetNextSibling())
    {
        SPlayAction action;
        action.m_strKind = pNode->GetName().c_str();
        if (action.m_strKind != "Build" && action.m_strKind != "Zap" && action.m_strKind != "Ring" &&
            action.m_strKind != "Scrap" && action.m_strKind != "Key")
        {
            _strError = _strFile + ": unknown action " + action.m_strKind;
            return false;
        }
        if (const Engine::CTvkNode* p = pNode->FindChild("At"))
            action.m_fAt = Base::ConvertToFloat(p->GetValue());
        if (const Engine::CTvkNode* p = pNode->FindChild("Down"))
            action.m_bDown = Base::ConvertToBool(p->GetValue());
        if (const Engine::CTvkNode* p = pNode->FindChild("Wave"))
            action.m_uWave = Base::ConvertToUInt(p->GetValue());
        if (const Engine::CTvkNode* p = pNode->FindChild("Cogs"))
            action.m_uCogs = Base::ConvertToUInt(p->GetValue());
        if (const Engine::CTvkNode* p = pNode->FindChild("Element"))
            action.m_strElement = p->GetValue().c_str();
        if (const Engine::CTvkNode* p = pNode->FindChild("Seconds"))
            action.m_fSeconds = Base::ConvertToFloat(p->GetValue());
        if (const Engine::CTvkNode* p = pNode->FindChild("Code"))
            action.m_strCode = p->GetValue().c_str();
        if (const Engine::CTvkNode* p = pNode->FindChild("Tile"))
        {
            std::istringstream cell(p->GetValue().c_str());
            cell >> action.m_iColumn >> action.m_iRow;
        }
        const bool bNeedsTile = action.m_strKind != "Key";
        if ((bNeedsTile && action.m_iRow < 0) || (action.m_strKind == "Build" && action.m_strElement.empty()) ||
            (action.m_strKind == "Key" && ScanCode(action.m_strCode) == 0))
        {
            _strError = _strFile + ": the action " + action.m_strKind + " (number " +
                        std::to_string(_Plan.m_Actions.size() + 1) + ") lacks its tile, element or key";
            return false;
        }
        _Plan.m_Actions.push_back(action);
    }
    return true;
}

CScriptedPlayer::CScriptedPlayer(CLevelSim& _Sim) : m_Sim(_Sim)
{
    auto* pInput = static_cast<AppTest::CTestInputManager*>(m_Sim.Game().GetInputManager());
    pInput->m_Pump = [this](AppTest::CTestInputManager& _Input) { Pump(_Input); };
}

CScriptedPlayer::~CScriptedPlayer()
{
    if (Engine::CInputManager* pInput = m_Sim.Game().GetInputManager())
        static_cast<AppTest::CTestInputManager*>(pInput)->m_Pump = nullptr;
}

void CScriptedPlayer::SetPlan(const std::string& _strLevelFile, const SPlayPlan& _Plan)
{
    m_Plans[Base::CFileName(_strLevelFile.c_str()).GetFullFileName().c_str()] = _Plan;
}

size_t CScriptedPlayer::GetPendingActions() const
{
    return m_pPlan ? m_pPlan->m_Actions.size() - std::min(m_uNextAction, m_pPlan->m_Actions.size()) : 0;
}

// Menu steps.

void CScriptedPlayer::Click(const std::string& _strModule, const std::string& _strForm, const std::string& _strChild)
{
    Click(_strModule + "/" + _strForm + "/" + _strChild,
          [_strModule, _strForm, _strChild] { return FindWindow(_strModule, _strForm, _strChild); });
}

void CScriptedPlayer::Click(const std::string& _strWhat, const std::function<GUI::CWindow*()>& _Find)
{
    // The window must be shown and enabled, and no fade may cover the screen.
    // A window scrolled out of a list's view brings the wheel over the list
    // first, a notch a frame.
    m_Steps.push_back(
        [_Find](AppTest::CTestInputManager& _Input)
        {
            GUI::CWindow* pWindow = _Find();
            if (!(pWindow && IsShown(pWindow) && TakesPress(pWindow) && !FadeCovers()))
                return EResult::Wait;
            for (GUI::CWindow* pUp = pWindow->GetParent(); pUp; pUp = pUp->GetParent())
            {
                if (!Base::DynamicCast<GUI::CScrollableFrame>(pUp, false))
                    continue;
                float fX = 0.0f, fY = 0.0f, fListX = 0.0f, fListY = 0.0f;
                Centre(pWindow, fX, fY);
                Centre(pUp, fListX, fListY);
                const Maths::CRect view = pUp->GetRect();
                if (fY >= view.m_Min.y && fY <= view.m_Max.y)
                    break;
                _Input.GetMouse()->SetPosition(Maths::C2DVector<float>(fListX, fListY));
                _Input.GetMouse()->SetWheel(fY > view.m_Max.y ? -1.0f : 1.0f);
                return EResult::Wait;
            }
            return EResult::Done;
        });
    QueueLog(m_Steps, "Action", "Click " + _strWhat);
    QueueClickAt(m_Steps,
                 [_Find](float& _fX, float& _fY)
                 {
                     GUI::CWindow* pWindow = _Find();
                     return pWindow && Centre(pWindow, _fX, _fY);
                 });
}

void CScriptedPlayer::Type(const std::string& _strText)
{
    QueueLog(m_Steps, "Action", "Type " + _strText);
    for (char cCharacter : _strText)
        m_Steps.push_back(
            [cCharacter](AppTest::CTestInputManager& _Input)
            {
                _Input.AddCharacter(static_cast<uint8_t>(cCharacter));
                return EResult::DoneInput;
            });
}

void CScriptedPlayer::Key(uint32_t _uScanCode)
{
    QueueLog(m_Steps, "Action", "Key " + std::to_string(_uScanCode));
    m_Steps.push_back(
        [_uScanCode](AppTest::CTestInputManager& _Input)
        {
            _Input.GetKeyboard()->Press(_uScanCode);
            return EResult::DoneInput;
        });
    m_Steps.push_back(
        [_uScanCode](AppTest::CTestInputManager& _Input)
        {
            _Input.GetKeyboard()->Release(_uScanCode);
            return EResult::DoneInput;
        });
}

// Step builders.

void CScriptedPlayer::QueueMove(std::deque<Step>& _Queue, const std::function<bool(float&, float&)>& _Where)
{
    _Queue.push_back(
        [_Where](AppTest::CTestInputManager& _Input)
        {
            float fX = 0.0f, fY = 0.0f;
            if (!_Where(fX, fY))
                return EResult::Done;
            _Input.GetMouse()->SetPosition(Maths::C2DVector<float>(fX, fY));
            return EResult::DoneInput;
        });
}

void CScriptedPlayer::QueuePress(std::deque<Step>& _Queue, uint32_t _uButton)
{
    _Queue.push_back(
        [_uButton](AppTest::CTestInputManager& _Input)
        {
            _Input.GetMouse()->Press(_uButton);
            return EResult::DoneInput;
        });
}

void CScriptedPlayer::QueueRelease(std::deque<Step>& _Queue, uint32_t _uButton)
{
    _Queue.push_back(
        [_uButton](AppTest::CTestInputManager& _Input)
        {
            _Input.GetMouse()->Release(_uButton);
            return EResult::DoneInput;
        });
}

void CScriptedPlayer::QueueClickAt(std::deque<Step>& _Queue, const std::function<bool(float&, float&)>& _Where)
{
    QueueMove(_Queue, _Where);
    QueuePress(_Queue, LeftButton);
    QueueRelease(_Queue, LeftButton);
}

void CScriptedPlayer::QueueDropTool(std::deque<Step>& _Queue)
{
    CLevelSim& sim = m_Sim;
    _Queue.push_back(
        [&sim](AppTest::CTestInputManager& _Input)
        {
            TD::CVUNPlayer* pPlayer = Player(sim);
            if (!pPlayer || !pPlayer->GetPlayerHand() || !pPlayer->GetPlayerHand()->IsUsingTool())
                return EResult::Done;
            _Input.GetMouse()->Press(RightButton);
            return EResult::DoneInput;
        });
    _Queue.push_back(
        [](AppTest::CTestInputManager& _Input)
        {
            if (!_Input.GetMouse()->IsRightButtonDown())
                return EResult::Done;
            _Input.GetMouse()->Release(RightButton);
            return EResult::DoneInput;
        });
}

void CScriptedPlayer::QueueToolSlot(std::deque<Step>& _Queue, const std::string& _strTool)
{
    // The slot must be there and unlocked.
    _Queue.push_back(
        [_strTool](AppTest::CTestInputManager&)
        {
            GUI::CWindow* pSlot = FindWindow("Hud", "HudForm", _strTool);
            return pSlot && IsShown(pSlot) && TakesPress(pSlot) ? EResult::Done
                                                                                      : EResult::Wait;
        });
    QueueClickAt(_Queue, [_strTool](float& _fX, float& _fY)
                 { return Centre(FindWindow("Hud", "HudForm", _strTool), _fX, _fY); });
}

void CScriptedPlayer::QueueLog(std::deque<Step>& _Queue, const std::string& _strEvent, const std::string& _strDetails)
{
    CLevelSim& sim = m_Sim;
    _Queue.push_back(
        [&sim, _strEvent, _strDetails](AppTest::CTestInputManager&)
        {
            sim.RecordLine(_strEvent, _strDetails);
            return EResult::Done;
        });
}

void CScriptedPlayer::QueueWaitFrames(std::deque<Step>& _Queue, int _iFrames)
{
    auto pLeft = std::make_shared<int>(_iFrames);
    _Queue.push_back([pLeft](AppTest::CTestInputManager&)
                     { return (*pLeft)-- > 0 ? EResult::Wait : EResult::Done; });
}

bool CScriptedPlayer::TileCenter(int _iColumn, int _iRow, float& _fX, float& _fY) const
{
    TD::CMap* pMap = m_Sim.GetMap();
    if (!pMap || _iColumn < 0 || _iRow < 0 || _iColumn >= pMap->GetWidth() || _iRow >= pMap->GetHeight())
        return false;
    const Maths::CFloat2 vCentre = pMap->GetTileCenter(uint8_t(_iRow), uint8_t(_iColumn));
    _fX = vCentre.x;
    _fY = vCentre.y;
    return true;
}

float CScriptedPlayer::PlaySeconds() const
{
    return m_iStartStep < 0 ? -1.0f : float(m_Sim.GetStep() - m_iStartStep) / float(StepsPerSecond);
}

uint32_t CScriptedPlayer::Cogs() const
{
    TD::CVUNPlayer* pPlayer = m_Sim.Game().GetPlayer();
    return pPlayer ? pPlayer->GetCogCount() : 0u;
}

bool CScriptedPlayer::TowerDownAt(int _iColumn, int _iRow) const
{
    TD::CMap* pMap = m_Sim.GetMap();
    if (!pMap)
        return false;
    for (TD::CTDActor* pActor : pMap->GetActors())
    {
        const TD::CTower* pTower = Base::DynamicCast<TD::CTower>(pActor, false);
        if (!pTower || !pTower->IsDown())
            continue;
        const TD::CMap::TileCoordinates cell = pMap->GetTileCoordinates(pTower->GetPosition(), true);
        if (cell.first == _iColumn && cell.second == _iRow)
            return true;
    }
    return false;
}

uint32_t CScriptedPlayer::WavesCome() const
{
    TD::CLevel* pLevel = m_Sim.GetLevel();
    TD::CCreepAssault* pAssault = pLevel ? pLevel->GetCurrentAssault() : nullptr;
    if (!pAssault)
        return pLevel && pLevel->GetLaunchedAssaultCount() > 0 ? ~0u : 0u;
    return pAssault->GetNextWaveIndex();
}

// The brain: one frame's input.

void CScriptedPlayer::FollowLevel()
{
    TD::CLevel* pLevel = m_Sim.GetLevel();
    if (pLevel == m_pLevel)
    {
        if (pLevel && m_iStartStep < 0 && pLevel->IsStarted())
            m_iStartStep = m_Sim.GetStep();
        return;
    }
    m_pLevel = pLevel;
    m_LevelSteps.clear();
    m_uNextAction = 0;
    m_iRetryStep = 0;
    m_iStartStep = -1;
    m_bPreviewDone = false;
    m_PressedGears.clear();
    m_GearPositions.clear();
    m_GearStill.clear();
    m_ZappedActors.clear();
    m_pPlan = nullptr;
    if (pLevel && pLevel->GetLevelInfo())
    {
        auto found = m_Plans.find(pLevel->GetLevelInfo()->GetLevelName().GetFullFileName().c_str());
        if (found != m_Plans.end())
            m_pPlan = &found->second;
    }
}

void CScriptedPlayer::Pump(AppTest::CTestInputManager& _Input)
{
    FollowLevel();
    std::deque<Step>* pQueue = !m_Steps.empty() ? &m_Steps : &m_LevelSteps;
    if (pQueue->empty() && (!m_pLevel || !PlanNext()))
        return;
    pQueue = !m_Steps.empty() ? &m_Steps : &m_LevelSteps;
    // Steps without input go on in the same frame; one input at most.
    for (int iGuard = 0; iGuard < 64 && !pQueue->empty(); ++iGuard)
    {
        const EResult eResult = pQueue->front()(_Input);
        if (eResult == EResult::Wait)
            return;
        pQueue->pop_front();
        if (eResult == EResult::DoneInput)
            return;
    }
}

bool CScriptedPlayer::PlanNext()
{
    TD::CLevel* pLevel = m_Sim.GetLevel();
    TD::CMap* pMap = m_Sim.GetMap();
    if (!pLevel || !pMap)
        return false;

    // The previews: the barn's choice, then Start.
    GUI::CWindow* pPreview = FindWindow("Hud", "PreviewForm", "");
    if (!m_bPreviewDone && pPreview && IsShown(pPreview))
    {
        m_bPreviewDone = true;
        CLevelSim& sim = m_Sim;
        // A preview button takes presses once the travel to the ship has come
        // to rest: shown and enabled with no fade over it for a quarter of a
        // second (the fade starts a frame after the form shows).
        const auto queueRest = [this, &sim](const char* _pButton)
        {
            auto pStill = std::make_shared<int>(0);
            m_LevelSteps.push_back(
                [&sim, pStill, _pButton](AppTest::CTestInputManager&)
                {
                    GUI::CWindow* pButton = FindWindow("Hud", "PreviewForm", _pButton);
                    TD::CLevel* p = sim.GetLevel();
                    const bool bRest = pButton && IsShown(pButton) && TakesPress(pButton) && !FadeCovers() && p;
                    *pStill = bRest ? *pStill + 1 : 0;
                    return *pStill >= StepsPerSecond / 4 ? EResult::Done : EResult::Wait;
                });
        };
        // The plan's choice; without one, the barn's first element (Start
        // waits for a choice).
        std::vector<std::string> barn;
        if (m_pPlan && !m_pPlan->m_Barn.empty())
            barn = m_pPlan->m_Barn;
        else if (pLevel->IsBarnAvailable() && pLevel->GetBarn() && pLevel->GetBarn()->GetElementCount() > 0)
        {
            const TD::CTDActorFromDeck* pFirst = pLevel->GetBarn()->GetDeckElementForIndex(0);
            if (pFirst && pFirst->GetDeckTemplate().IsValid())
                barn.push_back(pFirst->GetDeckTemplate()->GetClassName().c_str());
        }
        if (!barn.empty() && pLevel->IsBarnAvailable())
        {
            queueRest("Barn");
            QueueLog(m_LevelSteps, "Action", "Click Hud/PreviewForm/Barn");
            QueueClickAt(m_LevelSteps, [](float& _fX, float& _fY)
                         { return Centre(FindWindow("Hud", "PreviewForm", "Barn"), _fX, _fY); });
            // Until the barn fills the screen.
            m_LevelSteps.push_back(
                [&sim](AppTest::CTestInputManager&)
                {
                    TD::CLevel* p = sim.GetLevel();
                    return p && p->GetBarn() && p->GetBarn()->GetPosition() == Maths::CFloat2(0.0f, 0.0f) &&
                                   !FadeCovers()
                               ? EResult::Done
                               : EResult::Wait;
                });
            QueueWaitFrames(m_LevelSteps, 8);
            for (const std::string& strElement : barn)
            {
                QueueLog(m_LevelSteps, "Action", "Barn " + strElement);
                QueueClickAt(m_LevelSteps,
                             [&sim, strElement](float& _fX, float& _fY)
                             {
                                 TD::CLevel* p = sim.GetLevel();
                                 TD::CBarn* pBarn = p ? p->GetBarn() : nullptr;
                                 if (!pBarn)
                                     return false;
                                 for (uint32_t i = 0; i < pBarn->GetElementCount(); ++i)
                                 {
                                     const TD::CTDActorFromDeck* pElement = pBarn->GetDeckElementForIndex(i);
                                     if (!pElement || !pElement->GetDeckTemplate().IsValid() ||
                                         std::string(pElement->GetDeckTemplate()->GetClassName().c_str()) !=
                                             strElement)
                                         continue;
                                     // A point of the element's own (its hit test).
                                     for (float fUp : {20.0f, 10.0f, 32.0f, 45.0f, 4.0f})
                                     {
                                         const Maths::CFloat2 vPoint =
                                             pElement->GetPosition() - Maths::CFloat2(0.0f, fUp);
                                         if (pBarn->GetDeckElementIndexForPosition(vPoint) == int(i))
                                         {
                                             _fX = vPoint.x + pBarn->GetPosition().x;
                                             _fY = vPoint.y + pBarn->GetPosition().y;
                                             return true;
                                         }
                                     }
                                 }
                                 return false;
                             });
            }
        }
        queueRest("Start");
        QueueLog(m_LevelSteps, "Action", "Click Hud/PreviewForm/Start");
        QueueClickAt(m_LevelSteps, [](float& _fX, float& _fY)
                     { return Centre(FindWindow("Hud", "PreviewForm", "Start"), _fX, _fY); });
        return true;
    }
    if (!m_pPlan || !pLevel->IsStarted() || pLevel->IsEnded() || m_iStartStep < 0)
        return false;

    // The next action of the plan, once its time and cogs have come.
    if (m_uNextAction < m_pPlan->m_Actions.size())
    {
        const SPlayAction& action = m_pPlan->m_Actions[m_uNextAction];
        // A build waits for its slot to take the press (cogs enough, reuse
        // over): gears are collected meanwhile.
        GUI::CWindow* pSlot = action.m_strKind == "Build" ? DeckSlotOf(m_Sim, action.m_strElement) : nullptr;
        const bool bSlotReady = action.m_strKind != "Build" || (pSlot && IsShown(pSlot) && TakesPress(pSlot));
        if (m_Sim.GetStep() >= m_iRetryStep && PlaySeconds() >= action.m_fAt && WavesCome() >= action.m_uWave &&
            Cogs() >= action.m_uCogs &&
            bSlotReady && (!action.m_bDown || TowerDownAt(action.m_iColumn, action.m_iRow)))
        {
            ++m_uNextAction;
            const int iColumn = action.m_iColumn;
            const int iRow = action.m_iRow;
            auto tile = [this, iColumn, iRow](float& _fX, float& _fY) { return TileCenter(iColumn, iRow, _fX, _fY); };
            QueueDropTool(m_LevelSteps);
            if (action.m_strKind == "Build")
            {
                const std::string strElement = action.m_strElement;
                CLevelSim& sim = m_Sim;
                // The slot must take the press: enabled (cogs enough) and unlocked (reused).
                m_LevelSteps.push_back(
                    [&sim, strElement](AppTest::CTestInputManager&)
                    {
                        GUI::CWindow* pSlot = DeckSlotOf(sim, strElement);
                        return pSlot && IsShown(pSlot) && TakesPress(pSlot) ? EResult::Done
                                                                                                  : EResult::Wait;
                    });
                QueueLog(m_LevelSteps, "Action", "Build " + strElement + " " + CellText(iColumn, iRow));
                // A build pays its price: when the cogs did not go down, the
                // tile did not take it (a creep stood on it): again in a second.
                auto pCogsBefore = std::make_shared<uint32_t>(0);
                m_LevelSteps.push_back(
                    [this, pCogsBefore](AppTest::CTestInputManager&)
                    {
                        *pCogsBefore = Cogs();
                        return EResult::Done;
                    });
                QueueClickAt(m_LevelSteps, [&sim, strElement](float& _fX, float& _fY)
                             { return Centre(DeckSlotOf(sim, strElement), _fX, _fY); });
                QueueMove(m_LevelSteps, tile);
                QueueClickAt(m_LevelSteps, tile);
                QueueDropTool(m_LevelSteps);
                QueueWaitFrames(m_LevelSteps, 2);
                const size_t uAction = m_uNextAction - 1;
                m_LevelSteps.push_back(
                    [this, pCogsBefore, uAction, strElement](AppTest::CTestInputManager&)
                    {
                        if (Cogs() < *pCogsBefore)
                            return EResult::Done;
                        m_Sim.RecordLine("Action", "Build " + strElement + " not taken, again later");
                        m_uNextAction = uAction;
                        m_iRetryStep = m_Sim.GetStep() + StepsPerSecond;
                        return EResult::Done;
                    });
            }
            else if (action.m_strKind == "Zap")
            {
                QueueLog(m_LevelSteps, "Action",
                         "Zap " + CellText(iColumn, iRow) + " " + Number(action.m_fSeconds) + " s");
                QueueToolSlot(m_LevelSteps, "Zapper");
                QueueMove(m_LevelSteps, tile);
                QueuePress(m_LevelSteps, LeftButton);
                QueueWaitFrames(m_LevelSteps, int(action.m_fSeconds * StepsPerSecond));
                QueueRelease(m_LevelSteps, LeftButton);
                QueueDropTool(m_LevelSteps);
            }
            else if (action.m_strKind == "Ring" || action.m_strKind == "Scrap")
            {
                QueueLog(m_LevelSteps, "Action", action.m_strKind + " " + CellText(iColumn, iRow));
                QueueToolSlot(m_LevelSteps, action.m_strKind == "Ring" ? "CowBell" : "Scrapper");
                QueueMove(m_LevelSteps, tile);
                QueueClickAt(m_LevelSteps, tile);
                QueueDropTool(m_LevelSteps);
            }
            else
            {
                QueueLog(m_LevelSteps, "Action", "Key " + action.m_strCode);
                const uint32_t uCode = ScanCode(action.m_strCode);
                m_LevelSteps.push_back(
                    [uCode](AppTest::CTestInputManager& _Input)
                    {
                        _Input.GetKeyboard()->Press(uCode);
                        return EResult::DoneInput;
                    });
                m_LevelSteps.push_back(
                    [uCode](AppTest::CTestInputManager& _Input)
                    {
                        _Input.GetKeyboard()->Release(uCode);
                        return EResult::DoneInput;
                    });
            }
            return true;
        }
    }

    // Standing orders: zap the listed classes, then collect the gears.
    if (!m_pPlan->m_ZapClasses.empty())
    {
        const std::vector<TD::CTDActor*>& actors = pMap->GetActors();
        m_ZappedActors.erase(std::remove_if(m_ZappedActors.begin(), m_ZappedActors.end(),
                                            [&actors](const void* _p)
                                            { return std::find(actors.begin(), actors.end(), _p) == actors.end(); }),
                             m_ZappedActors.end());
        for (TD::CTDActor* pActor : actors)
        {
            if (!pActor || !pActor->GetTemplate().IsValid() ||
                std::find(m_ZappedActors.begin(), m_ZappedActors.end(), pActor) != m_ZappedActors.end())
                continue;
            const std::string strClass = pActor->GetTemplate()->GetClassName().c_str();
            if (std::find(m_pPlan->m_ZapClasses.begin(), m_pPlan->m_ZapClasses.end(), strClass) ==
                m_pPlan->m_ZapClasses.end())
                continue;
            m_ZappedActors.push_back(pActor);
            const TD::CMap::TileCoordinates cell = pMap->GetTileCoordinates(pActor->GetPosition(), true);
            const int iColumn = cell.first;
            const int iRow = cell.second;
            auto tile = [this, iColumn, iRow](float& _fX, float& _fY) { return TileCenter(iColumn, iRow, _fX, _fY); };
            QueueDropTool(m_LevelSteps);
            QueueLog(m_LevelSteps, "Action", "Zap " + strClass + " " + CellText(iColumn, iRow));
            QueueToolSlot(m_LevelSteps, "Zapper");
            QueueMove(m_LevelSteps, tile);
            QueuePress(m_LevelSteps, LeftButton);
            QueueWaitFrames(m_LevelSteps, 3 * StepsPerSecond);
            QueueRelease(m_LevelSteps, LeftButton);
            QueueDropTool(m_LevelSteps);
            return true;
        }
    }
    if (m_pPlan->m_bGears)
    {
        std::vector<TD::CTDObject*> objects;
        pMap->GetAllObjects(objects);
        // Gears gone give their addresses back.
        const auto gone = [&objects](const void* _p)
        { return std::find(objects.begin(), objects.end(), _p) == objects.end(); };
        m_PressedGears.erase(std::remove_if(m_PressedGears.begin(), m_PressedGears.end(), gone), m_PressedGears.end());
        std::erase_if(m_GearPositions, [&gone](const auto& _Entry) { return gone(_Entry.first); });
        std::erase_if(m_GearStill, [&gone](const auto& _Entry) { return gone(_Entry.first); });
        for (TD::CTDObject* pObject : objects)
        {
            TD::CGear* pGear = Base::DynamicCast<TD::CGear>(pObject, false);
            if (!pGear || pGear->WasGrabbed() || pGear->IsExpired() ||
                std::find(m_PressedGears.begin(), m_PressedGears.end(), pGear) != m_PressedGears.end())
                continue;
            // Lying on the field: still for some frames.
            const std::pair<float, float> position(pGear->GetPosition().x, pGear->GetPosition().y);
            auto& known = m_GearPositions[pGear];
            int& iStill = m_GearStill[pGear];
            iStill = known == position ? iStill + 1 : 0;
            known = position;
            if (iStill < std::max(GearStillFrames, int(m_pPlan->m_fGearDelay * StepsPerSecond)))
                continue;
            m_PressedGears.push_back(pGear);
            const float fX = position.first;
            const float fY = position.second;
            QueueDropTool(m_LevelSteps);
            QueueLog(m_LevelSteps, "Action", "Gear (" + Number(fX) + ", " + Number(fY) + ")");
            QueueClickAt(m_LevelSteps, [fX, fY](float& _fX, float& _fY)
                         {
                             _fX = fX;
                             _fY = fY;
                             return true;
                         });
            return true;
        }
    }
    return false;
}
} // namespace Sim
