#!/usr/bin/python3
"""The running program's interface org.skarpo.Skarpo1, driven with gdbus as a script would: each property,
method, signal and error, against the real program with dbusmock's NetworkManager (a mobile broadband
connection, trusted without a web check) and a fake clock that starts at 21:00:00. The live interface is the
one data/org.skarpo.Skarpo1.xml describes, and nothing a script does reaches the saved settings file."""
import os
import sys
import time
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(__file__))
from desktop import main_window, start_tray_host, wait_for  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402
from program_bus import (INTERFACE, Monitor, call, passed, properties, seconds_of, set_clock,  # noqa: E402
                         start_program, write_settings)

binary, described = sys.argv[1], sys.argv[2]


def members(interface):
    """Each member of an introspected interface with its kind and its arguments' types and directions."""
    return {(element.tag, element.get("name")):
            (element.get("type"), element.get("access"),
             [(arg.get("type"), arg.get("direction", "in" if element.tag == "method" else "out"))
              for arg in element.iter("arg")])
            for element in interface}


def interface_of(xml):
    return next(i for i in ElementTree.fromstring(xml).iter("interface") if i.get("name") == INTERFACE)


def clock(seconds):
    return f"{seconds // 3600 % 24:02}:{seconds // 60 % 60:02}:{seconds % 60:02}"


nm = MockNetworkManager()
tray, icon = start_tray_host()
active = nm.connect_mobile("mobile")
# Started hidden in the notification area, the warning a minute before the stop.
settings = write_settings({"Reduite": "1", "Prevenir": "1", "Fois": "1", "Heure": "True", "Durée": "False",
                           "HeureArret": "23:00:00", "Actif": "0"})
proc = start_program(binary, nm)
monitor = Monitor()
try:
    # What the program seeded at start-up; nothing a script does below may change it.
    with open(settings, "rb") as f:
        saved = f.read()

    status, (xml,), _ = call("org.freedesktop.DBus.Introspectable.Introspect")
    live, file = members(interface_of(xml)), members(interface_of(open(described, encoding="utf-8").read()))
    assert live == file, f"the live interface differs from {described}:\n{live}\n{file}"

    state = properties()
    assert {k: state[k] for k in ("Online", "Connection", "Active", "Mode", "StopTime", "PostponesLeft")} == {
        "Online": True, "Connection": "modem", "Active": True, "Mode": "fixed-time", "StopTime": "23:00:00",
        "PostponesLeft": 3}, state
    # Two hours from 21:00:00, less what has passed since the start.
    assert 7200 - passed(proc.started) <= state["TimeLeft"] <= 7200, state
    assert main_window() is None, "started hidden, the window is shown"

    # Methods that change the settings being edited: their answer, then what the properties say of it, both read
    # and as PropertiesChanged tells it.
    CHANGES = [
        (["SetStopTime", "22:45:00"], "StopTime", "22:45:00", {"Mode": "fixed-time"}),
        (["SetDuration", "90"], "Mode", "duration", {}),
        (["SetActive", "false"], "Active", False, {"StopTime": "", "TimeLeft": 0}),
        (["SetActive", "true"], "Active", True, {}),
        (["SetStopTime", "22:00:00"], "Mode", "fixed-time", {"StopTime": "22:00:00"}),
    ]
    for (method, *args), name, value, then in CHANGES:
        asked = time.time()
        status, answer, error = call(method, *args)
        assert status == 0 and answer == (), (method, args, error)
        shown = {True: "<true>", False: "<false>"}.get(value, f"<'{value}'>")
        monitor.changed(f"{name} changed by {method} {args}", name, shown)
        state = properties()
        assert state[name] == value and all(state[k] == v for k, v in then.items()), (method, args, state)
        if method == "SetDuration":
            # Ninety minutes from the clock's time of day when asked.
            assert 5400 - passed(asked) <= state["TimeLeft"] <= 5400, state
            assert 0 <= seconds_of(state["StopTime"]) - seconds_of("22:30:00") <= passed(proc.started), state

    # Requests that cannot be carried out: the error's name and a message that says why; nothing changes.
    REFUSALS = [
        (["SetStopTime", "24:00:00"], "InvalidTime", "'24:00:00' is not a time of day"),
        (["SetStopTime", "noon"], "InvalidTime", "'noon' is not a time of day"),
        (["SetDuration", "17"], "InvalidDuration", "17 minutes is not one of the durations: 30, 45, 60, 90"),
        (["Dial"], "AlreadyOnLine", "already on line"),
        (["Postpone"], "NothingToPostpone", "No warning is due"),
    ]
    before = properties()
    for (method, *args), name, message in REFUSALS:
        status, _, error = call(method, *args)
        assert status != 0 and f"org.skarpo.Skarpo1.Error.{name}:" in error and message in error, (method, error)
    after = properties()
    assert {k: after[k] for k in ("Mode", "StopTime", "Active")} == {
        k: before[k] for k in ("Mode", "StopTime", "Active")}, (before, after)

    # HangUp asks NetworkManager and says HungUp; off line, Online follows and a second HangUp is refused.
    status, _, error = call("HangUp")
    assert status == 0, error
    monitor.wait("the HungUp signal", f"{INTERFACE}.HungUp")
    wait_for("the hang-up", lambda: nm.calls("DeactivateConnection"))
    assert nm.calls("DeactivateConnection") == [[active]], nm.calls("DeactivateConnection")
    nm.set_state(20)
    monitor.changed("Online to change", "Online", "<false>")
    assert properties()["TimeLeft"] == 0, "off line, the closing counts nothing"
    status, _, error = call("HangUp")
    assert status != 0 and "org.skarpo.Skarpo1.Error.NotOnLine:" in error and "not on line" in error, error

    # Dial off line asks NetworkManager.
    nm.clear_calls()
    status, _, error = call("Dial")
    assert status == 0, error
    wait_for("the dial", lambda: nm.calls("ActivateConnection"))

    # Show brings the hidden window.
    status, answer, error = call("Show")
    assert status == 0 and answer == (True,), (answer, error)
    wait_for("the main window", main_window)

    def warned_soon():
        """A stop 63 seconds from the program's now warns, a minute ahead, about three seconds from now."""
        assert call("SetStopTime", "23:59:59")[0] == 0  # the program's time of day is this less the time left
        stop = clock(seconds_of("23:59:59") - properties()["TimeLeft"] + 63)
        assert call("SetStopTime", stop)[0] == 0
        monitor.wait("the WarningDue signal", f"{INTERFACE}.WarningDue", lambda line: "(uint32 1,)" in line)
        return stop

    nm.connect_mobile("again")
    monitor.changed("Online again", "Online", "<true>")
    stop = warned_soon()

    # While the warning is due, Postpone moves the stop ten minutes three times, then no more.
    for left in (2, 1, 0):
        status, _, error = call("Postpone")
        assert status == 0, error
        stop = clock(seconds_of(stop) + 600)
        monitor.changed(f"the stop postponed to {stop}", "StopTime", f"<'{stop}'>")
        state = properties()
        assert (state["StopTime"], state["PostponesLeft"]) == (stop, left), state
    status, _, error = call("Postpone")
    assert status != 0 and "org.skarpo.Skarpo1.Error.NoPostponeLeft:" in error, error

    # A fixed stop never moves to midnight: late in the evening the warning's stop cannot be postponed.
    set_clock(proc, "2026-12-16 23:50:00")
    wait_for("the clock moved on", lambda: properties()["TimeLeft"] == 0)  # the stop above has passed
    stop = warned_soon()
    status, _, error = call("Postpone")
    assert status != 0 and "org.skarpo.Skarpo1.Error.CannotPostpone:" in error and "midnight" in error, error
    assert properties()["StopTime"] == stop

    with open(settings, "rb") as f:
        assert f.read() == saved, "a script's request reached the saved settings file"
    assert proc.poll() is None, "the program ended"
    print("the interface's properties, methods, signals and errors: ok")
finally:
    monitor.stop()
    proc.terminate()
    proc.wait(timeout=10)
    tray.terminate()
    nm.stop()
