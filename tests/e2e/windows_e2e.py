#!/usr/bin/python3
"""The help and About windows of the real program, opened from its menus: one of each, the About window's
links and system-information button through the desktop's real handlers (stand-ins on PATH that record what
they were given), Enter and Esc, and the About window outliving quit."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from atspi_tree import middle  # noqa: E402
from desktop import click, focused, geometry, keys_to, main_window, open_menu, run, wait_for  # noqa: E402

binary = sys.argv[1]
work = os.environ["SKARPO_E2E_WORK"]
bin_dir = os.path.join(work, "bin")
log = os.path.join(work, "launched.log")
os.makedirs(bin_dir)
# xdg-open is what Qt hands addresses to outside a desktop; hardinfo is on the program's list of tools.
for name in ("xdg-open", "hardinfo"):
    path = os.path.join(bin_dir, name)
    with open(path, "w") as script:
        script.write(f'#!/bin/sh\nprintf "%s %s\\n" "{name}" "$*" >> "{log}"\n')
    os.chmod(path, 0o755)
# The controls are found on the accessibility bus.
env = dict(os.environ, PATH=bin_dir + ":" + os.environ["PATH"], QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")


def launched():
    return open(log).read().splitlines() if os.path.exists(log) else []


def windows_named(name):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                         capture_output=True, text=True)
    return set(out.stdout.split())


def menu(main, keys):
    """Opens the last menu of the bar ("A Propos") with the mouse and goes on with the keyboard."""
    g = geometry(main)
    open_menu(proc.pid, g["X"] + 20, g["Y"] + 8)  # "Actions"
    run("xdotool", "key", *keys)


def at(role, name):
    return middle(proc.pid, role, name)


def ask_again(main, keys, window):
    """Asks from the main window for a window that is open already: the program brings that one forward, which
    takes the focus from the main window. Only then can the absence of a second window tell something."""
    run("xdotool", "windowfocus", "--sync", main)
    menu(main, keys)
    wait_for("the open window to come forward", lambda: focused() == window)


def open_about(main, mains):
    menu(main, ["Right", "Right", "Down", "Return"])  # A Propos > A propos
    return wait_for("the About window", lambda: (windows_named("Skarpo") - mains) or None).pop()


proc = subprocess.Popen([binary], env=env)
try:
    main = wait_for("the main window", main_window)
    # The help and About windows open centred, over the main window, which also opens centred: move it aside
    # to keep its menus in reach.
    run("xdotool", "windowmove", main, "0", "0")
    wait_for("the main window in the corner", lambda: geometry(main)["X"] == 0)
    mains = {main}

    # Help, twice: one window.
    menu(main, ["Right", "Right", "Return"])  # A Propos > Aide
    help_window = wait_for("the help window", lambda: windows_named("Aide de Skarpo"))
    ask_again(main, ["Right", "Right", "Return"], next(iter(help_window)))
    assert windows_named("Aide de Skarpo") == help_window, "a second help window"
    click(*at("push button", "Fermer"))
    wait_for("the help window to close", lambda: not windows_named("Aide de Skarpo"))

    # About, twice: one window; its links and its tool go to the desktop.
    about = open_about(main, mains)
    ask_again(main, ["Right", "Right", "Down", "Return"], about)
    assert windows_named("Skarpo") - mains == {about}, "a second About window"
    click(*at("label", "Site Web : "))
    wait_for("the web site", lambda: "xdg-open https://www.skarpo.example/" in launched())
    click(*at("label", "E-Mail : "))
    wait_for("a new e-mail", lambda: "xdg-open mailto:info@skarpo.example" in launched())
    click(*at("push button", "Infos système..."))
    wait_for("the system-information tool", lambda: "hardinfo " in launched())

    # Esc and Enter close it.
    for key in ("Escape", "Return"):
        if key == "Return":
            about = open_about(main, mains)
        click(*at("label", "Avertissement : "))  # the window takes the focus
        keys_to(about, key)
        wait_for(f"{key} to close the About window", lambda: not (windows_named("Skarpo") - mains))

    # Quit with the help and About windows open: the About window stays, and the program ends with it.
    about = open_about(main, mains)
    menu(main, ["Right", "Right", "Return"])
    wait_for("the help window", lambda: windows_named("Aide de Skarpo"))
    menu(main, ["Right", "Right", "Left", "Left", "Down", "Down", "Return"])  # Actions > Quitter
    box = wait_for("the quit question", lambda: windows_named("Quitter Skarpo")).pop()
    g = geometry(box)
    click(g["X"], g["Y"])  # focus the box
    keys_to(box, "Return")
    wait_for("the main and help windows to close",
             lambda: main_window() != main and not windows_named("Aide de Skarpo") and main not in windows_named("Skarpo"))
    # The About window still answers after the quit: its link reaches the desktop once more.
    click(*at("label", "Site Web : "))
    wait_for("the web site again", lambda: launched().count("xdg-open https://www.skarpo.example/") == 2)
    assert windows_named("Skarpo") == {about}, "the About window must stay"
    assert proc.poll() is None, "the program ended with its About window open"
    click(*at("push button", "OK"))
    assert proc.wait(timeout=10) == 0
    print("help and About windows: ok;", len(launched()), "programs launched")
finally:
    if proc.poll() is None:
        proc.terminate()
        proc.wait(timeout=10)
