#!/usr/bin/python3
"""The real program lists the languages of the shipped file in its Langue menu, switches its texts (the duration
list's entries among them) when one is picked, stores the choice and starts in that language the next time.
Driven through the accessibility bus."""
import os
import subprocess
import sys

import pyatspi

from atspi_tree import nodes
from desktop import wait_for

binary = os.path.abspath(sys.argv[1])
settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "skarpo", "skarpo.conf")
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
LANGUAGES = ["Français", "English", "Deutsch", "Español", "Italiano", "Português"]
DURATIONS = {
    "Français": ["30 minutes", "45 minutes", "1 heure", "1 heure 30", "2 heures", "2 heures 30", "3 heures",
                 "4 heures"],
    "English": ["30 minutes", "45 minutes", "1 hour", "1½ hours", "2 hours", "2½ hours", "3 hours", "4 hours"],
}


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


def duration_list(app, caption):
    """(the entry shown, the entries) of the list labelled by `caption`, or None."""
    for node in nodes(app):
        try:
            if node.getRoleName() != "combo box":
                continue
            labels = [relation.getTarget(i).name for relation in node.getRelationSet()
                      if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                      for i in range(relation.getNTargets())]
            if caption in labels and node.childCount == 1:
                return node.name, [item.name for item in node[0]]
        except Exception:  # the tree changes while it is read
            pass
    return None


def durations_in(app, caption, language):
    """(the entry shown, the entries) of the duration list once its entries are in `language`."""
    shown = duration_list(app, caption)
    return shown if shown and shown[1] == DURATIONS[language] else None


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
    # The first start stores "2 Heures", shown as the list's entry of two hours.
    shown = wait_for("the French durations", lambda: durations_in(app, "Ferme dans :", "Français"))
    assert shown[0] == "2 heures", shown

    english = find(app, "menu item", "English")
    english.queryAction().doAction(0)
    wait_for("the English texts", lambda: find(app, "panel", "Settings"))
    assert find(app, "check box", "Start at login") is not None
    entries = wait_for("the renamed language menu", lambda: language_menu(app, "Language"))
    assert [checked for _, checked in entries] == [False, True] + [False] * 4, entries
    shown = wait_for("the English durations", lambda: durations_in(app, "Stop after:", "English"))
    assert shown[0] == "2 hours", shown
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
    shown = wait_for("the English durations", lambda: durations_in(app, "Stop after:", "English"))
    assert shown[0] == "2 hours", shown
    print("languages listed, English picked, stored and shown again at the next start, durations included")
finally:
    proc.terminate()
    proc.wait(timeout=10)
