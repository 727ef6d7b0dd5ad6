#!/usr/bin/python3
"""The panel starts after the program, as at the start of a session, with the program set to start "in the
notification area" (hidden). While the desktop has no notification area at all (neither a StatusNotifierItem
watcher on the session bus nor an X tray), the window waits minimised in the task bar instead of hiding where
nothing could bring it back. A panel's watcher that appears then gets the program's item (Id and Title
"Skarpo"), the window hides, and activating the item opens the pop-up menu, whose "Ouvrir" shows the window.
The same with an X tray (trayer) that appears later."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import (assert_no_warnings, click, icon_shown, main_window, program_output, run,  # noqa: E402
                     start_tray_host, visible_windows, wait_for)
from sni_watcher import Watcher, request  # noqa: E402

binary = os.path.abspath(sys.argv[1])
env = dict(os.environ, QT_MESSAGE_PATTERN="%{type} %{category}: %{message}")
log = program_output()
folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "skarpo")
os.makedirs(folder)
with open(os.path.join(folder, "skarpo.conf"), "w", encoding="utf-8") as f:
    f.write("[Skarpo]\nReduite=1\n")


def minimised_window():
    """The main window, on the screen of this session without a window manager, asking to be minimised: a
    window manager would put it in the task bar."""
    window = main_window()
    return window if window and "Initial state is Iconic" in run("xprop", "-id", window, "WM_HINTS") else None


def open_from_popup(proc, before):
    """The pop-up menu that the icon's activation opened: its first entry, "Ouvrir", shows the window."""
    popup = wait_for("the pop-up menu", lambda: visible_windows(proc.pid) - before)
    assert len(popup) == 1, popup
    time.sleep(0.3)
    run("xdotool", "key", "Down", "Return")
    wait_for("the main window to come back", main_window)
    assert minimised_window() is None, "shown as a window, not minimised"


proc = None
tray = None
try:
    proc = subprocess.Popen([binary], env=env, stderr=log)
    wait_for("the window, minimised for want of a notification area", minimised_window)
    watcher = Watcher()
    try:
        item = watcher.program_item()
        wait_for("the main window to hide once the panel is there", lambda: main_window() is None)
        before = visible_windows(proc.pid)
        request(item, "Activate")
        open_from_popup(proc, before)
        proc.terminate()
        proc.wait(timeout=10)
    finally:
        watcher.stop()

    proc = subprocess.Popen([binary], env=env, stderr=log)
    wait_for("the window, minimised for want of a notification area", minimised_window)
    tray, icon = start_tray_host()
    wait_for("the main window to hide once the X tray is there", lambda: main_window() is None)
    wait_for("the icon in the tray", lambda: icon_shown(proc.pid, icon))
    before = visible_windows(proc.pid)
    click(*icon)
    open_from_popup(proc, before)
    proc.terminate()
    proc.wait(timeout=10)

    assert_no_warnings(log)
    print("no notification area: the window waits minimised; a panel's watcher, then an X tray, that come "
          "later: the window hides, the icon opens the pop-up and shows the window")
finally:
    if proc is not None and proc.poll() is None:
        proc.terminate()
        proc.wait(timeout=10)
    if tray is not None:
        tray.terminate()
