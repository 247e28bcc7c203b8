// The eye of the start-up figures (bench/StartupFigures.sh): reads pixels of
// the X screen (the root window, so whatever window shows there) without
// touching any window.
//
//     screen_watch pixel X Y [X Y ...]
//         prints the colour at each spot, RRGGBB, one a line;
//     screen_watch wait SECONDS X Y RRGGBB [X Y RRGGBB ...]
//         polls the spots every 2 ms until each shows its colour (each channel
//         within 8), then prints the wall-clock time of that sight in
//         nanoseconds since the epoch (date +%s%N) and ends with 0; 1 when
//         the time runs out first;
//     screen_watch shot FILE
//         writes the whole screen as a binary PPM (P6).
//
// The display is $DISPLAY.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
struct SSpot
{
    int m_iX = 0;
    int m_iY = 0;
    unsigned long m_uColor = 0;
};

constexpr int Tolerance = 8;

long long NowNanoseconds(clockid_t _Clock)
{
    timespec now{};
    clock_gettime(_Clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The colour at the spot as 0xRRGGBB (the 24-bit TrueColor visual Xvfb has).
unsigned long ReadColor(Display* _pDisplay, Window _Root, int _iX, int _iY)
{
    XImage* pImage = XGetImage(_pDisplay, _Root, _iX, _iY, 1, 1, AllPlanes, ZPixmap);
    if (!pImage)
        return 0;
    const unsigned long uPixel = XGetPixel(pImage, 0, 0) & 0xFFFFFFul;
    XDestroyImage(pImage);
    return uPixel;
}

bool Matches(unsigned long _uA, unsigned long _uB)
{
    for (int iShift = 0; iShift < 24; iShift += 8)
    {
        const int iA = int((_uA >> iShift) & 0xFF);
        const int iB = int((_uB >> iShift) & 0xFF);
        if (std::abs(iA - iB) > Tolerance)
            return false;
    }
    return true;
}

int Usage()
{
    std::fprintf(stderr, "screen_watch pixel X Y [X Y ...] | wait SECONDS X Y RRGGBB [...] | shot FILE\n");
    return 2;
}

bool ReadInt(const char* _pText, int& _iValue)
{
    char* pEnd = nullptr;
    const long iValue = std::strtol(_pText, &pEnd, 10);
    if (pEnd == _pText || *pEnd != '\0' || iValue < 0 || iValue > 1 << 16)
        return false;
    _iValue = int(iValue);
    return true;
}

int Shot(Display* _pDisplay, Window _Root, const char* _pFile)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(_pDisplay, _Root, &attributes);
    XImage* pImage = XGetImage(_pDisplay, _Root, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                               AllPlanes, ZPixmap);
    if (!pImage)
        return 1;
    FILE* pFile = std::fopen(_pFile, "wb");
    if (!pFile)
    {
        XDestroyImage(pImage);
        return 1;
    }
    std::fprintf(pFile, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    std::vector<unsigned char> row(size_t(attributes.width) * 3);
    for (int y = 0; y < attributes.height; ++y)
    {
        for (int x = 0; x < attributes.width; ++x)
        {
            const unsigned long uPixel = XGetPixel(pImage, x, y);
            row[size_t(x) * 3] = static_cast<unsigned char>(uPixel >> 16);
            row[size_t(x) * 3 + 1] = static_cast<unsigned char>(uPixel >> 8);
            row[size_t(x) * 3 + 2] = static_cast<unsigned char>(uPixel);
        }
        std::fwrite(row.data(), 1, row.size(), pFile);
    }
    XDestroyImage(pImage);
    return std::fclose(pFile) == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string strCommand = argv[1];
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
    {
        std::fprintf(stderr, "screen_watch: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(pDisplay);
    int iResult = 2;
    if (strCommand == "shot" && argc == 3)
    {
        iResult = Shot(pDisplay, root, argv[2]);
    }
    else if (strCommand == "pixel" && argc >= 4 && argc % 2 == 0)
    {
        iResult = 0;
        for (int i = 2; i + 1 < argc; i += 2)
        {
            int iX = 0;
            int iY = 0;
            if (!ReadInt(argv[i], iX) || !ReadInt(argv[i + 1], iY))
            {
                iResult = Usage();
                break;
            }
            std::printf("%06lX\n", ReadColor(pDisplay, root, iX, iY));
        }
    }
    else if (strCommand == "wait" && argc >= 6 && (argc - 3) % 3 == 0)
    {
        const double fSeconds = std::atof(argv[2]);
        std::vector<SSpot> spots;
        for (int i = 3; i + 2 < argc; i += 3)
        {
            SSpot spot;
            char* pEnd = nullptr;
            spot.m_uColor = std::strtoul(argv[i + 2], &pEnd, 16);
            if (!ReadInt(argv[i], spot.m_iX) || !ReadInt(argv[i + 1], spot.m_iY) || *pEnd != '\0')
            {
                XCloseDisplay(pDisplay);
                return Usage();
            }
            spots.push_back(spot);
        }
        const long long iDeadline = NowNanoseconds(CLOCK_MONOTONIC) + static_cast<long long>(fSeconds * 1e9);
        iResult = 1;
        while (NowNanoseconds(CLOCK_MONOTONIC) < iDeadline)
        {
            bool bAll = true;
            for (const SSpot& spot : spots)
                bAll = bAll && Matches(ReadColor(pDisplay, root, spot.m_iX, spot.m_iY), spot.m_uColor);
            if (bAll)
            {
                std::printf("%lld\n", NowNanoseconds(CLOCK_REALTIME));
                iResult = 0;
                break;
            }
            const timespec pause{0, 2000000};
            nanosleep(&pause, nullptr);
        }
    }
    else
    {
        iResult = Usage();
    }
    XCloseDisplay(pDisplay);
    return iResult;
}
