#!/usr/bin/python3
"""The real program without a session bus (DBUS_SESSION_BUS_ADDRESS not set), on a Wayland desktop (see
wayland-session): a later start cannot find the running program, so each start runs on its own, shows its own
main window and says so once in the log."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from desktop import wait_for  # noqa: E402
from weston import main_window_shown  # noqa: E402

binary = sys.argv[1]
env = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
env["QT_MESSAGE_PATTERN"] = "%{category}: %{message}"
# Without the address, libdbus looks for a bus at $XDG_RUNTIME_DIR/bus and then launches one over X11: neither
# may be there, or the program would find a bus after all.
assert "DISPLAY" not in env, "an X display lets libdbus launch a session bus"
assert not os.path.exists(os.path.join(env["XDG_RUNTIME_DIR"], "bus")), "a session bus in the runtime folder"

programs = []
try:
    for _ in range(2):
        log = tempfile.TemporaryFile()
        proc = subprocess.Popen([binary], env=env, stderr=log)
        programs.append((proc, log))

        def shown():
            assert proc.poll() is None, f"the start ended (status {proc.returncode})"
            return main_window_shown(proc.pid)
        wait_for("the main window of each start", shown)
    for proc, log in programs:
        assert proc.poll() is None, "a program ended"
        proc.terminate()
        proc.wait(timeout=10)
        log.seek(0)
        said = [line for line in log.read().decode("utf-8", "replace").splitlines()
                if line.startswith("skarpo.instance: ")]
        assert len(said) == 1 and said[0].startswith("skarpo.instance: no session bus"), said
finally:
    for proc, log in programs:
        if proc.poll() is None:
            proc.kill()
            proc.wait(timeout=10)
        log.close()
print("without a session bus: two starts, each with its own main window and one line in the log")
