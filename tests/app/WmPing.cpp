// Pings a window as a window manager does (_NET_WM_PING) and waits for its
// answer, which a client sends back to the root window:
//
//     wm_ping <window id>
//
// Ends with 0 once the window has answered; it waits for as long as that
// takes (the caller bounds the wait), 2 on a wrong call or no display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: wm_ping <window id>\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay || window == 0)
    {
        std::fprintf(stderr, "wm_ping: no display or no window\n");
        return 2;
    }
    const Window root = DefaultRootWindow(pDisplay);
    // The answer comes to the root with these masks; the window manager
    // holds the redirection, the notification is everyone's.
    XSelectInput(pDisplay, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(pDisplay, "_NET_WM_PING", False);

    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = long(window);
    XSendEvent(pDisplay, window, False, NoEventMask, &event);
    XFlush(pDisplay);

    for (;;)
    {
        XEvent answer;
        XNextEvent(pDisplay, &answer);
        if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
            Atom(answer.xclient.data.l[0]) == ping && Window(answer.xclient.data.l[2]) == window)
            break;
    }
    XCloseDisplay(pDisplay);
    std::printf("answered\n");
    return 0;
}
