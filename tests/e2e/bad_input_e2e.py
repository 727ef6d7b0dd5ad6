#!/usr/bin/python3
"""Bad files given to the real program: a language file of junk, cut short, with a huge line or too large; a
settings file of junk; a configuration folder that cannot be written at the first start; an autostart folder
that is a file. Each time the program starts and keeps running, shows what it could read (the built-in French
texts for the rest), never rewrites a file it could not read before the user saves, and says what went wrong:
in a message box when the user must act or would lose something, in the log when the program's own
installation is at fault. Read through the accessibility bus."""
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Xvfb resets itself, refusing connections for a moment, each time its last client leaves; one client held for
# the whole test keeps a program's start from falling into such a moment.
holder = subprocess.Popen(["xprop", "-root", "-spy", "RESOURCE_MANAGER"], stdout=subprocess.PIPE)
holder.stdout.readline()

sys.path.insert(0, os.path.dirname(__file__))
from atspi_tree import application, box_text, checked, close_box, find, press, toggle  # noqa: E402
from desktop import main_window, wait_for  # noqa: E402

built = os.path.abspath(sys.argv[1])
shipped = os.path.join(os.path.dirname(built), "skarpolanguage.ini")
config = os.environ["XDG_CONFIG_HOME"]
settings_folder = os.path.join(config, "skarpo")
settings = os.path.join(settings_folder, "skarpo.conf")
autostart = os.path.join(config, "autostart")
# The program looks for its language file beside itself: a copy of it in a folder of this test's own.
program_folder = os.path.join(os.environ["SKARPO_E2E_WORK"], "program")
os.makedirs(program_folder)
binary = os.path.join(program_folder, "skarpo")
shutil.copy2(built, binary)
language_file = os.path.join(program_folder, "skarpolanguage.ini")

env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_MESSAGE_PATTERN="%{category}: %{message}")
WITHOUT_DAC = ["setpriv", "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search"]
junk = random.Random(13)

SAVE_FAILED = "Vos paramètres n'ont pas pu être enregistrés dans ce fichier :"
STARTED_ON_DEFAULTS = "Le fichier des paramètres ne peut pas être lu ou complété."
SAVE_TIP = {"fr": "Enregistrer vos nouveaux paramètres", "en": "Save your new settings"}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def stored_settings(**extra):
    values = {"Demarrage": "0", "Reduite": "0", "Actif": "0", "Prevenir": "1", "Fois": "5", "Heure": "1",
              "Durée": "0", "Temps": "2 Heures", "HeureArret": "00:00:00", **extra}
    return ("[Skarpo]\n" + "".join(f"{k}={v}\n" for k, v in values.items())).encode()


def shipped_language_file():
    return read(shipped)


def cut_in_english():
    """The shipped file cut in the middle of a line of its English section, after the frame's caption."""
    data = shipped_language_file()
    start = data.index(b"C106=", data.index(b"[English]"))
    return data[:start + 9]


def with_huge_line():
    """Eight million characters on one line, no comma in them, before the English section."""
    data = shipped_language_file()
    at = data.index(b"[English]")
    return data[:at] + b"x" * 8_000_000 + b"\n" + data[at:]


def language_menu(app):
    menu = find(app, "menu item", "Langue") or find(app, "menu item", "Language")
    if menu is None or menu.childCount == 0:
        return None
    return [(item.name, checked(item)) for item in menu[0]]


# Each case: what it gives the program, the language the window must speak, the box the program opens at
# start-up (None: no box), what the user then does, and what is checked once the program has ended.
def language_junk_setup():
    write(language_file, junk.randbytes(64 * 1024))


def language_cut_setup():
    write(language_file, cut_in_english())
    write(settings, stored_settings(Langu="English"))


def language_huge_line_setup():
    write(language_file, with_huge_line())
    write(settings, stored_settings(Langu="English"))


def language_too_large_setup():
    write(language_file, b"[English]\nC104=Settings\n")
    os.truncate(language_file, 16 * 1024 * 1024 + 1)  # sparse: costs no room
    write(settings, stored_settings(Langu="English"))


def settings_junk_setup():
    write(language_file, shipped_language_file())
    write(settings, junk.randbytes(4096))


def settings_junk_lines_setup():
    write(language_file, shipped_language_file())
    write(settings, b"[HKEY_LOCAL_MACHINE]\nsoftware\\Skarpo\\Fois=7\nsoftware\\Skarpo\\Actif=1\n"
                    b"this line was typed by hand\n\x89PNG\r\n")


def unwritable_config_setup():
    write(language_file, shipped_language_file())
    os.chmod(config, 0o555)


def autostart_is_a_file_setup():
    write(language_file, shipped_language_file())
    write(autostart, b"not a folder\n")


def save(app, language="fr"):
    press(find(app, "push button", SAVE_TIP[language]))
    title = "Enregistrer les paramètres" if language == "fr" else "Save settings"
    wait_for("the save question", lambda: find(app, "alert", title))
    close_box(app, title)


CASES = [
    # name, setup, without root's power over file modes, language of the window, box at start-up
    ("a language file of random bytes", language_junk_setup, False, "Paramètres", None),
    ("a language file cut short", language_cut_setup, False, "Settings", None),
    ("a language file with a huge line", language_huge_line_setup, False, "Settings", None),
    ("a language file too large to be one", language_too_large_setup, False, "Paramètres", None),
    ("a settings file of random bytes", settings_junk_setup, False, "Paramètres", STARTED_ON_DEFAULTS),
    ("a settings file with lines that are not settings", settings_junk_lines_setup, False, "Paramètres",
     STARTED_ON_DEFAULTS),
    ("a configuration folder that cannot be written", unwritable_config_setup, True, "Paramètres",
     STARTED_ON_DEFAULTS),
    ("an autostart folder that is a file", autostart_is_a_file_setup, False, "Paramètres", None),
]


def run_case(name, setup, without_dac, frame, box_at_start, log):
    setup()
    settings_before = read(settings) if os.path.isfile(settings) else None
    proc = subprocess.Popen((WITHOUT_DAC if without_dac else []) + [binary], env=env, stderr=log)
    try:
        app = wait_for("the program on the accessibility bus", lambda: application(proc.pid), timeout=60)
        if box_at_start:
            text = wait_for("the box at start-up", lambda: box_text(app))
            assert box_at_start in text and settings in text, text
            close_box(app, "Skarpo")
        wait_for("the main window", main_window)
        wait_for(f"the frame {frame}", lambda: find(app, "panel", frame))
        assert box_text(app) is None, box_text(app)

        if name == "a language file of random bytes":
            menu = wait_for("the language menu", lambda: language_menu(app))
            assert menu[0][1], menu
        elif name == "a language file cut short":
            # The English texts read before the cut, the French ones after it; both languages listed.
            assert find(app, "push button", SAVE_TIP["fr"]) is not None, "not the French texts after the cut"
            menu = wait_for("the language menu", lambda: language_menu(app))
            assert menu == [("Français", False), ("English", True)], menu
        elif name == "a language file with a huge line":
            assert find(app, "push button", SAVE_TIP["en"]) is not None, "not the English texts"
        elif name in ("a settings file of random bytes", "a settings file with lines that are not settings"):
            assert read(settings) == settings_before, "start-up rewrote the settings file"
            if name == "a settings file with lines that are not settings":
                # What could be read is shown: closing switched off, as stored.
                assert checked(find(app, "check box", "Fermeture inactive")), "the stored value is not shown"
                save(app)
                copies = wait_for("the file kept aside", lambda: [
                    f for f in os.listdir(settings_folder) if f.startswith("skarpo.conf.bad-")])
                assert read(os.path.join(settings_folder, copies[0])) == settings_before
                assert b"Fois=7" in read(settings) and b"this line" not in read(settings), read(settings)
                assert box_text(app) is None, box_text(app)
        elif name == "a configuration folder that cannot be written":
            save(app)
            text = wait_for("the box saying the save failed", lambda: box_text(app))
            assert SAVE_FAILED in text and settings in text, text
            close_box(app, "Skarpo")
            assert os.listdir(config) == [], os.listdir(config)
        elif name == "an autostart folder that is a file":
            toggle(find(app, "check box", "Démarrage à l'ouverture de session"))
            save(app)
            text = wait_for("the box saying the save failed", lambda: box_text(app))
            assert SAVE_FAILED in text and os.path.join(autostart, "skarpo.desktop") in text, text
            close_box(app, "Skarpo")
            assert read(autostart) == b"not a folder\n", "the autostart file changed"
        assert proc.poll() is None, f"the program ended with status {proc.returncode}"
    finally:
        proc.terminate()
        proc.wait(timeout=10)


log = tempfile.TemporaryFile()
results = []
for case in CASES:
    name = case[0]
    log.seek(0)
    log.truncate()
    try:
        run_case(*case, log)
        log.seek(0)
        lines = log.read().decode("utf-8", "replace").splitlines()
        wanted = {
            "a language file too large to be one":
                "skarpo.i18n: reading the language names failed: the language file " + language_file
                + " is too large to be one",
            "a settings file of random bytes":
                "skarpo.settings: completing the stored settings failed: the settings file " + settings
                + " cannot be read in full; it is left as it is",
        }.get(name)
        assert wanted is None or wanted in lines, (wanted, lines)
        results.append((name, "ok"))
    except BaseException:
        log.seek(0)
        sys.stderr.write(f"{name}: the program's output:\n" + log.read().decode("utf-8", "replace")[-8000:])
        raise
    finally:
        os.chmod(config, 0o700)
        for entry in os.listdir(config):
            path = os.path.join(config, entry)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)

for name, result in results:
    print(f"{name}: {result}")
holder.terminate()
