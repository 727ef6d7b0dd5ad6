#!/usr/bin/python3
"""The window system closes the main window (a window manager's close button, a session that ends) while the
icon's pop-up menu is open: the menu goes with the window and the program carries on as after any close. Alone,
the program ends with status 0; with its About window still open, it keeps running until that one closes too.
Never does it die of a signal."""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import (click, geometry, main_window, program_output, run, start_tray_host,  # noqa: E402
                     visible_windows, wait_for)
from x11 import request_close, windows_of  # noqa: E402

binary = sys.argv[1]
log = program_output()


def ended(proc, what):
    status = proc.wait(timeout=30)
    assert status >= 0, f"{what}: the program died of {signal.Signals(-status).name}"
    assert status == 0, f"{what}: status {status}"


def popup_open(proc, icon):
    """Opens the icon's pop-up menu and returns it, once it is on the screen."""
    before = visible_windows(proc.pid)
    time.sleep(0.6)  # apart from any earlier click: two closer together make a double click
    click(*icon, button=1)
    popup = wait_for("the pop-up menu", lambda: visible_windows(proc.pid) - before)
    assert len(popup) == 1, popup
    return next(iter(popup))


tray, icon = start_tray_host()
proc = None
try:
    # The main window alone: closing it ends the program.
    proc = subprocess.Popen([binary], stderr=log)
    window = wait_for("the main window", main_window)
    popup_open(proc, icon)
    request_close(window)
    ended(proc, "closed alone")

    # With the About window open, the program outlives the main window; the pop-up menu goes with it.
    proc = subprocess.Popen([binary], stderr=log)
    window = wait_for("the main window", main_window)
    g = geometry(window)
    click(g["X"] + 20, g["Y"] + 8)  # "Actions", then A Propos > A propos
    time.sleep(0.3)
    run("xdotool", "key", "Right", "Right", "Down", "Return")
    about = wait_for("the About window", lambda: windows_of(proc.pid, "UTILITY"))
    popup = popup_open(proc, icon)
    request_close(window)
    wait_for("the main window and its pop-up menu to go",
             lambda: not ({window, popup} & visible_windows(proc.pid)))
    assert proc.poll() is None, f"the program ended with its About window open: {proc.returncode}"
    assert windows_of(proc.pid, "UTILITY") == about, "the About window must stay"
    request_close(next(iter(about)))
    ended(proc, "the About window closed last")
    print("pop-up menu open, main window closed by the window system: no crash, status 0")
finally:
    if proc is not None and proc.poll() is None:
        proc.terminate()
        proc.wait(timeout=10)
    tray.terminate()
