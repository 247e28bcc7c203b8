// The key scan codes: the 146 named values, and the table from SDL's
// scancodes (USB usages) to the set-1 codes the keyboard sends (extended
// keys + 0x80), checked key by key for a full PC keyboard.

#include "engine/platform/KeyScanCode.h"
#include "engine/platform/SdlInputManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Engine;

namespace
{
// One row ties an enumerator to the number it must have. The number is written out by hand instead
// of being taken from the enum, so a change to an enum value makes the first test fail. The last
// test uses the same rows to ask whether some SDL key produces each number.
struct SNamedCode
{
    // The value as the enum defines it, compared once with the literal beside it. The other checks
    // work from the literal.
    KeyScanCode::Value m_eValue;
    // The set-1 code as a plain number, with 0x80 added for extended keys: Return is 28, so
    // NumpadEnter is 28 + 128 = 156. It is also the key for the lookups in the last test.
    int m_iExpected;
    // Used only in failure messages, because a bare number would not show which row is wrong.
    const char* m_pName;
};

// The script enum "ScanCode", name by name.
const SNamedCode g_NamedCodes[] = {
    {KeyScanCode::Error, 0, "Error"},
    {KeyScanCode::Escape, 1, "Escape"},
    {KeyScanCode::One, 2, "One"},
    {KeyScanCode::Two, 3, "Two"},
    {KeyScanCode::Three, 4, "Three"},
    {KeyScanCode::Four, 5, "Four"},
    {KeyScanCode::Five, 6, "Five"},
    {KeyScanCode::Six, 7, "Six"},
    {KeyScanCode::Seven, 8, "Seven"},
    {KeyScanCode::Eight, 9, "Eight"},
    {KeyScanCode::Nine, 10, "Nine"},
    {KeyScanCode::Zero, 11, "Zero"},
    {KeyScanCode::Minus, 12, "Minus"},
    {KeyScanCode::Equal, 13, "Equal"},
    {KeyScanCode::BackSpace, 14, "BackSpace"},
    {KeyScanCode::Tabulation, 15, "Tabulation"},
    {KeyScanCode::Q, 16, "Q"},
    {KeyScanCode::W, 17, "W"},
    {KeyScanCode::E, 18, "E"},
    {KeyScanCode::R, 19, "R"},
    {KeyScanCode::T, 20, "T"},
    {KeyScanCode::Y, 21, "Y"},
    {KeyScanCode::U, 22, "U"},
    {KeyScanCode::I, 23, "I"},
    {KeyScanCode::O, 24, "O"},
    {KeyScanCode::P, 25, "P"},
    {KeyScanCode::LeftBracket, 26, "LeftBracket"},
    {KeyScanCode::RightBracket, 27, "RightBracket"},
    {KeyScanCode::Return, 28, "Return"},
    {KeyScanCode::LeftControl, 29, "LeftControl"},
    {KeyScanCode::A, 30, "A"},
    {KeyScanCode::S, 31, "S"},
    {KeyScanCode::D, 32, "D"},
    {KeyScanCode::F, 33, "F"},
    {KeyScanCode::G, 34, "G"},
    {KeyScanCode::H, 35, "H"},
    {KeyScanCode::J, 36, "J"},
    {KeyScanCode::K, 37, "K"},
    {KeyScanCode::L, 38, "L"},
    {KeyScanCode::SemiColon, 39, "SemiColon"},
    {KeyScanCode::Quote, 40, "Quote"},
    {KeyScanCode::Tild, 41, "Tild"},
    {KeyScanCode::LeftShift, 42, "LeftShift"},
    {KeyScanCode::BackSlash, 43, "BackSlash"},
    {KeyScanCode::Z, 44, "Z"},
    {KeyScanCode::X, 45, "X"},
    {KeyScanCode::C, 46, "C"},
    {KeyScanCode::V, 47, "V"},
    {KeyScanCode::B, 48, "B"},
    {KeyScanCode::N, 49, "N"},
    {KeyScanCode::M, 50, "M"},
    {KeyScanCode::Comma, 51, "Comma"},
    {KeyScanCode::Dot, 52, "Dot"},
    {KeyScanCode::Slash, 53, "Slash"},
    {KeyScanCode::RightShift, 54, "RightShift"},
    {KeyScanCode::Multiply, 55, "Multiply"},
    {KeyScanCode::LeftAlt, 56, "LeftAlt"},
    {KeyScanCode::Space, 57, "Space"},
    {KeyScanCode::CapsLock, 58, "CapsLock"},
    {KeyScanCode::F1, 59, "F1"},
    {KeyScanCode::F2, 60, "F2"},
    {KeyScanCode::F3, 61, "F3"},
    {KeyScanCode::F4, 62, "F4"},
    {KeyScanCode::F5, 63, "F5"},
    {KeyScanCode::F6, 64, "F6"},
    {KeyScanCode::F7, 65, "F7"},
    {KeyScanCode::F8, 66, "F8"},
    {KeyScanCode::F9, 67, "F9"},
    {KeyScanCode::F10, 68, "F10"},
    {KeyScanCode::Pause, 69, "Pause"},
    {KeyScanCode::ScrollLock, 70, "ScrollLock"},
    {KeyScanCode::NumPad7, 71, "NumPad7"},
    {KeyScanCode::NumPad8, 72, "NumPad8"},
    {KeyScanCode::NumPad9, 73, "NumPad9"},
    {KeyScanCode::NumPadMinus, 74, "NumPadMinus"},
    {KeyScanCode::NumPad4, 75, "NumPad4"},
    {KeyScanCode::NumPad5, 76, "NumPad5"},
    {KeyScanCode::NumPad6, 77, "NumPad6"},
    {KeyScanCode::NumPadPlus, 78, "NumPadPlus"},
    {KeyScanCode::NumPad1, 79, "NumPad1"},
    {KeyScanCode::NumPad2, 80, "NumPad2"},
    {KeyScanCode::NumPad3, 81, "NumPad3"},
    {KeyScanCode::NumPad0, 82, "NumPad0"},
    {KeyScanCode::NumPadDot, 83, "NumPadDot"},
    {KeyScanCode::SysRQ, 84, "SysRQ"},
    {KeyScanCode::Key102, 86, "Key102"},
    {KeyScanCode::F11, 87, "F11"},
    {KeyScanCode::F12, 88, "F12"},
    {KeyScanCode::F13, 100, "F13"},
    {KeyScanCode::F14, 101, "F14"},
    {KeyScanCode::F15, 102, "F15"},
    {KeyScanCode::Kana, 112, "Kana"},
    {KeyScanCode::ABNT_C1, 115, "ABNT_C1"},
    {KeyScanCode::Convert, 121, "Convert"},
    {KeyScanCode::NoConvert, 123, "NoConvert"},
    {KeyScanCode::Yen, 125, "Yen"},
    {KeyScanCode::ABNT_C2, 126, "ABNT_C2"},
    {KeyScanCode::NumpadEquals, 141, "NumpadEquals"},
    {KeyScanCode::PrevTrack, 144, "PrevTrack"},
    {KeyScanCode::At, 145, "At"},
    {KeyScanCode::Colon, 146, "Colon"},
    {KeyScanCode::Underline, 147, "Underline"},
    {KeyScanCode::Kanji, 148, "Kanji"},
    {KeyScanCode::Stop, 149, "Stop"},
    {KeyScanCode::AX, 150, "AX"},
    {KeyScanCode::Unlabeled, 151, "Unlabeled"},
    {KeyScanCode::NextTrack, 153, "NextTrack"},
    {KeyScanCode::NumpadEnter, 156, "NumpadEnter"},
    {KeyScanCode::RightControl, 157, "RightControl"},
    {KeyScanCode::Mute, 160, "Mute"},
    {KeyScanCode::Calculator, 161, "Calculator"},
    {KeyScanCode::PlayPause, 162, "PlayPause"},
    {KeyScanCode::MediaStop, 164, "MediaStop"},
    {KeyScanCode::VolumeDown, 174, "VolumeDown"},
    {KeyScanCode::VolumeUp, 176, "VolumeUp"},
    {KeyScanCode::WebHome, 178, "WebHome"},
    {KeyScanCode::NumpadComma, 179, "NumpadComma"},
    {KeyScanCode::Divide, 181, "Divide"},
    {KeyScanCode::PrintScreen, 183, "PrintScreen"},
    {KeyScanCode::RightAlt, 184, "RightAlt"},
    {KeyScanCode::NumLock, 197, "NumLock"},
    {KeyScanCode::Home, 199, "Home"},
    {KeyScanCode::UpArrow, 200, "UpArrow"},
    {KeyScanCode::PageUp, 201, "PageUp"},
    {KeyScanCode::LeftArrow, 203, "LeftArrow"},
    {KeyScanCode::RightArrow, 205, "RightArrow"},
    {KeyScanCode::End, 207, "End"},
    {KeyScanCode::DownArrow, 208, "DownArrow"},
    {KeyScanCode::PageDown, 209, "PageDown"},
    {KeyScanCode::Insert, 210, "Insert"},
    {KeyScanCode::Suppr, 211, "Suppr"},
    {KeyScanCode::LeftWindows, 219, "LeftWindows"},
    {KeyScanCode::RightWindows, 220, "RightWindows"},
    {KeyScanCode::AppMenu, 221, "AppMenu"},
    {KeyScanCode::Power, 222, "Power"},
    {KeyScanCode::Sleep, 223, "Sleep"},
    {KeyScanCode::Wake, 227, "Wake"},
    {KeyScanCode::WebSearch, 229, "WebSearch"},
    {KeyScanCode::WebFavorites, 230, "WebFavorites"},
    {KeyScanCode::WebRefresh, 231, "WebRefresh"},
    {KeyScanCode::WebStop, 232, "WebStop"},
    {KeyScanCode::WebForward, 233, "WebForward"},
    {KeyScanCode::WebBack, 234, "WebBack"},
    {KeyScanCode::MyComputer, 235, "MyComputer"},
    {KeyScanCode::Mail, 236, "Mail"},
    {KeyScanCode::MediaSelect, 237, "MediaSelect"},
};
} // namespace

// A single pass compares each enumerator with its literal and requires the literals to rise
// strictly. The rising order also rules out duplicates, so the row count that is asserted first is
// a count of distinct codes.
TEST(KeyScanCodeTest, TheNamedValuesAreTheSet1Codes)
{
    // Adding or removing a row means changing this number too. A wrong count stops the test here,
    // before the rows are looked at.
    ASSERT_EQ(std::size(g_NamedCodes), 146u);
    // Starts below the first row's code, Error with 0, so that row passes the strict comparison
    // too.
    int iPrevious = -1;
    for (const SNamedCode& code : g_NamedCodes)
    {
        // EXPECT rather than ASSERT: the loop goes on after a mismatch, and one run lists all the
        // wrong rows.
        EXPECT_EQ(int(code.m_eValue), code.m_iExpected) << code.m_pName;
        // Strictly greater, so a repeated number fails just as a misplaced row does. Gaps are
        // allowed: F12 with 88 is followed by F13 with 100.
        EXPECT_GT(code.m_iExpected, iPrevious) << code.m_pName << " out of order";
        // 85 is the one number missing between SysRQ (84) and Key102 (86). The order check alone
        // would accept a row there.
        EXPECT_NE(code.m_iExpected, 85);
        iPrevious = code.m_iExpected;
    }
}

// Expected codes are given as numbers, not as KeyScanCode names, so a wrong enum value cannot hide
// the same mistake in the translation. It also lets the table hold codes that have no name in
// g_NamedCodes, such as 0x76 for F24 and 0x59 for the keypad's equals key.
TEST(KeyScanCodeTest, SdlScancodesTranslateToTheKeysOfAPcKeyboard)
{
    // One key: the SDL scancode that goes in and the code that must come out.
    struct SKey
    {
        SDL_Scancode m_eSdl;
        // Extended keys carry the added 0x80: left Ctrl is 29 and right Ctrl 29 + 128 = 157,
        // keypad 7 is 71 and Home 71 + 128 = 199.
        uint32_t m_uKey;
    };
    // Keys of a 105-key keyboard and its media keys with the set-1 codes the
    // keyboard sends, as published (the names of KeyScanCode are checked above,
    // and that every name is reached below): Pause and NumLock share 0x45
    // (NumLock extended); keypad keys do not depend on NumLock.
    const SKey keys[] = {
        {SDL_SCANCODE_ESCAPE, 1},
        {SDL_SCANCODE_1, 2},
        {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_GRAVE, 41},
        {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_BACKSLASH, 43},
        {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_M, 50},
        {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_F1, 59},
        {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_NONUSBACKSLASH, 86},
        {SDL_SCANCODE_PAUSE, 69},
        {SDL_SCANCODE_LCTRL, 29},
        {SDL_SCANCODE_RALT, 184},
        {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_INSERT, 210},
        {SDL_SCANCODE_HOME, 199},
        {SDL_SCANCODE_PAGEUP, 201},
        {SDL_SCANCODE_DELETE, 211},
        {SDL_SCANCODE_END, 207},
        {SDL_SCANCODE_PAGEDOWN, 209},
        {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_NUMLOCKCLEAR, 197},
        {SDL_SCANCODE_KP_DIVIDE, 181},
        {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_SYSREQ, 84},
        {SDL_SCANCODE_F13, 100},
        {SDL_SCANCODE_F24, 0x76},
        {SDL_SCANCODE_KP_EQUALS, 0x59},
        {SDL_SCANCODE_AUDIOMUTE, 160},
        {SDL_SCANCODE_VOLUMEDOWN, 174},
        {SDL_SCANCODE_VOLUMEUP, 176},
        {SDL_SCANCODE_AUDIOPLAY, 162},
        {SDL_SCANCODE_AUDIOSTOP, 164},
        {SDL_SCANCODE_AUDIOPREV, 144},
        {SDL_SCANCODE_AUDIONEXT, 153},
        {SDL_SCANCODE_CALCULATOR, 161},
        {SDL_SCANCODE_AC_HOME, 178},
        {SDL_SCANCODE_AC_SEARCH, 229},
        {SDL_SCANCODE_AC_BACK, 234},
        {SDL_SCANCODE_MAIL, 236},
        {SDL_SCANCODE_SLEEP, 223},
        {SDL_SCANCODE_POWER, 222},
    };
    // TranslateScancode is called on the class, so the test needs neither a manager nor a started
    // SDL. The scancode's SDL name goes into the message to identify the failing key.
    for (const SKey& key : keys)
        EXPECT_EQ(CSdlInputManager::TranslateScancode(key.m_eSdl), key.m_uKey)
            << SDL_GetScancodeName(key.m_eSdl);

    // Keys without a code, and values out of range.
    for (int iScancode : {int(SDL_SCANCODE_UNKNOWN), int(SDL_SCANCODE_HELP), int(SDL_SCANCODE_MODE), -1,
                          int(SDL_NUM_SCANCODES)})
        EXPECT_EQ(CSdlInputManager::TranslateScancode(iScancode), 0u) << iScancode;
}

// Works in the opposite direction to the test above: it translates the whole SDL range, groups the
// scancodes by resulting code, then checks that the names are reached and that codes are not
// shared unexpectedly.
TEST(KeyScanCodeTest, EveryPcKeyNameIsReachedByExactlyOneKey)
{
    // Value -> the SDL scancodes that give it.
    std::map<uint32_t, std::vector<int>> sources;
    // A result of 0 means "no code" and is left out by the condition. Otherwise all untranslated
    // scancodes would gather under 0 and look like keys sharing one code.
    for (int iScancode = 0; iScancode < SDL_NUM_SCANCODES; ++iScancode)
        if (uint32_t uKey = CSdlInputManager::TranslateScancode(iScancode))
            sources[uKey].push_back(iScancode);

    // Names of keys that PC keyboards do not have (other keyboards', or none on SDL).
    const std::set<int> notOnPc = {0, 141, 145, 146, 147, 148, 149, 150, 151, 179, 227};
    // First check: each name expected on a PC keyboard has at least one source.
    for (const SNamedCode& code : g_NamedCodes)
    {
        // Rows are skipped by number. Error has to be among them, since 0 is never stored in the
        // map. Being skipped does not exempt a code from the sharing check below.
        if (notOnPc.count(code.m_iExpected))
            continue;
        // count() only looks. Indexing with [] would insert an empty list for a missing code, and
        // the loop below would then report that code a second time.
        EXPECT_TRUE(sources.count(uint32_t(code.m_iExpected))) << code.m_pName << " is never produced";
    }
    // Only these keys share a code with another SDL scancode.
    const std::set<uint32_t> shared = {KeyScanCode::BackSlash, KeyScanCode::Mute, KeyScanCode::WebHome};
    // Second check: this goes through the codes produced, not the names, so a code without a name,
    // such as F24's 0x76, is covered as well.
    for (const auto& entry : sources)
    {
        // For the three exempt codes the number of sources is left open. The loop above still
        // requires at least one for each, as none of them is in notOnPc.
        if (!shared.count(entry.first))
        {
            // An entry exists only because a scancode was added to it, so its size is at least 1
            // and a failure here means two or more keys give the same code. For example, 157 has
            // to come from right Ctrl alone.
            EXPECT_EQ(entry.second.size(), 1u) << "code " << entry.first;
        }
    }
}
