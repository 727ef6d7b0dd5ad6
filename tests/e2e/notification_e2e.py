#!/usr/bin/python3
"""The real program's warning reaches a notification server (python3-dbusmock's notification_daemon template on
the session bus) with its two actions. Invoking "postpone" moves the hang-up ten minutes, three times and no
more; "disconnect now" hangs up at once; the notice is withdrawn at the stop. The clock runs fast under
libfaketime; NetworkManager is python3-dbusmock's on a private bus that the program takes for the system bus."""
import contextlib
import os
import subprocess
import sys
import time

import dbus

sys.path.insert(0, os.path.dirname(__file__))
from desktop import program_output, wait_for  # noqa: E402
from nm_mock import MockNetworkManager  # noqa: E402

binary = sys.argv[1]
config = os.environ["XDG_CONFIG_HOME"]
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
SERVER = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
MOCK = "org.freedesktop.DBus.Mock"
WARNING = "La connection Internet se coupera dans 10 minutes"
POSTPONED = "Fermeture de la connection reportée à "
BOTH_ACTIONS = ["disconnect-now", "Déconnecter maintenant", "postpone", "Reporter de 10 minutes"]
DISCONNECT_ONLY = BOTH_ACTIONS[:2]


def write_settings(stop):
    folder = os.path.join(config, "skarpo")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "skarpo.conf"), "w", encoding="utf-8") as f:
        f.write(f"[Skarpo]\nHeure=True\nDurée=False\nHeureArret={stop}\nFois=10\nPrevenir=1\nActif=0\n")


class Server:
    """The notification server: the notices it was sent (the template numbers them from 1, and the program is
    its only client) and the user's actions on them."""

    def __init__(self):
        self.bus = dbus.SessionBus()
        self.proc = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--session", "-t",
                                      "notification_daemon"], stdout=subprocess.DEVNULL)
        wait_for("the notification server", lambda: self.bus.name_has_owner(SERVER))
        self.mock = dbus.Interface(self.bus.get_object(SERVER, PATH), MOCK)

    def notices(self):
        """(id, arguments of Notify) of every notice sent, oldest first."""
        return [(i + 1, args) for i, (_, args) in enumerate(self.mock.GetMethodCalls("Notify"))]

    def closed(self):
        return [int(args[0]) for _, args in self.mock.GetMethodCalls("CloseNotification")]

    def notice(self, what, after, predicate, timeout=20):
        """The first notice after the id `after` whose arguments satisfy `predicate`."""
        return wait_for(what, lambda: next(((i, a) for i, a in self.notices() if i > after and predicate(a)),
                                           None), timeout=timeout)

    def invoke(self, notice_id, key):
        self.mock.EmitSignal(SERVER, "ActionInvoked", "us", [dbus.UInt32(notice_id), key])

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


@contextlib.contextmanager
def program(nm, stop, at, speed, log):
    """The program with the stop `stop`, its clock starting at `at` and running `speed` times too fast."""
    nm.connect_mobile("stop" + stop.replace(":", ""))
    write_settings(stop)
    env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=nm.address, TZ="UTC", LD_PRELOAD=FAKETIME,
               FAKETIME=f"@{at} x{speed}", FAKETIME_DONT_FAKE_MONOTONIC="1", FAKETIME_NO_CACHE="1",
               QT_MESSAGE_PATTERN="%{category}: %{message}",
               ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"])))
    proc = subprocess.Popen([binary], env=env, stderr=log)
    try:
        yield proc
    finally:
        proc.terminate()
        proc.wait(timeout=10)
        nm.clear_calls()


def logged(log, text):
    log.seek(0)
    return text in log.read().decode("utf-8", "replace")


def postpone_three_times_then_refused(nm, server, log):
    # Stop 22:00:00, warned at 21:50:00; a fake minute passes in each real second, so each postpone has ten
    # real seconds before the stop it moves.
    with program(nm, "22:00:00", "2026-12-16 21:45:00", 60, log):
        warned, args = server.notice("the warning's notice", 0, lambda a: str(a[4]) == WARNING)
        app, replaces, icon, title, _, actions, hints, expires = args
        sender = (str(app), int(replaces), str(icon), str(title))
        assert sender == ("Skarpo", 0, "org.skarpo.Skarpo", "Skarpo"), args
        assert [str(a) for a in actions] == BOTH_ACTIONS, actions
        assert isinstance(hints["urgency"], dbus.Byte) and int(hints["urgency"]) == 2, hints
        assert str(hints["desktop-entry"]) == "org.skarpo.Skarpo", hints
        assert int(expires) == 0, expires

        current = warned
        for stop, offered in (("22:10:00", BOTH_ACTIONS), ("22:20:00", BOTH_ACTIONS),
                              ("22:30:00", DISCONNECT_ONLY)):
            server.invoke(current, "postpone")
            current, args = server.notice(f"the notice of the stop postponed to {stop}", current,
                                          lambda a: str(a[4]) == POSTPONED + stop)
            assert [str(a) for a in args[5]] == offered, (stop, args[5])
            assert current - 1 in server.closed(), "the notice before it withdrawn"
        # A fourth, as a server that kept the old actions would ask it: refused.
        server.invoke(current, "postpone")
        wait_for("the refusal in the log",
                 lambda: logged(log, "skarpo.schedule: postponing the stop refused: no postpone left"))

        # The warning again, ten minutes before the stop postponed three times: the stops at 22:00:00 and
        # 22:10:00 passed meanwhile without a hang-up.
        again, args = server.notice("the warning again before 22:30:00", current,
                                    lambda a: str(a[4]) == WARNING, timeout=60)
        assert [str(a) for a in args[5]] == DISCONNECT_ONLY, args[5]
        assert nm.calls("DeactivateConnection") == [], "hung up before the postponed stop"
        wait_for("the hang-up at 22:30:00", lambda: nm.calls("DeactivateConnection"), timeout=30)
        wait_for("the notice withdrawn at the stop", lambda: again in server.closed())
        assert len(nm.calls("DeactivateConnection")) == 1
        print(f"postponed three times, refused the fourth; {len(server.notices())} notices")


def disconnect_now(nm, server, log):
    # Stop 23:00:00, warned at 22:50:00; thirty fake seconds in each real one: the stop is twenty real seconds
    # after the warning.
    before = len(server.notices())
    with program(nm, "23:00:00", "2026-12-16 22:48:00", 30, log):
        warned, _ = server.notice("the warning's notice", before, lambda a: str(a[4]) == WARNING)
        started = time.time()
        server.invoke(warned, "disconnect-now")
        # Ten real seconds are five fake minutes: well before the stop.
        wait_for("the hang-up", lambda: nm.calls("DeactivateConnection"), timeout=10)
        wait_for("the notice withdrawn", lambda: warned in server.closed())
        print(f"disconnected {time.time() - started:.1f} s after the action")


log = program_output()
nm = MockNetworkManager()
server = Server()
try:
    postpone_three_times_then_refused(nm, server, log)
    disconnect_now(nm, server, log)
finally:
    server.stop()
    nm.stop()
