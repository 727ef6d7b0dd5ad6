#!/usr/bin/python3
"""The real program against Debian's real NetworkManager on a simulated Internet (see real_nm.py), one scenario
per run: real_nm_e2e.py BINARY SCENARIO SCREENSHOT CACHE.

- evening: fixed time, the stop a minute ahead, warned one minute before, on line over the veth. The warning
  box shows at the lead, NetworkManager takes the connection down in the stop second, the status bar says
  "Déconnecté"; "Connection immédiate" from the icon's pop-up menu brings the same connection back.
- restart: NetworkManager stopped and started again while the program runs. It leaves the link configured as
  it goes, so the kernel's routes stand in and the program stays on line; the cable pulled meanwhile gives
  "Déconnecté"; plugged back and NetworkManager started again, "Connecté", and a hang-up from the menu bar
  reaches NetworkManager again. The window answers throughout.
- silence: the simulated Internet stops answering while the link stays up: the web check sees it within its
  interval and the status says "Déconnecté", then "Connecté" once the server answers again, with the clock
  (timers included) five times faster. The window answers throughout."""
import calendar
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import (click, geometry, keys_to, main_window, open_menu, pick_from_icon, run,  # noqa: E402
                     start_tray_host, wait_for)
from x11 import windows_of  # noqa: E402

binary, scenario, screenshot, cache = sys.argv[1:5]
work = os.environ["SKARPO_E2E_WORK"]
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
CONNECTED, DISCONNECTED = "Connecté", "Déconnecté"
# An accessibility question takes a few milliseconds; a window that keeps it waiting this long is frozen.
PROMPT = 1.0

# The session bus of xvfb-session listens on an abstract socket, which the program cannot reach from its own
# network namespace: a bus of our own on a path socket serves the program, the accessibility client and the
# accessibility bus it starts.
session_bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address",
                                f"--address=unix:path={work}/session_bus"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
os.environ["DBUS_SESSION_BUS_ADDRESS"] = session_bus.stdout.readline().strip()

import pyatspi  # noqa: E402  (reads the session bus address when imported)

from real_nm import CLIENT_ADDRESS, CONNECTION_UUID, RealNetworkManager  # noqa: E402


def write_settings(values):
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "skarpo")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "skarpo.conf"), "w", encoding="utf-8") as f:
        f.write("[Skarpo]\n")
        for name, text in values.items():
            f.write(f"{name}={text}\n")


class Clock:
    """The program's clock: the real one shifted by a whole number of seconds (fractions stay the same, so
    ticks fall where they would), optionally running faster, moved while the program runs by rewriting the
    file libfaketime reads at every look."""

    def __init__(self, speed=1):
        self.file = os.path.join(work, "faketime")
        self.speed = speed
        self.offset = 0
        self.set_offset(0)

    def set_offset(self, seconds):
        self.offset = seconds
        with open(self.file + ".new", "w") as f:
            f.write(f"{seconds:+d}" + (f" x{self.speed}" if self.speed != 1 else "") + "\n")
        os.replace(self.file + ".new", self.file)

    def place(self, fake_epoch):
        """Moves the clock so that it reads `fake_epoch` now."""
        self.set_offset(round(fake_epoch - time.time()))

    def env(self):
        env = {"LD_PRELOAD": FAKETIME, "FAKETIME_TIMESTAMP_FILE": self.file, "FAKETIME_NO_CACHE": "1",
               # A sanitized build must accept libfaketime loaded before its runtime.
               "ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))}
        if self.speed == 1:
            # Only the wall clock moves: a jump forward must not fire every pending timer at once.
            env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
        return env


def start_program(nm, clock=None):
    env = {k: v for k, v in os.environ.items()
           if k.lower() not in ("http_proxy", "https_proxy", "all_proxy", "no_proxy")}
    # The client namespace holds only the veth: the web check goes straight to the simulated Internet.
    env.update(DBUS_SYSTEM_BUS_ADDRESS=nm.address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", TZ="UTC")
    return nm.run_client([binary], env, clock.env() if clock else {})


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node):
    yield node
    if node.getRoleName() == "menu bar":
        return
    for child in node:
        if child is not None:
            yield from walk(child)


class Window:
    """The main window as the accessibility bus shows it; every read is timed, the slowest kept."""

    def __init__(self, pid):
        app = wait_for("the program on the accessibility bus", lambda: application(pid), timeout=30)
        self.frame = wait_for("the main window", lambda: next(
            (w for w in app if w is not None and w.name == "Skarpo"
             and w.getState().contains(pyatspi.STATE_SHOWING)), None))
        self.bar = next(n for n in walk(self.frame) if n.getRoleName() == "status bar")
        self.slowest = 0.0

    def connection_status(self):
        started = time.time()
        text = self.bar[1].name  # status panel 2
        took = time.time() - started
        self.slowest = max(self.slowest, took)
        assert took < PROMPT, f"the window took {took:.2f} s to answer"
        return text

    def wait_status(self, text, what, timeout=20):
        wait_for(f"{what}: {text}", lambda: self.connection_status() == text, timeout=timeout, step=0.2)


def answer(pid, box):
    """Gives the box the focus with a click, answers it with Return and waits for it to go."""
    window = next(iter(box))
    g = geometry(window)
    click(g["X"] + 5, g["Y"] + 5)
    keys_to(window, "Return")
    wait_for("the box to close", lambda: window not in windows_of(pid, "DIALOG"))


def from_menu_bar(pid, downs):
    """Opens "Actions" with the mouse and picks its entry number `downs` with the keyboard."""
    g = geometry(wait_for("the main window", main_window))
    open_menu(pid, g["X"] + 20, g["Y"] + 8)
    run("xdotool", "key", *(["Down"] * downs), "Return")


def shoot():
    run("import", "-window", "root", screenshot)


def program_requests(nm, since):
    return [r for r in nm.requests if r[0] >= since and r[1] == CLIENT_ADDRESS and r[3].strip() == "Skarpo"]


def evening(nm):
    """Fixed time 23:00:00 today, warned one minute before. The clock starts 66 s before the stop, runs at its
    own pace to the warning, then jumps to 4 s before the stop."""
    today = time.gmtime()
    stop = calendar.timegm((today.tm_year, today.tm_mon, today.tm_mday, 23, 0, 0))
    write_settings({"Heure": "True", "Durée": "False", "HeureArret": "23:00:00", "Fois": "1", "Prevenir": "1",
                    "Actif": "0"})
    tray, icon = start_tray_host()
    clock = Clock()
    clock.place(stop - 66)
    started = time.time()
    proc = start_program(nm, clock)
    try:
        window = Window(proc.pid)
        dialled = nm.primary_connection()
        assert dialled[1] == CONNECTION_UUID, dialled
        wait_for("the web check at the simulated Internet", lambda: program_requests(nm, started))
        window.wait_status(CONNECTED, "on line over the veth")

        box = wait_for("the warning box", lambda: windows_of(proc.pid, "DIALOG"), timeout=15)
        shown = time.time() + clock.offset
        assert stop - 60 <= shown < stop - 58, f"warned {stop - shown:.1f} s before the stop"
        assert nm.state() == 70, "NetworkManager went off line before the stop time"

        clock.place(stop - 4)
        seen = []  # (the program's time, NetworkManager's state)
        wait_for("the hang-up", lambda: seen.append((time.time() + clock.offset, nm.state())) or seen[-1][1] != 70,
                 timeout=15, step=0.05)
        last_on_line = max((t for t, s in seen if s == 70), default=None)
        went = seen[-1][0]
        assert stop <= went < stop + 2, f"hung up {went - stop:+.2f} s from the stop second"
        assert last_on_line is not None and last_on_line >= stop - 1.5, seen
        nm.wait_state(20, "the connection taken down")
        assert nm.primary_connection() is None
        window.wait_status(DISCONNECTED, "after the hang-up")
        assert windows_of(proc.pid, "DIALOG"), "the warning box went by itself"
        shoot()

        # The box answered, then "Connection immédiate" from the icon's pop-up menu (Ouvrir, Connection immédiate).
        answer(proc.pid, box)
        pick_from_icon(proc.pid, icon, 2)
        nm.wait_state(70, "the connection dialled again")
        assert nm.primary_connection() == dialled, (nm.primary_connection(), dialled)
        window.wait_status(CONNECTED, "dialled again")
        assert proc.poll() is None, "the program ended"
        print(f"warned {stop - shown:.1f} s before the stop, hung up {went - stop:+.2f} s after it, dialled the same "
              f"connection again; slowest accessibility answer {window.slowest * 1000:.0f} ms")
    finally:
        proc.terminate()
        proc.wait(timeout=10)
        tray.terminate()


def restart(nm):
    """NetworkManager goes while the program runs, with the link left up, then with the cable pulled; then the
    cable is back and NetworkManager starts again."""
    write_settings({"Actif": "1"})
    proc = start_program(nm)
    try:
        window = Window(proc.pid)
        window.wait_status(CONNECTED, "on line over the veth")
        wait_for("the first web check", lambda: program_requests(nm, 0))

        halted = time.time()
        nm.halt()
        # NetworkManager leaves the link configured as it goes: the kernel's routes stand in, the link they show
        # is new to the web check, which asks again and finds the Internet.
        assert "default via 10.77.0.1 dev lan0" in nm.ns(nm.client, "ip", "route")
        wait_for("a web check on the kernel's link", lambda: program_requests(nm, halted))
        window.wait_status(CONNECTED, "NetworkManager gone, the link up")

        nm.ns(nm.internet, "ip", "link", "set", "wan0", "down")  # the cable pulled
        window.wait_status(DISCONNECTED, "NetworkManager gone, the cable pulled")
        shoot()

        nm.ns(nm.internet, "ip", "link", "set", "wan0", "up")
        nm.start()
        nm.wait_state(70, "NetworkManager back, the connection up")
        assert nm.primary_connection()[1] == CONNECTION_UUID, nm.primary_connection()
        window.wait_status(CONNECTED, "NetworkManager back")
        # The kernel's routes would say the same: the program follows NetworkManager again only if its hang-up
        # reaches NetworkManager's connection ("Deconnection immédiate", the second entry of "Actions").
        from_menu_bar(proc.pid, 2)
        nm.wait_state(20, "the hang-up from the menu bar")
        window.wait_status(DISCONNECTED, "hung up after NetworkManager's return")
        assert proc.poll() is None, "the program ended"
        print(f"NetworkManager stopped and started again; slowest accessibility answer "
              f"{window.slowest * 1000:.0f} ms")
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def silence(nm):
    """The server's replies vanish while the link stays up, the clock running five times faster."""
    write_settings({"Actif": "1"})
    clock = Clock(speed=5)
    proc = start_program(nm, clock)
    try:
        window = Window(proc.pid)
        window.wait_status(CONNECTED, "on line over the veth")
        wait_for("the first web check", lambda: program_requests(nm, 0))

        silenced = time.time()
        nm.silence()
        window.wait_status(DISCONNECTED, "the Internet silent", timeout=30)
        lost = (time.time() - silenced) * clock.speed
        assert nm.state() == 70, "NetworkManager should still see the link up"
        # At most a minute to the next round, then two sites that never answer (3 s each), then a tick.
        assert lost <= 60 + 2 * 3 + 2, f"the loss showed {lost:.0f} s (program's time) after it"
        shoot()

        back = time.time()
        nm.speak_again()
        window.wait_status(CONNECTED, "the Internet back", timeout=30)
        found = (time.time() - back) * clock.speed
        # Rounds come every 10 s while no site answers; the round under way may still be timing out.
        assert found <= 10 + 2 * 3 + 2, f"the return showed {found:.0f} s (program's time) after it"
        assert proc.poll() is None, "the program ended"
        print(f"loss shown {lost:.0f} s and return {found:.0f} s after them (program's time); slowest "
              f"accessibility answer {window.slowest * 1000:.0f} ms")
    finally:
        proc.terminate()
        proc.wait(timeout=10)


SCENARIOS = {"evening": evening, "restart": restart, "silence": silence}

# Stopped from outside (ctest's time-out), clean up all the same.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
try:
    nm = RealNetworkManager(cache, work)
    try:
        SCENARIOS[scenario](nm)
    except BaseException:
        print(nm.log()[-4000:], file=sys.stderr)
        raise
    finally:
        nm.stop()
finally:
    session_bus.terminate()
