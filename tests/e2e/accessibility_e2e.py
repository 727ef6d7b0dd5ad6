#!/usr/bin/python3
"""What a screen reader finds in the real program's main window, read from the accessibility bus: a frame named
by the window's caption; the role, name and checked state of each control, names in the current language (the
texts of the language file next to the binary); and the accessibility Toggle action reaching the program."""
import os
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(__file__))
from desktop import wait_for  # noqa: E402

binary = os.path.abspath(sys.argv[1])
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
INPUT_ROLES = ("check box", "radio button", "spin button", "combo box", "push button")


def language_texts(path):
    """{language: {code: text}} from the language file."""
    texts, section = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                section = texts.setdefault(line[1:-1], {})
            elif section is not None and "=" in line:
                if len(line) > 1 and line.startswith('"') and line.endswith('"'):
                    line = line[1:-1]
                code, text = line.split("=", 1)
                section[code] = text
    return texts


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node, menus=False):
    yield node
    if node.getRoleName() == "menu bar" and not menus:
        return
    for child in node:
        if child is not None:
            yield from walk(child, menus)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def caption_labels(node):
    """The names of the labels (not the frame around it) that the node is labelled by."""
    return [target.name for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
            if target.getRoleName() == "label"]


def controls(frame):
    """(role, name, checked) of the input controls the user sees, in the window's order. A list is named by its
    caption labels: its own name is the entry it shows."""
    return [(node.getRoleName(), caption_labels(node) if node.getRoleName() == "combo box" else node.name,
             checked(node))
            for node in walk(frame) if node.getRoleName() in INPUT_ROLES and showing(node)]


def expected(t, check4, option2):
    return [
        ("check box", t["C100"], False),
        ("check box", t["C101"], False),
        ("check box", t["C102"], check4),
        ("check box", t["C103"], True),
        ("combo box", [t["C105"]], False),
        ("radio button", t["C106"], not option2),
        ("spin button", t["C107"], False),
        ("radio button", t["C109"], option2),
        ("combo box", [t["C110"]], False),
        ("push button", t["C122"], False),
        ("push button", t["C123"], False),
        ("push button", t["C124"], False),
    ]


def expect_controls(frame, want, what):
    """Waits until the controls are as wanted; says what differs if they never are."""
    try:
        wait_for(what, lambda: controls(frame) == want, timeout=10)
    except AssertionError:
        got = controls(frame)
        raise AssertionError(f"{what}: " + "; ".join(f"{g} instead of {w}" for g, w in zip(got, want) if g != w)
                             + ("" if len(got) == len(want) else f"; {len(got)} controls instead of {len(want)}"))


def find(frame, role, name, menus=False):
    return next((n for n in walk(frame, menus) if n.getRoleName() == role and n.name == name), None)


def toggle(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    assert "Toggle" in names, (node.name, names)
    action.doAction(names.index("Toggle"))


def status_panel(frame, number):
    bar = next(n for n in walk(frame) if n.getRoleName() == "status bar")
    return bar[number - 1].name


texts = language_texts(os.path.join(os.path.dirname(binary), "skarpolanguage.ini"))
fr, en = texts["Français"], texts["English"]

proc = subprocess.Popen([binary], env=env)
try:
    app = wait_for("the program on the accessibility bus", lambda: application(proc.pid))
    main = wait_for("the main window", lambda: next(
        (w for w in app if w is not None and w.name == "Skarpo" and showing(w)), None))
    assert main.getRoleName() == "frame", f"the main window is a {main.getRoleName()}"

    # The first start: the defaults (warn before the hang-up, the fixed-time mode).
    expect_controls(main, expected(fr, check4=False, option2=False), "the first start's controls")

    # The Toggle action of a screen reader or of voice control is the user's change: the program's handlers
    # run (the duration list becomes usable, status panel 1 says the closing is off).
    durations = next(n for n in walk(main) if n.getRoleName() == "combo box" and caption_labels(n) == [fr["C110"]])
    assert not durations.getState().contains(pyatspi.STATE_ENABLED)
    toggle(find(main, "radio button", fr["C109"]))
    wait_for("the duration mode", lambda: durations.getState().contains(pyatspi.STATE_ENABLED))
    toggle(find(main, "check box", fr["C102"]))
    wait_for("the inactive switch", lambda: status_panel(main, 1) == fr["C116"])
    expect_controls(main, expected(fr, check4=True, option2=True), "the controls after the toggles")

    # Names follow the language, the picture buttons' included.
    find(main, "menu item", "English", menus=True).queryAction().doAction(0)
    expect_controls(main, expected(en, check4=True, option2=True), "the controls in English")
    assert main.name == "Skarpo", "the window's caption is never translated"
    print("frame, roles, names and checked states in French and English; Toggle reached the program")
finally:
    proc.terminate()
    proc.wait(timeout=10)
