#!/usr/bin/python3
"""Failures the user must know about, said aloud by the real program: a save and a language choice that cannot
be written, and a settings file that cannot be read at start-up. The program runs without the capabilities that
let root ignore file modes, so the modes stop it as they would stop an ordinary user; the settings file must be
byte for byte what it was. Message boxes are read through the accessibility bus."""
import os
import stat
import subprocess
import sys

# Xvfb resets itself, refusing connections for a moment, each time its last client leaves; one client held for
# the whole test keeps a program's start from falling into such a moment.
holder = subprocess.Popen(["xprop", "-root", "-spy", "RESOURCE_MANAGER"], stdout=subprocess.PIPE)
holder.stdout.readline()

import pyatspi  # noqa: E402

sys.path.insert(0, os.path.dirname(__file__))
from atspi_tree import application, box_text, close_box, find, press  # noqa: E402
from desktop import (click, geometry, main_window, pick_from_icon, program_output, run,  # noqa: E402
                     start_tray_host, visible_windows, wait_for)

binary = os.path.abspath(sys.argv[1])
config = os.environ["XDG_CONFIG_HOME"]
folder = os.path.join(config, "skarpo")
settings = os.path.join(folder, "skarpo.conf")
# The category of each line, so that the log can be checked to come from the settings and language subsystems.
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_MESSAGE_PATTERN="%{category}: %{message}")
WITHOUT_DAC = ["setpriv", "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search"]

SAVE_FAILED = "Vos paramètres n'ont pas pu être enregistrés dans ce fichier :"
NOT_REMEMBERED = "The chosen language will not be remembered at the next start because it could not be saved"
STARTED_ON_DEFAULTS = "Le fichier des paramètres ne peut pas être lu ou complété."


def read_bytes():
    with open(settings, "rb") as f:
        return f.read()


def start(stderr):
    proc = subprocess.Popen(WITHOUT_DAC + [binary], env=env, stderr=stderr)
    app = wait_for("the program on the accessibility bus", lambda: application(proc.pid))
    return proc, app


def stop(proc):
    proc.terminate()
    proc.wait(timeout=10)


os.makedirs(folder)
with open(settings, "w", encoding="utf-8") as f:
    f.write("[Skarpo]\n")
    for name, text in [("Demarrage", "0"), ("Reduite", "0"), ("Actif", "0"), ("Prevenir", "1"), ("Fois", "5"),
                       ("Heure", "1"), ("Durée", "0"), ("Temps", "2 Heures"), ("HeureArret", "00:00:00")]:
        f.write(f"{name}={text}\n")
before = read_bytes()
os.chmod(settings, 0o444)
os.chmod(folder, 0o555)
log = program_output()

# A settings file and folder that can be read but not written.
proc, app = start(log)
try:
    window = wait_for("the main window", main_window)
    # Every value is there, so start-up wrote nothing and had nothing to say: the window appears only once
    # start-up is over.
    wait_for("the window's controls", lambda: find(app, "panel", "Paramètres"))
    assert box_text(app) is None, box_text(app)

    # saveButton, then OK in the question box.
    g = geometry(window)
    press(find(app, "push button", "Enregistrer vos nouveaux"))
    wait_for("the save question", lambda: find(app, "alert", "Enregistrer les paramètres"))
    close_box(app, "Enregistrer les paramètres")
    text = wait_for("the box saying the save failed", lambda: box_text(app))
    assert SAVE_FAILED in text and settings in text, text
    assert read_bytes() == before, "the settings file changed"
    close_box(app, "Skarpo")

    # Langue > English: the texts change all the same, and the box says so in English.
    shown = visible_windows(proc.pid)
    click(g["X"] + 20, g["Y"] + 8)  # "Actions"
    wait_for("the Actions menu", lambda: visible_windows(proc.pid) - shown)
    run("xdotool", "key", "Right", "Down", "Return")
    text = wait_for("the box saying the language will not be remembered", lambda: box_text(app))
    assert NOT_REMEMBERED in text and settings in text, text
    assert find(app, "panel", "Settings") is not None, "the language did not change"
    close_box(app, "Skarpo")
    assert read_bytes() == before, "the settings file changed"
finally:
    stop(proc)

# A settings file that cannot be read: the program starts normally, on the defaults, and says so once.
os.chmod(settings, 0)
tray, icon = start_tray_host()
proc, app = start(log)
try:
    text = wait_for("the box saying the program started on the defaults", lambda: box_text(app))
    assert STARTED_ON_DEFAULTS in text and settings in text, text
    close_box(app, "Skarpo")
    wait_for("the main window", main_window)
    wait_for("the window's controls", lambda: find(app, "panel", "Paramètres"))
    # The whole language menu and the icon: start-up ran to its end.
    languages = find(app, "menu item", "Langue")
    assert languages is not None and languages.childCount == 1 and languages[0].childCount == 6, "language menu"
    pick_from_icon(proc.pid, icon, 1)  # Ouvrir
    assert find(app, "check box", "Prévenir").getState().contains(pyatspi.STATE_CHECKED), "not the defaults"
    assert box_text(app) is None, "said more than once"
finally:
    stop(proc)
    tray.terminate()
    os.chmod(folder, stat.S_IRWXU)
    os.chmod(settings, stat.S_IRUSR | stat.S_IWUSR)

assert read_bytes() == before, "the settings file changed"
log.seek(0)
lines = log.read().decode("utf-8", "replace").splitlines()
for wanted in ("skarpo.settings: saving the settings failed: ", "skarpo.i18n: remembering the language English failed: ",
               "skarpo.settings: completing the stored settings failed: "):
    assert any(line.startswith(wanted) for line in lines), (wanted, lines)
print("a save, a language choice and a start-up on an unusable settings file: each said once, the file unchanged")
holder.terminate()
