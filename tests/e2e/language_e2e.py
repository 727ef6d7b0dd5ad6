#!/usr/bin/python3
"""The real program lists the languages of the shipped file in its Langue menu, switches its texts when one is
picked, stores the choice and starts in that language the next time. Driven through the accessibility bus."""
import os
import subprocess
import sys

import pyatspi

from desktop import wait_for

binary = os.path.abspath(sys.argv[1])
settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "skarpo", "skarpo.conf")
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
LANGUAGES = ["Français", "English", "Deutsch", "Español", "Italiano", "Português"]


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(node, role, name):
    """The first node below `node` with this role and name, or None."""
    try:
        if node.getRoleName() == role and node.name == name:
            return node
        for child in node:
            found = find(child, role, name)
            if found is not None:
                return found
    except Exception:  # the tree changes while it is walked
        pass
    return None


def language_menu(app, caption):
    menu = find(app, "menu item", caption)
    if menu is None or menu.childCount == 0:
        return None
    popup = menu[0]
    return [(item.name, item.getState().contains(pyatspi.STATE_CHECKED)) for item in popup]


def start():
    proc = subprocess.Popen([binary], env=env)
    app = wait_for("the program on the accessibility bus", lambda: application(proc.pid))
    wait_for("the settings frame", lambda: find(app, "panel", "Paramètres") or find(app, "panel", "Settings"))
    return proc, app


proc, app = start()
try:
    entries = wait_for("the language menu", lambda: language_menu(app, "Langue"))
    assert [name for name, _ in entries] == LANGUAGES, entries
    assert [checked for _, checked in entries] == [True] + [False] * 5, entries

    english = find(app, "menu item", "English")
    english.queryAction().doAction(0)
    wait_for("the English texts", lambda: find(app, "panel", "Settings"))
    assert find(app, "check box", "Start at login") is not None
    entries = wait_for("the renamed language menu", lambda: language_menu(app, "Language"))
    assert [checked for _, checked in entries] == [False, True] + [False] * 4, entries
    with open(settings, encoding="utf-8") as f:
        assert "Langu=English" in f.read(), "the choice was not stored"
finally:
    proc.terminate()
    proc.wait(timeout=10)

proc, app = start()
try:
    assert find(app, "panel", "Settings") is not None, "the next start is not in English"
    entries = wait_for("the language menu", lambda: language_menu(app, "Language"))
    assert [checked for _, checked in entries] == [False, True] + [False] * 4, entries
    print("languages listed, English picked, stored and shown again at the next start")
finally:
    proc.terminate()
    proc.wait(timeout=10)
