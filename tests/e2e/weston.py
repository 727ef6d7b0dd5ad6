"""What weston shows in a private Wayland session (see wayland-session), read from its scene graph."""
import re
import subprocess

VIEW = re.compile(r"View \d+ \(role (?P<role>[^,]*), PID (?P<pid>\d+), surface ID \d+, (?P<what>.*), 0x[0-9a-f]+\):\n"
                  r"\s*position: \((?P<x0>-?\d+), (?P<y0>-?\d+)\) -> \((?P<x1>-?\d+), (?P<y1>-?\d+)\)")


def views(pid):
    """The surfaces of a process on weston's screen: (role, description, (x0, y0, x1, y1)) each."""
    graph = subprocess.run(["weston-debug", "scene-graph"], capture_output=True, text=True, timeout=20).stdout
    return [(m["role"], m["what"], tuple(int(m[k]) for k in ("x0", "y0", "x1", "y1")))
            for m in VIEW.finditer(graph) if int(m["pid"]) == pid]


def main_window_shown(pid):
    """The program's main window is on weston's screen."""
    return any(role == "xdg_toplevel" and what.startswith("top-level window 'Skarpo'")
               for role, what, _ in views(pid))
