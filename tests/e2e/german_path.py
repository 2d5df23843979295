"""Quibbet for a German-speaking person: under LANG=de_DE.UTF-8 the menus,
the tool bar and the settings window answer to their German names. Called
from user_path.py after the English path has quit, so this launch is the only
Quibbet running."""

import os

from e2e_desktop import check, find, find_all, key, log, press, wait_for

MENUS = {
    "Datei": ["Bild öffnen …", "Neu aus Zwischenablage", "Exportordner ändern …",
              "Einstellungen …", "Fenster schließen", "Quibbet beenden"],
    "Bearbeiten": ["Rückgängig", "Wiederholen", "Ausschneiden", "Kopieren", "Einfügen",
                   "Alles auswählen", "Nur Bild kopieren", "Löschen", "Duplizieren"],
    "Ansicht": ["Vergrößern", "Verkleinern", "Einpassen", "Originalgröße (100\u202f%)"],
    "Werkzeuge": ["Auswahl (Alt+X)", "Pfeil (Alt+A)", "Unschärfe (Alt+B)", "Rechteck (Alt+S)"],
    "Hilfe": ["Datenschutzerklärung", "Tastenkürzel", "Über Quibbet"],
}
TOOLS = ["Auswahl", "Pfeil", "Linie", "Unschärfe", "Text", "Rechteck", "Ellipse", "Sticker"]
OUTPUT = ["In Zwischenablage kopieren", "Weitere Kopieroptionen"]
SETTINGS_TABS = ["Allgemein", "Datenschutz"]


def launch_in_german(run, *arguments):
    """A launch whose environment says German the way a desktop does: LANG,
    with nothing (LC_ALL, LC_MESSAGES, LANGUAGE) saying otherwise."""
    saved = dict(os.environ)
    for name in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
        os.environ.pop(name, None)
    os.environ["LANG"] = "de_DE.UTF-8"
    try:
        return run.launch("german", *arguments)
    finally:
        os.environ.clear()
        os.environ.update(saved)


def named(root, name, role=None):
    """The first node so named, shown or not: closed menus keep their items."""
    nodes = find_all(root, role, name, showing=False)
    return nodes[0] if nodes else None


def menus_and_tool_bar(run, focus_window, window_of):
    app = launch_in_german(run, run.shot)
    app.tree()
    window_of(app, "shot.png \u2014 Quibbet")
    for tool in TOOLS + OUTPUT:
        app.control("push button", tool, timeout=15)
    bar = wait_for("the German menu bar", lambda: named(app.tree(), "Datei"), timeout=15)
    root = app.tree()
    for menu, items in MENUS.items():
        check(find(root, None, menu) is not None, "no menu %r in the menu bar" % menu)
        for item in items:
            check(named(root, item) is not None, "no item %r in the menu %r" % (item, menu))
    # The menu opens as a person opens it, and shows its German items.
    press(bar)
    wait_for("the Datei menu to open", lambda: find(app.tree(), None, "Bild öffnen …"), 5)
    run.shots.take("german-file-menu")
    key("Escape")
    run.shots.take("german-editor")
    focus_window(app)
    key("ctrl+comma")
    for tab in SETTINGS_TABS:
        app.control("page tab", tab, timeout=10)
    run.shots.take("german-settings")
    key("Escape")
    focus_window(app)
    key("ctrl+q")
    status = app.wait_exit()
    check(status == 0, "quitting the German launch ended with status %s" % status)
    log("German path: the menus, the tool bar and the settings tabs carry their German names")
