#!/usr/bin/python3
"""The real program starts under Xvfb and shows its main window; a screenshot goes to the build folder."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from desktop import geometry, main_window, run, wait_for  # noqa: E402

binary, shot = sys.argv[1], sys.argv[2]
proc = subprocess.Popen([binary], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    window = wait_for("the main window 'Skarpo'", main_window)
    size = geometry(window)
    width, height = size["WIDTH"], size["HEIGHT"]
    assert width > 300 and height > 250, f"window too small: {width}x{height}"

    def painted():
        """A screenshot of the window once it shows more than a blank (a window is mapped before it is drawn)."""
        run("import", "-window", "root", "-crop", f"{width}x{height}+{size['X']}+{size['Y']}", shot)
        return int(run("identify", "-format", "%k", shot)) > 20

    wait_for("a screenshot that shows the window's contents, not an empty window", painted, step=0.3)
    assert proc.poll() is None, "the program ended by itself"
    print(f"main window {width}x{height}, screenshot {shot}")
finally:
    proc.terminate()
    proc.wait(timeout=10)
