"""Debian's real NetworkManager on a simulated Internet, for the end-to-end tests (see xvfb-session).

Two network namespaces of the test's own, joined by a veth pair: in "client", NetworkManager (extracted from
Debian's package into a cache folder, never installed) manages one end with a saved connection of static
addresses whose gateway is the other end; in "internet", a small HTTP server listens on port 80 of that other
end. NetworkManager talks on a dbus-daemon of the test's own, on a path socket, which the program takes for the
system bus. The program runs in the client namespace with a hosts file of its own over /etc/hosts that sends
the test sites to the server, so the unchanged program reaches "the Internet" over the veth while the link is
up. Nothing here touches the machine's own network, buses or files: everything lives in the two namespaces,
in mount namespaces of its own, or under the test's work folder, and goes when the fixture stops."""
import fcntl
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

import dbus

from desktop import wait_for

NM = "org.freedesktop.NetworkManager"
NM_PATH = "/org/freedesktop/NetworkManager"
PROPS = "org.freedesktop.DBus.Properties"
PACKAGES = ["network-manager", "libnm0", "libbluetooth3", "libmm-glib0", "libndp0", "libnewt0.52", "libteamdctl0"]
SKIP = 77
PREFIX = "skarpo-realnm-"

CLIENT_ADDRESS = "10.77.0.2"
SERVER_ADDRESS = "10.77.0.1"
SITES = ("www.yahoo.com", "www.bbc.com")
CONNECTION_ID = "simulated-lan"
CONNECTION_UUID = "5b0f6a52-2f6e-4bde-9d3e-4a4d2b8b7c11"

# Answers every request at once with an empty page and prints one line per request (client address, Host) so
# the test sees the program reach it.
SERVER = r"""
import http.server, sys
class Site(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def do_GET(self):
        print(self.client_address[0], self.headers.get("Host"), self.headers.get("User-Agent"), flush=True)
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()
    do_HEAD = do_GET
http.server.ThreadingHTTPServer((sys.argv[1], 80), Site).serve_forever()
"""


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def sh(*args, check=True):
    result = subprocess.run(list(args), capture_output=True, text=True)
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def extracted_network_manager(cache):
    """The folder holding Debian's NetworkManager and the libraries it needs beyond the test packages, fetched
    with apt-get download and unpacked with dpkg-deb the first time (under a lock: tests run side by side)."""
    root = os.path.join(cache, "root")
    binary = os.path.join(root, "usr/sbin/NetworkManager")
    os.makedirs(cache, exist_ok=True)
    with open(os.path.join(cache, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(binary):
            download = os.path.join(cache, "debs")
            shutil.rmtree(download, ignore_errors=True)
            os.makedirs(download)
            # apt's sandbox user cannot write to a test's folder; the download needs no sandbox.
            # The test session's closed proxy keeps the program off the network; apt reaches Debian's archive
            # the way the machine's own configuration says, as when the test packages were installed.
            apt_env = {k: v for k, v in os.environ.items()
                       if k.lower() not in ("http_proxy", "https_proxy", "all_proxy", "no_proxy")}

            def fetch():
                return subprocess.run(["apt-get", "download", "-q", "-o", "APT::Sandbox::User=root", *PACKAGES],
                                      cwd=download, capture_output=True, text=True, env=apt_env)
            fetched = fetch()
            if fetched.returncode != 0:
                # A machine whose packages were all there before may never have read the archive's lists.
                subprocess.run(["apt-get", "update", "-qq"], capture_output=True, env=apt_env)
                fetched = fetch()
            if fetched.returncode != 0:
                skip(f"NetworkManager's packages could not be downloaded: {fetched.stderr.strip()}")
            unpacked = root + ".new"
            shutil.rmtree(unpacked, ignore_errors=True)
            for deb in sorted(glob.glob(os.path.join(download, "*.deb"))):
                sh("dpkg-deb", "-x", deb, unpacked)
            os.rename(unpacked, root)
            shutil.rmtree(download)
    return root


def remove_namespace(ns):
    # Whatever still runs in it (a program the test could not stop) goes first; deleting the namespace takes
    # its end of the veth with it, and with it the other end.
    for pid in sh("ip", "netns", "pids", ns, check=False).split():
        try:
            os.kill(int(pid), signal.SIGKILL)
        except ProcessLookupError:
            pass
    sh("ip", "netns", "delete", ns, check=False)


def remove_stale_namespaces():
    """The namespaces of an earlier run of these tests that was killed before it could clean up (a time-out),
    recognised by the name and by the run's process being gone."""
    for line in sh("ip", "netns", "list", check=False).splitlines():
        match = re.fullmatch(rf"{PREFIX}(\d+)-(client|internet)", line.split(" ")[0])
        if match and not os.path.exists(f"/proc/{match.group(1)}"):
            remove_namespace(match.group(0))


class RealNetworkManager:
    def __init__(self, cache, work):
        if os.geteuid() != 0:
            skip("network namespaces need root")
        self.root = extracted_network_manager(cache)
        self.work = os.path.join(work, "realnm")
        os.makedirs(self.work)
        remove_stale_namespaces()
        tag = f"{PREFIX}{os.getpid()}"
        self.client, self.internet = f"{tag}-client", f"{tag}-internet"
        self.processes = []
        self.requests = []  # (time, client address, Host, User-Agent) as the server saw them
        self.nm = None
        try:
            self._make_network()
        except RuntimeError as e:
            self.stop()
            skip(f"network namespaces unavailable: {e}")
        try:
            self._start_server()
            self._start_bus()
            self._write_config()
            self.start()
            self.wait_state(70, "the simulated LAN on line")
        except BaseException:
            self.stop()
            raise

    # The two namespaces and the link between them.
    def _make_network(self):
        self.made = []
        for ns in (self.client, self.internet):
            sh("ip", "netns", "add", ns)
            self.made.append(ns)
        # Made inside the client namespace, its peer moved straight to the other: the machine's own namespace
        # never sees either end.
        self.ns(self.client, "ip", "link", "add", "lan0", "type", "veth", "peer", "name", "wan0", "netns",
                self.internet)
        self.ns(self.client, "ip", "link", "set", "lo", "up")
        for command in (["ip", "link", "set", "lo", "up"], ["ip", "address", "add", f"{SERVER_ADDRESS}/24", "dev",
                                                            "wan0"], ["ip", "link", "set", "wan0", "up"]):
            self.ns(self.internet, *command)

    def ns(self, ns, *command, check=True):
        return sh("ip", "netns", "exec", ns, *command, check=check)

    def _start_server(self):
        server = subprocess.Popen(["ip", "netns", "exec", self.internet, "/usr/bin/python3", "-c", SERVER,
                                   SERVER_ADDRESS], stdout=subprocess.PIPE, text=True)
        self.processes.append(server)

        def note():
            for line in server.stdout:
                self.requests.append((time.time(), *line.split(" ", 2)))
        threading.Thread(target=note, daemon=True).start()
        wait_for("the simulated Internet's server", lambda: b"1" in subprocess.run(
            ["ip", "netns", "exec", self.internet, "sh", "-c", "ss -Hltn 'sport = :80' | grep -c ."],
            capture_output=True).stdout)

    def _start_bus(self):
        # A path socket: abstract sockets do not cross network namespaces.
        socket = os.path.join(self.work, "system_bus")
        self.bus_daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address",
                                            f"--address=unix:path={socket}"], stdout=subprocess.PIPE,
                                           stderr=subprocess.DEVNULL, text=True)
        self.processes.append(self.bus_daemon)
        self.address = self.bus_daemon.stdout.readline().strip()
        self.bus = dbus.bus.BusConnection(self.address)

    def _write_config(self):
        self.conf = os.path.join(self.work, "NetworkManager.conf")
        keyfiles = os.path.join(self.work, "connections")
        os.makedirs(keyfiles, mode=0o700)
        os.makedirs(os.path.join(self.work, "conf.d"))
        with open(self.conf, "w") as f:
            f.write(f"""[main]
plugins=keyfile
dns=none
rc-manager=unmanaged
hostname-mode=none
no-auto-default=*
auth-polkit=false

[keyfile]
path={keyfiles}

[logging]
level=INFO

[connectivity]
enabled=false

[device-simulated-lan]
match-device=interface-name:lan0
managed=1
""")
        keyfile = os.path.join(keyfiles, f"{CONNECTION_ID}.nmconnection")
        with open(os.open(keyfile, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(f"""[connection]
id={CONNECTION_ID}
uuid={CONNECTION_UUID}
type=ethernet
interface-name=lan0
autoconnect=true

[ethernet]

[ipv4]
method=manual
address1={CLIENT_ADDRESS}/24
gateway={SERVER_ADDRESS}

[ipv6]
method=disabled
""")

    def start(self):
        """NetworkManager in the client namespace, in a mount namespace where /run and /var/lib are folders of the
        test's own (kept from one start to the next, as a machine keeps them: what NetworkManager notes there
        lets it take its connection back after a restart) and /sys is read-only (which tells it that no udev
        will announce the devices)."""
        state = [os.path.join(self.work, name) for name in ("run", "var-lib")]
        for folder in state:
            os.makedirs(folder, exist_ok=True)
        prepare = (f"mount --bind {state[0]} /run && mount --bind {state[1]} /var/lib && "
                   'mount -o remount,ro /sys && exec "$@"')
        lib = os.path.join(self.root, "usr/lib/x86_64-linux-gnu")
        log = open(os.path.join(self.work, "NetworkManager.log"), "a")
        self.nm = subprocess.Popen(
            ["ip", "netns", "exec", self.client, "unshare", "-m", "--propagation", "private", "sh", "-c", prepare,
             "sh", os.path.join(self.root, "usr/sbin/NetworkManager"), "--debug",
             f"--config={self.conf}", f"--config-dir={os.path.join(self.work, 'conf.d')}"],
            env=dict(os.environ, LD_LIBRARY_PATH=lib, DBUS_SYSTEM_BUS_ADDRESS=self.address),
            stdout=log, stderr=log)
        log.close()
        wait_for("NetworkManager on its bus", lambda: self.nm.poll() is None and self.bus.name_has_owner(NM)
                 or self.nm.poll() is not None, timeout=20)
        if self.nm.poll() is not None:
            raise RuntimeError(f"NetworkManager ended at start:\n{self.log()}")

    def halt(self):
        """Stops NetworkManager as a service manager would (SIGTERM), and waits until it has left its bus."""
        self.nm.send_signal(signal.SIGTERM)
        self.nm.wait(timeout=20)
        wait_for("NetworkManager to leave its bus", lambda: not self.bus.name_has_owner(NM))

    def log(self):
        try:
            with open(os.path.join(self.work, "NetworkManager.log")) as f:
                return f.read()
        except OSError:
            return ""

    # NetworkManager's own word, asked on its bus.
    def manager(self, name):
        return self.bus.get_object(NM, NM_PATH).Get(NM, name, dbus_interface=PROPS)

    def state(self):
        try:
            return int(self.manager("State"))
        except dbus.DBusException:
            return None

    def wait_state(self, state, what, timeout=20):
        wait_for(f"{what} (NetworkManager's state {state})", lambda: self.state() == state, timeout=timeout)

    def primary_connection(self):
        """The saved connection behind the primary active connection, by its settings path and UUID."""
        active = self.manager("PrimaryConnection")
        if active == "/":
            return None
        obj = self.bus.get_object(NM, active)
        return (str(obj.Get(NM + ".Connection.Active", "Connection", dbus_interface=PROPS)),
                str(obj.Get(NM + ".Connection.Active", "Uuid", dbus_interface=PROPS)))

    def run_client(self, command, env, preload_env):
        """Starts a command in the client namespace, in a mount namespace of its own where /etc/hosts sends the
        test sites to the server. The command keeps its process id (each step execs the next); `preload_env` (a
        preloaded library and its settings) reaches the command only, not the steps before it."""
        hosts = os.path.join(self.work, "hosts")
        with open(hosts, "w") as f:
            f.write("127.0.0.1 localhost\n")
            f.write(f"{SERVER_ADDRESS} {' '.join(SITES)}\n")
        return subprocess.Popen(
            ["ip", "netns", "exec", self.client, "unshare", "-m", "--propagation", "private", "sh", "-c",
             'mount --bind "$0" /etc/hosts && exec "$@"', hosts, "env", *[f"{k}={v}" for k, v in preload_env.items()],
             *command], env=env)

    # The simulated Internet going silent while the link stays up: the server's replies to the client vanish.
    def silence(self):
        self.ns(self.internet, "ip", "route", "add", "blackhole", f"{CLIENT_ADDRESS}/32")

    def speak_again(self):
        self.ns(self.internet, "ip", "route", "del", "blackhole", f"{CLIENT_ADDRESS}/32")

    def stop(self):
        if self.nm is not None and self.nm.poll() is None:
            self.nm.terminate()
            try:
                self.nm.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.nm.kill()
        for proc in self.processes:
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        for ns in getattr(self, "made", []):
            remove_namespace(ns)
