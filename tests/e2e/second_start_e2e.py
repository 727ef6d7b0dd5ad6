#!/usr/bin/python3
"""A second start of the real program while the running one has quit but keeps its About window open: the
running program gives way, and the second start runs as a program of its own, with its main window and the
program's name on the session bus. Later starts find that one, also after the first program has ended."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from atspi_tree import middle  # noqa: E402
from desktop import click, geometry, keys_to, name_owner, open_menu, run, wait_for  # noqa: E402
from x11 import windows_of  # noqa: E402

binary = sys.argv[1]


def main_window(proc):
    windows = wait_for("the main window", lambda: {w: t for w, t in windows_of(proc.pid, "NORMAL").items()
                                                   if t == "Skarpo"})
    assert len(windows) == 1, windows
    return next(iter(windows))


def menu(pid, window, keys):
    """Opens the first menu of the bar ("Actions") with the mouse and goes on with the keyboard."""
    g = geometry(window)
    open_menu(pid, g["X"] + 20, g["Y"] + 8)
    run("xdotool", "key", *keys)


def start_that_leaves():
    started = time.time()
    later = subprocess.run([binary], timeout=30)
    assert later.returncode == 0, later.returncode
    assert time.time() - started < 10, "the start did not leave at once"


# The About window's OK is found on the accessibility bus.
first = subprocess.Popen([binary], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
second = None
try:
    main = main_window(first)
    assert name_owner() == first.pid, name_owner()
    menu(first.pid, main, ["Right", "Right", "Down", "Return"])  # A Propos > A propos
    about = wait_for("the About window", lambda: windows_of(first.pid, "UTILITY"))
    # It opens centred, over the main window, where the next program's main window opens too: move it aside.
    run("xdotool", "windowmove", next(iter(about)), "880", "500")
    wait_for("the About window aside", lambda: geometry(next(iter(about)))["X"] == 880)
    menu(first.pid, main, ["Down", "Down", "Down", "Return"])  # Actions > Quitter
    box = wait_for("the quit question", lambda: windows_of(first.pid, "DIALOG"))
    g = geometry(next(iter(box)))
    click(g["X"] + 5, g["Y"] + 5)
    keys_to(next(iter(box)), "Return")
    wait_for("the main window to close", lambda: not windows_of(first.pid, "NORMAL"))
    assert windows_of(first.pid, "UTILITY") == about, "the About window must stay"

    second = subprocess.Popen([binary])
    main_window(second)
    assert second.poll() is None and first.poll() is None
    assert name_owner() == second.pid, f"the name is with {name_owner()}, not with the second program"
    start_that_leaves()  # found the second program

    # The first program ends with its About window; the second one still answers.
    click(*middle(first.pid, "push button", "OK"))
    assert first.wait(timeout=10) == 0
    start_that_leaves()
    assert second.poll() is None, "the second program ended"
    assert name_owner() == second.pid, name_owner()
    print("second start after quit with the About window open: a program of its own, found by later starts")
finally:
    for proc in (first, second):
        if proc is not None and proc.poll() is None:
            proc.terminate()
            proc.wait(timeout=10)
