"""Small helpers to drive the real program in a private X session (see xvfb-session)."""
import subprocess
import sys
import tempfile
import time


def run(*args, check=True):
    return subprocess.run(list(args), capture_output=True, text=True, check=check).stdout


def program_output():
    """A file for the program's output (its standard error), written out when the test fails."""
    log = tempfile.TemporaryFile()

    def show_log_on_failure(kind, value, traceback):
        log.seek(0)
        sys.stderr.write("The program's output:\n" + log.read().decode("utf-8", "replace"))
        sys.__excepthook__(kind, value, traceback)

    sys.excepthook = show_log_on_failure
    return log


def assert_no_warnings(log):
    """The program's output (with QT_MESSAGE_PATTERN "%{type} %{category}: %{message}") has no warning and
    nothing worse, from Qt or from the program."""
    log.seek(0)
    faults = [line for line in log.read().decode("utf-8", "replace").splitlines()
              if line.split(" ", 1)[0] in ("warning", "critical", "fatal")]
    assert not faults, "\n".join(faults)


def wait_for(what, predicate, timeout=20.0, step=0.1):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise AssertionError(f"timed out waiting for {what}")


def name_owner(name="org.skarpo.Skarpo"):
    """The process that owns `name` on the session bus (the program's by default); None while none does."""
    out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                          "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                          f"string:{name}"], capture_output=True, text=True)
    return int(out.stdout.split()[-1]) if out.returncode == 0 else None


def visible_windows(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True)
    return set(out.stdout.split())


def main_window():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Skarpo$"],
                         capture_output=True, text=True)
    ids = out.stdout.split()
    return ids[0] if ids else None


def geometry(window):
    shell = run("xdotool", "getwindowgeometry", "--shell", window)
    values = dict(line.split("=") for line in shell.split())
    return {k: int(v) for k, v in values.items() if k in ("X", "Y", "WIDTH", "HEIGHT")}


# Two presses of one button closer together than the double-click interval (Qt's default is 400 ms) may make a
# double click even in two places: a click on the icon right after the one that hid the main window opened no
# menu about once in twelve tries, never with the interval waited out. So a click waits out that interval after
# the last one of its button: a floor, not a wait for the program (a busy machine only makes clicks further apart).
DOUBLE_CLICK_GAP = 0.6
_last_click = {}


def click(x, y, button=1, repeat=1):
    time.sleep(max(0.0, _last_click.get(button, 0.0) + DOUBLE_CLICK_GAP - time.time()))
    # xdotool waits for the server before it leaves (it closes its display): the pointer is there before the click
    # is sent. ("--sync" would wait in vain where the pointer is already.)
    run("xdotool", "mousemove", str(x), str(y))
    run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button))
    _last_click[button] = time.time()


def focused():
    """The window that has the keyboard focus, as xdotool names it."""
    return run("xdotool", "getwindowfocus", check=False).strip()


def keys_to(window, *keys):
    """Presses keys once `window` has the keyboard focus: keys sent before a new box has taken the focus go to
    the window behind it, which the box blocks, and are lost."""
    wait_for(f"the window {window} to take the focus", lambda: focused() == window)
    run("xdotool", "key", *keys)


def open_menu(pid, x, y, button=1):
    """Clicks where a menu opens (a title of the menu bar, the icon) and waits for it; returns its windows. Keys
    sent after this reach the menu: the program shows it while it handles the click."""
    before = visible_windows(pid)
    click(x, y, button)
    return wait_for("the menu", lambda: visible_windows(pid) - before)


def icon_shown(pid, icon):
    """Whether a window of the program covers the place of the tray's first icon: the icon is embedded."""
    for window in visible_windows(pid):
        try:
            g = geometry(window)
        except subprocess.CalledProcessError:
            continue  # gone meanwhile
        if g["X"] <= icon[0] < g["X"] + g["WIDTH"] and g["Y"] <= icon[1] < g["Y"] + g["HEIGHT"]:
            return True
    return False


def start_tray_host():
    """An XEmbed tray host in the top right corner; returns the place of its first icon."""
    proc = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                             "--width", "40", "--height", "32", "--SetDockType", "false",
                             "--SetPartialStrut", "false", "--transparent", "false"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    def panel():
        for window in run("xdotool", "search", "--class", "trayer", check=False).split():
            g = geometry(window)
            if g["WIDTH"] == 40:
                return g
        return None
    g = wait_for("the tray host", panel)
    return proc, (g["X"] + 27, g["Y"] + g["HEIGHT"] // 2)


def pick_from_icon(pid, icon, downs):
    """Opens the icon's pop-up menu and picks its entry number `downs` (separators are skipped)."""
    open_menu(pid, *icon)
    run("xdotool", "key", *(["Down"] * downs), "Return")


def open_from_icon(pid, icon):
    """Chooses "Ouvrir", the first entry of the icon's pop-up menu, and waits for the main window."""
    pick_from_icon(pid, icon, 1)
    wait_for("the main window to come back", main_window)
