#!/usr/bin/python3
"""An installed program finds its language file in <prefix>/share/skarpo: with German chosen in its settings it
shows German texts, which only the language file holds (without the file the program keeps its built-in
French). Read over the accessibility bus; run inside tests/e2e/xvfb-session.

    language_file_found.py BINARY            the program installed there (the Debian package's /usr/bin/skarpo)
    language_file_found.py --install BUILD   installs BUILD into a staging folder first and starts that copy"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import pyatspi  # noqa: E402

from desktop import wait_for  # noqa: E402

if sys.argv[1] == "--install":
    root = tempfile.mkdtemp(prefix="staging.")
    subprocess.run(["cmake", "--install", sys.argv[2], "--prefix", "/usr"], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, DESTDIR=root))
    binary = os.path.join(root, "usr", "bin", "skarpo")
    # The staged program has no language file beside it: only share/skarpo can give it its texts.
    assert not os.path.exists(os.path.join(root, "usr", "bin", "skarpolanguage.ini"))
else:
    binary = sys.argv[1]

folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "skarpo")
os.makedirs(folder, exist_ok=True)
with open(os.path.join(folder, "skarpo.conf"), "w", encoding="utf-8") as f:
    f.write("[Skarpo]\nLangu=Deutsch\n")


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(node, role, name):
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


proc = subprocess.Popen([binary], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
try:
    app = wait_for("the program on the accessibility bus", lambda: application(proc.pid))
    french = lambda: find(app, "panel", "Paramètres")  # noqa: E731
    german = lambda: find(app, "panel", "Einstellungen")  # noqa: E731
    wait_for("the settings frame", lambda: french() or german())
    assert german() is not None, "the settings frame is not in German: the language file was not found"
    assert find(app, "check box", "Beim Anmelden starten") is not None, "no German caption on the login box"
    print(f"{binary} found its language file and speaks German")
finally:
    proc.terminate()
    status = proc.wait(timeout=10)
assert status in (0, -15), f"the program ended with status {status}"
