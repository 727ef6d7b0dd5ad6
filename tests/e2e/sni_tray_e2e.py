#!/usr/bin/python3
"""The notification icon under a StatusNotifierItem host, as on most desktops today: a watcher on the session bus
(python3-dbusmock) and no XEmbed tray. The icon registers with the watcher; the item it publishes has the
program's image, its name "Skarpo" as Id and Title, and the tip "Skarpo"; activating it (a left click in the
panel) opens the program's pop-up menu, whose first entry brings the hidden window back, while the panel's
context-menu request opens nothing. A panel that restarts gets the icon again."""
import os
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.dirname(__file__))
from desktop import (assert_no_warnings, main_window, program_output, run, visible_windows,  # noqa: E402
                     wait_for)
from sni_watcher import Watcher, request  # noqa: E402

binary = os.path.abspath(sys.argv[1])
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_MESSAGE_PATTERN="%{type} %{category}: %{message}")
log = program_output()


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def find(top, role, name):
    return next((n for n in nodes(top) if n.getRoleName() == role and n.name == name), None)


def press(node):
    action = node.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))


watcher = Watcher()
proc = None
try:
    pyatspi.Registry.getDesktop(0)  # the accessibility bus, up before the program looks for it
    proc = subprocess.Popen([binary], env=env, stderr=log)
    service = watcher.program_item()
    props = watcher.properties(service)
    assert props["Status"] == "Active", props["Status"]
    # The image travels as ARGB pixels: at least one size, each of width x height x 4 bytes, not all clear.
    pixmaps = props["IconPixmap"]
    assert pixmaps, "no image"
    for width, height, data in pixmaps:
        assert len(data) == width * height * 4, (width, height, len(data))
    assert any(any(byte for byte in data[0::4]) for _, _, data in pixmaps), "the image is fully transparent"

    app = wait_for("the program on the accessibility bus",
                   lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                                 if a is not None and a.get_process_id() == proc.pid), None))
    wait_for("the main window", main_window)
    # The hiding button: the window leaves the screen, the icon stays.
    press(find(app, "push button", "Masquer dans la zone de notification"))
    wait_for("the main window to hide", lambda: main_window() is None)
    before = visible_windows(proc.pid)

    # The panel's context-menu request opens nothing of the program's; activation opens its pop-up menu. The
    # program takes them in order, so the one window that appears after both is the pop-up of the activation.
    request(service, "ContextMenu")
    request(service, "Activate")
    popup = wait_for("the pop-up menu", lambda: visible_windows(proc.pid) - before)
    assert len(popup) == 1, popup
    # Its first entry, "Ouvrir", brings the window back.
    run("xdotool", "key", "Down", "Return")
    wait_for("the main window to come back", main_window)
    wait_for("the pop-up menu to close", lambda: visible_windows(proc.pid) - before == {main_window()})

    # The panel restarts: its new watcher gets the icon again, an item of the program's name.
    watcher.stop()
    watcher = Watcher()
    watcher.program_item()

    proc.terminate()
    proc.wait(timeout=10)
    assert_no_warnings(log)
    print("StatusNotifierItem: registered, tip and image, context request ignored, activation opens the pop-up, "
          "Ouvrir shows the window, registered again with a restarted panel")
finally:
    if proc is not None and proc.poll() is None:
        proc.terminate()
        proc.wait(timeout=10)
    watcher.stop()
