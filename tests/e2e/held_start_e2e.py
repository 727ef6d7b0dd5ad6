#!/usr/bin/python3
"""Others of the session cannot keep the real program from starting. A process that owns the program's name on
the session bus and never answers: the program starts its own main window all the same and says once in the log
why. A local listener where the program used to look for a running one (a socket in the temporary folder when
XDG_RUNTIME_DIR is not set), answering "shown" or sending a byte a second: the program starts its window and
says nothing."""
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import wait_for  # noqa: E402
from x11 import windows_of  # noqa: E402

binary = sys.argv[1]
NAME = "org.skarpo.Skarpo"


def silent_owner():
    """Owns the name and never reads a message: a call to it waits for nothing."""
    proc = subprocess.Popen(["/usr/bin/python3", "-c", "import dbus, sys, time\n"
                             f"dbus.SessionBus().request_name('{NAME}', dbus.bus.NAME_FLAG_DO_NOT_QUEUE)\n"
                             "print('owned', flush=True)\n"
                             "time.sleep(600)\n"], stdout=subprocess.PIPE, text=True)
    assert proc.stdout.readline() == "owned\n", "the silent owner did not take the name"
    return proc


def listener(answer):
    """A socket at the old place, serving each connection on a thread: `answer(connection)`."""
    path = os.path.join(tempfile.gettempdir(), f"skarpo-{os.getuid()}.socket")
    server = socket.socket(socket.AF_UNIX)
    server.bind(path)
    server.listen()

    def serve():
        while True:
            try:
                connection, _ = server.accept()
            except OSError:
                return
            threading.Thread(target=answer, args=(connection,), daemon=True).start()

    threading.Thread(target=serve, daemon=True).start()
    return server, path


def answers_shown(connection):
    connection.recv(64)
    connection.sendall(b"shown\n")


def drips(connection):
    try:
        while True:
            connection.sendall(b"x")
            time.sleep(1)
    except OSError:
        pass


def started(env):
    """Starts the program and waits for its main window; returns its lines in the log, category skarpo.instance."""
    with tempfile.TemporaryFile() as log:
        proc = subprocess.Popen([binary], env=dict(env, QT_MESSAGE_PATTERN="%{category}: %{message}"), stderr=log)
        try:
            def window():
                assert proc.poll() is None, f"the program ended (status {proc.returncode}) without a window"
                return {w for w, t in windows_of(proc.pid, "NORMAL").items() if t == "Skarpo"}
            wait_for("the program's main window", window)
        finally:
            proc.terminate()
            proc.wait(timeout=10)
        log.seek(0)
        return [line for line in log.read().decode("utf-8", "replace").splitlines()
                if line.startswith("skarpo.instance: ")]


owner = silent_owner()
try:
    said = started(os.environ)
    assert len(said) == 1 and f"owns {NAME}" in said[0] and "did not answer within 2000 ms" in said[0], said
finally:
    owner.terminate()
    owner.wait(timeout=10)

without_runtime = {k: v for k, v in os.environ.items() if k != "XDG_RUNTIME_DIR"}
for what, answer in (("answers 'shown'", answers_shown), ("sends a byte a second", drips)):
    server, path = listener(answer)
    try:
        said = started(without_runtime)
    except AssertionError as failure:
        raise AssertionError(f"a listener that {what}: {failure}") from None
    finally:
        server.close()
        os.unlink(path)
    assert not said, f"a listener that {what}: {said}"
print("a silent owner of the name and listeners at the old socket's place: the program starts its own window")
