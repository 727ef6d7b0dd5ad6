#!/usr/bin/python3
"""The program answers --help and --version on the terminal and refuses a wrong option with the usage and status
2, all without a display: the environment holds no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, so a program
that reached for the window system before answering would abort. Qt's own options stay accepted, and reach
Qt: with -platform offscreen the program starts even without a display."""
import os
import subprocess
import sys
import time

import dbus

binary, version = sys.argv[1], sys.argv[2]
env = {name: value for name, value in os.environ.items()
       if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}

USAGE = "Usage: "
# Arguments, exit status, what standard output holds (None: empty), what standard error holds (None: empty).
CASES = [
    (["--help"], 0, [USAGE, "-h, --help", "-v, --version"], None),
    (["-h"], 0, [USAGE, "--version"], None),
    (["--version"], 0, [f"skarpo {version}\n"], None),
    (["-v"], 0, [f"skarpo {version}\n"], None),
    # Qt's options before ours: taken with their values, not mistaken for ours or for stray words.
    (["-platform", "xcb", "-style", "fusion", "--version"], 0, [f"skarpo {version}\n"], None),
    (["--frobnicate"], 2, None, ["skarpo: Unknown option 'frobnicate'.", USAGE, "--help"]),
    (["-x", "--help"], 2, None, ["Unknown option 'x'", USAGE]),
    (["later"], 2, None, ["skarpo: Unexpected argument 'later'.", USAGE]),
    (["--version=2"], 2, None, ["skarpo: ", USAGE]),
    (["-style"], 2, None, ["Missing value after '-style'.", USAGE]),
    # The options for the running program: a wrong value, two at once, --json alone are usage errors, found
    # before the bus is asked.
    (["--stop-at", "25:00"], 2, None, ["skarpo: --stop-at takes a time of day, HH:MM or HH:MM:SS, not '25:00'.", USAGE]),
    (["--stop-at", "9"], 2, None, ["not '9'.", USAGE]),
    (["--stop-at"], 2, None, ["Missing value after '--stop-at'.", USAGE]),
    (["--stop-in", "soon"], 2, None, ["skarpo: --stop-in takes a number of minutes, not 'soon'.", USAGE]),
    (["--stop-in", "0"], 2, None, ["not '0'.", USAGE]),
    (["--hang-up", "--dial"], 2, None, ["skarpo: --hang-up and --dial cannot be given together.", USAGE]),
    (["--json"], 2, None, ["skarpo: --json goes with --status.", USAGE]),
    (["--show", "--json"], 2, None, ["--json goes with --status.", USAGE]),
    # Without a session bus (none in this environment, and no display to launch one on): no program to ask.
    (["--status"], 1, None, ["skarpo: Skarpo is not running: there is no session bus"]),
]

failures = []
for arguments, status, out_parts, err_parts in CASES:
    run = subprocess.run([binary, *arguments], env=env, capture_output=True, text=True, timeout=30)
    problems = []
    if run.returncode != status:
        problems.append(f"exit status {run.returncode}, expected {status}")
    for stream, parts, text in (("stdout", out_parts, run.stdout), ("stderr", err_parts, run.stderr)):
        if parts is None and text:
            problems.append(f"unexpected {stream}: {text!r}")
        for part in parts or []:
            if part not in text:
                problems.append(f"{stream} lacks {part!r}: {text!r}")
    if out_parts == [f"skarpo {version}\n"] and run.stdout != out_parts[0]:
        problems.append(f"the version line is not alone: {run.stdout!r}")
    if problems:
        failures.append(f"skarpo {' '.join(arguments)}: " + "; ".join(problems))

# Started with Qt's -platform option and no display: it runs, and owns its name on the session bus (one of the
# test's own) once it is up.
daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE, text=True)
try:
    address = daemon.stdout.readline().strip()
    bus = dbus.bus.BusConnection(address)
    proc = subprocess.Popen([binary, "-platform", "offscreen"], env=dict(env, DBUS_SESSION_BUS_ADDRESS=address),
                            stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + 30
        while not bus.name_has_owner("org.skarpo.Skarpo") and proc.poll() is None and time.time() < deadline:
            time.sleep(0.05)
        if not bus.name_has_owner("org.skarpo.Skarpo"):
            failures.append(f"skarpo -platform offscreen did not start (status {proc.poll()})")
    finally:
        proc.terminate()
        proc.wait(timeout=10)
finally:
    daemon.terminate()
    daemon.wait(timeout=10)

if failures:
    sys.exit("\n".join(failures))
print(f"{len(CASES)} command lines answered as expected, without a display")
