#!/usr/bin/python3
"""Connect now and disconnect now from the menu bar and from the icon's pop-up menu of the real program reach
NetworkManager (python3-dbusmock's, on a private bus that the program takes for the system bus)."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from desktop import (geometry, icon_shown, main_window, open_menu, pick_from_icon, run, start_tray_host,  # noqa: E402
                     wait_for)
from nm_mock import MockNetworkManager  # noqa: E402

binary = sys.argv[1]


def from_menu_bar(window, downs):
    """Opens "Actions" with the mouse and picks its entry number `downs` with the keyboard."""
    g = geometry(window)
    open_menu(proc.pid, g["X"] + 20, g["Y"] + 8)
    run("xdotool", "key", *(["Down"] * downs), "Return")


def expect_hang_up(nm, active, how):
    wait_for(f"the hang-up from {how}", lambda: nm.calls("DeactivateConnection"))
    assert nm.calls("DeactivateConnection") == [[active]], (how, nm.calls("DeactivateConnection"))
    nm.clear_calls()
    nm.set_state(20)  # NetworkManager reports the connection gone


def expect_dial(nm, how):
    wait_for(f"the dial from {how}", lambda: nm.calls("ActivateConnection"))
    calls = nm.calls("ActivateConnection")
    assert len(calls) == 1 and calls[0][0].startswith("/org/freedesktop/NetworkManager/Settings/"), (how, calls)
    nm.clear_calls()


nm = MockNetworkManager()
tray, icon = start_tray_host()
proc = subprocess.Popen([binary], env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address))
try:
    window = wait_for("the main window", main_window)
    wait_for("the icon", lambda: icon_shown(proc.pid, icon))

    active = nm.connect_mobile("first")
    from_menu_bar(window, 2)  # Deconnection immédiate
    expect_hang_up(nm, active, "the menu bar")
    from_menu_bar(window, 1)  # Connection immédiate
    expect_dial(nm, "the menu bar")

    active = nm.connect_mobile("second")
    pick_from_icon(proc.pid, icon, 3)  # Ouvrir, Connection immédiate, Deconnection immédiate
    expect_hang_up(nm, active, "the pop-up menu")
    pick_from_icon(proc.pid, icon, 2)
    expect_dial(nm, "the pop-up menu")
    assert proc.poll() is None, "the program ended"
    print("connect now and disconnect now from both menus: ok")
finally:
    proc.terminate()
    proc.wait(timeout=10)
    tray.terminate()
    nm.stop()
