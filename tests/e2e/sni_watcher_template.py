"""python3-dbusmock template: a StatusNotifierItem watcher with a host, as a panel that shows such icons
provides. Loaded before the mock answers anything, so that a program that registers the moment the watcher
appears finds the method there."""
import dbus

BUS_NAME = "org.kde.StatusNotifierWatcher"
MAIN_OBJ = "/StatusNotifierWatcher"
MAIN_IFACE = "org.kde.StatusNotifierWatcher"
SYSTEM_BUS = False


def load(mock, parameters):
    # A panel that shows items says so on the watcher; Qt uses the watcher only then.
    mock.AddProperties(MAIN_IFACE, {"IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0),
                                    "RegisteredStatusNotifierItems": dbus.Array([], signature="s")})
    mock.AddMethod(MAIN_IFACE, "RegisterStatusNotifierItem", "s", "", "")
