// Tells when a program's first window appears on the screen, from the X server's own events: no polling, so
// the figure does not depend on a poll's period nor take the CPU from the program that is starting.
//
//   map_watch TITLE   watches the top level of the screen, prints "ready" once it does, then waits for the
//                     first window whose name holds TITLE to be mapped and prints "MONOTONIC_SECONDS
//                     WINDOW_ID" (CLOCK_MONOTONIC, the clock of Python's time.monotonic()). A part of the
//                     name, because some programs put a countdown in their title.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // a window may be gone by the time its name is read
}

std::string nameOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
        if (!name.empty())
            return name;
    }
    char* legacy = nullptr;
    if (XFetchName(display, window, &legacy) && legacy != nullptr) {
        name = legacy;
        XFree(legacy);
    }
    return name;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: map_watch TITLE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False); // selected before the caller starts the program
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect)
            continue;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (nameOf(display, event.xmap.window).find(argv[1]) != std::string::npos) {
            std::printf("%.6f 0x%lx\n",
                        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9,
                        event.xmap.window);
            std::fflush(stdout);
            break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
