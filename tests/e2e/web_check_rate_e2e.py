#!/usr/bin/python3
"""On a LAN the real program confirms the connection by reaching a web page, in the background and at a sane
rate: one round at start, then one a minute while a site answers. NetworkManager is python3-dbusmock's on a
private bus with an Ethernet connection on line and no connectivity check of its own; the web check goes
through the environment's proxy, a local server here that answers every request and notes when it came."""
import http.server
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from desktop import main_window, wait_for  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402

binary = sys.argv[1]
requests = []  # (time, target, agent)


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        requests.append((time.time(), self.path, self.headers.get("User-Agent")))
        self.send_response(204)
        self.send_header("Content-Length", "0")
        self.end_headers()


proxy = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
threading.Thread(target=proxy.serve_forever, daemon=True).start()
address = f"http://127.0.0.1:{proxy.server_address[1]}"

nm = MockNetworkManager()
nm.connect("office", "802-3-ethernet")
started = time.time()
proc = subprocess.Popen([binary], env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address, http_proxy=address,
                                           https_proxy=address, HTTPS_PROXY=address))
try:
    wait_for("the main window", main_window)
    wait_for("the first round", lambda: requests, timeout=15)
    first = requests[0]
    assert first[1] == "http://www.yahoo.com/" and first[2] == "Skarpo", first
    # While the portal answers, the next round comes a minute after the first, not before.
    wait_for("the second round", lambda: len(requests) >= 2, timeout=80)
    gap = requests[1][0] - first[0]
    in_first_minute = sum(1 for t, _, _ in requests if t - started < 60)
    assert in_first_minute <= 2, requests
    assert 59 <= gap <= 70, f"the second round came {gap:.1f} s after the first"
    assert all(target == "http://www.yahoo.com/" for _, target, _ in requests), requests
    assert proc.poll() is None, "the program ended"
    print(f"first round {first[0] - started:.1f} s after the start, the next {gap:.1f} s later; "
          f"{in_first_minute} in the first minute")
finally:
    proc.terminate()
    proc.wait(timeout=10)
    proxy.shutdown()
    nm.stop()
