#!/usr/bin/python3
"""`cmake --install` into a staging folder lays out exactly the program, its language file, its menu entry, its
icons, its AppStream metadata, its manual page and its D-Bus interface's description, and each passes Debian's own checks: desktop-file-validate,
appstreamcli (offline), and man/groff without a warning. The installed files agree with each other: the
entry starts the installed binary and names the installed icon, the metadata's release is the binary's
version, and the manual page documents every option the binary lists in its help."""
import os
import re
import struct
import subprocess
import sys
import tempfile
from xml.etree import ElementTree

build, version = sys.argv[1], sys.argv[2]
APP_ID = "org.skarpo.Skarpo"
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
EXPECTED = {
    "usr/bin/skarpo",
    "usr/share/skarpo/skarpolanguage.ini",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "usr/share/man/man1/skarpo.1",
    "usr/share/dbus-1/interfaces/org.skarpo.Skarpo1.xml",
} | {f"usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in SIZES}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


root = tempfile.mkdtemp(prefix="staging.")
install = run("cmake", "--install", build, "--prefix", "/usr", env=dict(os.environ, DESTDIR=root))
if install.returncode != 0:
    sys.exit(f"cmake --install failed:\n{install.stdout}{install.stderr}")

found = set()
for folder, _, files in os.walk(root):
    found |= {os.path.relpath(os.path.join(folder, f), root) for f in files}
check(found == EXPECTED, f"installed files differ: missing {sorted(EXPECTED - found)}, extra {sorted(found - EXPECTED)}")
if failures:
    sys.exit("\n".join(failures))
usr = os.path.join(root, "usr")
binary = os.path.join(usr, "bin", "skarpo")
check(os.access(binary, os.X_OK), "the installed program is not executable")

# Each PNG is drawn at the size its folder names.
for n in SIZES:
    with open(os.path.join(usr, f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png"), "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", f"the {n}x{n} icon is not a PNG")
    check(struct.unpack(">II", head[16:24]) == (n, n), f"the {n}x{n} icon is {struct.unpack('>II', head[16:24])}")

desktop = os.path.join(usr, "share/applications", f"{APP_ID}.desktop")
validate = run("desktop-file-validate", desktop)
check(validate.returncode == 0 and not validate.stdout.strip(), f"desktop-file-validate: {validate.stdout}{validate.stderr}")
interface = ElementTree.parse(os.path.join(usr, "share/dbus-1/interfaces/org.skarpo.Skarpo1.xml")).getroot()
check([i.get("name") for i in interface.iter("interface")] == ["org.skarpo.Skarpo1"],
      "the interface file does not describe org.skarpo.Skarpo1 alone")

entry = dict(line.rstrip("\n").split("=", 1) for line in open(desktop, encoding="utf-8") if "=" in line)
check(entry.get("Exec", "").split()[0] == "skarpo", f"the entry starts {entry.get('Exec')!r}")
check("Network;" in entry.get("Categories", ""), f"the entry's categories: {entry.get('Categories')!r}")
check(entry.get("Icon") == APP_ID, f"the entry's icon: {entry.get('Icon')!r}")

metainfo = os.path.join(usr, "share/metainfo", f"{APP_ID}.metainfo.xml")
for command in (["appstreamcli", "validate", "--no-net", metainfo],
                ["appstreamcli", "validate-tree", "--no-net", root]):
    result = run(*command)
    check(result.returncode == 0, f"{' '.join(command[:2])}: {result.stdout}{result.stderr}")
text = open(metainfo, encoding="utf-8").read()
releases = re.findall(r'<release version="([^"]+)"', text)
check(releases[:1] == [version], f"the newest release in the metadata is {releases[:1]}, the program's version {version}")

answer = run(binary, "--version", timeout=30)
check(answer.returncode == 0 and answer.stdout == f"skarpo {version}\n", f"the installed --version: {answer.stdout!r}")

manual = os.path.join(usr, "share/man/man1/skarpo.1")
env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
for command in (["man", "--warnings", "-l", manual], ["groff", "-man", "-ww", "-z", manual]):
    result = run(*command, env=env)
    check(result.returncode == 0 and not result.stderr.strip(), f"{command[0]} warns: {result.stderr}")
page = run("man", "-l", manual, env=env).stdout
for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "ENVIRONMENT", "SEE ALSO"):
    check(re.search(rf"^{section}$", page, re.M), f"the manual page has no {section} section")
check(f"Skarpo {version}" in page, "the manual page does not carry the program's version")
listed = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", run(binary, "--help", timeout=30).stdout))
check({"-h", "--help", "-v", "--version"} <= listed, f"the help lists {sorted(listed)}")
for option in listed:
    check(option in page, f"the manual page does not document {option}")

if failures:
    sys.exit("\n".join(failures))
print(f"{len(found)} files laid out under {root}/usr, all valid and consistent")
