#!/usr/bin/python3
"""The notification icon of the real program under a real tray host, and a second start of the program."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import click, geometry, main_window, open_from_icon, run, start_tray_host, visible_windows, wait_for  # noqa: E402

binary = sys.argv[1]
tray, icon = start_tray_host()
proc = subprocess.Popen([binary])
try:
    window = wait_for("the main window", main_window)
    time.sleep(0.5)
    before = visible_windows(proc.pid)

    # A right click and a double click open nothing.
    click(*icon, button=3)
    time.sleep(0.7)
    assert visible_windows(proc.pid) == before, "a right click opened something"
    click(*icon, button=1, repeat=2)
    time.sleep(0.7)
    popups = visible_windows(proc.pid) - before
    # A double click is two releases of the left button: the first opens the menu, the second closes it again
    # or leaves it; either way it must not open a second menu.
    assert len(popups) <= 1, "a double click opened more than one menu"
    run("xdotool", "key", "Escape")
    time.sleep(0.5)

    # The left button released over the icon opens the pop-up menu.
    click(*icon, button=1)
    popup = wait_for("the pop-up menu", lambda: visible_windows(proc.pid) - before)
    assert len(popup) == 1, popup
    run("xdotool", "key", "Escape")
    wait_for("the pop-up menu to close", lambda: visible_windows(proc.pid) == before)

    # Command3 hides the main window; the icon stays.
    g = geometry(window)
    menubar = g["HEIGHT"] - round(3990 / 15)
    click(g["X"] + round((4800 + 735 / 2) / 15), g["Y"] + menubar + round((2400 + 975 / 2) / 15))
    wait_for("the main window to hide", lambda: main_window() is None)

    # "Ouvrir", the first entry of the pop-up menu, brings it back.
    open_from_icon(proc.pid, icon)

    # Hidden again, a second start shows it and leaves at once.
    click(g["X"] + round((4800 + 735 / 2) / 15), g["Y"] + menubar + round((2400 + 975 / 2) / 15))
    wait_for("the main window to hide", lambda: main_window() is None)
    started = time.time()
    second = subprocess.run([binary], timeout=30)
    assert second.returncode == 0, second.returncode
    assert time.time() - started < 10, "the second start did not leave at once"
    wait_for("the main window to come back", main_window)
    assert proc.poll() is None, "the first program ended"
    print("tray icon, pop-up, hide, show and second start: ok")
finally:
    proc.terminate()
    proc.wait(timeout=10)
    tray.terminate()
