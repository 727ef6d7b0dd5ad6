"""The running program's interface on the session bus, driven with gdbus (see data/org.skarpo.Skarpo1.xml), and
the real program started for it on a fixed fake clock with dbusmock's NetworkManager."""
import os
import subprocess
import tempfile
import time

from gi.repository import GLib

from desktop import wait_for

NAME = "org.skarpo.Skarpo"
PATH = "/org/skarpo/Skarpo"
INTERFACE = "org.skarpo.Skarpo1"
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def write_settings(values):
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "skarpo")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "skarpo.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write("[Skarpo]\n" + "".join(f"{name}={text}\n" for name, text in values.items()))
    return path


def start_program(binary, nm, start="2026-12-16 21:00:00"):
    """The program on a clock that starts at `start` (UTC) and runs at its pace, far from midnight whatever the
    machine's own time; returns once it answers on the bus. `set_clock(proc, time)` moves the clock."""
    proc_clock = tempfile.NamedTemporaryFile(mode="w", prefix="faketime.", delete=False)
    proc_clock.write(f"@{start}\n")
    proc_clock.close()
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address, TZ="UTC", LD_PRELOAD=FAKETIME,
               FAKETIME_TIMESTAMP_FILE=proc_clock.name, FAKETIME_DONT_FAKE_MONOTONIC="1", FAKETIME_NO_CACHE="1",
               # A sanitized build must accept libfaketime loaded before its runtime.
               ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"])))
    proc = subprocess.Popen([binary], env=env)
    proc.started = time.time()
    proc.clock = proc_clock.name
    wait_for("the program on the session bus", lambda: call("org.freedesktop.DBus.Peer.Ping")[0] == 0, timeout=30)
    return proc


def set_clock(proc, start):
    """The program's clock as if it had started at `start`: it reads the time that has passed since on it."""
    with open(proc.clock + ".new", "w") as f:
        f.write(f"@{start}\n")
    os.replace(proc.clock + ".new", proc.clock)


def seconds_of(text):
    h, m, s = map(int, text.split(":"))
    return h * 3600 + m * 60 + s


def passed(since):
    """The most seconds the program's clock can have run since `since` (time.time()), its tick included: a bound
    that holds however slow the machine is."""
    return time.time() - since + 1


def call(method, *args):
    """gdbus call of `method` (a member of the program's interface unless it names its own): its exit status, its
    answer unpacked (None on an error) and its error text."""
    if "." not in method:
        method = f"{INTERFACE}.{method}"
    run = subprocess.run(["gdbus", "call", "--session", "--dest", NAME, "--object-path", PATH, "--method", method,
                          *args], capture_output=True, text=True, timeout=30)
    value = GLib.Variant.parse(None, run.stdout.strip(), None, None).unpack() if run.returncode == 0 else None
    return run.returncode, value, run.stderr.strip()


def properties():
    status, value, error = call("org.freedesktop.DBus.Properties.GetAll", INTERFACE)
    assert status == 0, error
    return value[0]


class Monitor:
    """gdbus monitor of the program's object: the signals it sends, as lines."""

    def __init__(self):
        self.file = tempfile.NamedTemporaryFile(mode="w+", prefix="monitor.", suffix=".txt")
        self.proc = subprocess.Popen(["gdbus", "monitor", "--session", "--dest", NAME, "--object-path", PATH],
                                     stdout=self.file, stderr=subprocess.STDOUT, text=True)
        wait_for("the monitor", lambda: "Monitoring signals" in self.text())
        self.seen = 0

    def text(self):
        with open(self.file.name, encoding="utf-8") as f:
            return f.read()

    def lines(self):
        return self.text().splitlines()

    def wait(self, what, member, predicate=lambda line: True):
        """The first line since the last one waited for that is a signal `member` and meets `predicate`."""
        def found():
            lines = self.lines()
            for index in range(self.seen, len(lines)):
                if f": {member} (" in lines[index] and predicate(lines[index]):
                    self.seen = index + 1
                    return lines[index]
            return None
        return wait_for(what, found)

    def changed(self, what, name, value):
        """Waits for PropertiesChanged with `name` set to `value` (GVariant text, e.g. "<'duration'>")."""
        return self.wait(what, "org.freedesktop.DBus.Properties.PropertiesChanged",
                         lambda line: f"'{name}': {value}" in line)

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
