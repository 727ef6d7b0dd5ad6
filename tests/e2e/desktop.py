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


def click(x, y, button=1, repeat=1):
    run("xdotool", "mousemove", str(x), str(y))
    time.sleep(0.1)
    run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button))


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


def icon_shown(pid, icon):
    """Whether the program's icon is embedded in the tray host, at the place start_tray_host gave."""
    for window in visible_windows(pid):
        g = geometry(window)
        if g["X"] <= icon[0] < g["X"] + g["WIDTH"] and g["Y"] <= icon[1] < g["Y"] + g["HEIGHT"]:
            return True
    return False


def pick_from_icon(pid, icon, downs):
    """Opens the icon's pop-up menu and picks its entry number `downs` (separators are skipped)."""
    before = visible_windows(pid)
    click(*icon, button=1)
    wait_for("the pop-up menu", lambda: visible_windows(pid) - before)
    time.sleep(0.3)
    run("xdotool", "key", *(["Down"] * downs), "Return")


def open_from_icon(pid, icon):
    """Chooses "Ouvrir", the first entry of the icon's pop-up menu, and waits for the main window."""
    pick_from_icon(pid, icon, 1)
    wait_for("the main window to come back", main_window)
