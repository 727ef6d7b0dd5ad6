#!/usr/bin/python3
"""Settings saved in the real program's window survive a restart: start at login writes a real autostart
entry, and "Démarrage en zone de notification" starts the next run hidden, with only the icon showing. The program runs
from a copy under another name, which is what the autostart entry must start."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from atspi_tree import application, checked, find, press  # noqa: E402
from desktop import (icon_shown, keys_to, main_window, open_menu, run, start_tray_host,  # noqa: E402
                     visible_windows, wait_for)

built = sys.argv[1]
# A build under another name, beside its language file: the entry must name this file, not a guess from its folder.
copy_folder = tempfile.mkdtemp(prefix="renamed-")
binary = shutil.copy2(built, os.path.join(copy_folder, "skarpo-nightly"))
shutil.copy2(os.path.join(os.path.dirname(built), "skarpolanguage.ini"), copy_folder)
config = os.environ["XDG_CONFIG_HOME"]
settings_file = os.path.join(config, "skarpo", "skarpo.conf")
autostart_file = os.path.join(config, "autostart", "skarpo.desktop")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


tray, icon = start_tray_host()
# On the accessibility bus for the check boxes' states.
proc = subprocess.Popen([binary], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
try:
    window = wait_for("the main window", main_window)
    text = wait_for("the seeded settings", lambda: os.path.exists(settings_file) and read(settings_file))
    assert "Prevenir=1" in text and "Reduite=0" in text, text
    assert not os.path.exists(autostart_file), "start at login was on before the user chose it"

    # startAtLogin and hideAtStart, found by their captions.
    app = wait_for("the program on the accessibility bus", lambda: application(proc.pid), timeout=60)
    boxes = [wait_for(f"the check box {name}", lambda: find(app, "check box", name))
             for name in ("Démarrage à l", "Démarrage en zone")]
    assert not any(checked(box) for box in boxes), "a box was checked before the clicks"
    for box in boxes:
        press(box)
    wait_for("both boxes checked", lambda: all(checked(box) for box in boxes))
    # saveButton, then OK in the question box.
    before = visible_windows(proc.pid)
    press(find(app, "push button", "Enregistrer vos nouveaux"))
    question = wait_for("the question box", lambda: visible_windows(proc.pid) - before)
    assert len(question) == 1, question
    keys_to(next(iter(question)), "Return")
    wait_for("the saved settings", lambda: "Reduite=1" in read(settings_file))
    text = read(settings_file)
    assert "Demarrage=1" in text, text
    entry = wait_for("the autostart entry", lambda: os.path.exists(autostart_file) and read(autostart_file))
    assert f"Exec={binary}" in entry or f'Exec="{binary}"' in entry, entry
    assert "Hidden=true" not in entry, entry
finally:
    proc.terminate()
    proc.wait(timeout=10)

# The next start is hidden: no main window, the icon's pop-up brings it back.
proc = subprocess.Popen([binary])
try:
    wait_for("the icon", lambda: icon_shown(proc.pid, icon))
    open_menu(proc.pid, *icon)
    # The program has started and answers the user: only now does the main window's absence tell something.
    assert main_window() is None, "the main window showed although it was to start hidden"
    run("xdotool", "key", "Down", "Return")  # Ouvrir
    wait_for("the main window to come back", main_window)
    print("settings saved, autostart entry written, hidden start after restart: ok")
finally:
    proc.terminate()
    proc.wait(timeout=10)
    tray.terminate()
