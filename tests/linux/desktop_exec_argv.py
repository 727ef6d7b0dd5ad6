#!/usr/bin/python3
"""Prints, as JSON, how GLib reads a desktop entry: the Exec value split into arguments, and Hidden."""
import json
import sys

import gi

gi.require_version("GLib", "2.0")
from gi.repository import GLib  # noqa: E402

keyfile = GLib.KeyFile()
keyfile.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)
command = keyfile.get_string("Desktop Entry", "Exec")
# "%%" is the only field code the program writes; GLib expands it before splitting the line.
ok, argv = GLib.shell_parse_argv(command.replace("%%", "%"))
hidden = "Hidden" in keyfile.get_keys("Desktop Entry")[0] and keyfile.get_boolean("Desktop Entry", "Hidden")
print(json.dumps({"argv": argv, "hidden": hidden}))
