// Kept out of the unity batches (engine/CMakeLists.txt): Xlib's macros (None,
// Bool, ...) must not reach other files.

#include "engine/platform/XErrorBox.h"

#include "engine/platform/MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Engine
{
namespace
{
// The Xlib functions the box calls, from the library by name.
#define ZK_XLIB_FUNCTIONS(F)                                                                                 \
    F(XOpenDisplay)                                                                                          \
    F(XSetErrorHandler)                                                                                      \
    F(XSetIOErrorHandler)                                                                                    \
    F(XLoadQueryFont)                                                                                        \
    F(XGetFontProperty)                                                                                      \
    F(XGetAtomName)                                                                                          \
    F(XFree)                                                                                                 \
    F(XInternAtom)                                                                                           \
    F(XCreateSimpleWindow)                                                                                   \
    F(XChangeProperty)                                                                                       \
    F(XStoreName)                                                                                            \
    F(XSetWMProtocols)                                                                                       \
    F(XSetTransientForHint)                                                                                  \
    F(XSetWMNormalHints)                                                                                     \
    F(XSetWMHints)                                                                                           \
    F(XSetClassHint)                                                                                         \
    F(XSelectInput)                                                                                          \
    F(XMapRaised)                                                                                            \
    F(XRaiseWindow)                                                                                          \
    F(XNextEvent)                                                                                            \
    F(XSetInputFocus)                                                                                        \
    F(XLookupKeysym)                                                                                         \
    F(XCreateGC)                                                                                             \
    F(XSetForeground)                                                                                        \
    F(XSetFont)                                                                                              \
    F(XFillRectangle)                                                                                        \
    F(XDrawRectangle)                                                                                        \
    F(XDrawString16)                                                                                         \
    F(XGetWindowAttributes)                                                                                  \
    F(XTranslateCoordinates)                                                                                 \
    F(XAllocColor)

// Shows an error message in a bare X window and blocks until it is answered. ShowXErrorBox fills
// SXlib with Xlib's functions, puts in its two error handlers, opens a connection and picks a
// CFont. The font's widths bound the text, the fitted lines give the box's size, and Place turns
// that size into a position. CBox is made before the window, because the window needs its
// background colour; Run then draws and reads events until an answer comes. CBox and CFont hold
// references to what they are given, so SXlib and the font must outlive them.
struct SXlib
{
// One pointer per listed function, its type taken from Xlib's header by decltype, which needs no
// linked symbol.
#define ZK_XLIB_MEMBER(Name) decltype(&::Name) m_p##Name = nullptr;
    ZK_XLIB_FUNCTIONS(ZK_XLIB_MEMBER)
#undef ZK_XLIB_MEMBER

    bool Load()
    {
        // The game has it loaded (SDL's X11 video); the copy keeps it.
        void* pLibrary = dlopen("libX11.so.6", RTLD_LAZY);
        if (!pLibrary)
            return false;
// Stops at the first name the library lacks and leaves the later pointers null, so the object may
// be used only after Load returned true.
#define ZK_XLIB_LOAD(Name)                                                                                   \
    m_p##Name = reinterpret_cast<decltype(&::Name)>(dlsym(pLibrary, #Name));                                 \
    if (!m_p##Name)                                                                                          \
        return false;
        ZK_XLIB_FUNCTIONS(ZK_XLIB_LOAD)
#undef ZK_XLIB_LOAD
        return true;
    }
};
#undef ZK_XLIB_FUNCTIONS

// The layout, in pixels.
constexpr int Padding = 16;
// Kept free at the screen's edges, and above for a window manager's title.
constexpr int ScreenMargin = 8;
// Used twice: it lowers the number of lines that fit and keeps the box's foot off the screen's
// lower edge.
constexpr int TitleAllowance = 32;
constexpr int MinBoxWidth = 240;
constexpr int MinButtonWidth = 88;
constexpr int MinButtonHeight = 28;
// From the box's lower edge to the middle of its OK.
constexpr int ButtonMiddleAbove = 40;

// The fonts tried, in order: a proportional one with Unicode's glyphs, a
// fixed one with them, a proportional Latin-1 one, and the one every server
// has.
constexpr const char* FontNames[] = {
    "-*-helvetica-medium-r-normal--14-*-*-*-p-*-iso10646-1",
    "-*-*-medium-r-normal--14-*-*-*-p-*-iso10646-1",
    "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso10646-1",
    "-*-helvetica-medium-r-normal--14-*-*-*-p-*-iso8859-1",
    "-*-*-medium-r-normal--14-*-*-*-p-*-iso8859-1",
    "fixed",
};

// Xlib passes no user data to its error handlers, so the exit status reaches them through this
// global.
int g_iFailureStatus = 1;

// A window the server cannot focus yet, or an owner gone meanwhile, is no
// reason to fail: the focus is taken again, the box placed on the screen.
int OnXError(Display*, XErrorEvent* _pError)
{
    // The code of the request that failed. Returning lets Xlib go on, and the call concerned
    // reports failure to its caller: Draw and Place test for that.
    switch (_pError->request_code)
    {
    case X_SetInputFocus:
    // XGetWindowAttributes sends this request and X_GetGeometry together, so an owner that has
    // gone can fail in either.
    case X_GetWindowAttributes:
    case X_GetGeometry:
    case X_TranslateCoords:
        return 0;
    default:
        // _exit runs no exit handlers and flushes no buffered output, which a forked copy shares
        // with its parent.
        _exit(g_iFailureStatus);
    }
}

int OnXIOError(Display*)
{
    // Xlib would end the process itself if this returned, with its own status in place of the
    // caller's.
    _exit(g_iFailureStatus);
}

// The box's font: which characters it has, and how wide.
class CFont
{
public:
    CFont(const SXlib& _Xlib, Display* _pDisplay) : m_Xlib(_Xlib)
    {
        // The first name the server can match wins; the load gives null for a pattern without a
        // match.
        for (const char* pName : FontNames)
            if ((m_pFont = m_Xlib.m_pXLoadQueryFont(_pDisplay, pName)) != nullptr)
                break;
        // Without a font only IsLoaded may be called: the other members, the static Glyphs aside,
        // read through m_pFont.
        if (!m_pFont)
            return;
        const std::string strRegistry = Property(_pDisplay, "CHARSET_REGISTRY");
        const std::string strEncoding = Property(_pDisplay, "CHARSET_ENCODING");
        // The highest code for which the font's index is the Unicode code itself. An é (0xE9)
        // passes in a Unicode or Latin-1 font; in a font of another character set only codes up to
        // 0x7E are trusted to mean the same character.
        m_Last = strRegistry == "iso10646" && strEncoding == "1"  ? 0xFFFF
                 : strRegistry == "iso8859" && strEncoding == "1" ? 0xFF
                                                                  : 0x7E;
    }

    bool IsLoaded() const { return m_pFont != nullptr; }
    const XFontStruct& Get() const { return *m_pFont; }

    // The glyph's width, negative when the font has none.
    int Width(char32_t _Code) const
    {
        // The limit is tested first: above it the font may well have a glyph at that index, but
        // for another character.
        const XCharStruct* pMetrics = _Code <= m_Last ? Metrics(_Code) : nullptr;
        return pMetrics ? pMetrics->width : -1;
    }
    int Width(const std::u32string& _Line) const
    {
        int iWidth = 0;
        // A missing glyph counts as 0 here, so its -1 does not shorten the line.
        for (char32_t Code : _Line)
            iWidth += std::max(Width(Code), 0);
        return iWidth;
    }
    static std::vector<XChar2b> Glyphs(const std::u32string& _Line)
    {
        std::vector<XChar2b> glyphs;
        // High byte first, as XChar2b wants it: U+2014 becomes 0x20, 0x14. Two bytes hold codes up
        // to 0xFFFF, the highest m_Last can be.
        for (char32_t Code : _Line)
            glyphs.push_back(
                {static_cast<unsigned char>(Code >> 8), static_cast<unsigned char>(Code & 0xFF)});
        return glyphs;
    }

private:
    // The font's property that names an atom, in small letters.
    std::string Property(Display* _pDisplay, const char* _pName) const
    {
        // The property's value is an atom's number, and its text has to be asked of the server. A
        // font without the property gives an empty string, which leaves the constructor at 0x7E.
        unsigned long uValue = 0;
        if (!m_Xlib.m_pXGetFontProperty(m_pFont, m_Xlib.m_pXInternAtom(_pDisplay, _pName, False), &uValue))
            return {};
        char* pText = m_Xlib.m_pXGetAtomName(_pDisplay, Atom(uValue));
        if (!pText)
            return {};
        std::string strText(pText);
        // Xlib allocated the name, so it goes back through XFree once copied.
        m_Xlib.m_pXFree(pText);
        // Servers and fonts differ in the case of these names, and the constructor compares small
        // letters. The cast keeps tolower from a negative value.
        for (char& c : strText)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return strText;
    }

    const XCharStruct* Metrics(char32_t _Code) const
    {
        // X fonts are a table of rows (high byte) and columns (low byte); a font of single bytes
        // has row 0 alone.
        const unsigned uRow = unsigned(_Code >> 8);
        const unsigned uColumn = unsigned(_Code & 0xFF);
        const XFontStruct& font = *m_pFont;
        if (uRow < font.min_byte1 || uRow > font.max_byte1 || uColumn < font.min_char_or_byte2 ||
            uColumn > font.max_char_or_byte2)
            return nullptr;
        // No table of glyphs means that all of them have the same metrics, those of max_bounds.
        if (!font.per_char)
            return &font.max_bounds;
        // The table holds only the columns the font covers. With columns 32 to 255 a row has 224
        // entries, so U+0141 (row 1, column 65) in a font starting at row 0 is entry 224 + 33 =
        // 257.
        const unsigned uColumns = font.max_char_or_byte2 - font.min_char_or_byte2 + 1;
        const XCharStruct* pMetrics =
            &font.per_char[(uRow - font.min_byte1) * uColumns + (uColumn - font.min_char_or_byte2)];
        // X marks a character the font lacks by metrics that are all zero. A space has no ink but
        // does have a width, so it counts as present.
        const bool bNone = pMetrics->width == 0 && pMetrics->lbearing == 0 && pMetrics->rbearing == 0 &&
                           pMetrics->ascent == 0 && pMetrics->descent == 0;
        return bNone ? nullptr : pMetrics;
    }

    const SXlib& m_Xlib;
    XFontStruct* m_pFont = nullptr;
    char32_t m_Last = 0x7E;
};

// A colour of the display's default colour map, else the fallback.
unsigned long Colour(const SXlib& _Xlib, Display* _pDisplay, unsigned short _uGrey, unsigned long _uFallback)
{
    XColor colour = {};
    // Spreads 8 bits over X's 16: 0xE8 * 257 is 0xE8E8, and 0xFF becomes the full 0xFFFF.
    colour.red = colour.green = colour.blue = static_cast<unsigned short>(_uGrey * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    // Fails when the colour map has no free cell, as on a display with a small palette; black or
    // white always exist.
    if (!_Xlib.m_pXAllocColor(_pDisplay, DefaultColormap(_pDisplay, DefaultScreen(_pDisplay)), &colour))
        return _uFallback;
    return colour.pixel;
}

struct SRectangle
{
    int m_iX = 0;
    int m_iY = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;

    bool Holds(int _iX, int _iY) const
    {
        // The left and top edges belong to the rectangle, the right and bottom ones do not: x 10
        // with width 5 holds 10 to 14.
        return _iX >= m_iX && _iX < m_iX + m_iWidth && _iY >= m_iY && _iY < m_iY + m_iHeight;
    }
};

class CBox
{
public:
    CBox(const SXlib& _Xlib, Display* _pDisplay, const CFont& _Font, std::vector<std::u32string> _Lines,
         const SRectangle& _Button, int _iLineHeight)
        : m_Xlib(_Xlib), m_pDisplay(_pDisplay), m_Font(_Font), m_Lines(std::move(_Lines)), m_Button(_Button),
          m_iLineHeight(_iLineHeight)
    {
        // The three greys fall back to white, so the black text stays readable when none can be
        // had.
        const unsigned long uBlack = BlackPixel(m_pDisplay, DefaultScreen(m_pDisplay));
        const unsigned long uWhite = WhitePixel(m_pDisplay, DefaultScreen(m_pDisplay));
        m_uBackground = Colour(m_Xlib, m_pDisplay, 0xE8, uWhite);
        m_uButton = Colour(m_Xlib, m_pDisplay, 0xF8, uWhite);
        m_uPressed = Colour(m_Xlib, m_pDisplay, 0xC8, uWhite);
        m_uText = uBlack;
    }

    unsigned long GetBackground() const { return m_uBackground; }

    // Waits for the answer on the window, mapped.
    void Run(Window _Window)
    {
        m_Window = _Window;
        // One graphics context serves all drawing. The font is set once; the foreground changes,
        // so Fill and Text each set their own.
        m_Gc = m_Xlib.m_pXCreateGC(m_pDisplay, m_Window, 0, nullptr);
        m_Xlib.m_pXSetFont(m_pDisplay, m_Gc, m_Font.Get().fid);
        const Atom Protocols = m_Xlib.m_pXInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
        const Atom Delete = m_Xlib.m_pXInternAtom(m_pDisplay, "WM_DELETE_WINDOW", False);
        // True from a left press on OK until the button's release.
        bool bPressed = false;
        bool bFocused = false;
        for (;;)
        {
            XEvent event;
            // Blocks until an event comes, and sends the buffered drawing requests before it
            // waits; that is why Draw needs no flush.
            m_Xlib.m_pXNextEvent(m_pDisplay, &event);
            switch (event.type)
            {
            case Expose:
                // The count tells how many more Expose events follow. Draw paints the whole
                // window, so only the last of a series is worth answering.
                if (event.xexpose.count != 0)
                    break;
                Draw(bPressed);
                // Drawn, so viewable: the keyboard comes to the box.
                if (!bFocused)
                {
                    TakeFocus();
                    // Once only: a later Expose, from a window moved off the box, must not pull
                    // the keyboard back.
                    bFocused = true;
                }
                break;
            case ButtonPress:
                // Any mouse button anywhere on the box brings the focus, not just a press on OK.
                TakeFocus();
                if (event.xbutton.button == Button1 && m_Button.Holds(event.xbutton.x, event.xbutton.y))
                {
                    bPressed = true;
                    Draw(bPressed);
                }
                break;
            case ButtonRelease:
                // A release counts only after a press that began on OK.
                if (event.xbutton.button != Button1 || !bPressed)
                    break;
                // The server sends the release to the window of the press even when the pointer
                // has left it, so the position may lie outside the box. Releasing off the button
                // takes the press back.
                if (m_Button.Holds(event.xbutton.x, event.xbutton.y))
                    return;
                bPressed = false;
                Draw(bPressed);
                break;
            case KeyPress:
                // Index 0 is the key without modifiers, so Shift or a lock key makes no
                // difference.
                switch (m_Xlib.m_pXLookupKeysym(&event.xkey, 0))
                {
                case XK_Return:
                case XK_KP_Enter:
                case XK_Escape:
                    return;
                default:
                    break;
                }
                break;
            case ClientMessage:
                // The window manager's close is a message, not a destroyed window; the protocol's
                // atom is its first value.
                if (event.xclient.message_type == Protocols && Atom(event.xclient.data.l[0]) == Delete)
                    return;
                break;
            default:
                break;
            }
        }
    }

private:
    void TakeFocus()
    {
        m_Xlib.m_pXRaiseWindow(m_pDisplay, m_Window);
        // A refusal, when the window is not viewable, comes back as an error that OnXError lets
        // pass.
        m_Xlib.m_pXSetInputFocus(m_pDisplay, m_Window, RevertToParent, CurrentTime);
    }

    void Fill(const SRectangle& _Rectangle, unsigned long _uColour)
    {
        m_Xlib.m_pXSetForeground(m_pDisplay, m_Gc, _uColour);
        m_Xlib.m_pXFillRectangle(m_pDisplay, m_Window, m_Gc, _Rectangle.m_iX, _Rectangle.m_iY,
                                 unsigned(_Rectangle.m_iWidth), unsigned(_Rectangle.m_iHeight));
    }

    void Text(const std::u32string& _Line, int _iX, int _iBaseline)
    {
        std::vector<XChar2b> glyphs = CFont::Glyphs(_Line);
        m_Xlib.m_pXSetForeground(m_pDisplay, m_Gc, m_uText);
        m_Xlib.m_pXDrawString16(m_pDisplay, m_Window, m_Gc, _iX, _iBaseline, glyphs.data(),
                                int(glyphs.size()));
    }

    void Draw(bool _bPressed)
    {
        // The size is asked for each time, so the background covers the window even if a window
        // manager gave it another size.
        XWindowAttributes attributes = {};
        if (!m_Xlib.m_pXGetWindowAttributes(m_pDisplay, m_Window, &attributes))
            return;
        Fill({0, 0, attributes.width, attributes.height}, m_uBackground);
        const int iAscent = m_Font.Get().ascent;
        // Baselines, not tops. With an ascent of 11 and a descent of 3 the line height is 16, and
        // the first two lines stand at 28 and 44. The 1 splits the two spare pixels of a line
        // above and below it.
        for (size_t i = 0; i < m_Lines.size(); ++i)
            Text(m_Lines[i], Padding, Padding + iAscent + 1 + int(i) * m_iLineHeight);
        Fill(m_Button, _bPressed ? m_uPressed : m_uButton);
        // XDrawRectangle covers one pixel more than the width and height it is given, so 1 is
        // taken off to stay on the button.
        m_Xlib.m_pXSetForeground(m_pDisplay, m_Gc, m_uText);
        // Two rings: the answer Return gives.
        m_Xlib.m_pXDrawRectangle(m_pDisplay, m_Window, m_Gc, m_Button.m_iX, m_Button.m_iY,
                                 unsigned(m_Button.m_iWidth - 1), unsigned(m_Button.m_iHeight - 1));
        // One pixel further in on every side: on a button 88 wide the outer ring spans 0 to 87 and
        // this one 1 to 86.
        m_Xlib.m_pXDrawRectangle(m_pDisplay, m_Window, m_Gc, m_Button.m_iX + 1, m_Button.m_iY + 1,
                                 unsigned(m_Button.m_iWidth - 3), unsigned(m_Button.m_iHeight - 3));
        const std::u32string Ok = U"OK";
        const int iTextHeight = m_Font.Get().ascent + m_Font.Get().descent;
        // Centres ascent and descent together, then goes down to the baseline: 28 high with 11 and
        // 3 gives (28 - 14) / 2 + 11 = 18 below the button's top.
        Text(Ok, m_Button.m_iX + (m_Button.m_iWidth - m_Font.Width(Ok)) / 2,
             m_Button.m_iY + (m_Button.m_iHeight - iTextHeight) / 2 + iAscent);
    }

    const SXlib& m_Xlib;
    Display* m_pDisplay;
    const CFont& m_Font;
    std::vector<std::u32string> m_Lines;
    SRectangle m_Button;
    int m_iLineHeight;
    Window m_Window = 0;
    GC m_Gc = nullptr;
    unsigned long m_uBackground = 0;
    unsigned long m_uButton = 0;
    unsigned long m_uPressed = 0;
    unsigned long m_uText = 0;
};

// Where the box lies: centred on the part of the owner on the screen (a
// third down) when that holds it, else on the screen; inside the screen
// either way.
SRectangle Place(const SXlib& _Xlib, Display* _pDisplay, Window _Owner, int _iWidth, int _iHeight)
{
    const int iScreen = DefaultScreen(_pDisplay);
    const int iScreenWidth = DisplayWidth(_pDisplay, iScreen);
    const int iScreenHeight = DisplayHeight(_pDisplay, iScreen);
    // The whole screen serves when there is no owner, it cannot be queried, or its visible part is
    // too small.
    SRectangle area{0, 0, iScreenWidth, iScreenHeight};
    XWindowAttributes owner = {};
    int iOwnerX = 0;
    int iOwnerY = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the owner's corner is translated to the root window.
    if (_Owner != 0 && _Xlib.m_pXGetWindowAttributes(_pDisplay, _Owner, &owner) &&
        _Xlib.m_pXTranslateCoordinates(_pDisplay, _Owner, RootWindow(_pDisplay, iScreen), 0, 0, &iOwnerX,
                                       &iOwnerY, &child))
    {
        // Cuts the owner to the screen: at x -100 and 800 wide it shows 0 to 700. An owner wholly
        // off the screen gives a negative size, which the test below turns down.
        const int iLeft = std::max(iOwnerX, 0);
        const int iTop = std::max(iOwnerY, 0);
        const SRectangle shown{iLeft, iTop, std::min(iOwnerX + owner.width, iScreenWidth) - iLeft,
                               std::min(iOwnerY + owner.height, iScreenHeight) - iTop};
        if (_iWidth <= shown.m_iWidth && _iHeight <= shown.m_iHeight)
            area = shown;
    }
    // A box of 400 x 150 on a bare 1920 x 1080 screen lands at 760, 310.
    SRectangle box{area.m_iX + (area.m_iWidth - _iWidth) / 2, area.m_iY + (area.m_iHeight - _iHeight) / 3,
                   _iWidth, _iHeight};
    // The limit at 0 is applied last, so a box too large for the screen still shows its top-left
    // corner.
    box.m_iX = std::max(std::min(box.m_iX, iScreenWidth - ScreenMargin - _iWidth), 0);
    box.m_iY = std::max(std::min(box.m_iY, iScreenHeight - TitleAllowance - _iHeight), 0);
    return box;
}

void SetAtoms(const SXlib& _Xlib, Display* _pDisplay, Window _Window, const char* _pProperty,
              std::initializer_list<const char*> _Values)
{
    // Xlib reads values of format 32 as longs, whatever a long's size; Atom is an unsigned long,
    // so the array can go as it is.
    std::vector<Atom> atoms;
    for (const char* pValue : _Values)
        atoms.push_back(_Xlib.m_pXInternAtom(_pDisplay, pValue, False));
    _Xlib.m_pXChangeProperty(_pDisplay, _Window, _Xlib.m_pXInternAtom(_pDisplay, _pProperty, False), XA_ATOM,
                             32, PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                             int(atoms.size()));
}
} // namespace

bool ShowXErrorBox(std::string_view _Text, unsigned long _uOwnerWindow, int _iFailureStatus)
{
    SXlib xlib;
    if (!xlib.Load())
        return false;
    // Set before the handlers go in, since either may use it from then on.
    g_iFailureStatus = _iFailureStatus;
    // Handlers hold for the whole process and replace any it had, not just for the connection
    // opened next.
    xlib.m_pXSetErrorHandler(&OnXError);
    xlib.m_pXSetIOErrorHandler(&OnXIOError);
    Display* pDisplay = xlib.m_pXOpenDisplay(nullptr);
    if (!pDisplay)
        return false;
    const CFont font(xlib, pDisplay);
    // Also false when none of the listed fonts can be loaded.
    if (!font.IsLoaded())
        return false;

    // The text within what the screen holds.
    const int iScreen = DefaultScreen(pDisplay);
    const int iTextHeight = font.Get().ascent + font.Get().descent;
    const int iLineHeight = iTextHeight + 2;
    // Text 14 high gives a button of 28 and a foot of 26, so its middle is 40 above the edge. Text
    // 60 high gives a button of 70, and the foot stops at 8 rather than 5.
    const int iButtonHeight = std::max(MinButtonHeight, iTextHeight + 10);
    const int iButtonFoot = std::max(ButtonMiddleAbove - iButtonHeight / 2, ScreenMargin);
    // All of the height but the lines. iHeight below adds up the same parts; change both together,
    // or the line limit no longer matches the box.
    const int iAround = 2 * Padding + iButtonHeight + iButtonFoot;
    SErrorBoxBounds bounds;
    bounds.m_GlyphWidth = [&font](char32_t _Code) { return font.Width(_Code); };
    bounds.m_iMaxWidth = DisplayWidth(pDisplay, iScreen) - 2 * ScreenMargin - 2 * Padding;
    // At 1080 high with the sizes above: (1080 - 32 - 8 - 86) / 16 = 59 lines. The minimum of 1
    // also keeps a negative result, on a tiny screen, from becoming a huge size_t.
    bounds.m_uMaxLines = size_t(std::max(
        (DisplayHeight(pDisplay, iScreen) - TitleAllowance - ScreenMargin - iAround) / iLineHeight, 1));
    std::vector<std::u32string> lines = FitErrorText(_Text, bounds);

    int iTextWidth = 0;
    for (const std::u32string& line : lines)
        iTextWidth = std::max(iTextWidth, font.Width(line));
    const int iButtonWidth = std::max(MinButtonWidth, font.Width(U"OK") + 2 * Padding);
    // The widest of the minimum, the text and the button, the last two with padding on both sides:
    // text 300 wide gives 332.
    const int iWidth = std::max({MinBoxWidth, iTextWidth + 2 * Padding, iButtonWidth + 2 * Padding});
    const int iHeight = Padding + int(lines.size()) * iLineHeight + Padding + iButtonHeight + iButtonFoot;
    const SRectangle box = Place(xlib, pDisplay, Window(_uOwnerWindow), iWidth, iHeight);
    // Relative to the box's window, as mouse events and drawing are, not to the screen.
    const SRectangle button{(iWidth - iButtonWidth) / 2, iHeight - iButtonFoot - iButtonHeight, iButtonWidth,
                            iButtonHeight};

    // Takes the lines over, so everything that needs their number is worked out above.
    CBox drawer(xlib, pDisplay, font, std::move(lines), button, iLineHeight);
    const Window window =
        xlib.m_pXCreateSimpleWindow(pDisplay, RootWindow(pDisplay, iScreen), box.m_iX, box.m_iY,
                                    unsigned(iWidth), unsigned(iHeight), 0, 0, drawer.GetBackground());
    char szTitle[] = "Error";
    xlib.m_pXStoreName(pDisplay, window, szTitle);
    // XStoreName sets only the older WM_NAME; window managers of the newer convention read this
    // one, in UTF-8.
    xlib.m_pXChangeProperty(pDisplay, window, xlib.m_pXInternAtom(pDisplay, "_NET_WM_NAME", False),
                            xlib.m_pXInternAtom(pDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(szTitle), int(std::strlen(szTitle)));
    char szName[] = "quillmoor";
    char szClass[] = "Quillmoor";
    XClassHint classHint = {szName, szClass};
    xlib.m_pXSetClassHint(pDisplay, window, &classHint);
    SetAtoms(xlib, pDisplay, window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
    if (_uOwnerWindow != 0)
    {
        xlib.m_pXSetTransientForHint(pDisplay, window, Window(_uOwnerWindow));
        // Set before the window is mapped: a window manager reads the initial state then, and
        // later changes would have to be asked for by message.
        SetAtoms(xlib, pDisplay, window, "_NET_WM_STATE",
                 {"_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    }
    Atom Delete = xlib.m_pXInternAtom(pDisplay, "WM_DELETE_WINDOW", False);
    // Without this a window manager closes the box by cutting its connection, which would end in
    // OnXIOError instead of an answer.
    xlib.m_pXSetWMProtocols(pDisplay, window, &Delete, 1);
    XWMHints hints = {};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    xlib.m_pXSetWMHints(pDisplay, window, &hints);
    XSizeHints size = {};
    // The position is marked as the user's, so that a window manager keeps it instead of choosing
    // one. Equal minimum and maximum sizes make the box fixed.
    size.flags = USPosition | USSize | PMinSize | PMaxSize;
    size.x = box.m_iX;
    size.y = box.m_iY;
    size.width = size.min_width = size.max_width = iWidth;
    size.height = size.min_height = size.max_height = iHeight;
    xlib.m_pXSetWMNormalHints(pDisplay, window, &size);
    // Before mapping, or the first Expose could be missed and the box be neither drawn nor
    // focused. Client messages need no mask.
    xlib.m_pXSelectInput(pDisplay, window, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask);
    xlib.m_pXMapRaised(pDisplay, window);
    drawer.Run(window);
    return true;
}
} // namespace Engine
