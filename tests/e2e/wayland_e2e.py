#!/usr/bin/python3
"""The real program on a Wayland desktop (a headless weston, see wayland-session). Without a notification area:
it starts and shows its main window, whole on the screen; hidden, a second start shows it again and leaves at
once; "Quitter" in the Actions menu ends it with status 0; a start set to hide the window leaves it within
reach (minimised, where the compositor can) while there is no notification area. A StatusNotifierItem host that
starts then, as on a Plasma desktop: the icon registers, the window hides, and activating the icon opens the
pop-up menu. Neither Qt nor the program warns of anything on the way. The windows are driven over the
accessibility bus, which works without X, and seen as weston sees them (its scene graph); a screenshot of the
first window is left in the build folder."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.dirname(__file__))
from desktop import wait_for  # noqa: E402
from weston import views  # noqa: E402
from sni_watcher import Watcher, request  # noqa: E402

binary = os.path.abspath(sys.argv[1])
screenshot = sys.argv[2]
assert os.environ.get("WAYLAND_DISPLAY") and "DISPLAY" not in os.environ, "not a Wayland session"
# No QT_QPA_PLATFORM: the program finds Wayland as it would in a user's session (weston's scene graph lists only
# Wayland clients).
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_MESSAGE_PATTERN="%{type} %{category}: %{message}")
logs = []

# Qt joins the accessibility bus only when it is there as the program starts: asking for the desktop starts it.
pyatspi.Registry.getDesktop(0)


def start():
    log = tempfile.TemporaryFile()
    logs.append(log)
    return subprocess.Popen([binary], env=env, stderr=log)


def log_text(log):
    log.seek(0)
    return log.read().decode("utf-8", "replace")


def show_logs_on_failure(kind, value, traceback):
    for number, log in enumerate(logs, 1):
        sys.stderr.write(f"The output of start {number}:\n{log_text(log)}")
    sys.__excepthook__(kind, value, traceback)


sys.excepthook = show_logs_on_failure


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def main_window(app):
    """The main window while it is on screen; None while it is not."""
    return next((w for w in app if w is not None and w.name == "Skarpo" and w.getRoleName() == "frame"
                 and showing(w)), None)


def find(top, role, name):
    return next((n for n in nodes(top) if n.getRoleName() == role and n.name == name), None)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def second_start():
    """A later start, under Wayland too: it hands over to the running program and leaves at once."""
    log = tempfile.TemporaryFile()
    logs.append(log)
    started = time.time()
    later = subprocess.run([binary], env=env, stderr=log, timeout=30)
    assert later.returncode == 0, later.returncode
    assert time.time() - started < 10, "the second start did not leave at once"


SCREEN = (1280, 800)  # wayland-session's output


def take_screenshot():
    """weston's own screenshot of the whole output (the session allows it), as the user would see it."""
    folder = tempfile.mkdtemp()
    try:
        subprocess.run(["weston-screenshooter"], cwd=folder, check=True, timeout=20)
        shot = wait_for("the screenshot", lambda: glob.glob(os.path.join(folder, "*.png")))
        shutil.move(shot[0], screenshot)
    finally:
        shutil.rmtree(folder)


first = start()
later = None
try:
    app = wait_for("the program on the accessibility bus", lambda: application(first.pid))
    window = wait_for("the main window", lambda: main_window(app))
    # The compositor places it (a program cannot, there): one window, whole on the screen. Its app id is the
    # desktop entry's name, so task bars find the entry's icon and name for it.
    shown = wait_for("the main window on weston's screen", lambda: views(first.pid))
    assert len(shown) == 1 and shown[0][:2] == (
        "xdg_toplevel", "top-level window 'Skarpo' of org.skarpo.Skarpo"), shown
    x0, y0, x1, y1 = shown[0][2]
    assert 0 <= x0 < x1 <= SCREEN[0] and 0 <= y0 < y1 <= SCREEN[1], shown
    take_screenshot()

    # The hiding button, as the user would press it: without a notification area only a second start brings
    # the window back.
    press(find(window, "push button", "Masquer dans la zone de notification"))
    wait_for("the main window to hide", lambda: main_window(app) is None)
    second_start()
    wait_for("the main window to come back", lambda: main_window(app))
    assert first.poll() is None, "the first program ended"

    # Actions > Quitter, then OK in the question.
    press(find(window, "menu item", "Quitter"))
    box = wait_for("the quit question", lambda: find(app, "alert", "Quitter Skarpo"))
    press(find(box, "push button", "OK"))
    assert first.wait(timeout=10) == 0, "the program did not end with status 0"

    # Set to start hidden ("Démarrage en zone de notification"), with no notification area: the window is left
    # within reach, asked to be minimised (weston, which has no task bar, leaves it on the screen).
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "skarpo", "skarpo.conf")
    with open(settings, "r+", encoding="utf-8") as f:
        text = f.read()
        assert "\nReduite=0\n" in text, text
        f.seek(0)
        f.write(text.replace("\nReduite=0\n", "\nReduite=1\n"))
    later = start()
    app = wait_for("the program started hidden on the accessibility bus", lambda: application(later.pid))
    wait_for("the main window, within reach for want of a notification area", lambda: main_window(app))

    # A panel's StatusNotifierItem host starts, as on a Plasma desktop: the icon registers, the window hides,
    # and activating the icon shows the pop-up menu, a surface of its own beside the hidden main window.
    watcher = Watcher()
    try:
        item = watcher.program_item()
        wait_for("the main window to hide once the panel is there", lambda: main_window(app) is None)
        before = views(later.pid)
        request(item, "Activate")
        popup = wait_for("the pop-up menu on weston's screen", lambda: set(views(later.pid)) - set(before))
        assert len(popup) == 1 and "'Skarpo'" not in next(iter(popup))[1], popup
        later.terminate()
        later.wait(timeout=10)
    finally:
        watcher.stop()

    faults = [line for log in logs for line in log_text(log).splitlines()
              if line.split(" ", 1)[0] in ("warning", "critical", "fatal")]
    assert not faults, "\n".join(faults)
    said = log_text(logs[0])
    assert "no notification area" in said, said
    print("Wayland: shown, hidden, shown by a second start, quit with status 0; started hidden without a "
          "notification area and left within reach, hidden once a panel's host comes, whose icon opens the pop-up; "
          "no warnings")
finally:
    for proc in (first, later):
        if proc is not None and proc.poll() is None:
            proc.terminate()
            proc.wait(timeout=10)
