"""A StatusNotifierItem watcher on the session bus, as a panel that shows such icons provides (python3-dbusmock),
and a panel's requests to a registered item."""
import os
import subprocess

import dbus

from desktop import run, wait_for

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"


class Watcher:
    """A panel's watcher; the program registers with it whenever it appears, before or after the program."""

    def __init__(self):
        self.bus = dbus.SessionBus()
        template = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sni_watcher_template.py")
        self.proc = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--session", "-t", template],
                                     stdout=subprocess.DEVNULL)
        wait_for("the watcher", lambda: self.bus.name_has_owner(WATCHER))
        self.mock = dbus.Interface(self.bus.get_object(WATCHER, "/StatusNotifierWatcher"),
                                   "org.freedesktop.DBus.Mock")

    def registered(self):
        """The services registered so far, waiting for the first."""
        calls = wait_for("an icon to register with the watcher",
                         lambda: [c[2] for c in self.mock.GetCalls() if c[1] == "RegisterStatusNotifierItem"])
        return [str(args[0]) for args in calls]

    def program_item(self):
        """The one item registered, once it is: the program's, with its name as Id and Title and its tip."""
        registered = self.registered()
        assert len(registered) == 1, registered
        props = self.properties(registered[0])
        assert (props["Id"], props["Title"], props["ToolTip"][2]) == ("Skarpo", "Skarpo", "Skarpo"), props
        return registered[0]

    def properties(self, service):
        item = self.bus.get_object(service, "/StatusNotifierItem")
        return dbus.Interface(item, "org.freedesktop.DBus.Properties").GetAll(ITEM)

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def request(service, method):
    """A panel's request to the item (Activate, ContextMenu, ...) at a point of the screen, sent without waiting
    for the answer: the program's pop-up menu answers only once it has closed."""
    run("dbus-send", "--session", "--type=method_call", f"--dest={service}", "/StatusNotifierItem",
        f"{ITEM}.{method}", "int32:1200", "int32:20")
