#!/usr/bin/python3
"""Days of the real program in fixed-time mode, with libfaketime running every clock, Qt's timers included,
`--speed` times too fast. NetworkManager is python3-dbusmock's on a private bus: its DeactivateConnection takes
the connection down (off line, no primary connection) and, a simulated hour after each hang-up, the script
brings the same saved connection back as a new activation. The warning box is answered when it shows.

Checks: one hang-up on each simulated day at the stop time, no second one, no missed day: counted in the mock's
call log, its real times mapped to simulated time, and in the program's log, stamped with the program's clock
when the answer came; one warning box a day; resident memory (VmRSS, Pss) and open file descriptors, sampled
every simulated hour, stay flat once the first day is over.

The default run (the ctest) covers two stop times in a day at x600; `--week` runs seven days at x500. Both
cross the night the clocks go forward in Europe/Paris. `--ticks` also counts the supervision's ticks.

usage: xvfb-session /usr/bin/python3 soak_e2e.py BINARY [--week | --start "Y-m-d H:M:S" --until "Y-m-d H:M:S"]
                    [--speed N] [--report FILE]
"""
import argparse
import datetime
import os
import re
import subprocess
import sys
import threading
import time
import zoneinfo

import dbus

sys.path.insert(0, os.path.dirname(__file__))
from desktop import main_window, visible_windows, wait_for  # noqa: E402
from nm_mock import MockNetworkManager, NM, MOCK  # noqa: E402

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
MANAGER = "/org/freedesktop/NetworkManager"
STOP = datetime.time(23, 0, 0)
LEAD_MINUTES = 5
# The supervision makes up for the seconds a late tick missed, up to ten minutes: a hang-up later than that
# by the program's clock would have been a missed day.
CATCH_UP = 600
# A reading of memory (kB) or descriptors after the first day may exceed that day's last by this much.
RSS_MARGIN_KB = 1024
FD_MARGIN = 2

# DeactivateConnection as NetworkManager does it: it answers at once, then the active connection goes away, and
# with it the primary connection; the machine is off line. The mock runs this code with names of its own module
# only: what `drop` needs comes in as default arguments.
DROP = """
from gi.repository import GLib


def drop(manager=self, path=args[0]):
    nm = 'org.freedesktop.NetworkManager'
    active = dbus.Array(manager.Get(nm, 'ActiveConnections'), signature='o')
    if path in active:
        active.remove(path)
    manager.SetProperty('/org/freedesktop/NetworkManager', nm, 'ActiveConnections', active)
    manager.SetProperty('/org/freedesktop/NetworkManager', nm, 'PrimaryConnection', dbus.ObjectPath('/'))
    manager.SetProperty('/org/freedesktop/NetworkManager', nm, 'PrimaryConnectionType', '')
    manager.SetGlobalConnectionState(dbus.UInt32(20))
    if path in get_objects():
        manager.RemoveObject(path)
    return False


GLib.idle_add(drop)
"""

parser = argparse.ArgumentParser()
parser.add_argument("binary")
parser.add_argument("--week", action="store_true", help="seven days from a Wednesday noon")
parser.add_argument("--start", default="2026-03-28 22:35:00", help="simulated start, local time")
parser.add_argument("--until", default="2026-03-29 23:31:00", help="simulated end, local time")
parser.add_argument("--speed", type=int, help="how many times too fast every clock runs (600; the week 500)")
parser.add_argument("--tz", default="Europe/Paris")
parser.add_argument("--report", help="also write the figures to this file")
parser.add_argument("--ticks", action="store_true",
                    help="count the supervision's ticks and the seconds each covered (perf and root, x86-64)")
opts = parser.parse_args()
if opts.week:
    opts.start, opts.until = "2026-03-25 12:00:00", "2026-04-01 13:00:00"
opts.speed = opts.speed or (500 if opts.week else 600)

tz = zoneinfo.ZoneInfo(opts.tz)
N = opts.speed
start = datetime.datetime.strptime(opts.start, "%Y-%m-%d %H:%M:%S").replace(tzinfo=tz)
S = start.timestamp()
END = datetime.datetime.strptime(opts.until, "%Y-%m-%d %H:%M:%S").replace(tzinfo=tz).timestamp()
work = os.environ["SKARPO_E2E_WORK"]
config = os.environ["XDG_CONFIG_HOME"]


def local(sim):
    return datetime.datetime.fromtimestamp(sim, tz)


def stop_times():
    """The stop instants inside the run, each with half an hour after it to see what follows."""
    day, stops = start.date(), []
    while True:
        stop = datetime.datetime.combine(day, STOP, tz).timestamp()
        if stop + 1800 > END:
            return stops
        if stop > S:
            stops.append(stop)
        day += datetime.timedelta(days=1)


def write_settings():
    folder = os.path.join(config, "skarpo")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "skarpo.conf"), "w", encoding="utf-8") as f:
        f.write("[Skarpo]\n")
        for name, text in {"Heure": "True", "Durée": "False", "HeureArret": STOP.strftime("%H:%M:%S"),
                           "Fois": str(LEAD_MINUTES), "Prevenir": "1", "Actif": "0"}.items():
            f.write(f"{name}={text}\n")


def proc_figures(pid):
    """Resident memory, proportional set and its anonymous part (kB), descriptors, CPU seconds, and the
    voluntary context switches of the window's thread (its wake-ups)."""
    with open(f"/proc/{pid}/status") as f:
        rss = int(re.search(r"^VmRSS:\s+(\d+)", f.read(), re.M).group(1))
    with open(f"/proc/{pid}/smaps_rollup") as f:
        rollup = f.read()
    pss = int(re.search(r"^Pss:\s+(\d+)", rollup, re.M).group(1))
    anon = int(re.search(r"^Pss_Anon:\s+(\d+)", rollup, re.M).group(1))
    fds = len(os.listdir(f"/proc/{pid}/fd"))
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    with open(f"/proc/{pid}/task/{pid}/status") as f:
        text = f.read()
    woken = int(re.search(r"^voluntary_ctxt_switches:\s+(\d+)", text, re.M).group(1))
    return {"rss": rss, "pss": pss, "pss_anon": anon, "fds": fds, "cpu": cpu, "woken": woken}


class Connection:
    """The one saved mobile connection, activated again after each hang-up under a new path, as
    NetworkManager does."""

    def __init__(self, nm):
        self.nm = nm
        self.activations = 0
        active = nm.connect_mobile("soak")
        self.saved = nm.bus.get_object(NM, active).Get(NM + ".Connection.Active", "Connection",
                                                       dbus_interface="org.freedesktop.DBus.Properties")
        nm.manager.AddMethod(NM, "DeactivateConnection", "o", "", DROP, dbus_interface=MOCK)

    def bring_back(self):
        self.activations += 1
        root = self.nm.root
        active = root.AddActiveConnection(dbus.Array([], signature="s"), self.saved, "/",
                                          f"soak{self.activations}", dbus.UInt32(2), dbus_interface=MOCK)
        root.SetProperty(MANAGER, NM, "PrimaryConnection", dbus.ObjectPath(active), dbus_interface=MOCK)
        root.SetProperty(MANAGER, NM, "PrimaryConnectionType", "gsm", dbus_interface=MOCK)
        self.nm.set_state(70)


def hang_ups_in(logfile):
    """The real times at which the mock was asked to hang up."""
    times = []
    with open(logfile, encoding="utf-8") as f:
        for line in f:
            stamp, _, call = line.partition(" ")
            if re.match(r'DeactivateConnection "', call):
                times.append(float(stamp))
    return times


STAMPED = re.compile(r"(\d+\.\d+) (\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) (\S+): (.*)")


def program_log_lines(logfile):
    """(real time the line arrived, the program's clock in it, category, message) for each line of its log."""
    lines = []
    with open(logfile, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = STAMPED.match(line.rstrip("\n"))
            if m:
                when = datetime.datetime.strptime(m.group(2), "%Y-%m-%d %H:%M:%S.%f").replace(tzinfo=tz)
                lines.append((float(m.group(1)), when.timestamp(), m.group(3), m.group(4)))
    return lines


class TickCounter:
    """Each supervision tick, caught by a perf uprobe at the entry of Supervision::act with its two arguments: the
    second it acts on (`now`, a WallTime passed by reference: %si) and the one the tick before acted on
    (`previous`, a std::optional<int64_t> passed by value: %dx, %cx). The difference is how many seconds the
    tick covered: 1 when the timers keep pace, more when the catch-up had to act."""

    EVENT = "soak_ticks"

    def __init__(self, binary):
        symbols = subprocess.run(["nm", binary], capture_output=True, text=True, check=True).stdout
        symbol = re.search(r"\s(_ZN6skarpo4core8schedule11Supervision3actE\S*)$", symbols, re.M).group(1)
        self.group = None
        out = subprocess.run(["perf", "probe", "-x", binary, "--add",
                              f"{self.EVENT}={symbol} now=+0(%si):s64 prev=%dx:s64 has=%cx:u8"],
                             capture_output=True, text=True, check=True).stderr
        self.group = re.search(r"(\S+):" + self.EVENT, out).group(1)
        self.data = os.path.join(work, "ticks.data")
        self.recorder = None

    def follow(self, pid):
        self.recorder = subprocess.Popen(["perf", "record", "-q", "-e", f"{self.group}:{self.EVENT}", "-p",
                                          str(pid), "-o", self.data], stdout=subprocess.DEVNULL)

    def stop(self):
        if self.recorder:
            self.recorder.wait(timeout=60)  # it ends with the program
        if self.group:
            subprocess.run(["perf", "probe", "--del", f"{self.group}:{self.EVENT}"], capture_output=True)

    def covered(self):
        """{seconds covered: ticks}, and the number of ticks."""
        script = subprocess.run(["perf", "script", "-i", self.data], capture_output=True, text=True).stdout
        spans = {}
        for m in re.finditer(r"now=(-?\d+) prev=(-?\d+) has=(\d+)", script):
            now, prev, has = map(int, m.groups())
            if has:
                spans[now - prev] = spans.get(now - prev, 0) + 1
        return spans


def main():
    stops = stop_times()
    # Time for the main window to show before the first warning box does: both are called "Skarpo".
    assert len(stops) >= 2, "a soak holds two stop times at least"
    assert stops[0] - LEAD_MINUTES * 60 - S >= 1200, "start at least twenty minutes before a warning"
    write_settings()
    mock_log = os.path.join(work, "nm-calls.log")
    program_log = os.path.join(work, "skarpo.log")
    nm = MockNetworkManager(logfile=mock_log)
    connection = Connection(nm)
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address, TZ=opts.tz, LD_PRELOAD=FAKETIME,
               FAKETIME=f"@{opts.start} x{N}", QT_FORCE_STDERR_LOGGING="1",
               QT_MESSAGE_PATTERN="%{time yyyy-MM-dd hh:mm:ss.zzz} %{category}: %{message}",
               ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"])))
    log = open(program_log, "w", encoding="utf-8")
    # libfaketime starts its clock when the library loads, a little after this: the program's log lines, each
    # with its own clock and the real time it arrived here, tell that instant better (see calibrate).
    t0 = time.time()
    ticks = TickCounter(opts.binary) if opts.ticks else None
    proc = subprocess.Popen([opts.binary], env=env, stderr=subprocess.PIPE)
    if ticks:
        ticks.follow(proc.pid)

    def pump():
        for raw in proc.stderr:
            log.write(f"{time.time():.6f} {raw.decode('utf-8', 'replace')}")
            log.flush()

    pumping = threading.Thread(target=pump, daemon=True)
    pumping.start()

    def sim(t):
        return S + (t - t0) * N

    samples, warnings, loads = [], [], []
    seen_hang_ups, bring_back_at = 0, None
    try:
        window = wait_for("the main window", main_window)
        next_sample = S
        while True:
            now = time.time()
            if sim(now) >= END:
                break
            assert proc.poll() is None, f"the program ended with status {proc.returncode}"
            if sim(now) >= next_sample:
                figures = proc_figures(proc.pid)
                figures["real"] = now
                samples.append(figures)
                loads.append(os.getloadavg()[0])
                next_sample += 3600
            # Besides the main window the program shows only the warning box here (no tray host, no user).
            boxes = visible_windows(proc.pid) - {window}
            if boxes:
                box = sorted(boxes)[0]
                warnings.append(now)
                subprocess.run(["xdotool", "windowfocus", "--sync", box, "key", "Return"], capture_output=True)
                wait_for("the warning box to close", lambda: box not in visible_windows(proc.pid), timeout=10)
            hang_ups = hang_ups_in(mock_log)
            if len(hang_ups) > seen_hang_ups:
                seen_hang_ups = len(hang_ups)
                bring_back_at = sim(hang_ups[-1]) + 3600
            if bring_back_at is not None and sim(now) >= bring_back_at:
                connection.bring_back()
                bring_back_at = None
            time.sleep(0.1)
        final = proc_figures(proc.pid)
        final["real"] = time.time()
        samples.append(final)
    finally:
        proc.terminate()
        proc.wait(timeout=10)
        pumping.join(timeout=10)
        log.close()
        nm.stop()
        if ticks:
            ticks.stop()

    with open(mock_log, encoding="utf-8") as f:
        for line in f:
            if " raised: " in line:
                print("the mock:", line.rstrip())
    report(stops, hang_ups_in(mock_log), program_log_lines(program_log), warnings, samples, loads, t0,
           ticks.covered() if ticks else None)


def calibrate(lines, t0):
    """The real instant at which the program's clock read the start time. Each log line was written before it
    arrived, so each gives an upper bound; the lowest is the closest."""
    bounds = [arrived - (clock - S) / N for arrived, clock, _, _ in lines]
    return min(bounds) if bounds else t0


def report(stops, mock_times, log_lines, warnings, samples, loads, t0, spans):
    lines = []

    def say(text=""):
        print(text)
        lines.append(text)

    started = calibrate(log_lines, t0)

    def sim(t):
        return S + (t - started) * N

    program_times = [(clock, message.partition(": ")[2]) for _, clock, category, message in log_lines
                     if category == "skarpo.connection" and message.startswith("disconnect: ")]
    real = samples[-1]["real"] - t0
    say(f"soak: {local(S):%Y-%m-%d %H:%M} to {local(END):%Y-%m-%d %H:%M} {opts.tz}, {(END - S) / 3600:g} simulated "
        f"hours at x{N} ({1000 / N:.2f} ms of real time a simulated second), {real:.0f} s of real time, "
        f"load average {min(loads):.1f}-{max(loads):.1f}; the fake clock started {1000 * (started - t0):.0f} ms "
        f"after the launch (from {len(log_lines)} log lines)")
    failures = []
    say(f"stop times: {len(stops)}; hang-ups asked of NetworkManager: {len(mock_times)}; "
        f"hang-ups in the program's log: {len(program_times)}; warning boxes: {len(warnings)}")
    if len(mock_times) != len(stops):
        failures.append(f"{len(mock_times)} hang-ups for {len(stops)} stop times")
    for stop in stops:
        day = local(stop).date()
        mock_day = [t for t in mock_times if local(sim(t)).date() == day]
        program_day = [t for t, _ in program_times if local(t).date() == day]
        warned = [sim(t) for t in warnings if local(sim(t)).date() == day]
        late = [t - stop for t in program_day]
        mapped = [sim(t) - stop for t in mock_day]
        say(f"  {day}: {len(mock_day)} hang-up(s); the mock's call at "
            + ", ".join(f"{local(sim(t)):%H:%M:%S.%f}"[:-5] for t in mock_day)
            + f" ({', '.join(f'{x:+.1f}' for x in mapped)} s); the program's log at "
            + ", ".join(f"{local(t):%H:%M:%S.%f}"[:-3] for t in program_day)
            + f" ({', '.join(f'{x:+.1f}' for x in late)} s); warning box seen at "
            + ", ".join(f"{local(t):%H:%M:%S}" for t in warned))
        if len(mock_day) != 1 or len(program_day) != 1:
            failures.append(f"{day}: {len(mock_day)} hang-ups asked, {len(program_day)} logged")
        elif not (0 <= late[0] <= CATCH_UP and abs(mapped[0]) <= CATCH_UP):
            failures.append(f"{day}: hang-up {mapped[0]:+.1f} s from the stop, answered {late[0]:+.1f} s")
        # Seen by polling, on a mapped clock: a loose window around the lead.
        if len(warned) != 1 or not stop - LEAD_MINUTES * 60 - 120 <= warned[0] <= stop + CATCH_UP:
            failures.append(f"{day}: warning boxes at {[str(local(t)) for t in warned]}")
    if len(mock_times) == len(stops) > 1:
        # Free of any mapping: the real time between two calls, times the speed, against the simulated time
        # between their stop times (23 hours across the night the clocks go forward).
        gaps = [(b - a) * N - (d - c) for a, b, c, d in zip(mock_times, mock_times[1:], stops, stops[1:])]
        say("  between hang-ups, against between stop times: "
            + ", ".join(f"{(d - c) / 3600:g} h {g:+.1f} s" for g, c, d in zip(gaps, stops, stops[1:])))
        if any(abs(g) > CATCH_UP for g in gaps):
            failures.append(f"hang-ups apart by other than a day: {gaps}")
    # The program's calls to NetworkManager time out after 25 of its seconds, a few tens of real milliseconds
    # here: a mock slow to answer on a busy machine makes a hang-up that did happen end as "no reply".
    outcomes = [outcome.split(" (")[0] for _, outcome in program_times]
    say("  outcomes in the program's log: " + ", ".join(f"{outcomes.count(o)} {o}" for o in sorted(set(outcomes))))

    # Flat: after the first day (the first hang-up and reconnection done, the warning box seen once), no
    # reading grows past that day's last by more than the margin. Pss as a whole moves when other programs map
    # the same libraries or leave: reported, not checked; its anonymous part is the program's own.
    warm = [x for x in samples if sim(x["real"]) >= stops[0] + 2 * 3600]
    for key, unit, margin in (("rss", " kB", RSS_MARGIN_KB), ("pss", " kB", None),
                              ("pss_anon", " kB", RSS_MARGIN_KB), ("fds", "", FD_MARGIN)):
        values = [x[key] for x in samples]
        say(f"{key}: first {values[0]}{unit}, last {values[-1]}{unit}, max {max(values)}{unit}"
            + (f"; after the first day: first {warm[0][key]}{unit}, max {max(x[key] for x in warm)}{unit}, "
               f"last minus first {values[-1] - warm[0][key]:+}{unit}" if warm else "")
            + f" ({len(values)} samples, one a simulated hour)")
        if warm and margin is not None and max(x[key] for x in warm) - warm[0][key] > margin:
            failures.append(f"{key} grew from {warm[0][key]} to {max(x[key] for x in warm)} after the first day")
    if not warm:
        failures.append("no sample after the first day")

    first, last = samples[0], samples[-1]
    span = last["real"] - first["real"]
    cpu = last["cpu"] - first["cpu"]
    say(f"pace: {(last['woken'] - first['woken']) / (span * N):.2f} wake-ups of the window's thread a simulated "
        f"second; CPU {cpu:.1f} s over {span:.0f} s ({100 * cpu / span:.0f} % of a core)")
    if spans:
        count, seconds = sum(spans.values()), sum(k * v for k, v in spans.items())
        buckets = [(lo, hi, sum(v for k, v in spans.items() if lo <= k <= hi))
                   for lo, hi in ((0, 0), (1, 1), (2, 2), (3, 5), (6, 10), (11, 60), (61, max(spans)))]
        say(f"ticks: {count} supervision ticks acted on {seconds} simulated seconds; seconds covered by a tick: "
            + ", ".join(f"{lo if lo == hi else f'{lo}-{hi}'}: {n} ({100 * n / count:.2f} %)"
                        for lo, hi, n in buckets if n)
            + f"; the most {max(spans)} s (the catch-up reaches {CATCH_UP} s)")
    if opts.report:
        with open(opts.report, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
    assert not failures, "\n".join(failures)
    print("soak: ok")


main()
