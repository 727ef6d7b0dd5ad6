#!/usr/bin/python3
"""The real program's windows carry exactly the titles it gives them (nothing added by the toolkit), in French
and in German: the main window, the supervision warning, the save question and the quit question, read from
their _NET_WM_NAME. The main window opens centred on the screen. The supervision warns only while on line:
NetworkManager is python3-dbusmock's, on a private bus that the program takes for the system bus."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from atspi_tree import application, find, press  # noqa: E402
from desktop import click, geometry, keys_to, run, wait_for  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402
from x11 import windows_of  # noqa: E402

binary = sys.argv[1]
config = os.environ["XDG_CONFIG_HOME"]
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
SCREEN = (1280, 800)  # the session's screen (xvfb-session)

# Language, then the titles of the warning, the save question and the quit question.
CASES = [
    ("Français", "Skarpo", "Enregistrer les paramètres", "Quitter Skarpo"),
    ("Deutsch", "Skarpo", "Einstellungen speichern", "Skarpo beenden"),
]


def write_settings(values):
    folder = os.path.join(config, "skarpo")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "skarpo.conf"), "w", encoding="utf-8") as f:
        f.write("[Skarpo]\n")
        for name, text in values.items():
            f.write(f"{name}={text}\n")


def one_box(pid, what):
    boxes = wait_for(what, lambda: windows_of(pid, "DIALOG"))
    assert len(boxes) == 1, boxes
    return boxes.popitem()


def answer(pid, box, key):
    """Gives the box the focus with a click, answers with a key and waits for the box to go."""
    g = geometry(box)
    click(g["X"] + 5, g["Y"] + 5)
    keys_to(box, key)
    wait_for("the box to close", lambda: box not in windows_of(pid, "DIALOG"))


def run_case(nm, language, warning, save, quit):
    # The stop time is ten minutes off and the warning comes ten minutes before: the first box shows a few
    # seconds after start-up; the hang-up would be ten minutes later.
    write_settings({"Langu": language, "Heure": "True", "Durée": "False", "HeureArret": "23:00:00", "Fois": "10",
                    "Prevenir": "1", "Actif": "0"})
    nm.connect_mobile("mobile" + str(CASES.index((language, warning, save, quit))))
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address, TZ="UTC", LD_PRELOAD=FAKETIME, FAKETIME="@2026-12-16 22:49:52",
               FAKETIME_DONT_FAKE_MONOTONIC="1", FAKETIME_NO_CACHE="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"])))
    proc = subprocess.Popen([binary], env=env)
    try:
        mains = wait_for("the main window", lambda: windows_of(proc.pid, "NORMAL"))
        assert len(mains) == 1, mains
        main, main_title = mains.popitem()
        assert main_title == "Skarpo", (language, main_title)
        g = geometry(main)
        centre = (g["X"] + g["WIDTH"] // 2, g["Y"] + g["HEIGHT"] // 2)
        assert abs(centre[0] - SCREEN[0] // 2) <= 1 and abs(centre[1] - SCREEN[1] // 2) <= 1, (language, g)

        box, text = one_box(proc.pid, "the supervision warning")
        assert text == warning, (language, text)
        answer(proc.pid, box, "Return")

        # saveButton: the window's first push button.
        app = wait_for("the program on the accessibility bus", lambda: application(proc.pid), timeout=60)
        press(wait_for("the save button", lambda: find(app, "push button", "")))
        box, text = one_box(proc.pid, "the save question")
        assert text == save, (language, text)
        answer(proc.pid, box, "Escape")

        click(g["X"] + 20, g["Y"] + 8)  # the first menu, Actions: connect, disconnect, a separator, quit
        wait_for("the Actions menu", lambda: len(subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)], capture_output=True,
            text=True).stdout.split()) > 1)
        run("xdotool", "key", "Down", "Down", "Down", "Return")
        box, text = one_box(proc.pid, "the quit question")
        assert text == quit, (language, text)
        g = geometry(box)
        click(g["X"] + 5, g["Y"] + 5)
        keys_to(box, "Return")
        assert proc.wait(timeout=20) == 0
        print(f"{language}: {main_title!r}, {warning!r}, {save!r}, {quit!r}")
    finally:
        if proc.poll() is None:
            proc.terminate()
            proc.wait(timeout=10)


nm = MockNetworkManager()
try:
    for case in CASES:
        run_case(nm, *case)
finally:
    nm.stop()
