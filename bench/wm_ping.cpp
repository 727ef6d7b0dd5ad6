// Measures how long a window's event loop takes to answer the window manager's ping (_NET_WM_PING), which a
// Qt program answers from its main thread: the longest answer is the longest the window's thread was held.
//
//   wm_ping WINDOW SECONDS   pings WINDOW (an X window id) one after the other, 10 ms apart, for SECONDS;
//                            prints "pings N longest_ms L median_ms M over_50ms K", then the five longest
//                            answers with when they were asked (seconds from the first ping).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to `limit` for the answer to ping number `serial`; whether it came.
bool awaitAnswer(Display* display, Atom protocols, Atom ping, long serial, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == serial)
                return true;
        }
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval wait{0, 1000};
        select(fd + 1, &read, nullptr, nullptr, &wait);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wm_ping WINDOW SECONDS\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const auto duration = std::chrono::seconds(std::atoi(argv[2]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, for the window manager; Qt sends it with the structure-notify and
    // substructure-redirect masks, so any client that selects structure notification there receives it.
    XSelectInput(display, root, StructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);

    std::vector<double> answers;
    std::vector<double> askedAt;
    long serial = 0;
    const auto begin = Clock::now();
    const auto end = begin + duration;
    while (Clock::now() < end) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = ++serial;
        event.xclient.data.l[2] = static_cast<long>(window);
        const auto sent = Clock::now();
        askedAt.push_back(std::chrono::duration<double>(sent - begin).count());
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        if (!awaitAnswer(display, protocols, ping, serial, std::chrono::seconds(60))) {
            std::fprintf(stderr, "no answer within 60 s\n");
            answers.push_back(60000);
            break;
        }
        answers.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(display);
    if (answers.empty())
        return 1;
    std::vector<double> sorted = answers;
    std::sort(sorted.begin(), sorted.end());
    const auto over = std::count_if(answers.begin(), answers.end(), [](double ms) { return ms > 50; });
    std::printf("pings %zu longest_ms %.1f median_ms %.2f over_50ms %ld\n", answers.size(), sorted.back(),
                sorted[sorted.size() / 2], static_cast<long>(over));
    std::vector<std::size_t> order(answers.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return answers[a] > answers[b]; });
    for (std::size_t i = 0; i < std::min<std::size_t>(5, order.size()); ++i)
        std::printf("  %.1f ms at %.1f s\n", answers[order[i]], askedAt[order[i]]);
    return 0;
}
