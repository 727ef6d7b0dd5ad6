"""Window properties of the real program read with xprop (see xvfb-session)."""
import ctypes
import ctypes.util
import os
import subprocess


def prop(window, name):
    """A window property as xprop prints it, UTF-8 text left as it is; None while the window has none."""
    out = subprocess.run(["xprop", "-id", window, "-notype", name], capture_output=True, text=True,
                         env=dict(os.environ, LC_ALL="C.UTF-8"))
    line = out.stdout.strip()
    if out.returncode != 0 or " = " not in line:
        return None
    return line.split(" = ", 1)[1]


def title(window):
    """The window's _NET_WM_NAME, the title that window managers and task bars show."""
    value = prop(window, "_NET_WM_NAME")
    if value is None or not (value.startswith('"') and value.endswith('"')):
        return None
    return value[1:-1].replace('\\"', '"').replace("\\\\", "\\")


def windows_of(pid, kind):
    """The visible windows of a process of a kind ("NORMAL", "DIALOG", "UTILITY": the first of its window
    types), each with its title."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    found = {}
    for window in out.stdout.split():
        types = prop(window, "_NET_WM_WINDOW_TYPE") or ""
        if types.split(", ")[0] == f"_NET_WM_WINDOW_TYPE_{kind}":
            found[window] = title(window)
    return found


def request_close(window):
    """Asks the window to close as a window manager does when the user closes it, or a session ends: a
    WM_DELETE_WINDOW message (ICCCM 4.2.8.1), sent with Xlib itself since the private session has no window
    manager to ask."""
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    assert display, "no X display"
    try:
        event = _ClientMessage(type=33, send_event=1, display=display, window=int(window, 0),
                               message_type=x.XInternAtom(display, b"WM_PROTOCOLS", 0), format=32)
        event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        assert x.XSendEvent(display, int(window, 0), 0, 0, ctypes.byref(event)), "XSendEvent failed"
        x.XFlush(display)
    finally:
        x.XCloseDisplay(display)


class _ClientMessage(ctypes.Structure):
    """XClientMessageEvent, padded to the size of an XEvent (24 longs)."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
