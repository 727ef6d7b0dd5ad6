#!/usr/bin/python3
"""Each command-line option for the running program: what it prints and its exit status, first with no program
running (status 1 and the reason, and no program started, no window), then against the real program with
dbusmock's NetworkManager (a mobile broadband connection) on a fake clock that starts at 21:00:00."""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import main_window, name_owner, start_tray_host, wait_for  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402
from program_bus import passed, properties, seconds_of, start_program, write_settings  # noqa: E402

binary = sys.argv[1]


def skarpo(*args):
    run = subprocess.run([binary, *args], capture_output=True, text=True, timeout=30)
    return run.returncode, run.stdout, run.stderr


def status_json():
    code, out, err = skarpo("--status", "--json")
    assert code == 0 and not err, (code, err)
    return json.loads(out)


COMMANDS = [["--status"], ["--status", "--json"], ["--hang-up"], ["--dial"], ["--postpone"],
            ["--stop-at", "22:00"], ["--stop-in", "90"], ["--show"]]

# No program running: each says so and leaves, starting nothing.
for command in COMMANDS:
    code, out, err = skarpo(*command)
    assert (code, out, err) == (1, "", "skarpo: Skarpo is not running\n"), (command, code, out, err)
assert name_owner() is None and main_window() is None, "a command started the program"

nm = MockNetworkManager()
tray, icon = start_tray_host()
active = nm.connect_mobile("mobile")
write_settings({"Reduite": "1", "Prevenir": "1", "Fois": "1", "Heure": "True", "Durée": "False", "HeureArret": "23:00:00", "Actif": "0"})
proc = start_program(binary, nm)
try:
    code, out, err = skarpo("--status")
    assert code == 0 and not err, (code, err)
    lines = out.splitlines()
    assert lines[:3] == ["On line:        yes (modem)", "Closing:        active, fixed-time mode",
                         "Stop time:      23:00:00"], out
    # Two hours from 21:00:00, less what has passed since the start.
    assert lines[3].startswith("Time left:      "), out
    assert 7200 - passed(proc.started) <= seconds_of(lines[3][16:]) <= 7200, out
    assert lines[4:] == ["Postpones left: 3"], out

    state = status_json()
    assert {k: state[k] for k in ("online", "connection", "active", "mode", "stopTime", "postponesLeft")} == {
        "online": True, "connection": "modem", "active": True, "mode": "fixed-time", "stopTime": "23:00:00",
        "postponesLeft": 3}, state
    assert 7200 - passed(proc.started) <= state["timeLeft"] <= 7200, state

    # Each command, what it prints (nothing when done) and its status, then what the program says of it.
    CASES = [
        (["--stop-at", "22:15"], 0, "", {"mode": "fixed-time", "stopTime": "22:15:00"}),
        (["--stop-at", "22:15:30"], 0, "", {"stopTime": "22:15:30"}),
        (["--stop-in", "90"], 0, "", {"mode": "duration"}),
        (["--stop-in", "17"], 1, "skarpo: 17 minutes is not one of the durations: 30, 45, 60, 90, 120, 150, 180, 240.\n",
         {"mode": "duration"}),
        (["--dial"], 1, "skarpo: The computer is already on line: there is nothing to dial.\n", {"online": True}),
        (["--postpone"], 1, "skarpo: No warning is due: there is no stop to postpone.\n", {"postponesLeft": 3}),
    ]
    for command, expected_code, expected_err, then in CASES:
        asked = time.time()
        code, out, err = skarpo(*command)
        assert (code, out, err) == (expected_code, "", expected_err), (command, code, out, err)
        state = status_json()
        assert all(state[k] == v for k, v in then.items()), (command, state)
        if command == ["--stop-in", "90"]:
            assert 5400 - passed(asked) <= state["timeLeft"] <= 5400, "ninety minutes from now"

    assert skarpo("--hang-up") == (0, "", ""), "--hang-up"
    wait_for("the hang-up", lambda: nm.calls("DeactivateConnection"))
    assert nm.calls("DeactivateConnection") == [[active]]
    nm.set_state(20)
    wait_for("the program off line", lambda: not properties()["Online"])
    assert skarpo("--hang-up") == (
        1, "", "skarpo: The computer is not on line: there is no connection to hang up.\n"), "--hang-up off line"
    assert skarpo("--dial") == (0, "", ""), "--dial"
    wait_for("the dial", lambda: nm.calls("ActivateConnection"))

    # Started hidden in the notification area: --show brings the window.
    assert main_window() is None
    assert skarpo("--show") == (0, "", ""), "--show"
    wait_for("the main window", main_window)

    # With the warning due (a stop 63 seconds ahead, warned a minute before), --postpone moves the stop.
    nm.connect_mobile("again")
    wait_for("the program on line", lambda: properties()["Online"])
    assert skarpo("--stop-at", "23:59:59")[0] == 0
    now = seconds_of("23:59:59") - status_json()["timeLeft"]
    stop = now + 63
    assert skarpo("--stop-at", f"{stop // 3600:02}:{stop // 60 % 60:02}:{stop % 60:02}")[0] == 0
    wait_for("the warning", lambda: properties()["TimeLeft"] <= 60)
    wait_for("the warning due", lambda: skarpo("--postpone") == (0, "", ""))
    state = status_json()
    assert (seconds_of(state["stopTime"]), state["postponesLeft"]) == (stop + 600, 2), state

    assert proc.poll() is None, "the program ended"
    print("every option of the command line, with and without a running program: ok")
finally:
    proc.terminate()
    proc.wait(timeout=10)
    tray.terminate()
    nm.stop()
