#!/usr/bin/python3
"""The notification icon of the real program under a real tray host, and a second start of the program."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from atspi_tree import application, find, press  # noqa: E402
from desktop import (click, icon_shown, main_window, name_owner, open_from_icon, run,  # noqa: E402
                     start_tray_host, visible_windows, wait_for)

binary = sys.argv[1]
tray, icon = start_tray_host()
# On the accessibility bus, where the hide button is found by its name.
proc = subprocess.Popen([binary], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
try:
    window = wait_for("the main window", main_window)
    # The icon's window counts among those there before the menu.
    wait_for("the icon", lambda: icon_shown(proc.pid, icon))
    before = visible_windows(proc.pid)

    def apart():
        """Clicks on the icon closer together than the double-click interval (400 ms) make a double click. A
        floor, not a wait for the program: a busy machine only makes the clicks further apart."""
        time.sleep(0.6)

    def one_menu_on_left_click(after):
        """The left button released over the icon opens the pop-up menu, and nothing else is open. The program
        handles clicks in order, so this menu also shows that it has handled what came before: a menu opened by
        an earlier click would have taken this click to close itself."""
        apart()
        click(*icon, button=1)
        popup = wait_for(f"the pop-up menu after {after}", lambda: visible_windows(proc.pid) - before)
        assert len(popup) == 1, f"{after}: {popup}"
        run("xdotool", "key", "Escape")
        wait_for("the pop-up menu to close", lambda: visible_windows(proc.pid) == before)

    one_menu_on_left_click("nothing")
    # A right click opens nothing.
    apart()
    click(*icon, button=3)
    one_menu_on_left_click("a right click")
    # A double click is two releases of the left button: the first opens the menu, the second closes it again
    # or leaves it, which Escape closes; either way nothing else opens.
    apart()
    click(*icon, button=1, repeat=2)
    run("xdotool", "key", "Escape")
    one_menu_on_left_click("a double click")

    # hideButton hides the main window; the icon stays.
    app = wait_for("the program on the accessibility bus", lambda: application(proc.pid), timeout=60)

    def hide_button():
        return wait_for("the hide button", lambda: find(app, "push button", "Masquer dans la zone"))
    press(hide_button())
    wait_for("the main window to hide", lambda: main_window() is None)

    # "Ouvrir", the first entry of the pop-up menu, brings it back.
    open_from_icon(proc.pid, icon)

    # Hidden again, a second start shows it and leaves at once.
    press(hide_button())
    wait_for("the main window to hide", lambda: main_window() is None)
    started = time.time()
    second = subprocess.run([binary], timeout=30)
    assert second.returncode == 0, second.returncode
    assert time.time() - started < 10, "the second start did not leave at once"
    wait_for("the main window to come back", main_window)
    assert proc.poll() is None, "the first program ended"
    assert name_owner() == proc.pid, f"the program's name is with {name_owner()}"
    print("tray icon, pop-up, hide, show and second start: ok")
finally:
    proc.terminate()
    proc.wait(timeout=10)
    tray.terminate()
