"""python3-dbusmock's NetworkManager on a private bus that the program is told is the system bus."""
import os
import subprocess

import dbus

from desktop import wait_for

NM = "org.freedesktop.NetworkManager"
MOCK = "org.freedesktop.DBus.Mock"


class MockNetworkManager:
    def __init__(self, logfile=None):
        """`logfile`: where the mock writes each method call, with its real time to the millisecond."""
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                       stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address)
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
                                      "networkmanager"] + (["--logfile", logfile] if logfile else []),
                                     env=env, stdout=subprocess.DEVNULL)
        self.bus = dbus.bus.BusConnection(self.address)
        wait_for("the mock NetworkManager", lambda: self.bus.name_has_owner(NM))
        self.manager = self.bus.get_object(NM, "/org/freedesktop/NetworkManager")
        self.root = self.bus.get_object(NM, "/org/freedesktop")
        # The template lacks the primary connection's properties.
        self.manager.AddProperty(NM, "PrimaryConnection", dbus.ObjectPath("/"), dbus_interface=MOCK)
        self.manager.AddProperty(NM, "PrimaryConnectionType", "", dbus_interface=MOCK)

    def connect_mobile(self, name):
        return self.connect(name, "gsm")

    def connect(self, name, kind):
        """A saved connection of this kind, activated as the primary one, on line."""
        settings = self.bus.get_object(NM, "/org/freedesktop/NetworkManager/Settings")
        path = settings.AddConnection(
            dbus.Dictionary({"connection": dbus.Dictionary({"uuid": name, "id": name, "type": kind},
                                                           signature="sv")}, signature="sa{sv}"),
            dbus_interface=NM + ".Settings")
        active = self.root.AddActiveConnection(dbus.Array([], signature="s"), path, "/", name, dbus.UInt32(2),
                                               dbus_interface=MOCK)
        for prop, value in (("PrimaryConnection", dbus.ObjectPath(active)), ("PrimaryConnectionType", kind)):
            self.root.SetProperty("/org/freedesktop/NetworkManager", NM, prop, value, dbus_interface=MOCK)
        self.set_state(70)
        return active

    def set_state(self, state):
        self.root.SetGlobalConnectionState(dbus.UInt32(state), dbus_interface=MOCK)

    def calls(self, method):
        return [[str(a) for a in args] for _, args in self.manager.GetMethodCalls(method, dbus_interface=MOCK)]

    def clear_calls(self):
        self.manager.ClearCalls(dbus_interface=MOCK)

    def stop(self):
        self.mock.terminate()
        self.daemon.terminate()
