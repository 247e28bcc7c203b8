/*
 * Turns SDL events into changes of the keyboard, the mouse, the typed characters and the quit
 * request. PumpMessages first applies the changes an earlier pump held back, then drains SDL's
 * queue through RouteEvent, which finds the manager of the event's window in a table shared by all
 * managers and calls its HandleEvent. Keys and mouse changes go through ChangeKey and ChangeMouse,
 * which may put a change off to a later pump: a device holds one state per button or key, so a
 * press and its release applied together would show as a release alone.
 */
#include "engine/platform/SdlInputManager.h"

#include "engine/platform/KeyScanCode.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/QuitRequest.h"

#include <SDL.h>

#include <map>

namespace Engine
{
namespace
{
// Window id to the manager that serves it; the managers are not owned. A static inside the
// function is built at its first use, so the table exists whenever a manager is constructed.
std::map<uint32_t, CSdlInputManager*>& GetTable()
{
    static std::map<uint32_t, CSdlInputManager*> s_Table;
    return s_Table;
}

// SDL scancode (a USB usage) to the set-1 code the keyboard sends for it, with
// 0x80 added for the keys it sends with the extended prefix.
struct SScancodeRow
{
    SDL_Scancode m_eSdl;
    uint8_t m_uKey;
};

// Two SDL codes may share one key code, as MUTE and AUDIOMUTE do; the two keys are then one key to
// the game. An SDL code should have one row only, since a later row would overwrite an earlier one
// in SScancodeTable.
constexpr SScancodeRow g_Scancodes[] = {
    {SDL_SCANCODE_ESCAPE, KeyScanCode::Escape},
    {SDL_SCANCODE_1, KeyScanCode::One},
    {SDL_SCANCODE_2, KeyScanCode::Two},
    {SDL_SCANCODE_3, KeyScanCode::Three},
    {SDL_SCANCODE_4, KeyScanCode::Four},
    {SDL_SCANCODE_5, KeyScanCode::Five},
    {SDL_SCANCODE_6, KeyScanCode::Six},
    {SDL_SCANCODE_7, KeyScanCode::Seven},
    {SDL_SCANCODE_8, KeyScanCode::Eight},
    {SDL_SCANCODE_9, KeyScanCode::Nine},
    {SDL_SCANCODE_0, KeyScanCode::Zero},
    {SDL_SCANCODE_MINUS, KeyScanCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyScanCode::Equal},
    {SDL_SCANCODE_BACKSPACE, KeyScanCode::BackSpace},
    {SDL_SCANCODE_TAB, KeyScanCode::Tabulation},
    {SDL_SCANCODE_Q, KeyScanCode::Q},
    {SDL_SCANCODE_W, KeyScanCode::W},
    {SDL_SCANCODE_E, KeyScanCode::E},
    {SDL_SCANCODE_R, KeyScanCode::R},
    {SDL_SCANCODE_T, KeyScanCode::T},
    {SDL_SCANCODE_Y, KeyScanCode::Y},
    {SDL_SCANCODE_U, KeyScanCode::U},
    {SDL_SCANCODE_I, KeyScanCode::I},
    {SDL_SCANCODE_O, KeyScanCode::O},
    {SDL_SCANCODE_P, KeyScanCode::P},
    {SDL_SCANCODE_LEFTBRACKET, KeyScanCode::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyScanCode::RightBracket},
    {SDL_SCANCODE_RETURN, KeyScanCode::Return},
    {SDL_SCANCODE_LCTRL, KeyScanCode::LeftControl},
    {SDL_SCANCODE_A, KeyScanCode::A},
    {SDL_SCANCODE_S, KeyScanCode::S},
    {SDL_SCANCODE_D, KeyScanCode::D},
    {SDL_SCANCODE_F, KeyScanCode::F},
    {SDL_SCANCODE_G, KeyScanCode::G},
    {SDL_SCANCODE_H, KeyScanCode::H},
    {SDL_SCANCODE_J, KeyScanCode::J},
    {SDL_SCANCODE_K, KeyScanCode::K},
    {SDL_SCANCODE_L, KeyScanCode::L},
    {SDL_SCANCODE_SEMICOLON, KeyScanCode::SemiColon},
    {SDL_SCANCODE_APOSTROPHE, KeyScanCode::Quote},
    {SDL_SCANCODE_GRAVE, KeyScanCode::Tild},
    {SDL_SCANCODE_LSHIFT, KeyScanCode::LeftShift},
    {SDL_SCANCODE_BACKSLASH, KeyScanCode::BackSlash},
    // The key beside Return on keyboards with a large Return sends the same code.
    {SDL_SCANCODE_NONUSHASH, KeyScanCode::BackSlash},
    {SDL_SCANCODE_Z, KeyScanCode::Z},
    {SDL_SCANCODE_X, KeyScanCode::X},
    {SDL_SCANCODE_C, KeyScanCode::C},
    {SDL_SCANCODE_V, KeyScanCode::V},
    {SDL_SCANCODE_B, KeyScanCode::B},
    {SDL_SCANCODE_N, KeyScanCode::N},
    {SDL_SCANCODE_M, KeyScanCode::M},
    {SDL_SCANCODE_COMMA, KeyScanCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyScanCode::Dot},
    {SDL_SCANCODE_SLASH, KeyScanCode::Slash},
    {SDL_SCANCODE_RSHIFT, KeyScanCode::RightShift},
    {SDL_SCANCODE_KP_MULTIPLY, KeyScanCode::Multiply},
    {SDL_SCANCODE_LALT, KeyScanCode::LeftAlt},
    {SDL_SCANCODE_SPACE, KeyScanCode::Space},
    {SDL_SCANCODE_CAPSLOCK, KeyScanCode::CapsLock},
    {SDL_SCANCODE_F1, KeyScanCode::F1},
    {SDL_SCANCODE_F2, KeyScanCode::F2},
    {SDL_SCANCODE_F3, KeyScanCode::F3},
    {SDL_SCANCODE_F4, KeyScanCode::F4},
    {SDL_SCANCODE_F5, KeyScanCode::F5},
    {SDL_SCANCODE_F6, KeyScanCode::F6},
    {SDL_SCANCODE_F7, KeyScanCode::F7},
    {SDL_SCANCODE_F8, KeyScanCode::F8},
    {SDL_SCANCODE_F9, KeyScanCode::F9},
    {SDL_SCANCODE_F10, KeyScanCode::F10},
    // Pause sends 0x45 without the extended flag, NumLock 0x45 with it.
    {SDL_SCANCODE_PAUSE, KeyScanCode::Pause},
    {SDL_SCANCODE_SCROLLLOCK, KeyScanCode::ScrollLock},
    // The keypad gives the same codes whatever NumLock says.
    {SDL_SCANCODE_KP_7, KeyScanCode::NumPad7},
    {SDL_SCANCODE_KP_8, KeyScanCode::NumPad8},
    {SDL_SCANCODE_KP_9, KeyScanCode::NumPad9},
    {SDL_SCANCODE_KP_MINUS, KeyScanCode::NumPadMinus},
    {SDL_SCANCODE_KP_4, KeyScanCode::NumPad4},
    {SDL_SCANCODE_KP_5, KeyScanCode::NumPad5},
    {SDL_SCANCODE_KP_6, KeyScanCode::NumPad6},
    {SDL_SCANCODE_KP_PLUS, KeyScanCode::NumPadPlus},
    {SDL_SCANCODE_KP_1, KeyScanCode::NumPad1},
    {SDL_SCANCODE_KP_2, KeyScanCode::NumPad2},
    {SDL_SCANCODE_KP_3, KeyScanCode::NumPad3},
    {SDL_SCANCODE_KP_0, KeyScanCode::NumPad0},
    {SDL_SCANCODE_KP_PERIOD, KeyScanCode::NumPadDot},
    // Alt + PrintScreen.
    {SDL_SCANCODE_SYSREQ, KeyScanCode::SysRQ},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyScanCode::Key102},
    {SDL_SCANCODE_F11, KeyScanCode::F11},
    {SDL_SCANCODE_F12, KeyScanCode::F12},
    // Keypad "=" sends 0x59 (the name NumpadEquals, 0x8D, is another keyboard's).
    {SDL_SCANCODE_KP_EQUALS, 0x59},
    {SDL_SCANCODE_F13, KeyScanCode::F13},
    {SDL_SCANCODE_F14, KeyScanCode::F14},
    {SDL_SCANCODE_F15, KeyScanCode::F15},
    {SDL_SCANCODE_F16, 0x67},
    {SDL_SCANCODE_F17, 0x68},
    {SDL_SCANCODE_F18, 0x69},
    {SDL_SCANCODE_F19, 0x6A},
    {SDL_SCANCODE_F20, 0x6B},
    {SDL_SCANCODE_F21, 0x6C},
    {SDL_SCANCODE_F22, 0x6D},
    {SDL_SCANCODE_F23, 0x6E},
    {SDL_SCANCODE_F24, 0x76},
    // Japanese and Brazilian keys.
    {SDL_SCANCODE_INTERNATIONAL2, KeyScanCode::Kana},
    {SDL_SCANCODE_INTERNATIONAL1, KeyScanCode::ABNT_C1},
    {SDL_SCANCODE_INTERNATIONAL4, KeyScanCode::Convert},
    {SDL_SCANCODE_INTERNATIONAL5, KeyScanCode::NoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, KeyScanCode::Yen},
    {SDL_SCANCODE_KP_COMMA, KeyScanCode::ABNT_C2},
    // Extended keys.
    {SDL_SCANCODE_AUDIOPREV, KeyScanCode::PrevTrack},
    {SDL_SCANCODE_AUDIONEXT, KeyScanCode::NextTrack},
    {SDL_SCANCODE_KP_ENTER, KeyScanCode::NumpadEnter},
    {SDL_SCANCODE_RCTRL, KeyScanCode::RightControl},
    {SDL_SCANCODE_MUTE, KeyScanCode::Mute},
    {SDL_SCANCODE_AUDIOMUTE, KeyScanCode::Mute},
    {SDL_SCANCODE_CALCULATOR, KeyScanCode::Calculator},
    {SDL_SCANCODE_AUDIOPLAY, KeyScanCode::PlayPause},
    {SDL_SCANCODE_AUDIOSTOP, KeyScanCode::MediaStop},
    {SDL_SCANCODE_VOLUMEDOWN, KeyScanCode::VolumeDown},
    {SDL_SCANCODE_VOLUMEUP, KeyScanCode::VolumeUp},
    {SDL_SCANCODE_AC_HOME, KeyScanCode::WebHome},
    {SDL_SCANCODE_WWW, KeyScanCode::WebHome},
    {SDL_SCANCODE_KP_DIVIDE, KeyScanCode::Divide},
    {SDL_SCANCODE_PRINTSCREEN, KeyScanCode::PrintScreen},
    {SDL_SCANCODE_RALT, KeyScanCode::RightAlt},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyScanCode::NumLock},
    {SDL_SCANCODE_HOME, KeyScanCode::Home},
    {SDL_SCANCODE_UP, KeyScanCode::UpArrow},
    {SDL_SCANCODE_PAGEUP, KeyScanCode::PageUp},
    {SDL_SCANCODE_LEFT, KeyScanCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyScanCode::RightArrow},
    {SDL_SCANCODE_END, KeyScanCode::End},
    {SDL_SCANCODE_DOWN, KeyScanCode::DownArrow},
    {SDL_SCANCODE_PAGEDOWN, KeyScanCode::PageDown},
    {SDL_SCANCODE_INSERT, KeyScanCode::Insert},
    {SDL_SCANCODE_DELETE, KeyScanCode::Suppr},
    {SDL_SCANCODE_LGUI, KeyScanCode::LeftWindows},
    {SDL_SCANCODE_RGUI, KeyScanCode::RightWindows},
    {SDL_SCANCODE_APPLICATION, KeyScanCode::AppMenu},
    {SDL_SCANCODE_POWER, KeyScanCode::Power},
    {SDL_SCANCODE_SLEEP, KeyScanCode::Sleep},
    {SDL_SCANCODE_AC_SEARCH, KeyScanCode::WebSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, KeyScanCode::WebFavorites},
    {SDL_SCANCODE_AC_REFRESH, KeyScanCode::WebRefresh},
    {SDL_SCANCODE_AC_STOP, KeyScanCode::WebStop},
    {SDL_SCANCODE_AC_FORWARD, KeyScanCode::WebForward},
    {SDL_SCANCODE_AC_BACK, KeyScanCode::WebBack},
    {SDL_SCANCODE_COMPUTER, KeyScanCode::MyComputer},
    {SDL_SCANCODE_MAIL, KeyScanCode::Mail},
    {SDL_SCANCODE_MEDIASELECT, KeyScanCode::MediaSelect},
};

// The rows spread out into an array indexed by SDL scancode, so that a lookup needs no search. An
// entry no row fills stays 0, which TranslateScancode's callers take as "no key".
struct SScancodeTable
{
    uint8_t m_Keys[SDL_NUM_SCANCODES] = {};

    SScancodeTable()
    {
        for (const SScancodeRow& row : g_Scancodes)
            m_Keys[row.m_eSdl] = row.m_uKey;
    }
};

// The next code point of the UTF-8 text, advancing the pointer; -1 for a byte
// that does not start a valid sequence (it is skipped).
int32_t DecodeUtf8(const unsigned char*& _pText)
{
    // The caller must have checked that the text is not at its end: the lead byte is consumed
    // whatever it is, a terminating zero included.
    const unsigned char uLead = *_pText++;
    if (uLead < 0x80)
        return uLead;
    // The high bits of the lead byte give the number of bytes that follow, and its low bits are
    // the top of the code point. For C3 A9 the lead leaves 3, and the follower makes it (3 << 6) |
    // 0x29 = 0xE9.
    int iFollowers = 0;
    int32_t iCodePoint = 0;
    if ((uLead & 0xE0) == 0xC0)
    {
        iFollowers = 1;
        iCodePoint = uLead & 0x1F;
    }
    else if ((uLead & 0xF0) == 0xE0)
    {
        iFollowers = 2;
        iCodePoint = uLead & 0x0F;
    }
    else if ((uLead & 0xF8) == 0xF0)
    {
        iFollowers = 3;
        iCodePoint = uLead & 0x07;
    }
    else
    {
        return -1;
    }
    for (int i = 0; i < iFollowers; ++i)
    {
        // The byte that breaks the sequence is not consumed, so it is decoded next as a lead of
        // its own. The terminating zero fails this test too, which keeps a sequence cut short at
        // the end from reading past the text.
        if ((*_pText & 0xC0) != 0x80)
            return -1;
        iCodePoint = (iCodePoint << 6) | (*_pText++ & 0x3F);
    }
    // Overlong forms are not characters.
    static constexpr int32_t s_Minimum[] = {0, 0x80, 0x800, 0x10000};
    // The minimum is picked by the number of followers: C1 81 gives 0x41, below the 0x80 that one
    // follower needs, so the result is -1.
    return iCodePoint < s_Minimum[iFollowers] ? -1 : iCodePoint;
}
} // namespace

CSdlInputManager::CSdlInputManager(uint32_t _uWindowId) : m_uWindowId(_uWindowId)
{
    // A later manager for the same window takes the entry over from the earlier one.
    GetTable()[m_uWindowId] = this;
    // SDL sends SDL_TEXTINPUT, the source of the printable characters, only while text input is
    // started.
    SDL_StartTextInput();
}

CSdlInputManager::~CSdlInputManager()
{
    auto it = GetTable().find(m_uWindowId);
    // The entry may belong to a newer manager of the same window by now; erasing it then would cut
    // that one off from its events.
    if (it != GetTable().end() && it->second == this)
        GetTable().erase(it);
}

CSdlInputManager* CSdlInputManager::Find(uint32_t _uWindowId)
{
    // Looked up with find, because operator[] would add a null entry for each unknown window.
    auto it = GetTable().find(_uWindowId);
    return it == GetTable().end() ? nullptr : it->second;
}

// Gives 0 for a key without a row, for SDL's unknown scancode (0) and for a value outside the
// array, which must not be used as an index.
uint32_t CSdlInputManager::TranslateScancode(int _iSdlScancode)
{
    static const SScancodeTable s_Table;
    if (_iSdlScancode <= 0 || _iSdlScancode >= SDL_NUM_SCANCODES)
        return 0;
    return s_Table.m_Keys[_iSdlScancode];
}

// Supplies the characters that SDL's text input does not deliver: those of the editing keys and of
// Ctrl with a letter. 0 means that the key gives none, and with Alt held none is given, Ctrl or
// not.
uint8_t CSdlInputManager::ControlCharacter(int32_t _iKeycode, uint32_t _uModifiers)
{
    if (_uModifiers & KMOD_ALT)
        return 0;
    switch (_iKeycode)
    {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    default:
        break;
    }
    // SDL's letter keycodes are the lower-case ASCII letters in a row, so Ctrl+A gives 1, Ctrl+C
    // gives 3 and Ctrl+Z gives 26. Ctrl+H thus gives the same 8 as Backspace, and Ctrl+M the same
    // 13 as Return.
    if ((_uModifiers & KMOD_CTRL) && _iKeycode >= SDLK_a && _iKeycode <= SDLK_z)
        return uint8_t(_iKeycode - SDLK_a + 1);
    return 0;
}

// Characters are passed on as single bytes, so only code points up to 0xFF fit. U+00E9 is added as
// 0xE9, U+20AC is too large and is added as RefusedCharacter, and a byte that cannot be decoded
// (-1) adds nothing.
void CSdlInputManager::AddText(const char* _pText)
{
    const unsigned char* pText = reinterpret_cast<const unsigned char*>(_pText);
    while (*pText)
    {
        const int32_t iCodePoint = DecodeUtf8(pText);
        if (iCodePoint > 0xFF)
            AddCharacter(RefusedCharacter);
        else if (iCodePoint >= 0)
            AddCharacter(uint8_t(iCodePoint));
    }
}

// Takes the event as meant for this manager without looking at its window id; RouteEvent has made
// that choice.
void CSdlInputManager::HandleEvent(const SDL_Event& _Event)
{
    switch (_Event.type)
    {
    case SDL_QUIT:
        CQuitRequest::Raise(-1);
        break;
    case SDL_WINDOWEVENT:
        switch (_Event.window.event)
        {
        // SDL follows the close of the last window with SDL_QUIT, so both may arrive for one
        // click; they raise the same exit code, and the second changes nothing.
        case SDL_WINDOWEVENT_CLOSE:
            CQuitRequest::Raise(-1);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            NotifyFocusLost();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            NotifyFocusGained();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    {
        // Characters repeat with the key; key presses do not.
        const uint8_t uCharacter = ControlCharacter(_Event.key.keysym.sym, _Event.key.keysym.mod);
        // Added before the repeat test below, so that a held Backspace goes on deleting while its
        // key counts as pressed once.
        if (uCharacter)
            AddCharacter(uCharacter);
        if (_Event.key.repeat)
            break;
        const uint32_t uKey = TranslateScancode(_Event.key.keysym.scancode);
        if (uKey)
            ChangeKey(uKey, true);
        break;
    }
    case SDL_KEYUP:
    {
        const uint32_t uKey = TranslateScancode(_Event.key.keysym.scancode);
        if (uKey)
            ChangeKey(uKey, false);
        break;
    }
    case SDL_TEXTINPUT:
        AddText(_Event.text.text);
        break;
    case SDL_MOUSEMOTION:
        // A mask of 0 marks a plain move; the press flag then has no meaning.
        ChangeMouse(SMouseChange{0, false, float(_Event.motion.x), float(_Event.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // SDL numbers the buttons 1, 2 and 3 while the mouse takes the bits 1, 2 and 4. Passed on
        // as it is, the right button's 3 would act as left and middle together. Other buttons
        // leave the mask at 0 and are ignored.
        uint32_t uMask = 0;
        if (_Event.button.button == SDL_BUTTON_LEFT)
            uMask = MouseButton::LeftButton;
        else if (_Event.button.button == SDL_BUTTON_RIGHT)
            uMask = MouseButton::RightButton;
        else if (_Event.button.button == SDL_BUTTON_MIDDLE)
            uMask = MouseButton::MiddleButton;
        if (!uMask)
            break;
        // The button event's own position goes with the change, so a click is placed correctly
        // even when no motion event came before it.
        ChangeMouse(SMouseChange{uMask, _Event.type == SDL_MOUSEBUTTONDOWN, float(_Event.button.x),
                                 float(_Event.button.y)});
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        float fDelta = _Event.wheel.preciseY;
        // A flipped wheel reports its turns with the opposite sign; negating them keeps positive
        // as away from the user.
        if (_Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            fDelta = -fDelta;
        // A purely sideways turn has no vertical part. Setting 0 for it would wipe out a turn
        // already stored for this frame.
        if (fDelta != 0.0f)
            GetMouse()->SetWheel(fDelta);
        break;
    }
    default:
        break;
    }
}

// Returns whether a manager took the event. Input for a window that has no manager is dropped, not
// given to the default one, so another window's keys and clicks do not reach the wrong game
// window.
bool CSdlInputManager::RouteEvent(const SDL_Event& _Event, CSdlInputManager* _pDefault)
{
    uint32_t uWindowId = 0;
    switch (_Event.type)
    {
    case SDL_QUIT:
        // SDL_QUIT names no window, so it is the only event the default manager gets by being the
        // default.
        if (!_pDefault)
            return false;
        _pDefault->HandleEvent(_Event);
        return true;
    case SDL_WINDOWEVENT:
        uWindowId = _Event.window.windowID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        uWindowId = _Event.key.windowID;
        break;
    case SDL_TEXTINPUT:
        uWindowId = _Event.text.windowID;
        break;
    case SDL_MOUSEMOTION:
        uWindowId = _Event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        uWindowId = _Event.button.windowID;
        break;
    case SDL_MOUSEWHEEL:
        uWindowId = _Event.wheel.windowID;
        break;
    default:
        return false;
    }
    CSdlInputManager* pManager = Find(uWindowId);
    if (!pManager)
        return false;
    pManager->HandleEvent(_Event);
    return true;
}

void CSdlInputManager::ChangeKey(uint32_t _uKey, bool _bPress)
{
    // The key codes of the table fit in a byte; the mask keeps any other value within the range of
    // the key set.
    const uint32_t uIndex = _uKey & 0xFF;
    // A release after a press of this pump, and any change of a key whose
    // change already waits, wait for the next frame.
    if (m_DeferredKeySet[uIndex] || (!_bPress && m_bKeyPressedInPump))
    {
        // When A goes down and up within one pump, the press is applied now and the release is
        // kept for the next pump, so the frame between them sees the key down. The entry in the
        // set makes a further press of A queue behind that release instead of overtaking it.
        m_DeferredKeys.emplace_back(uIndex, _bPress);
        m_DeferredKeySet[uIndex] = true;
    }
    else if (_bPress)
    {
        GetKeyboard()->Press(uIndex);
    }
    else
    {
        GetKeyboard()->Release(uIndex);
    }
    if (_bPress)
        m_bKeyPressedInPump = true;
}

void CSdlInputManager::ChangeMouse(const SMouseChange& _Change)
{
    // Compared with the window position, since events come in window pixels and GetPosition may
    // have been converted to render coordinates.
    const Maths::C2DVector<float>& vAt = GetMouse()->GetWindowPosition();
    const bool bMoves = _Change.m_fX != vAt.x || _Change.m_fY != vAt.y;
    // Behind a change that waits, every later one waits, in its order. A
    // button changes once a pump, a release never in the pump of a press,
    // and after a button change the pointer stays where it changed: the
    // frame's buttons are dispatched at the frame's position, so a press
    // followed at once by a move elsewhere must still be seen where it was.
    bool bWait = !m_DeferredMouse.empty() || (m_uButtonsChangedInPump && bMoves);
    // Take a left press and release at (10, 10) and a move to (50, 10), all in one pump. The press
    // is applied, the release waits because of the press, and the move waits behind the release.
    // The next pump applies the release, which holds the move back once more, and the third pump
    // applies the move. Presses of two different buttons at the same point pass together.
    if (_Change.m_uMask)
        bWait = bWait || (m_uButtonsChangedInPump & _Change.m_uMask) ||
                (!_Change.m_bPress && m_bButtonPressedInPump);
    if (bWait)
    {
        m_DeferredMouse.push_back(_Change);
        return;
    }
    if (_Change.m_uMask)
    {
        if (_Change.m_bPress)
            GetMouse()->Press(_Change.m_uMask);
        else
            GetMouse()->Release(_Change.m_uMask);
        m_uButtonsChangedInPump |= _Change.m_uMask;
        m_bButtonPressedInPump = m_bButtonPressedInPump || _Change.m_bPress;
    }
    // Done for button changes as well as for moves. SetPosition also clears the converted flag, so
    // the new position counts as unconverted.
    GetMouse()->SetPosition(Maths::C2DVector<float>(_Change.m_fX, _Change.m_fY));
}

void CSdlInputManager::PumpMessages()
{
    // The key and mouse changes that waited come first, in their order.
    std::vector<std::pair<uint32_t, bool>> deferred;
    // The set and the flag are cleared together with the list; a key left in the set would have
    // its new changes put off again in this pump.
    deferred.swap(m_DeferredKeys);
    m_DeferredKeySet.reset();
    m_bKeyPressedInPump = false;
    for (const auto& [uKey, bPress] : deferred)
    {
        if (bPress)
            GetKeyboard()->Press(uKey);
        else
            GetKeyboard()->Release(uKey);
    }
    // The mouse changes that waited go through the same rules again: some
    // may wait once more.
    std::vector<SMouseChange> waiting;
    // The list has to be emptied before the replay: ChangeMouse makes a change wait whenever the
    // list holds something, and it appends to the list while this loop runs. The two button fields
    // are reset first for the same reason, and then count the replayed changes as part of this
    // pump, so new events are held back behind them.
    waiting.swap(m_DeferredMouse);
    m_uButtonsChangedInPump = 0;
    m_bButtonPressedInPump = false;
    for (const SMouseChange& change : waiting)
        ChangeMouse(change);
    // Comes before the polling, so that a motion event already in the queue overrides the position
    // found here.
    if (!m_bPointerPlaced)
        PlacePointer();
    SDL_Event event;
    // The queue belongs to the whole process, so events of other windows come out here too and go
    // to their own managers; this one serves as the default for SDL_QUIT.
    while (SDL_PollEvent(&event))
        RouteEvent(event, this);
}

// Gives the mouse a position before it first moves, since SDL reports motion only when there is
// some. A pointer resting over the window at the start would otherwise count as being at the
// initial position.
void CSdlInputManager::PlacePointer()
{
    // Set before anything can fail, so there is a single attempt, even when the window is not
    // found or the pointer is outside it.
    m_bPointerPlaced = true;
    SDL_Window* pWindow = SDL_GetWindowFromID(m_uWindowId);
    if (!pWindow)
        return;
    int iX = 0;
    int iY = 0;
    SDL_GetGlobalMouseState(&iX, &iY);
    int iLeft = 0;
    int iTop = 0;
    int iWidth = 0;
    int iHeight = 0;
    SDL_GetWindowPosition(pWindow, &iLeft, &iTop);
    SDL_GetWindowSize(pWindow, &iWidth, &iHeight);
    // From desktop to window coordinates: a pointer at (700, 450) over a window at (200, 150)
    // becomes (500, 300), which is inside a window of 800 x 600. The last column and row inside
    // are 799 and 599, hence the >= below.
    iX -= iLeft;
    iY -= iTop;
    if (iX < 0 || iY < 0 || iX >= iWidth || iY >= iHeight)
        return;
    GetMouse()->SetPosition(Maths::C2DVector<float>(float(iX), float(iY)));
}
} // namespace Engine
