#!/usr/bin/python3
"""The real program starts under Xvfb and shows its main window; a screenshot goes to the build folder."""
import subprocess
import sys
import time

binary, shot = sys.argv[1], sys.argv[2]
proc = subprocess.Popen([binary], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    window = None
    deadline = time.time() + 20
    while time.time() < deadline and window is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Skarpo$"],
                               capture_output=True, text=True)
        if found.returncode == 0 and found.stdout.strip():
            window = found.stdout.split()[0]
        else:
            time.sleep(0.2)
    assert window, "the main window 'Skarpo' never appeared"
    time.sleep(0.5)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                              capture_output=True, text=True, check=True).stdout
    size = dict(line.split("=") for line in geometry.split())
    width, height = int(size["WIDTH"]), int(size["HEIGHT"])
    assert width > 300 and height > 250, f"window too small: {width}x{height}"
    subprocess.run(["import", "-window", "root", "-crop",
                    f"{width}x{height}+{size['X']}+{size['Y']}", shot], check=True)
    colours = subprocess.run(["identify", "-format", "%k", shot], capture_output=True, text=True, check=True)
    assert int(colours.stdout) > 20, "the screenshot shows an empty window"
    assert proc.poll() is None, "the program ended by itself"
    print(f"main window {width}x{height}, screenshot {shot}")
finally:
    proc.terminate()
    proc.wait(timeout=10)
