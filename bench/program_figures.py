#!/usr/bin/python3
"""Figures of the real program, in a private desktop session (run it through tests/e2e/xvfb-session):

  stall-blackhole  on a LAN (dbusmock's NetworkManager, Ethernet) whose web check goes through a proxy that
                   accepts and never answers: the longest the window took to answer the window manager's ping
                   (_NET_WM_PING, answered from the window's thread) and the time to the first window
  stall-silent-nm  the same with a NetworkManager that owns its name on the bus and never answers
  idle-modem       CPU time and wake-ups (context switches of all its threads) a second, over a minute, on a
                   mobile-broadband connection
  idle-lan         the same on a LAN whose web check reaches a local proxy; also the web requests counted
  idle-reference   the same for a Qt program of the same shape (bench/idle_reference.cpp)
  requests-lan     web requests on a LAN that stays up, counted at a local proxy, as a rate an hour

usage: xvfb-session /usr/bin/python3 bench/program_figures.py --skarpo BIN --wm-ping BIN [--reference BIN]
                    [--seconds N] [--stall-seconds N] [--requests-seconds N] SCENARIO...
"""
import argparse
import glob
import os
import socket
import subprocess
import sys
import threading
import time
import http.server

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop import run, start_tray_host, wait_for  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402

NM = "org.freedesktop.NetworkManager"


class CountingProxy:
    """Answers every request with 204 and counts them."""

    def __init__(self):
        self.requests = 0
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                outer.requests += 1
                self.send_response(204)
                self.send_header("Content-Length", "0")
                self.end_headers()

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}"

    def stop(self):
        self.server.shutdown()


class BlackHole:
    """Accepts connections and never answers; counts them."""

    def __init__(self):
        self.connections = 0
        self.held = []
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(64)
        self.address = f"http://127.0.0.1:{self.sock.getsockname()[1]}"
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                client, _ = self.sock.accept()
            except OSError:
                return
            self.connections += 1
            self.held.append(client)

    def stop(self):
        self.sock.close()


class SilentNetworkManager:
    """A private bus where a process owns NetworkManager's name and never answers."""

    def __init__(self):
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                       stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.owner = subprocess.Popen(
            ["/usr/bin/python3", "-c",
             "import dbus, os, time\n"
             "bus = dbus.bus.BusConnection(os.environ['DBUS_SYSTEM_BUS_ADDRESS'])\n"
             f"bus.request_name('{NM}')\n"
             "time.sleep(100000)\n"],
            env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address))
        import dbus
        bus = dbus.bus.BusConnection(self.address)
        wait_for("the silent owner", lambda: bus.name_has_owner(NM))

    def stop(self):
        self.owner.terminate()
        self.daemon.terminate()


def threads(pid):
    return glob.glob(f"/proc/{pid}/task/*")


def usage(pid):
    """CPU time (ns) and context switches of all the process's threads."""
    cpu = switches = 0
    for task in threads(pid):
        try:
            with open(f"{task}/schedstat") as f:
                cpu += int(f.read().split()[0])
            with open(f"{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return cpu, switches


def window_of(pid, title):
    out = run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$", check=False).split()
    return out[0] if out else None


def start(binary, env, title):
    """Starts a program; returns it, its first window and how long that window took."""
    started = time.time()
    proc = subprocess.Popen([binary], env=dict(os.environ, **env), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window = wait_for("the first window", lambda: window_of(proc.pid, title), timeout=120, step=0.02)
    return proc, window, time.time() - started


def stop(proc):
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()


def ping(wm_ping, window, seconds):
    out = run(wm_ping, window, str(seconds)).splitlines()
    values = out[0].split()
    result = dict(zip(values[0::2], values[1::2]))
    result["longest"] = "; ".join(line.strip() for line in out[1:])
    return result


def stall(args, env, label, counter):
    proc, window, first = start(args.skarpo, env, "Skarpo")
    try:
        result = ping(args.wm_ping, window, args.stall_seconds)
    finally:
        stop(proc)
    print(f"{label}: first window {first:.2f} s; over {args.stall_seconds} s: longest ping answer "
          f"{result['longest_ms']} ms, median {result['median_ms']} ms, {result['over_50ms']} of "
          f"{result['pings']} answers over 50 ms; {counter()} web connections; longest: {result['longest']}",
          flush=True)


def idle(binary, env, title, label, seconds, counter=None):
    proc, _, _ = start(binary, env, title)
    try:
        time.sleep(5)  # past the start-up
        cpu0, sw0 = usage(proc.pid)
        time.sleep(seconds)
        cpu1, sw1 = usage(proc.pid)
    finally:
        stop(proc)
    extra = f"; {counter()} web requests" if counter else ""
    print(f"{label}: over {seconds} s: CPU {(cpu1 - cpu0) / 1e6 / seconds * 60:.0f} ms a minute, "
          f"{(sw1 - sw0) / seconds:.1f} wake-ups a second{extra}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--skarpo", required=True)
    parser.add_argument("--wm-ping", required=True)
    parser.add_argument("--reference")
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--stall-seconds", type=int, default=120)
    parser.add_argument("--requests-seconds", type=int, default=300)
    parser.add_argument("scenarios", nargs="+")
    args = parser.parse_args()

    tray, _ = start_tray_host()
    try:
        for scenario in args.scenarios:
            if scenario == "stall-blackhole":
                nm, hole = MockNetworkManager(), BlackHole()
                nm.connect("office", "802-3-ethernet")
                env = dict(DBUS_SYSTEM_BUS_ADDRESS=nm.address, http_proxy=hole.address)
                try:
                    stall(args, env, scenario, lambda: hole.connections)
                finally:
                    hole.stop()
                    nm.stop()
            elif scenario == "stall-silent-nm":
                nm, proxy = SilentNetworkManager(), CountingProxy()
                env = dict(DBUS_SYSTEM_BUS_ADDRESS=nm.address, http_proxy=proxy.address)
                try:
                    stall(args, env, scenario, lambda: proxy.requests)
                finally:
                    proxy.stop()
                    nm.stop()
            elif scenario in ("idle-modem", "idle-lan", "requests-lan"):
                nm, proxy = MockNetworkManager(), CountingProxy()
                if scenario == "idle-modem":
                    nm.connect("mobile", "gsm")
                else:
                    nm.connect("office", "802-3-ethernet")
                env = dict(DBUS_SYSTEM_BUS_ADDRESS=nm.address, http_proxy=proxy.address)
                seconds = args.requests_seconds if scenario == "requests-lan" else args.seconds
                try:
                    if scenario == "requests-lan":
                        proc, _, _ = start(args.skarpo, env, "Skarpo")
                        before = proxy.requests
                        time.sleep(seconds)
                        counted = proxy.requests - before
                        stop(proc)
                        print(f"{scenario}: {counted} web requests in {seconds} s after the first window, "
                              f"{counted * 3600 / seconds:.0f} an hour", flush=True)
                    else:
                        idle(args.skarpo, env, "Skarpo", scenario, seconds, lambda: proxy.requests)
                finally:
                    proxy.stop()
                    nm.stop()
            elif scenario == "idle-reference":
                idle(args.reference, {}, "Plinth", scenario, args.seconds)
            else:
                raise SystemExit(f"unknown scenario {scenario}")
    finally:
        tray.terminate()


if __name__ == "__main__":
    main()
