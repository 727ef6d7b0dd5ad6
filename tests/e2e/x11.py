"""Window properties of the real program read with xprop (see xvfb-session)."""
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
