/*
 * Plays levels through mouse and keyboard input alone, fed to the game by Pump, which the test
 * input manager calls through its m_Pump hook. Input is queued as small steps that answer Wait,
 * Done or DoneInput: m_Steps holds the menu steps a test asks for and goes first, m_LevelSteps
 * holds the gestures the planner adds when both queues are empty. The Plan methods read the live
 * game, queue one whole gesture and note what they tried, so that the next call does not repeat
 * it. FollowLevel drops these notes and looks up the plan when the level changes, so SetPlan must
 * come before the level appears.
 */
#include "tests/sim/ScriptedPlayer.h"

#include "tests/support/AppTestSupport.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/Slot.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Zapper.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/CreepAssault.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/ModifierData.h"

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
#include <cmath>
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
// Seconds a gear must lie still before it is pressed.
constexpr double GearStillSeconds = 0.125;
// The retried build's wait, its give-up, the ice's re-zap and the zap's
// repeat, in seconds.
constexpr double RetrySeconds = 1.0;
// Counted from the first try of one build: with a retry about a second after each refusal, a build
// first tried at 30 s is given up at the first refusal from 50 s on.
constexpr double GiveUpSeconds = 20.0;
// Counted from the planning of the zap, not from its end. The beam on ice is itself held for 3 s,
// so a tower still frozen afterwards can be zapped again almost at once, while other targets get a
// 2 s beam and then a pause, 8 s from one zap to the next.
constexpr double IceRezapSeconds = 3.0;
constexpr double ZapRepeatSeconds = 8.0;
// A preview button is pressed once it has been at rest that long.
constexpr float PreviewRestSeconds = 0.25f;
// A late player's wait for a gear, in seconds.
constexpr float LateGearSeconds = 5.0f;
// A player reacting late still presses a gear this long before its life
// ends, in seconds.
constexpr double GearReachSeconds = 1.5;

// Empty items are dropped, so "A,,B" gives A and B and an empty text gives an empty list. Spaces
// are kept: "A, B" gives " B", which would not equal the class name "B", so plans write their
// lists without spaces.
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

// to_chars does not look at the locale, so the decimal sign is a point everywhere and logs can be
// compared as text. 12.34 gives "12.3".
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

// Null when the manager, the module, the form or the child is not there, and the form itself for
// an empty child name. Steps call it anew in the frame they run and keep no window from one frame
// to the next, so a form that was closed or rebuilt meanwhile is no danger to them.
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

// A window counts as shown when it and its whole chain of parents are visible: a visible button on
// a hidden form is not shown. Null is not shown either, as the loop is then skipped and the last
// line gives false.
bool IsShown(const GUI::CWindow* _pWindow)
{
    for (const GUI::CWindow* pWindow = _pWindow; pWindow; pWindow = pWindow->GetParent())
        if (!pWindow->IsVisible())
            return false;
    return _pWindow != nullptr;
}

// The middle of the window's rectangle, so (10, 20) to (50, 40) gives (30, 30). On null the
// outputs stay as they were and the caller has no point to move to.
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
    // The window must not be null. The callers test IsShown first, which is false for null, and
    // that order has to stay.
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
    // The deck's slot i is drawn by the HUD window "Deck" + i, so the index found in the deck
    // names the window. With the same element in two slots the first one is used.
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

// A point of the barn's element of the class name that its own hit test
// takes, on the screen; false when there is none.
bool BarnElementPoint(CLevelSim& _Sim, const std::string& _strElement, float& _fX, float& _fY)
{
    TD::CLevel* pLevel = _Sim.GetLevel();
    TD::CBarn* pBarn = pLevel ? pLevel->GetBarn() : nullptr;
    if (!pBarn)
        return false;
    for (uint32_t i = 0; i < pBarn->GetElementCount(); ++i)
    {
        const TD::CTDActorFromDeck* pElement = pBarn->GetDeckElementForIndex(i);
        if (!pElement || !pElement->GetDeckTemplate().IsValid() ||
            std::string(pElement->GetDeckTemplate()->GetClassName().c_str()) != _strElement)
            continue;
        // The offsets go up from the element's position, as y grows downward. A point counts when
        // the barn's own hit test answers with this very index, so a neighbour drawn over it is
        // not clicked by mistake. The test works in the barn's coordinates; the barn's position is
        // added afterwards to get the screen point.
        for (float fUp : {20.0f, 10.0f, 32.0f, 45.0f, 4.0f})
        {
            const Maths::CFloat2 vPoint = pElement->GetPosition() - Maths::CFloat2(0.0f, fUp);
            if (pBarn->GetDeckElementIndexForPosition(vPoint) == int(i))
            {
                _fX = vPoint.x + pBarn->GetPosition().x;
                _fY = vPoint.y + pBarn->GetPosition().y;
                return true;
            }
        }
    }
    return false;
}

// 0 stands for an unknown name, and ReadPlayPlan refuses a Key action on it.
uint32_t ScanCode(const std::string& _strName)
{
    if (_strName == "Escape")
        return Engine::KeyScanCode::Escape;
    if (_strName == "Return")
        return Engine::KeyScanCode::Return;
    return 0;
}
} // namespace

// A file that cannot be read leaves _Plan as it was. After that _Plan is cleared and filled as the
// nodes are read, so on a later error it holds a part of the file and must not be played. Missing
// nodes keep the defaults of SPlayPlan and SPlayAction.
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
        // "late" turns the gears on and sets the 5 s delay; other values are read as a bool, with
        // no delay.
        _Plan.m_bGears = strGears == "late" || Base::ConvertToBool(pGears->GetValue());
        _Plan.m_fGearDelay = strGears == "late" ? LateGearSeconds : 0.0f;
    }
    if (const Engine::CTvkNode* pBarn = pRoot->FindChild("Barn"))
        _Plan.m_Barn = SplitList(pBarn->GetValue().c_str());
    if (const Engine::CTvkNode* pZap = pRoot->FindChild("Zap"))
        _Plan.m_ZapClasses = SplitList(pZap->GetValue().c_str());
    if (const Engine::CTvkNode* pMend = pRoot->FindChild("Mend"))
        _Plan.m_strMend = pMend->GetValue().c_str();
    if (const Engine::CTvkNode* pSpend = pRoot->FindChild("Spend"))
        _Plan.m_Spend = SplitList(pSpend->GetValue().c_str());
    if (const Engine::CTvkNode* pAuto = pRoot->FindChild("Auto"))
    {
        _Plan.m_strAuto = pAuto->GetValue().c_str();
        // A node with an empty value is refused as well. A plan without a policy leaves the node
        // out.
        if (_Plan.m_strAuto != "cheapest" && _Plan.m_strAuto != "greedy" && _Plan.m_strAuto != "thoughtless")
        {
            _strError = _strFile + ": Auto " + _Plan.m_strAuto + " is no policy (cheapest, greedy, thoughtless)";
            return false;
        }
    }
    const Engine::CTvkNode* pActions = pRoot->FindChild("Actions");
    for (const Engine::CTvkNode* pNode = pActions ? pActions->GetFirstChild() : nullptr; pNode;
         pNode = pNode->GetNextSibling())
    {
        SPlayAction action;
        action.m_strKind = pNode->GetName().c_str();
        // Checked here because PlanAction treats what is neither Build, Zap, Ring nor Scrap as a
        // Key.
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
            // Column first, then row, parted by white space: "5 3" is column 5, row 3. The game's
            // map calls take the row first, so the two must be kept apart with care.
            std::istringstream cell(p->GetValue().c_str());
            cell >> action.m_iColumn >> action.m_iRow;
        }
        const bool bNeedsTile = action.m_strKind != "Key";
        if ((bNeedsTile && action.m_iRow < 0) || (action.m_strKind == "Build" && action.m_strElement.empty()) ||
            (action.m_strKind == "Key" && ScanCode(action.m_strCode) == 0))
        {
            // The action is not in the list yet, so its number counted from 1 is the size plus 1:
            // after two good actions the third is reported as number 3.
            _strError = _strFile + ": the action " + action.m_strKind + " (number " +
                        std::to_string(_Plan.m_Actions.size() + 1) + ") lacks its tile, element or key";
            return false;
        }
        _Plan.m_Actions.push_back(action);
    }
    return true;
}

// A copy that plays without the zapper, the bell and the mending element; this plan is unchanged.
// Builds, scraps and keys stay, in their order.
SPlayPlan SPlayPlan::WithoutTools() const
{
    SPlayPlan plan = *this;
    plan.m_ZapClasses.clear();
    plan.m_strMend.clear();
    std::erase_if(plan.m_Actions, [](const SPlayAction& _Action)
                  { return _Action.m_strKind == "Zap" || _Action.m_strKind == "Ring"; });
    return plan;
}

SPlayPlan SPlayPlan::Without(const std::string& _strElement) const
{
    SPlayPlan plan = *this;
    std::erase(plan.m_Barn, _strElement);
    std::erase(plan.m_Spend, _strElement);
    std::erase(plan.m_ZapClasses, _strElement);
    if (plan.m_strMend == _strElement)
        plan.m_strMend.clear();
    // Its builds, and the builds on the tiles it made room on (a drilled rock).
    std::set<std::pair<int, int>> tiles;
    // The list is walked from the front and tiles fills up on the way, so a build goes if the
    // element was built on its tile earlier in the list. With A, Drill and B on the tile (2, 3),
    // leaving out Drill keeps A and drops Drill and B. The set is captured by reference because
    // the algorithm may copy the lambda, and the copies must share it.
    std::erase_if(plan.m_Actions,
                  [&_strElement, &tiles](const SPlayAction& _Action)
                  {
                      if (_Action.m_strKind != "Build")
                          return false;
                      const std::pair<int, int> tile(_Action.m_iColumn, _Action.m_iRow);
                      if (_Action.m_strElement == _strElement)
                          tiles.insert(tile);
                      return tiles.count(tile) > 0;
                  });
    return plan;
}

CScriptedPlayer::CScriptedPlayer(CLevelSim& _Sim) : m_Sim(_Sim)
{
    // The game's input manager must be the test's own kind, as the cast does not check it. The
    // hook keeps this, so the player must stay at its address while it is installed.
    auto* pInput = static_cast<AppTest::CTestInputManager*>(m_Sim.Game().GetInputManager());
    pInput->m_Pump = [this](AppTest::CTestInputManager& _Input) { Pump(_Input); };
}

CScriptedPlayer::~CScriptedPlayer()
{
    // Without this the manager would go on calling a destroyed player. The game may have no input
    // manager left by now, but the simulator itself must still be alive.
    if (Engine::CInputManager* pInput = m_Sim.Game().GetInputManager())
        static_cast<AppTest::CTestInputManager*>(pInput)->m_Pump = nullptr;
}

void CScriptedPlayer::SetPlan(const std::string& _strLevelFile, const SPlayPlan& _Plan)
{
    // The key is the name GetFullFileName gives, here and in FollowLevel alike, so both must go on
    // deriving it the same way. A second plan for the same level replaces the first.
    m_Plans[Base::CFileName(_strLevelFile.c_str()).GetFullFileName().c_str()] = _Plan;
}

size_t CScriptedPlayer::GetPendingActions() const
{
    // An action leaves the count when its steps are queued, not when they have run: of 5 actions
    // with the index at 2, 3 are pending. A refused build puts the index back and so counts again.
    // 0 without a plan.
    return m_pPlan ? m_pPlan->m_Actions.size() - std::min(m_uNextAction, m_pPlan->m_Actions.size()) : 0;
}

// Menu steps.

void CScriptedPlayer::Click(const std::string& _strModule, const std::string& _strForm, const std::string& _strChild)
{
    // The names are captured by value, since the steps run long after this call has returned.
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
            // Looked up again in each frame of the wait, so the click may be queued before the
            // form exists. There is no time limit here: a window that never comes keeps the queue
            // at this step, and the caller's own limit has to end the run.
            GUI::CWindow* pWindow = _Find();
            if (!(pWindow && IsShown(pWindow) && TakesPress(pWindow) && !FadeCovers()))
                return EResult::Wait;
            // The nearest scrollable parent decides. A window outside such a list needs no wheel,
            // and the loop runs out to Done.
            for (GUI::CWindow* pUp = pWindow->GetParent(); pUp; pUp = pUp->GetParent())
            {
                if (!Base::DynamicCast<GUI::CScrollableFrame>(pUp, false))
                    continue;
                float fX = 0.0f, fY = 0.0f, fListX = 0.0f, fListY = 0.0f;
                Centre(pWindow, fX, fY);
                Centre(pUp, fListX, fListY);
                const Maths::CRect view = pUp->GetRect();
                // Only the height is looked at: with a view from 100 to 300, a centre at 350 turns
                // the wheel by -1 and one at 50 by +1. Wait then keeps this step at the front, so
                // the window is measured again in the next frame, after the list has moved.
                if (fY >= view.m_Min.y && fY <= view.m_Max.y)
                    break;
                _Input.GetMouse()->SetPosition(Maths::C2DVector<float>(fListX, fListY));
                _Input.GetMouse()->SetWheel(fY > view.m_Max.y ? -1.0f : 1.0f);
                return EResult::Wait;
            }
            return EResult::Done;
        });
    // Logged after the wait, so the line's time is that of the click and not of the call.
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
    // One character a frame. The cast to uint8_t matters for bytes above 127: where char is signed
    // they would otherwise arrive as negative numbers.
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
    // Press and release are two inputs and so fall into two frames; the game sees the key held in
    // between.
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
    // _Where is asked when the step runs, so a target that moved since the queueing is met where
    // it is now. Without a point the step is Done and the pointer stays, so a vanished target does
    // not stall the queue.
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
    // Three inputs and thus three frames: the pointer is over the target a frame before the button
    // goes down, and the button is down for a frame before it comes up.
    QueueMove(_Queue, _Where);
    QueuePress(_Queue, LeftButton);
    QueueRelease(_Queue, LeftButton);
}

void CScriptedPlayer::QueueDropTool(std::deque<Step>& _Queue)
{
    // Whether there is a tool to drop is decided when the steps run, as steps queued before may
    // have taken or dropped one. With an empty hand the first step presses nothing, the second
    // finds the right button up, and both pass without input. Gestures put this at their start and
    // end, so that a tool left over does not take their clicks.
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

// Clicks the HUD slot that bears the tool's name. While the slot is hidden or locked the wait
// holds up the steps behind it, and no new level plan is made until it opens.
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
    // Recorded when its turn comes, so the log shows the actions in the order and at the times
    // they were played.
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
    // The counter is shared because a step may be copied as a std::function and the copies must
    // count down together. With 2 the step waits in two pumps and is Done in the third, where the
    // next step follows at once.
    auto pLeft = std::make_shared<int>(_iFrames);
    _Queue.push_back([pLeft](AppTest::CTestInputManager&)
                     { return (*pLeft)-- > 0 ? EResult::Wait : EResult::Done; });
}

// False, with the outputs untouched, when there is no map or the tile lies off it. The limits are
// checked before the casts to uint8_t, which would turn -1 into 255. GetTileCenter takes the row
// first.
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

// Seconds since the level was seen to start, or -1 before that, which is below an At of 0 or more.
float CScriptedPlayer::PlaySeconds() const
{
    return m_dStart < 0.0 ? -1.0f : float(m_Sim.GetTime() - m_dStart);
}

// The tolerance is for the sum of many steps, which may end a hair below a round time; without it
// a wait could last a step longer.
bool CScriptedPlayer::Reached(double _dTime) const
{
    return m_Sim.GetTime() >= _dTime - 1e-6;
}

// With a delay of 0 the player acts at once and m_Seen is not used. Otherwise the key must have
// been in m_Seen for the whole delay: seen at 12.0 with a delay of 0.5, it is true from 12.5. A
// key that Watch did not enter gives false, so a new use of this method needs its key added there.
bool CScriptedPlayer::Reacted(const std::string& _strKey) const
{
    if (m_fReactionDelay <= 0.0f)
        return true;
    const auto found = m_Seen.find(_strKey);
    return found != m_Seen.end() && Reached(found->second + double(m_fReactionDelay));
}

bool CScriptedPlayer::SlotReady(const std::string& _strElement) const
{
    GUI::CWindow* pSlot = DeckSlotOf(m_Sim, _strElement);
    return pSlot && IsShown(pSlot) && TakesPress(pSlot);
}

// The conditions are lower bounds that must hold together: with At 20 and Cogs 50, 50 cogs at 10 s
// are too early and 40 cogs at 30 s too few. A value of 0 is met at once after the start. The slot
// is asked for builds alone.
bool CScriptedPlayer::ActionPossible(const SPlayAction& _Action) const
{
    return PlaySeconds() >= _Action.m_fAt && WavesCome() >= _Action.m_uWave && Cogs() >= _Action.m_uCogs &&
           (_Action.m_strKind != "Build" || SlotReady(_Action.m_strElement)) &&
           (!_Action.m_bDown || TowerDownAt(_Action.m_iColumn, _Action.m_iRow));
}

// Notes since when each thing the player could react to has been so. The keys are built from the
// same words and names in the Plan methods, so a change of one must be made in both places, or the
// delayed player would not act on it.
void CScriptedPlayer::Watch(TD::CMap& _Map)
{
    const double dNow = m_Sim.GetTime();
    std::set<std::string> seen;
    const auto& zap = m_pPlan->m_ZapClasses;
    const bool bIce = std::find(zap.begin(), zap.end(), "Frost") != zap.end();
    // The slot is part of the condition, so the delay for a mend runs from the moment it can be
    // paid for and not from the breakdown.
    const bool bMend = !m_pPlan->m_strMend.empty() && SlotReady(m_pPlan->m_strMend);
    for (TD::CTDActor* pActor : _Map.GetActors())
    {
        if (!pActor || !pActor->GetTemplate().IsValid() || pActor->GetPosition() == Maths::CFloat2(0.0f, 0.0f))
            continue;
        if (const TD::CTower* pTower = Base::DynamicCast<TD::CTower>(pActor, false))
        {
            if (bIce && pTower->IsFrozen())
                seen.insert("Frost " + m_Sim.NameOf(pActor));
            if (bMend && pTower->IsDown() && !m_MendedTowers.count(m_Sim.NameOf(pActor)))
                seen.insert("Mend " + m_Sim.NameOf(pActor));
        }
        const char* pClass = pActor->GetTemplate()->GetClassName().c_str();
        const TD::CPortal* pPortal = Base::DynamicCast<TD::CPortal>(pActor, false);
        if (std::find(zap.begin(), zap.end(), pClass) != zap.end() && (!pPortal || pPortal->IsOpen()))
            seen.insert(m_Sim.NameOf(pActor));
    }
    // What the player could do now: the list's next action, or once the
    // list is done the policy's next build.
    if (m_uNextAction < m_pPlan->m_Actions.size())
    {
        // Just the next action is entered, so its delay does not begin while an earlier one is
        // still to be planned.
        if (ActionPossible(m_pPlan->m_Actions[m_uNextAction]))
            seen.insert("Action " + std::to_string(m_uNextAction));
    }
    else if (!m_pPlan->m_strAuto.empty() || !m_pPlan->m_Spend.empty())
    {
        const std::string strElement = AutoElement();
        if (!strElement.empty() && SlotReady(strElement))
            seen.insert("Auto " + std::to_string(m_uSpent));
    }
    // What is no longer so is forgotten, and try_emplace below keeps the first time of what still
    // is. With a delay of 0.5, an action possible at 10.0, not at 10.3 and again from 11.0 is
    // reacted to at 11.5.
    std::erase_if(m_Seen, [&seen](const auto& _Entry) { return !seen.count(_Entry.first); });
    for (const std::string& strKey : seen)
        m_Seen.try_emplace(strKey, dNow);
}

uint32_t CScriptedPlayer::Cogs() const
{
    TD::CVUNPlayer* pPlayer = m_Sim.Game().GetPlayer();
    return pPlayer ? pPlayer->GetCogCount() : 0u;
}

bool CScriptedPlayer::ZapperBroken() const
{
    TD::CVUNPlayer* pPlayer = m_Sim.Game().GetPlayer();
    const TD::CZapper* pZapper = pPlayer ? pPlayer->GetZapperTool() : nullptr;
    return pZapper && pZapper->IsBroken();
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
        // The coordinates come as column, then row, the other way round from the map's calls that
        // take a tile.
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
    // Between and after assaults there is none to ask. Once one has been launched the answer is
    // the largest number, so that an action waiting for a wave is not held up for good; before the
    // first it is 0.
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
        // The start is noted once, in the first pump that finds the level started. Plan times, and
        // the plans themselves, wait for it.
        if (pLevel && m_dStart < 0.0 && pLevel->IsStarted())
            m_dStart = m_Sim.GetTime();
        return;
    }
    // Another level, or none: the steps left over are dropped, since they may refer to actors of
    // the old level, and every note starts anew. m_Steps is left alone, because menu clicks lead
    // from one level to the next. The value ~0 in the two "tried" indices means that nothing was
    // tried yet.
    m_pLevel = pLevel;
    m_LevelSteps.clear();
    m_uNextAction = 0;
    m_dRetryAt = 0.0;
    m_uTriedAction = ~size_t(0);
    m_dFirstTry = -1.0;
    m_dStart = -1.0;
    m_Seen.clear();
    m_bPreviewDone = false;
    m_PressedGears.clear();
    m_GearPositions.clear();
    m_GearStill.clear();
    m_ZappedActors.clear();
    m_MendedTowers.clear();
    m_dAutoRetryAt = 0.0;
    m_RefusedPlots.clear();
    m_uSpent = 0;
    m_uAutoTried = ~size_t(0);
    m_pPlan = nullptr;
    if (pLevel && pLevel->GetLevelInfo())
    {
        // A level without a plan leaves m_pPlan null: its preview is still clicked through, but
        // nothing is played after that.
        auto found = m_Plans.find(pLevel->GetLevelInfo()->GetLevelName().GetFullFileName().c_str());
        if (found != m_Plans.end())
            m_pPlan = &found->second;
    }
}

void CScriptedPlayer::Pump(AppTest::CTestInputManager& _Input)
{
    // First of all, as it may clear m_LevelSteps and change the plan that the rest of the pump
    // uses.
    FollowLevel();
    // Runs even while steps are queued, so reaction times pass during a gesture too. Without a
    // delay it is skipped, as Reacted then asks nothing.
    if (m_fReactionDelay > 0.0f && m_pPlan && m_dStart >= 0.0)
        if (TD::CMap* pMap = m_Sim.GetMap())
            Watch(*pMap);
    std::deque<Step>* pQueue = !m_Steps.empty() ? &m_Steps : &m_LevelSteps;
    // Planning waits until both queues are empty, so a gesture is finished before the next is
    // chosen.
    if (pQueue->empty() && (!m_pLevel || !PlanNext()))
        return;
    pQueue = !m_Steps.empty() ? &m_Steps : &m_LevelSteps;
    // Steps without input go on in the same frame; one input at most.
    for (int iGuard = 0; iGuard < 64 && !pQueue->empty(); ++iGuard)
    {
        // The step stays at the front while it runs. On Wait it is left there and asked again in
        // the next pump; after the other answers it is taken off. The limit of 64 ends the frame
        // for a long row of steps without input, and the rest follow in the next one.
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
    // Before the check for the start, because the preview is what starts the level.
    if (PlanPreviews(*pLevel))
        return true;
    if (!m_pPlan || !pLevel->IsStarted() || pLevel->IsEnded() || m_dStart < 0.0)
        return false;
    // The first method that queues something ends the row, so the order is the priority. The
    // list's action goes first, but while it waits PlanAction gives false and gears, zaps and
    // mends fill the time.
    return PlanAction() || PlanGears(*pMap) || PlanZaps(*pMap) || PlanMends(*pMap) || PlanAutoBuild(*pMap);
}

bool CScriptedPlayer::PlanPreviews(TD::CLevel& _Level)
{
    if (m_bPreviewDone)
        return false;
    GUI::CWindow* pPreview = FindWindow("Hud", "PreviewForm", "");
    if (!pPreview || !IsShown(pPreview))
        return false;
    // Set when the steps are queued and not when they are done: the form stays up while they run,
    // and the clicks would be queued twice.
    m_bPreviewDone = true;
    CLevelSim& sim = m_Sim;
    // A preview button takes presses once the travel to the ship has come
    // to rest: shown and enabled with no fade over it for a quarter of a
    // second (the fade starts a frame after the form shows).
    const auto queueRest = [this, &sim](const char* _pButton)
    {
        // Counts the frames in a row in which the button could be pressed; one bad frame sets it
        // back to 0. At a step of 1/64 s the quarter second is 16 frames. The steps keep the bare
        // pointer to the button's name, so string literals must be passed.
        auto pStill = std::make_shared<int>(0);
        m_LevelSteps.push_back(
            [&sim, pStill, _pButton](AppTest::CTestInputManager&)
            {
                GUI::CWindow* pButton = FindWindow("Hud", "PreviewForm", _pButton);
                TD::CLevel* p = sim.GetLevel();
                const bool bRest = pButton && IsShown(pButton) && TakesPress(pButton) && !FadeCovers() && p;
                *pStill = bRest ? *pStill + 1 : 0;
                return float(*pStill) * sim.GetStepTime() >= PreviewRestSeconds - 1e-6f ? EResult::Done
                                                                                         : EResult::Wait;
            });
    };
    // The plan's choice, or its policy's; without either, the barn's first
    // element (Start waits for a choice).
    std::vector<std::string> barn;
    // Without a barn to open the choice stays empty and the player goes straight to Start.
    if (m_pPlan && !m_pPlan->m_Barn.empty())
        barn = m_pPlan->m_Barn;
    else if (_Level.IsBarnAvailable() && _Level.GetBarn())
        barn = AutoBarnChoice(_Level);
    if (!barn.empty() && _Level.IsBarnAvailable())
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
        // The barn opens with the choice made last for the level (another
        // player's, on the same profile), marked in gold: what the choice
        // leaves out is put back first, then what it lacks is taken, in the
        // choice's order. Each click is decided when its turn comes.
        std::vector<std::pair<std::string, bool>> clicks;
        // These are the possible clicks, not yet the real ones: false for an element to put back,
        // true for one to take. Putting back comes first so that the deck has room when the wanted
        // ones are taken.
        if (TD::CBarn* pBarn = _Level.GetBarn())
            for (uint32_t i = 0; i < pBarn->GetElementCount(); ++i)
            {
                const TD::CTDActorFromDeck* pElement = pBarn->GetDeckElementForIndex(i);
                if (!pElement || !pElement->GetDeckTemplate().IsValid())
                    continue;
                const std::string strElement = pElement->GetDeckTemplate()->GetClassName().c_str();
                if (std::find(barn.begin(), barn.end(), strElement) == barn.end())
                    clicks.emplace_back(strElement, false);
            }
        for (const std::string& strElement : barn)
            clicks.emplace_back(strElement, true);
        // The elements chosen, from the marks the barn opened with.
        auto pChosen = std::make_shared<std::set<std::string>>();
        m_LevelSteps.push_back(
            [&sim, pChosen](AppTest::CTestInputManager&)
            {
                TD::CLevel* p = sim.GetLevel();
                TD::CBarn* pBarn = p ? p->GetBarn() : nullptr;
                // Bit i stands for the barn's element i: a choice of 5 marks the elements 0 and 2.
                // The loop stops at 32 because a shift by the full width of the number is
                // undefined. Read in a step of its own, after the barn has opened.
                const uint32_t uKept = p && p->GetLevelInfo() ? p->GetLevelInfo()->GetBarnChoice() : 0u;
                for (uint32_t i = 0; pBarn && i < pBarn->GetElementCount() && i < 32; ++i)
                {
                    const TD::CTDActorFromDeck* pElement = pBarn->GetDeckElementForIndex(i);
                    if ((uKept & (1u << i)) != 0 && pElement && pElement->GetDeckTemplate().IsValid())
                        pChosen->insert(pElement->GetDeckTemplate()->GetClassName().c_str());
                }
                return EResult::Done;
            });
        for (const auto& [strElement, bWanted] : clicks)
        {
            // The three steps of a click share this flag: the first one decides and moves the
            // pointer, the other two press and release if it did. The name and the wish are copied
            // into the step, since the list of clicks is gone when it runs.
            auto pClick = std::make_shared<bool>(false);
            m_LevelSteps.push_back(
                [&sim, strElement = strElement, bWanted = bWanted, pClick, pChosen](AppTest::CTestInputManager& _Input)
                {
                    float fX = 0.0f, fY = 0.0f;
                    *pClick = (pChosen->count(strElement) != 0) != bWanted && BarnElementPoint(sim, strElement, fX, fY);
                    if (!*pClick)
                        return EResult::Done;
                    // The set follows the clicks made. An element named twice in the choice is
                    // thus found chosen the second time and is not clicked again, which would put
                    // it back.
                    if (bWanted)
                        pChosen->insert(strElement);
                    else
                        pChosen->erase(strElement);
                    sim.RecordLine("Action", std::string(bWanted ? "Barn " : "Barn put back ") + strElement);
                    _Input.GetMouse()->SetPosition(Maths::C2DVector<float>(fX, fY));
                    return EResult::DoneInput;
                });
            m_LevelSteps.push_back(
                [pClick](AppTest::CTestInputManager& _Input)
                {
                    if (!*pClick)
                        return EResult::Done;
                    _Input.GetMouse()->Press(LeftButton);
                    return EResult::DoneInput;
                });
            m_LevelSteps.push_back(
                [pClick](AppTest::CTestInputManager& _Input)
                {
                    if (!*pClick)
                        return EResult::Done;
                    _Input.GetMouse()->Release(LeftButton);
                    return EResult::DoneInput;
                });
        }
    }
    // The rest is counted anew, as closing the barn or the travel to it may have brought a fade in
    // between.
    queueRest("Start");
    QueueLog(m_LevelSteps, "Action", "Click Hud/PreviewForm/Start");
    QueueClickAt(m_LevelSteps, [](float& _fX, float& _fY)
                 { return Centre(FindWindow("Hud", "PreviewForm", "Start"), _fX, _fY); });
    return true;
}

bool CScriptedPlayer::PlanAction()
{
    // The list done: from here on PlanAutoBuild may act, which waits for this.
    if (m_uNextAction >= m_pPlan->m_Actions.size())
        return false;
    const SPlayAction& action = m_pPlan->m_Actions[m_uNextAction];
    // A build waits for its slot to take the press (cogs enough, reuse
    // over): gears are collected meanwhile. A zap waits for the broken
    // zapper's gauge, as a person does. A late player waits its delay from
    // the moment the action became possible, except for a second try.
    if (action.m_strKind == "Zap" && ZapperBroken())
        return false;
    // m_dRetryAt holds back a refused build. For the second try the reaction is left out, because
    // the player has already seen the chance and just clicks again.
    if (!(Reached(m_dRetryAt) && ActionPossible(action) &&
          (m_uNextAction == m_uTriedAction || Reacted("Action " + std::to_string(m_uNextAction)))))
        return false;
    // The index goes on before the outcome is known, and the callback of a refused build sets it
    // back. A new action clears the time of the first try, so each build has its own 20 s.
    const size_t uAction = m_uNextAction++;
    if (uAction != m_uTriedAction)
    {
        m_uTriedAction = uAction;
        m_dFirstTry = -1.0;
    }
    const int iColumn = action.m_iColumn;
    const int iRow = action.m_iRow;
    if (action.m_strKind == "Build")
    {
        // Not taken: the same action again in a second, for 20 s at most
        // (a tile that stays taken, by a rock for instance, is given up).
        if (m_dFirstTry < 0.0)
            m_dFirstTry = m_Sim.GetTime();
        // The callback runs after the gesture, when the reference to the action may no longer be
        // good, so the values are copied into it.
        QueueBuild(action.m_strElement, iColumn, iRow,
                   [this, uAction, strElement = action.m_strElement, iColumn, iRow]
                   {
                       if (Reached(m_dFirstTry + GiveUpSeconds))
                       {
                           m_Sim.RecordLine("Action", "Build " + strElement + " " + CellText(iColumn, iRow) +
                                                          " given up");
                           m_dFirstTry = -1.0;
                           return;
                       }
                       // The same action comes next, but not before a second has passed. If it is
                       // given up above, the index stays behind it and the list goes on.
                       m_uNextAction = uAction;
                       m_dRetryAt = m_Sim.GetTime() + RetrySeconds;
                   });
        return true;
    }
    // Asked when the pointer moves, so the map need not be the one at hand now; a tile off the map
    // gives no point.
    auto tile = [this, iColumn, iRow](float& _fX, float& _fY) { return TileCenter(iColumn, iRow, _fX, _fY); };
    if (action.m_strKind == "Zap")
        QueueZap(CellText(iColumn, iRow) + " " + Number(action.m_fSeconds) + " s", iColumn, iRow, nullptr,
                 action.m_fSeconds);
    else if (action.m_strKind == "Ring" || action.m_strKind == "Scrap")
    {
        // The hand is emptied first, then the tool is fetched from its slot and used on the tile.
        // The move before the click gives the tool a further frame over the tile before the press.
        // The last drop leaves the hand free for the next gesture.
        QueueDropTool(m_LevelSteps);
        QueueLog(m_LevelSteps, "Action", action.m_strKind + " " + CellText(iColumn, iRow));
        QueueToolSlot(m_LevelSteps, action.m_strKind == "Ring" ? "CowBell" : "Scrapper");
        QueueMove(m_LevelSteps, tile);
        QueueClickAt(m_LevelSteps, tile);
        QueueDropTool(m_LevelSteps);
    }
    else
    {
        QueueDropTool(m_LevelSteps);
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

bool CScriptedPlayer::PlanZaps(TD::CMap& _Map)
{
    if (m_pPlan->m_ZapClasses.empty() || ZapperBroken())
        return false;
    // "Frost" in the list is not compared with the actors' classes alone: it also asks for towers
    // that are frozen.
    const bool bIce =
        std::find(m_pPlan->m_ZapClasses.begin(), m_pPlan->m_ZapClasses.end(), "Frost") != m_pPlan->m_ZapClasses.end();
    for (TD::CTDActor* pActor : _Map.GetActors())
    {
        // Not yet placed: its position is still the origin.
        if (!pActor || !pActor->GetTemplate().IsValid() || pActor->GetPosition() == Maths::CFloat2(0.0f, 0.0f))
            continue;
        // The ice is reached through its tower (it has no tile of its own).
        const TD::CTower* pTower = Base::DynamicCast<TD::CTower>(pActor, false);
        if (bIce && pTower && pTower->IsFrozen())
        {
            const std::string strKey = "Frost " + m_Sim.NameOf(pActor);
            if (!Reacted(strKey))
                continue;
            // try_emplace tells the first zap from a later one: a new entry goes on at once, a
            // known one must be 3 s old. The key has "Frost " before the name, so this clock is
            // apart from the one for zapping the same actor by its class.
            const auto zapped = m_ZappedActors.try_emplace(strKey, m_Sim.GetTime());
            if (!zapped.second && !Reached(zapped.first->second + IceRezapSeconds))
                continue;
            zapped.first->second = m_Sim.GetTime();
            const TD::CMap::TileCoordinates cell = _Map.GetTileCoordinates(pActor->GetPosition(), true);
            QueueZap("Frost " + CellText(cell.first, cell.second), cell.first, cell.second, pActor, 3.0f);
            return true;
        }
        // Looked at every frame for every actor: compared without a copy.
        const char* pClass = pActor->GetTemplate()->GetClassName().c_str();
        if (std::find(m_pPlan->m_ZapClasses.begin(), m_pPlan->m_ZapClasses.end(), pClass) ==
            m_pPlan->m_ZapClasses.end())
            continue;
        const std::string strClass = pClass;
        // A closed portal is nothing to zap.
        const TD::CPortal* pPortal = Base::DynamicCast<TD::CPortal>(pActor, false);
        if (pPortal && !pPortal->IsOpen())
            continue;
        if (!Reacted(m_Sim.NameOf(pActor)))
            continue;
        // A new actor is zapped at once, a known one after 8 s: zapped at 40, it is not chosen
        // again before 48. Until then the loop goes on to the next actor, so several targets take
        // turns.
        const auto zapped = m_ZappedActors.try_emplace(m_Sim.NameOf(pActor), m_Sim.GetTime());
        if (!zapped.second)
        {
            if (!Reached(zapped.first->second + ZapRepeatSeconds))
                continue;
            zapped.first->second = m_Sim.GetTime();
        }
        // The tile is where the beam goes if the actor leaves the map before or during the zap;
        // while it is there the beam follows the actor itself.
        const TD::CMap::TileCoordinates cell = _Map.GetTileCoordinates(pActor->GetPosition(), true);
        QueueZap(strClass + " " + CellText(cell.first, cell.second), cell.first, cell.second, pActor, 2.0f);
        return true;
    }
    return false;
}

bool CScriptedPlayer::PlanMends(TD::CMap& _Map)
{
    if (m_pPlan->m_strMend.empty())
        return false;
    // Every tower that is down is collected, also those not yet reacted to, since the clean-up
    // below must forget just the towers that are up again.
    std::set<std::string> down;
    TD::CTower* pMend = nullptr;
    for (TD::CTDActor* pActor : _Map.GetActors())
    {
        TD::CTower* pTower = Base::DynamicCast<TD::CTower>(pActor, false);
        if (!pTower || !pTower->IsDown())
            continue;
        const std::string strName = m_Sim.NameOf(pTower);
        down.insert(strName);
        if (!pMend && !m_MendedTowers.count(strName) && Reacted("Mend " + strName))
            pMend = pTower;
    }
    // A tower up again may be mended at its next breakdown.
    std::erase_if(m_MendedTowers, [&down](const std::string& _strName) { return !down.count(_strName); });
    // After the clean-up, so the notes are kept right even in frames in which nothing can be
    // bought.
    GUI::CWindow* pSlot = DeckSlotOf(m_Sim, m_pPlan->m_strMend);
    if (!pMend || !pSlot || !IsShown(pSlot) || !TakesPress(pSlot))
        return false;
    // Noted before the result is known, and the callback does nothing: a mend that was not taken
    // is not tried again until the tower has been up in between.
    m_MendedTowers.insert(m_Sim.NameOf(pMend));
    const TD::CMap::TileCoordinates cell = _Map.GetTileCoordinates(pMend->GetPosition(), true);
    QueueBuild(m_pPlan->m_strMend, cell.first, cell.second, [] {});
    return true;
}

namespace
{
// The towers that fire continuously: their power is damage a second.
bool FiresContinuously(const std::string& _strClass)
{
    return _strClass == "FlameThrower" || _strClass == "Tesla";
}

// The damage a second a tower's card promises: its shots (impact and
// splash), plus the damage its modifiers deal over time; 0 for a tower that
// does no damage.
float DamagePerSecond(const TD::CTDActorTemplate& _Template)
{
    // Null for an element that is no tower, which the callers take as one that does no damage and
    // so do not choose.
    const TD::CTowerTemplate* pTower = Base::DynamicCast<TD::CTowerTemplate>(&_Template, false);
    if (!pTower)
        return 0.0f;
    const TD::CTowerParams& params = pTower->GetParams();
    const float fPower = float(params.GetImpactPower() + params.GetAreaPower());
    // Asked before the modifiers are added, so a tower that deals its damage by modifiers alone
    // counts as 0.
    if (fPower <= 0.0f)
        return 0.0f;
    // Impact 10, area 5 and a delay of 0.5 s give 15 / 0.5 = 30 a second. A tower that fires
    // continuously counts its impact as it is, and a delay of 0 leaves the power undivided instead
    // of dividing by zero.
    float fDamage = FiresContinuously(pTower->GetClassName().c_str()) ? float(params.GetImpactPower())
                    : params.GetShootingDelay() > 0.0f         ? fPower / params.GetShootingDelay()
                                                               : fPower;
    // Added once for the modifier, not for each shot: a factor of 4 makes the 30 above 34.
    for (const auto& modifier : pTower->GetModifiersToPlace())
        if (modifier.IsValid() && std::string(modifier->GetType().c_str()) == "LifeDot")
            fDamage += modifier->GetFactor();
    return fDamage;
}

// Whether the policy prefers the first tower to the second.
bool Prefers(const std::string& _strPolicy, const TD::CTDActorFromDeckTemplate& _First,
             const TD::CTDActorFromDeckTemplate& _Second)
{
    // Damage for each cog, with a cost of 0 counted as 1 so that the division holds. A costs 10
    // and does 20, B costs 15 and does 45: "cheapest" takes A, the other policies take B for its 3
    // against 2. The second measure decides a tie, and with both equal the answer is false, so the
    // callers keep the one they found first.
    const float fFirst = DamagePerSecond(_First) / float(std::max(1u, _First.GetCost()));
    const float fSecond = DamagePerSecond(_Second) / float(std::max(1u, _Second.GetCost()));
    if (_strPolicy == "cheapest")
        return _First.GetCost() != _Second.GetCost() ? _First.GetCost() < _Second.GetCost() : fFirst > fSecond;
    return fFirst != fSecond ? fFirst > fSecond : _First.GetCost() < _Second.GetCost();
}
} // namespace

std::vector<std::string> CScriptedPlayer::AutoBarnChoice(TD::CLevel& _Level) const
{
    TD::CBarn* pBarn = _Level.GetBarn();
    std::vector<std::string> barn;
    if (!pBarn || pBarn->GetElementCount() == 0)
        return barn;
    // Thoughtless: the barn's first elements, as many as the deck holds.
    if (m_pPlan && m_pPlan->m_strAuto == "thoughtless")
    {
        // Without level data the size is 0 and the choice stays empty, so the barn is not opened
        // at all.
        const int32_t iDeckSize = _Level.GetLevelData().IsValid() ? _Level.GetLevelData()->GetDeckSize() : 0;
        for (uint32_t i = 0; i < pBarn->GetElementCount() && int32_t(barn.size()) < iDeckSize; ++i)
        {
            const TD::CTDActorFromDeck* pElement = pBarn->GetDeckElementForIndex(i);
            if (pElement && pElement->GetDeckTemplate().IsValid())
                barn.push_back(pElement->GetDeckTemplate()->GetClassName().c_str());
        }
        return barn;
    }
    const TD::CTDActorFromDeckTemplate* pBest = nullptr;
    bool bMend = false;
    for (uint32_t i = 0; i < pBarn->GetElementCount(); ++i)
    {
        const TD::CTDActorFromDeck* pElement = pBarn->GetDeckElementForIndex(i);
        const TD::CTDActorFromDeckTemplate* pTemplate =
            pElement && pElement->GetDeckTemplate().IsValid() ? pElement->GetDeckTemplate().Get() : nullptr;
        if (!pTemplate)
            continue;
        const std::string strClass = pTemplate->GetClassName().c_str();
        // Just noted here and added after the loop, so that the tower is taken first and the
        // mending element second.
        if (m_pPlan && strClass == m_pPlan->m_strMend)
            bMend = true;
        if (m_pPlan && !m_pPlan->m_strAuto.empty() && DamagePerSecond(*pTemplate) > 0.0f &&
            (!pBest || Prefers(m_pPlan->m_strAuto, *pTemplate, *pBest)))
            pBest = pTemplate;
    }
    if (pBest)
        barn.push_back(pBest->GetClassName().c_str());
    if (bMend)
        barn.push_back(m_pPlan->m_strMend);
    // Reached without a plan or policy, or when no element of the barn does damage and none mends.
    // One element must still be chosen for Start to take the press.
    if (barn.empty())
    {
        const TD::CTDActorFromDeck* pFirst = pBarn->GetDeckElementForIndex(0);
        if (pFirst && pFirst->GetDeckTemplate().IsValid())
            barn.push_back(pFirst->GetDeckTemplate()->GetClassName().c_str());
    }
    return barn;
}

std::string CScriptedPlayer::AutoElement() const
{
    // Spend goes before the policy. Its elements take turns by the count of builds: with three of
    // them and m_uSpent at 4 the element 4 % 3 = 1 is next. The count goes back when a build is
    // refused, so no turn is lost.
    if (!m_pPlan->m_Spend.empty())
        return m_pPlan->m_Spend[m_uSpent % m_pPlan->m_Spend.size()];
    TD::CVUNPlayer* pPlayer = Player(m_Sim);
    TD::CDeck* pDeck = pPlayer ? pPlayer->GetDeck() : nullptr;
    if (!pDeck || m_pPlan->m_strAuto.empty())
        return {};
    // Thoughtless: the deck's towers in the deck's order, round and round.
    if (m_pPlan->m_strAuto == "thoughtless")
    {
        std::vector<std::string> towers;
        for (uint32_t i = 0; i < pDeck->GetSlotCount(); ++i)
        {
            // Elements that are no towers are left out, as AutoPlot finds no place for them.
            const auto& element = pDeck->GetSlot(i).GetTemplate();
            if (element.IsValid() && Base::DynamicCast<TD::CTowerTemplate>(element.Get(), false))
                towers.push_back(element->GetClassName().c_str());
        }
        return towers.empty() ? std::string() : towers[m_uSpent % towers.size()];
    }
    const TD::CTDActorFromDeckTemplate* pBest = nullptr;
    for (uint32_t i = 0; i < pDeck->GetSlotCount(); ++i)
    {
        const auto& element = pDeck->GetSlot(i).GetTemplate();
        const auto* pTemplate =
            element.IsValid() ? Base::DynamicCast<TD::CTDActorFromDeckTemplate>(element.Get(), false) : nullptr;
        if (pTemplate && DamagePerSecond(*pTemplate) > 0.0f &&
            (!pBest || Prefers(m_pPlan->m_strAuto, *pTemplate, *pBest)))
            pBest = pTemplate;
    }
    // The price is not looked at against the cogs in hand: if the best one is too dear,
    // PlanAutoBuild waits for its slot and so saves up for it, rather than buying a lesser one.
    return pBest ? std::string(pBest->GetClassName().c_str()) : std::string();
}

bool CScriptedPlayer::AutoPlot(TD::CMap& _Map, const std::string& _strElement, int& _iColumn, int& _iRow) const
{
    // The tower's rules for the ground and its range come from the deck's template. An element
    // that is not in the deck, or is no tower, has no plot, and the outputs stay untouched.
    TD::CVUNPlayer* pPlayer = Player(m_Sim);
    TD::CDeck* pDeck = pPlayer ? pPlayer->GetDeck() : nullptr;
    const TD::CTowerTemplate* pTower = nullptr;
    for (uint32_t i = 0; pDeck && i < pDeck->GetSlotCount(); ++i)
    {
        const auto& element = pDeck->GetSlot(i).GetTemplate();
        if (element.IsValid() && std::string(element->GetClassName().c_str()) == _strElement)
            pTower = Base::DynamicCast<TD::CTowerTemplate>(element.Get(), false);
    }
    if (!pTower)
        return false;
    // The road's tiles and the crop circle.
    std::vector<Maths::CFloat2> road;
    Maths::CFloat2 vCows(0.0f, 0.0f);
    for (uint8_t uRow = 0; uRow < _Map.GetHeight(); ++uRow)
        for (uint8_t uColumn = 0; uColumn < _Map.GetWidth(); ++uColumn)
        {
            const TD::CTile* pTile = _Map.GetTile(uRow, uColumn);
            if (pTile && pTile->IsPath())
                road.push_back(_Map.GetTileCenter(uRow, uColumn));
            if (pTile && pTile->IsGrabPoint())
                vCows = _Map.GetTileCenter(uRow, uColumn);
        }
    // Distances are measured in tiles, so the small tolerances used for the comparison below do
    // not depend on the size of a tile.
    const float fTile = _Map.GetTileWidth();
    const auto distance = [fTile](const Maths::CFloat2& _vA, const Maths::CFloat2& _vB)
    {
        const Maths::CFloat2 vOffset = _vA - _vB;
        return std::sqrt(vOffset.x * vOffset.x + vOffset.y * vOffset.y) / fTile;
    };
    // Spend turns this off even if a policy is given too, as it has its own way of choosing plots.
    const bool bNearest =
        (m_pPlan->m_strAuto == "cheapest" || m_pPlan->m_strAuto == "thoughtless") && m_pPlan->m_Spend.empty();
    bool bFound = false;
    float fBestKey = 0.0f, fBestCows = 0.0f;
    for (uint8_t uRow = 0; uRow < _Map.GetHeight(); ++uRow)
        for (uint8_t uColumn = 0; uColumn < _Map.GetWidth(); ++uColumn)
        {
            const TD::CTile* pTile = _Map.GetTile(uRow, uColumn);
            // The tile needs at least one of the flags the tower can stand on and none of those it
            // cannot. With 0110 allowed and 1000 forbidden, 0010 passes, 0001 and 1010 do not. A
            // plot refused before is left out as well.
            if (!pTile || (pTower->GetCanBeBuiltOn().GetValue() & pTile->GetFlags().GetValue()) == 0 ||
                (pTower->GetCannotBeBuiltOn().GetValue() & pTile->GetFlags().GetValue()) != 0 ||
                std::find(m_RefusedPlots.begin(), m_RefusedPlots.end(), std::make_pair(int(uColumn), int(uRow))) !=
                    m_RefusedPlots.end())
                continue;
            // Nothing stands on it but what may be built over (young mushrooms).
            const Maths::CRect rect = _Map.GetTileRect(uRow, uColumn);
            // The position is checked against the tile's rectangle too, so an actor listed for the
            // tile but standing beyond its edge does not block it.
            const auto& standing = _Map.GetActorsOnTile(uRow, uColumn);
            if (std::any_of(standing.begin(), standing.end(),
                            [&rect](const TD::CTDActor* _pActor)
                            {
                                const Maths::CFloat2& v = _pActor->GetPosition();
                                return !_pActor->IsBuildableOver() && v.x >= rect.m_Min.x && v.x <= rect.m_Max.x &&
                                       v.y >= rect.m_Min.y && v.y <= rect.m_Max.y;
                            }))
                continue;
            const Maths::CFloat2 vCentre = _Map.GetTileCenter(uRow, uColumn);
            // Cheapest and thoughtless: the nearest to the road; greedy and
            // Spend: the most road in reach (as a smaller key). Then the
            // nearest to the cows.
            float fKey = 0.0f;
            if (bNearest)
            {
                // Stays this large on a map without road, where the plots then tie and the cows
                // decide.
                fKey = 1e9f;
                for (const Maths::CFloat2& vRoad : road)
                    fKey = std::min(fKey, distance(vCentre, vRoad));
            }
            else
                _Map.ForEachTileInRadius(vCentre, float(pTower->GetParams().GetRange()),
                                         [&](uint8_t _uColumn, uint8_t _uRow)
                                         {
                                             // The callback gets the column first, GetTile wants
                                             // the row first.
                                             const TD::CTile* pCovered = _Map.GetTile(_uRow, _uColumn);
                                             if (pCovered && pCovered->IsPath())
                                                 fKey -= 1.0f;
                                         });
            // A covered road tile counts -1, so a key above -0.5 means none in reach, and a tower
            // there would have nothing to shoot at on the road.
            if (fKey > -0.5f && !bNearest)
                continue;
            const float fCows = distance(vCentre, vCows);
            // Keys closer than a thousandth count as equal, and then the shorter way to the cows
            // wins: of two plots with key -5, the one 2 tiles from the cows beats the one 3 tiles
            // away. On a full tie the plot found first stays, which keeps the choice the same from
            // run to run.
            if (!bFound || fKey < fBestKey - 1e-3f || (fKey < fBestKey + 1e-3f && fCows < fBestCows - 1e-3f))
            {
                bFound = true;
                fBestKey = fKey;
                fBestCows = fCows;
                _iColumn = uColumn;
                _iRow = uRow;
            }
        }
    return bFound;
}

bool CScriptedPlayer::PlanAutoBuild(TD::CMap& _Map)
{
    // Waits for the list to be done, so the policy does not spend cogs the list is saving for.
    if ((m_pPlan->m_strAuto.empty() && m_pPlan->m_Spend.empty()) || !Reached(m_dAutoRetryAt) ||
        m_uNextAction < m_pPlan->m_Actions.size())
        return false;
    const std::string strElement = AutoElement();
    // The reaction is left out when this turn was already tried, as in PlanAction.
    if (strElement.empty() || !SlotReady(strElement) ||
        (m_uSpent != m_uAutoTried && !Reacted("Auto " + std::to_string(m_uSpent))))
        return false;
    int iColumn = -1, iRow = -1;
    // No plot now: the other policies stay with their element and look again in the next frame, as
    // a plot may become free.
    if (!AutoPlot(_Map, strElement, iColumn, iRow))
    {
        // The thoughtless player goes on to the next element in turn.
        if (m_pPlan->m_strAuto == "thoughtless" && m_pPlan->m_Spend.empty())
            ++m_uSpent;
        return false;
    }
    // Not taken: that plot is left alone from then on.
    m_uAutoTried = m_uSpent;
    // Raised now and lowered again on a refusal: from 3 it goes to 4 and back to 3, which then
    // equals m_uAutoTried and marks the next try as a second one.
    ++m_uSpent;
    QueueBuild(strElement, iColumn, iRow,
               [this, iColumn, iRow]
               {
                   --m_uSpent;
                   // AutoPlot leaves this plot out, so the next try goes to another place and the
                   // player does not click the same tile without end.
                   m_RefusedPlots.emplace_back(iColumn, iRow);
                   m_dAutoRetryAt = m_Sim.GetTime() + RetrySeconds;
               });
    return true;
}

bool CScriptedPlayer::PlanGears(TD::CMap& _Map)
{
    if (!m_pPlan->m_bGears)
        return false;
    std::vector<TD::CTDObject*> objects;
    _Map.GetAllObjects(objects);
    // Gears gone are forgotten.
    std::set<std::string> present;
    // Gears are known by name and not by pointer, so the notes hold nothing that a vanished gear
    // could leave dangling.
    for (TD::CTDObject* pObject : objects)
        if (Base::DynamicCast<TD::CGear>(pObject, false))
            present.insert(m_Sim.NameOf(pObject));
    const auto gone = [&present](const std::string& _strName) { return !present.count(_strName); };
    std::erase_if(m_PressedGears, gone);
    std::erase_if(m_GearPositions, [&gone](const auto& _Entry) { return gone(_Entry.first); });
    std::erase_if(m_GearStill, [&gone](const auto& _Entry) { return gone(_Entry.first); });
    for (TD::CTDObject* pObject : objects)
    {
        TD::CGear* pGear = Base::DynamicCast<TD::CGear>(pObject, false);
        if (!pGear || pGear->WasGrabbed() || pGear->IsExpired())
            continue;
        const std::string strName = m_Sim.NameOf(pGear);
        if (m_PressedGears.count(strName))
            continue;
        // Lying on the field: still for some frames (from the step it was
        // first seen where it lies).
        const std::pair<float, float> position(pGear->GetPosition().x, pGear->GetPosition().y);
        // Seen for the first time or moved since the last look: the clock starts again. The
        // comparison is exact, so even the smallest motion counts, and a gear in flight is not
        // clicked where it no longer is.
        const auto known = m_GearPositions.find(strName);
        if (known == m_GearPositions.end() || known->second != position)
        {
            m_GearPositions[strName] = position;
            m_GearStill[strName] = m_Sim.GetTime();
            continue;
        }
        // A late player's delay, but pressed before the gear's life ends.
        const double dLate = std::min(double(m_fReactionDelay),
                                      m_Sim.GetTime() - m_GearStill[strName] +
                                          double(pGear->GetParams().GetLifeTime() - pGear->GetAge()) -
                                          GearReachSeconds);
        // The longest of the waits counts from when the gear came to rest. The reaction is cut to
        // what the gear's life allows: with a reaction of 3 s, a gear at rest for 1 s with 2.5 s
        // left gives 1 + 2.5 - 1.5 = 2, so it is pressed with 1.5 s to go. The plan's own delay is
        // not shortened that way.
        if (!Reached(m_GearStill[strName] +
                     std::max({GearStillSeconds, double(m_pPlan->m_fGearDelay), dLate})))
            continue;
        // Noted before the click, so a gear is pressed once; the name is dropped when the gear is
        // gone.
        m_PressedGears.insert(strName);
        const float fX = position.first;
        const float fY = position.second;
        QueueDropTool(m_LevelSteps);
        QueueLog(m_LevelSteps, "Action", "Gear (" + Number(fX) + ", " + Number(fY) + ")");
        // The place is fixed now, as the gear lies still, and the step need not hold a pointer to
        // a gear that may be gone.
        QueueClickAt(m_LevelSteps,
                     [fX, fY](float& _fX, float& _fY)
                     {
                         _fX = fX;
                         _fY = fY;
                         return true;
                     });
        return true;
    }
    return false;
}

void CScriptedPlayer::QueueBuild(const std::string& _strElement, int _iColumn, int _iRow,
                                 const std::function<void()>& _NotTaken)
{
    CLevelSim& sim = m_Sim;
    auto tile = [this, _iColumn, _iRow](float& _fX, float& _fY) { return TileCenter(_iColumn, _iRow, _fX, _fY); };
    // Empties the hand, picks the element from the deck, clicks the tile and then looks at the
    // cogs to learn whether the build was taken. _NotTaken is called if not, from within the last
    // step, so it may change the notes of the plan but is not to count on a new frame.
    QueueDropTool(m_LevelSteps);
    // The slot must take the press: enabled (cogs enough) and unlocked (reused).
    m_LevelSteps.push_back(
        [&sim, _strElement](AppTest::CTestInputManager&)
        {
            GUI::CWindow* pSlot = DeckSlotOf(sim, _strElement);
            return pSlot && IsShown(pSlot) && TakesPress(pSlot) ? EResult::Done : EResult::Wait;
        });
    QueueLog(m_LevelSteps, "Action", "Build " + _strElement + " " + CellText(_iColumn, _iRow));
    // A build pays its price: when the cogs did not go down, the tile did
    // not take it (a creep stood on it).
    auto pCogsBefore = std::make_shared<uint32_t>(0);
    // Read after the wait for the slot and just before its click, so that cogs gained while
    // waiting are in the number.
    m_LevelSteps.push_back(
        [this, pCogsBefore](AppTest::CTestInputManager&)
        {
            *pCogsBefore = Cogs();
            return EResult::Done;
        });
    QueueClickAt(m_LevelSteps, [&sim, _strElement](float& _fX, float& _fY)
                 { return Centre(DeckSlotOf(sim, _strElement), _fX, _fY); });
    QueueMove(m_LevelSteps, tile);
    QueueClickAt(m_LevelSteps, tile);
    // If the tile did not take the element it is still in the hand, and this puts it away.
    QueueDropTool(m_LevelSteps);
    // Gives the game two frames to take the price before the cogs are compared.
    QueueWaitFrames(m_LevelSteps, 2);
    m_LevelSteps.push_back(
        [this, pCogsBefore, _strElement, _NotTaken](AppTest::CTestInputManager&)
        {
            // With 30 cogs before and a price of 12, 18 means taken and 30 means not.
            if (Cogs() < *pCogsBefore)
                return EResult::Done;
            m_Sim.RecordLine("Action", "Build " + _strElement + " not taken, again later");
            _NotTaken();
            return EResult::Done;
        });
}

void CScriptedPlayer::QueueZap(const std::string& _strWhat, int _iColumn, int _iRow, const TD::CTDActor* _pActor,
                               float _fSeconds)
{
    CLevelSim& sim = m_Sim;
    // The point to hold the beam on: the actor's own (its point test) while
    // it is on the map, else the tile's centre.
    auto where = [this, &sim, _iColumn, _iRow, _pActor](float& _fX, float& _fY)
    {
        TD::CMap* pMap = sim.GetMap();
        if (_pActor && pMap)
        {
            const auto& actors = pMap->GetActors();
            // The pointer is looked for among the map's actors before it is used, since the actor
            // may have died after the zap was queued. The search compares addresses and does not
            // touch the actor.
            if (std::find(actors.begin(), actors.end(), _pActor) != actors.end())
                for (float fUp : {20.0f, 10.0f, 30.0f, 0.0f})
                {
                    // Points upward from the actor's position, tried in this order until its own
                    // point test takes one. An actor without collision data is met at the first,
                    // 20 above. If none fits, the tile's centre is used.
                    const Maths::CFloat2 vPoint = _pActor->GetPosition() - Maths::CFloat2(0.0f, fUp);
                    if (!_pActor->HasCollisionData() || _pActor->ContainsPoint(vPoint))
                    {
                        _fX = vPoint.x;
                        _fY = vPoint.y;
                        return true;
                    }
                }
        }
        return TileCenter(_iColumn, _iRow, _fX, _fY);
    };
    // The hand must be empty before the zapper is fetched from its slot, and the pointer must be
    // on the target before the button goes down, so the beam starts there.
    QueueDropTool(m_LevelSteps);
    // Broken by the zap before (steps queued meanwhile): no beam until the
    // gauge lets it zap again.
    m_LevelSteps.push_back([this](AppTest::CTestInputManager&)
                           { return ZapperBroken() ? EResult::Wait : EResult::Done; });
    QueueLog(m_LevelSteps, "Action", "Zap " + _strWhat);
    QueueToolSlot(m_LevelSteps, "Zapper");
    QueueMove(m_LevelSteps, where);
    QueuePress(m_LevelSteps, LeftButton);
    // Held for the seconds of game time: the pointer follows the actor a
    // frame at a time.
    auto pLeft = std::make_shared<int>(int(std::ceil(_fSeconds / m_Sim.GetStepTime())));
    // 2 s at a step of 1/64 s are 128 frames; the rounding up makes the beam last no shorter than
    // asked. The step answers Wait though it moves the mouse, which keeps it at the front and ends
    // the pump, so the pointer moves once a frame.
    m_LevelSteps.push_back(
        [where, pLeft](AppTest::CTestInputManager& _Input)
        {
            if ((*pLeft)-- <= 0)
                return EResult::Done;
            float fX = 0.0f, fY = 0.0f;
            // Without a point the pointer stays where it is and the beam is held there to the end
            // of its time.
            if (where(fX, fY))
                _Input.GetMouse()->SetPosition(Maths::C2DVector<float>(fX, fY));
            return EResult::Wait;
        });
    // The button comes up before the tool is dropped, so the beam is off when the right button is
    // pressed.
    QueueRelease(m_LevelSteps, LeftButton);
    QueueDropTool(m_LevelSteps);
}
} // namespace Sim
