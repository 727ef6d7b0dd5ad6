#!/usr/bin/python3
"""Instructions Skarpo runs while idle, counted by callgrind: a figure the machine's load does not move, for
comparing two builds of the program where CPU time would drown in the noise of a shared machine.

In a private desktop session (run it through tests/e2e/xvfb-session) with an XEmbed tray host and dbusmock's
NetworkManager on a private bus (a mobile-broadband primary connection, so no web check is due), the program
starts under callgrind with counting off; once its window is mapped and --settle seconds have passed, counting is
turned on for --seconds, then the totals are dumped. Prints the instructions (Ir) and the functions, with what
they call, that ran the most.

usage: tests/e2e/xvfb-session /usr/bin/python3 bench/idle_instructions.py [--skarpo build/bench/skarpo] [--title ^Skarpo$]
                                                                          [--settle 10] [--seconds 20] [--save FILE]
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from desktop import run, start_tray_host, wait_for  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--skarpo", default=os.path.join(ROOT, "build", "bench", "skarpo"))
    parser.add_argument("--title", default="^Skarpo$", help="the window to wait for (another program: the floor)")
    parser.add_argument("--settle", type=int, default=10)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("--save", help="where to copy the callgrind dump, for callgrind_annotate")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="skarpo-idle.")
    # A copy, so that a build during the run does not change the program under measure.
    binary = os.path.join(work, "skarpo")
    shutil.copy2(args.skarpo, binary)
    out = os.path.join(work, "callgrind.out")
    tray, _ = start_tray_host()
    nm = MockNetworkManager()
    nm.connect("mobile", "gsm")
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address)
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", "--instr-atstart=no", f"--callgrind-out-file={out}",
                             binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for("the window", lambda: run("xdotool", "search", "--onlyvisible", "--name", args.title, check=False),
                 timeout=120)
        time.sleep(args.settle)
        subprocess.run(["callgrind_control", "-i", "on", str(proc.pid)], check=True, capture_output=True)
        time.sleep(args.seconds)
        subprocess.run(["callgrind_control", "-d", str(proc.pid)], check=True, capture_output=True)
        subprocess.run(["callgrind_control", "-i", "off", str(proc.pid)], check=True, capture_output=True)
    finally:
        proc.terminate()
        proc.wait()
        tray.terminate()
        nm.stop()
    # The dump asked for above; the one written at exit holds nothing (counting was off again).
    dumps = sorted(f for f in glob.glob(out + "*") if f != out)
    annotate = subprocess.run(["callgrind_annotate", "--inclusive=yes", dumps[0]], capture_output=True,
                              text=True).stdout
    if args.save:
        shutil.copy(dumps[0], args.save)
    total = next(line for line in annotate.splitlines() if "PROGRAM TOTALS" in line)
    print(f"{total.split()[0]} instructions over {args.seconds} s idle ({args.settle} s after the window)")
    print("\n".join(annotate.splitlines()[:args.top + 20]))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
