#!/usr/bin/python3
"""The real program, run by its real timers with the clock sped up by libfaketime, warns and hangs up in both
closing modes. NetworkManager is python3-dbusmock's on a private bus that the program takes for the system bus;
the connection is a mobile broadband one, which the program trusts without a web check."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import visible_windows, wait_for  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402
from x11 import windows_of  # noqa: E402

binary = sys.argv[1]
config = os.environ["XDG_CONFIG_HOME"]
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def write_settings(values):
    folder = os.path.join(config, "skarpo")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "skarpo.conf"), "w", encoding="utf-8") as f:
        f.write("[Skarpo]\n")
        for name, text in values.items():
            f.write(f"{name}={text}\n")


def run_case(nm, title, settings, start, speed, warn_by, hang_up_by):
    """Starts the program at the fake time `start` running `speed` times too fast; expects a warning box within
    `warn_by` real seconds and the hang-up within `hang_up_by`, while the box is still open."""
    active = nm.connect_mobile(title)
    write_settings(settings)
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address, TZ="UTC", LD_PRELOAD=FAKETIME,
               FAKETIME=f"@{start} x{speed}", FAKETIME_DONT_FAKE_MONOTONIC="1", FAKETIME_NO_CACHE="1",
               # A sanitized build must accept libfaketime loaded before its runtime.
               ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"])))
    proc = subprocess.Popen([binary], env=env)
    try:
        started = time.time()
        # Only the main window: on a slow start the fast clock may bring the warning box with it.
        windows = set(wait_for("the main window", lambda: windows_of(proc.pid, "NORMAL")))
        wait_for("the warning box", lambda: visible_windows(proc.pid) - windows, timeout=warn_by)
        warned = time.time() - started
        assert nm.calls("DeactivateConnection") == [], "hung up before the stop time"
        wait_for("the hang-up", lambda: nm.calls("DeactivateConnection"), timeout=hang_up_by)
        hung_up = time.time() - started
        assert nm.calls("DeactivateConnection") == [[active]], nm.calls("DeactivateConnection")
        assert visible_windows(proc.pid) - windows, "the warning box closed by itself"
        print(f"{title}: warned after {warned:.1f} s, hung up after {hung_up:.1f} s with the box still open")
    finally:
        proc.terminate()
        proc.wait(timeout=10)
        nm.clear_calls()


nm = MockNetworkManager()
try:
    # Fixed time 23:00:00, warned 1 minute before; ten fake seconds pass in each real one.
    run_case(nm, "fixed", {"Heure": "True", "Durée": "False", "HeureArret": "23:00:00", "Fois": "1",
                                "Prevenir": "1", "Actif": "0"},
             "2026-12-16 22:58:00", 10, warn_by=30, hang_up_by=30)
    # Thirty minutes from start-up, warned 5 minutes before; a fake minute in each real second.
    run_case(nm, "duration", {"Heure": "False", "Durée": "True", "Temps": "30 minutes", "Fois": "5",
                              "Prevenir": "1", "Actif": "0"},
             "2026-12-16 21:10:00", 60, warn_by=60, hang_up_by=30)
finally:
    nm.stop()
