#!/usr/bin/python3
"""Skarpo side by side with two floors and a peer, one program at a time in one private desktop session (run
it through tests/e2e/xvfb-session), with an XEmbed tray host (trayer) on the screen:

  floor         a Qt 6 Widgets program of Skarpo's shape doing Skarpo's once-a-second work while idle,
                bench/idle_reference.cpp, built here with the flags of a release build: a main window with the
                same menus, group box, check boxes, radio buttons, combo boxes, time editor, picture buttons and
                status panels, a tray icon with a tool tip and a pop-up menu, and two 1 s timers that write what
                Skarpo's write (the time panel) and nothing else
  minimal floor a bare window with a few labels and check boxes, a tray icon and two 1 s timers each writing
                a label, bench/idle_reference_minimal.cpp: what Qt costs before the widgets of Skarpo's window
  peer          KShutdown, Debian's package (a Qt tray program that counts down to an action), counting down
                two hours to its "Show Message (no shutdown)" action
  skarpo modem  dbusmock's NetworkManager on a private bus, a mobile-broadband primary connection on line
  skarpo LAN    the same with an Ethernet primary connection; the web check goes through the environment's
                proxy to a local server of this script that answers 204 and counts the requests

Figures, for each:
  start-up      from the start to its first window mapped (the X server's MapNotify, seen by
                bench/map_watch.cpp), the median of --rounds interleaved rounds after one warm-up start of each
  memory        Pss, Pss_Anon and Rss 10 s after the start (/proc/PID/smaps_rollup). The floors and Skarpo load
                a copy of Qt 6 (libraries and plugins) made for this run: on a machine where other programs use
                Qt 6 at the same time, their Pss would otherwise shrink and grow with those programs' count
  idle          over the --idle-seconds that follow: CPU time (utime+stime of /proc/PID/stat, every thread),
                wake-ups a second (voluntary context switches summed over /proc/PID/task/*/status), threads
                at its start and its end, each with its threads' names (comm) and the SVG libraries it maps
  web requests  for Skarpo: the requests that reached the local server during the idle windows, scaled to an
                hour (requests x 3600 / seconds counted)
The memory and idle figures are the medians of --idle-rounds interleaved rounds. Prints one Markdown table with
the ratios to the floor, to the minimal floor and to the peer, the goals (held against the floor) met or
missed, and the machine's load during the run.

usage: tests/e2e/xvfb-session /usr/bin/python3 bench/peers.py [--skarpo build/release/skarpo] [--rounds 7]
                                                              [--idle-rounds 3] [--idle-seconds 60]
"""
import argparse
import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, HERE)
from desktop import start_tray_host  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402
from program_figures import CountingProxy  # noqa: E402

MEMORY_AT = 10  # seconds after the start
TICK = os.sysconf("SC_CLK_TCK")
SYSTEM_QT = []  # where the system's Qt 6 lives, which the programs given the copy must not map


class Program:
    def __init__(self, key, label, argv, title, env, proxy=None):
        self.key, self.label, self.argv, self.title, self.env, self.proxy = key, label, argv, title, env, proxy
        self.starts = []  # seconds
        self.idle = []  # dicts, one per idle round
        self.requests = 0
        self.requests_seconds = 0.0


def build(work):
    """The two floors, with a release build's optimisation, and the map watcher."""
    qt = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Widgets"], capture_output=True, text=True,
                        check=True).stdout.split()
    floors = []
    for name in ("idle_reference", "idle_reference_minimal"):
        binary = os.path.join(work, name)
        subprocess.run(["c++", "-std=c++20", "-O3", "-DNDEBUG", "-fPIC", os.path.join(HERE, f"{name}.cpp"),
                        "-o", binary, *qt], check=True)
        floors.append(binary)
    watch = os.path.join(work, "map_watch")
    subprocess.run(["c++", "-std=c++20", "-O2", os.path.join(HERE, "map_watch.cpp"), "-o", watch, "-lX11"],
                   check=True)
    return floors[0], floors[1], watch


def private_qt(work):
    """A copy of Qt 6's libraries and plugins, shared with no process outside this run."""
    system = subprocess.run(["pkg-config", "--variable=libdir", "Qt6Core"], capture_output=True, text=True,
                            check=True).stdout.strip()
    lib = os.path.join(work, "qt6", "lib")
    os.makedirs(lib)
    for library in glob.glob(os.path.join(system, "libQt6*.so.6")):
        shutil.copyfile(library, os.path.join(lib, os.path.basename(library)))
    plugins = os.path.join(work, "qt6", "plugins")
    shutil.copytree(os.path.join(system, "qt6", "plugins"), plugins, symlinks=False)
    SYSTEM_QT.extend([os.path.join(system, "libQt6"), os.path.join(system, "qt6", "plugins")])
    return dict(LD_LIBRARY_PATH=lib, QT_PLUGIN_PATH=plugins)


def launch(program, log):
    return subprocess.Popen(program.argv, env=program.env, stdout=subprocess.DEVNULL, stderr=log)


def stop(proc):
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def time_to_window(program, map_watch, log):
    """Starts the program; seconds until its first window is mapped. Stops it."""
    watch = subprocess.Popen([map_watch, program.title], stdout=subprocess.PIPE, text=True)
    if watch.stdout.readline().strip() != "ready":
        raise SystemExit("map_watch did not start")
    started = time.monotonic()
    proc = launch(program, log)
    try:
        out, _ = watch.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        watch.kill()
        stop(proc)
        raise SystemExit(f"{program.label}: no window within 60 s")
    stop(proc)
    return float(out.split()[0]) - started


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if parts[0] in ("Rss:", "Pss:", "Pss_Anon:"):
                values[parts[0][:-1]] = int(parts[1]) / 1024  # MiB
    return values


def usage(pid):
    """CPU time (ms) from utime+stime, from the scheduler's clock (ms), voluntary context switches."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rpartition(")")[2].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime: the whole process, ended threads included
    scheduled = voluntary = 0
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(f"{task}/schedstat") as f:
                scheduled += int(f.read().split()[0])
            with open(f"{task}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches"):
                        voluntary += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return ticks * 1000 / TICK, scheduled / 1e6, voluntary


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def thread_names(pid):
    """The threads' names (comm), sorted: which ones a program has beyond the floor's."""
    names = []
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(f"{task}/comm") as f:
                names.append(f.read().strip())
        except (FileNotFoundError, ProcessLookupError):
            pass
    return sorted(names)


def svg_mapped(pid):
    """The SVG libraries and plugins the process maps: icons drawn at build time need none."""
    with open(f"/proc/{pid}/maps") as f:
        return sorted({line.split()[-1].rpartition("/")[2] for line in f if "svg" in line.lower()})


def idle_round(program, seconds, log):
    started = time.monotonic()
    proc = launch(program, log)
    try:
        time.sleep(max(0.0, started + MEMORY_AT - time.monotonic()))
        if proc.poll() is not None:
            raise SystemExit(f"{program.label} ended by itself")
        if "QT_PLUGIN_PATH" in program.env:
            with open(f"/proc/{proc.pid}/maps") as f:
                shared = [line.split()[-1] for line in f if any(place in line for place in SYSTEM_QT)]
            if shared:
                raise SystemExit(f"{program.label} maps the system's Qt: {sorted(set(shared))}")
        figures = memory(proc.pid)
        figures["threads"] = threads(proc.pid)
        figures["thread_names"] = thread_names(proc.pid)
        figures["svg"] = svg_mapped(proc.pid)
        cpu0, sched0, vol0 = usage(proc.pid)
        requests0 = program.proxy.requests if program.proxy else 0
        begin = time.monotonic()
        time.sleep(seconds)
        cpu1, sched1, vol1 = usage(proc.pid)
        elapsed = time.monotonic() - begin
        if proc.poll() is not None:
            raise SystemExit(f"{program.label} ended by itself")
        figures["threads_end"] = threads(proc.pid)
        figures["thread_names_end"] = thread_names(proc.pid)
        if program.proxy:
            program.requests += program.proxy.requests - requests0
            program.requests_seconds += elapsed
    finally:
        stop(proc)
    scale = seconds / elapsed  # to exactly the stated window
    figures["cpu"] = (cpu1 - cpu0) * scale
    figures["scheduled"] = (sched1 - sched0) * scale
    figures["wakeups"] = (vol1 - vol0) / elapsed
    return figures


class LoadWatch:
    """The machine's one-minute load average, every 5 s while the run lasts."""

    def __init__(self):
        self.samples = []
        self.first = self.read()
        self.running = True
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    @staticmethod
    def read():
        with open("/proc/loadavg") as f:
            return f.read().split()[:3]

    def watch(self):
        while self.running:
            self.samples.append(float(self.read()[0]))
            time.sleep(5)

    def stop(self):
        self.running = False
        self.last = self.read()


def median(values):
    return statistics.median(values) if values else None


def summary(program):
    figures = {"start": median(program.starts) * 1000}
    for name in ("Pss", "Pss_Anon", "Rss", "cpu", "scheduled", "wakeups", "threads", "threads_end"):
        figures[name] = median([r[name] for r in program.idle])
    if program.proxy:
        figures["requests"] = program.requests * 3600 / program.requests_seconds
    return figures


ROWS = [  # key, label, format
    ("start", "Start to first window mapped, ms (median)", "{:.0f}"),
    ("Pss", "Pss at 10 s, MiB", "{:.1f}"),
    ("Pss_Anon", "Pss_Anon at 10 s, MiB", "{:.1f}"),
    ("Rss", "Rss at 10 s, MiB", "{:.1f}"),
    ("cpu", "CPU over {idle} s idle, ms (utime+stime)", "{:.0f}"),
    ("scheduled", "the same from the scheduler's clock, ms", "{:.1f}"),
    ("wakeups", "Wake-ups a second (voluntary switches)", "{:.2f}"),
    ("threads", "Threads at 10 s", "{:.0f}"),
    ("threads_end", "Threads after the idle window", "{:.0f}"),
    ("requests", "Web requests an hour", "{:.0f}"),
]


def table(floor, minimal, peer, skarpos, idle_seconds):
    head = "| Figure | Floor | Minimal floor | Peer |" + "".join(
        f" {s.label} | x floor | x minimal | x peer |" for s in skarpos)
    lines = [head, "|---" * (4 + 4 * len(skarpos)) + "|"]
    values = {p.key: summary(p) for p in [floor, minimal, peer, *skarpos]}
    for key, label, fmt in ROWS:
        def cell(program):
            value = values[program.key].get(key)
            return "-" if value is None else fmt.format(value)

        def ratio(program, base):
            value, reference = values[program.key].get(key), values[base.key].get(key)
            if value is None or not reference:
                return "-"
            return f"{value / reference:.2f}"

        row = f"| {label.format(idle=idle_seconds)} | {cell(floor)} | {cell(minimal)} | {cell(peer)} |"
        for s in skarpos:
            row += f" {cell(s)} | {ratio(s, floor)} | {ratio(s, minimal)} | {ratio(s, peer)} |"
        lines.append(row)
    return "\n".join(lines), values


def goals(values, floor, peer, skarpos):
    """Start-up and Pss within 1.1 times the floor, idle CPU and wake-ups within the floor's plus 10 %, and
    below the peer on every figure both have."""
    lines = []
    f, p = values[floor.key], values[peer.key]
    for s in skarpos:
        v = values[s.key]
        missed = [f"{name} {v[key] / f[key]:.2f} x the floor" for key, name in
                  (("start", "start-up"), ("Pss", "Pss"), ("cpu", "idle CPU"), ("wakeups", "wake-ups"))
                  if v[key] > 1.1 * f[key]]
        missed += [f"{key} not below the peer's" for key in ("start", "Pss", "Pss_Anon", "Rss", "cpu",
                                                               "wakeups", "threads", "threads_end")
                    if v[key] >= p[key]]
        lines.append(f"{s.label}: " + ("every goal met" if not missed else "missed: " + "; ".join(missed)))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--skarpo", default=os.path.join(ROOT, "build", "release", "skarpo"))
    parser.add_argument("--peer", default="kshutdown")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--idle-rounds", type=int, default=3)
    parser.add_argument("--idle-seconds", type=int, default=60)
    args = parser.parse_args()
    # Stopped from outside, it still stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if not os.access(args.skarpo, os.X_OK):
        raise SystemExit(f"no program at {args.skarpo}: cmake --preset release && cmake --build --preset release")
    peer_binary = shutil.which(args.peer)
    if not peer_binary:
        raise SystemExit(f"no {args.peer}: apt-get install kshutdown (for this benchmark only)")

    work = tempfile.mkdtemp(prefix="skarpo-peers.")
    floor_binary, minimal_binary, map_watch = build(work)
    qt = private_qt(work)
    log = open(os.path.join(work, "programs.log"), "w")
    load = LoadWatch()

    tray, _ = start_tray_host()
    modem, lan = MockNetworkManager(), MockNetworkManager()
    modem.connect("mobile", "gsm")
    lan.connect("office", "802-3-ethernet")
    modem_proxy, lan_proxy = CountingProxy(), CountingProxy()
    # The peer's system bus is an empty one of its own: whatever it asks of the session manager or the power
    # daemons never leaves this run. Its action shows a message and is two hours away, the run a few minutes;
    # no program search path either, so not even a fallback command could be found.
    peer_bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                stdout=subprocess.PIPE, text=True)
    peer_bus_address = peer_bus.stdout.readline().strip()
    empty = os.path.join(work, "empty")
    os.mkdir(empty)

    def proxied(nm, proxy):
        return dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address, http_proxy=proxy.address,
                    https_proxy=proxy.address, HTTPS_PROXY=proxy.address, **qt)

    floor = Program("floor", "Floor", [floor_binary], "Plinth", dict(os.environ, **qt))
    minimal = Program("minimal", "Minimal floor", [minimal_binary], "Reference", dict(os.environ, **qt))
    peer = Program("peer", "Peer", [peer_binary, "--test", "120"], "KShutdown",
                   dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=peer_bus_address, PATH=empty))
    skarpo_modem = Program("modem", "Skarpo modem", [args.skarpo], "Skarpo", proxied(modem, modem_proxy),
                           modem_proxy)
    skarpo_lan = Program("lan", "Skarpo LAN", [args.skarpo], "Skarpo", proxied(lan, lan_proxy), lan_proxy)
    programs = [floor, minimal, peer, skarpo_modem, skarpo_lan]

    def turn(r):  # interleaved, each first in turn
        return programs[r % len(programs):] + programs[:r % len(programs)]

    try:
        for program in programs:  # warm-up: caches filled, first-start files written
            time_to_window(program, map_watch, log)
            time.sleep(1)
        for r in range(args.rounds):
            for program in turn(r):
                program.starts.append(time_to_window(program, map_watch, log))
                time.sleep(1)
            print(f"start-up round {r + 1}: " + ", ".join(f"{p.label} {p.starts[-1] * 1000:.0f} ms"
                                                          for p in programs), flush=True)
        for r in range(args.idle_rounds):
            for program in turn(r):
                program.idle.append(idle_round(program, args.idle_seconds, log))
                i = program.idle[-1]
                print(f"idle round {r + 1}: {program.label}: Pss {i['Pss']:.1f} MiB, Pss_Anon "
                      f"{i['Pss_Anon']:.1f} MiB, CPU {i['cpu']:.0f} ms ({i['scheduled']:.1f} ms scheduled), "
                      f"{i['wakeups']:.2f} wake-ups/s, {i['threads']} then {i['threads_end']} threads "
                      f"({' '.join(i['thread_names'])}; then {' '.join(i['thread_names_end'])}); SVG mapped: "
                      f"{' '.join(i['svg']) or 'none'}", flush=True)
                time.sleep(1)
    finally:
        load.stop()
        tray.terminate()
        for thing in (modem, lan, modem_proxy, lan_proxy):
            thing.stop()
        peer_bus.terminate()
        log.close()

    text, values = table(floor, minimal, peer, [skarpo_modem, skarpo_lan], args.idle_seconds)
    print()
    print(text)
    print()
    print(goals(values, floor, peer, [skarpo_modem, skarpo_lan]))
    for program in programs:
        print(f"{program.label} start-up rounds, ms: " + " ".join(f"{s * 1000:.0f}" for s in program.starts))
    for s in (skarpo_modem, skarpo_lan):
        print(f"{s.label}: {s.requests} web requests in {s.requests_seconds:.0f} s of idle windows, "
              f"x 3600 / {s.requests_seconds:.0f} = {values[s.key]['requests']:.0f} an hour")
    version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "kshutdown"], capture_output=True,
                             text=True).stdout or "?"
    print(f"Peer: {peer_binary} {version} ({' '.join(peer.argv[1:])})")
    print(f"Load average (1, 5, 15 min): before {' '.join(load.first)}, after {' '.join(load.last)}; "
          f"1-minute average during the run {min(load.samples):.2f} to {max(load.samples):.2f} "
          f"(median {statistics.median(load.samples):.2f}); {os.cpu_count()} cores")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
