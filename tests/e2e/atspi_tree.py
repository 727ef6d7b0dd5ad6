"""The real program's windows and message boxes as the accessibility bus shows them (the program must run with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)."""
import pyatspi

from desktop import click, wait_for


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def nodes(node):
    """`node` and everything below it; parts that vanish while walked are left out."""
    try:
        yield node
        for child in node:
            yield from nodes(child)
    except Exception:
        return


def find(app, role, name_starts):
    for node in nodes(app):
        try:
            if node.getRoleName() == role and node.name.startswith(name_starts):
                return node
        except Exception:
            pass
    return None


def box_text(app, title="Skarpo"):
    """The texts of the open box with this title, joined; None while there is none."""
    box = find(app, "alert", title)
    if box is None:
        return None
    return "\n".join(n.name for n in nodes(box) if n is not box and n.getRoleName() == "label" and n.name)


def press(node):
    """Clicks the middle of a control: a button that opens a box would hold an accessibility action's reply
    until the box closes."""
    point = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    click(point.x + point.width // 2, point.y + point.height // 2)


def middle(pid, role, name_starts):
    """The middle of a control of the program's windows, on the screen, found by its role and name; waits for it
    to be there."""
    def found():
        app = application(pid)
        node = find(app, role, name_starts) if app is not None else None
        if node is None:
            return None
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x + e.width // 2, e.y + e.height // 2) if e.width > 0 and e.height > 0 else None
    return wait_for(f"the {role} {name_starts!r}", found)


def close_box(app, title):
    box = find(app, "alert", title)
    press(next(n for n in nodes(box) if n.getRoleName() == "push button"))
    wait_for(f"the box {title} to close", lambda: find(app, "alert", title) is None)


def toggle(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Toggle"))


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)
