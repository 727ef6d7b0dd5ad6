#!/usr/bin/python3
"""The real program, run by its real timers with the clock sped up by libfaketime, warns and hangs up in both
closing modes. NetworkManager is python3-dbusmock's on a private bus that the program takes for the system bus;
the connection is a mobile broadband one, which the program trusts without a web probe."""
import os
import subprocess
import sys
import time

import dbus

sys.path.insert(0, os.path.dirname(__file__))
from desktop import main_window, visible_windows, wait_for  # noqa: E402

binary = sys.argv[1]
config = os.environ["XDG_CONFIG_HOME"]
NM = "org.freedesktop.NetworkManager"
MOCK = "org.freedesktop.DBus.Mock"
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


class MockNetworkManager:
    def __init__(self):
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                       stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
                                      "networkmanager"], env=env, stdout=subprocess.DEVNULL)
        self.bus = dbus.bus.BusConnection(self.address)
        wait_for("the mock NetworkManager", lambda: self.bus.name_has_owner(NM))
        self.manager = self.bus.get_object(NM, "/org/freedesktop/NetworkManager")
        self.root = self.bus.get_object(NM, "/org/freedesktop")
        # The template lacks the primary connection's properties.
        self.manager.AddProperty(NM, "PrimaryConnection", dbus.ObjectPath("/"), dbus_interface=MOCK)
        self.manager.AddProperty(NM, "PrimaryConnectionType", "", dbus_interface=MOCK)

    def connect_mobile(self, name):
        settings = self.bus.get_object(NM, "/org/freedesktop/NetworkManager/Settings")
        path = settings.AddConnection(
            dbus.Dictionary({"connection": dbus.Dictionary({"uuid": name, "id": name, "type": "gsm"},
                                                           signature="sv")}, signature="sa{sv}"),
            dbus_interface=NM + ".Settings")
        active = self.root.AddActiveConnection(dbus.Array([], signature="s"), path, "/", name, dbus.UInt32(2),
                                               dbus_interface=MOCK)
        for prop, value in (("PrimaryConnection", dbus.ObjectPath(active)), ("PrimaryConnectionType", "gsm")):
            self.root.SetProperty("/org/freedesktop/NetworkManager", NM, prop, value, dbus_interface=MOCK)
        self.root.SetGlobalConnectionState(dbus.UInt32(70), dbus_interface=MOCK)
        return active

    def calls(self, method):
        return [[str(a) for a in args] for _, args in self.manager.GetMethodCalls(method, dbus_interface=MOCK)]

    def stop(self):
        self.mock.terminate()
        self.daemon.terminate()


def write_settings(values):
    folder = os.path.join(config, "skarpo")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "skarpo.conf"), "w", encoding="utf-8") as f:
        f.write("[HKEY_LOCAL_MACHINE]\n")
        for name, text in values.items():
            f.write(f"software\\Skarpo\\{name}={text}\n")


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
        wait_for("the main window", main_window)
        windows = visible_windows(proc.pid)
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
        nm.manager.ClearCalls(dbus_interface=MOCK)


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
