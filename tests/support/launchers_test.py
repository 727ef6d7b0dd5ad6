#!/usr/bin/python3
"""The test launchers give what they run a home, XDG folders, runtime and temporary folders of its own, no way
to the caller's buses and a closed proxy, whatever the caller's environment holds; and they remove it all."""
import json
import os
import subprocess
import sys

private_env, xvfb_session, wayland_session = sys.argv[1:4]
FOLDERS = ["HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
           "TMPDIR"]
CLEARED = ["no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY", "HTTP_PROXY"]
caller = dict(os.environ, **{name: f"/caller/{name.lower()}" for name in FOLDERS},
              **{name: "*" for name in CLEARED},
              http_proxy="http://proxy.example:3128", https_proxy="http://proxy.example:3128",
              HTTPS_PROXY="http://proxy.example:3128",
              DBUS_SESSION_BUS_ADDRESS="unix:path=/caller/session-bus",
              DBUS_SYSTEM_BUS_ADDRESS="unix:path=/run/dbus/system_bus_socket",
              DISPLAY=":caller", WAYLAND_DISPLAY="caller-wayland", QT_QPA_PLATFORM="offscreen")
# What the launched command sees: its environment and the modes of its folders.
PROBE = ("import json, os, stat; "
         "print(json.dumps({'env': dict(os.environ), "
         "'modes': {n: os.path.isdir(os.environ[n]) and stat.S_IMODE(os.stat(os.environ[n]).st_mode) "
         "for n in %r}}))" % FOLDERS)

for launcher in (private_env, xvfb_session, wayland_session):
    out = subprocess.run([launcher, "/usr/bin/python3", "-c", PROBE], env=caller, check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    seen = json.loads(out.strip().splitlines()[-1])
    env, modes = seen["env"], seen["modes"]
    work = os.path.dirname(env["XDG_RUNTIME_DIR"])
    assert work.startswith("/tmp/skarpo-"), (launcher, work)
    for name in FOLDERS:
        assert os.path.dirname(env[name]) == work, (launcher, name, env[name])
    assert len({env[name] for name in FOLDERS}) == len(FOLDERS), (launcher, "folders shared")
    assert modes["XDG_RUNTIME_DIR"] == 0o700, (launcher, oct(modes["XDG_RUNTIME_DIR"]))
    assert modes["XDG_CONFIG_HOME"] == 0o700, (launcher, oct(modes["XDG_CONFIG_HOME"]))
    for name in CLEARED:
        assert name not in env, (launcher, name, env[name])
    for name in ("http_proxy", "https_proxy", "HTTPS_PROXY"):
        assert env[name] == "http://127.0.0.1:9", (launcher, name, env[name])
    assert work in env["DBUS_SYSTEM_BUS_ADDRESS"], (launcher, env["DBUS_SYSTEM_BUS_ADDRESS"])
    assert "/caller/" not in env["DBUS_SESSION_BUS_ADDRESS"], (launcher, env["DBUS_SESSION_BUS_ADDRESS"])
    if launcher == xvfb_session:
        assert env["SKARPO_E2E_WORK"] == work, env["SKARPO_E2E_WORK"]
        assert env["DISPLAY"].startswith(":") and env["DISPLAY"] != ":caller", env["DISPLAY"]
    if launcher == wayland_session:
        assert env["SKARPO_E2E_WORK"] == work, env["SKARPO_E2E_WORK"]
        assert "DISPLAY" not in env, env["DISPLAY"]
        # A socket name, found in the session's own runtime folder.
        assert "/" not in env["WAYLAND_DISPLAY"] and env["WAYLAND_DISPLAY"] != "caller-wayland", env["WAYLAND_DISPLAY"]
        assert env["XDG_SESSION_TYPE"] == "wayland" and "QT_QPA_PLATFORM" not in env, env.get("QT_QPA_PLATFORM")
    assert not os.path.exists(work), (launcher, "left behind", work)

# The command's own exit status comes through.
assert subprocess.run([private_env, "/bin/sh", "-c", "exit 3"], env=caller).returncode == 3
print("the launchers isolate what they run")
