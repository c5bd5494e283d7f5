#!/usr/bin/env python3
"""Writes the game's menus and screens as scene data:

  content/prefabs/HUD.json             the level's HUD, controls and panels
  content/prefabs/LoadingScreen.json   the loading screen (splash, menu, level)
  content/prefabs/SettingsPanel.json   the settings panel (menu and pause panel)
  content/scenes/Splash.json           the first scene: the splash loads the menu
  content/scenes/Menu.json             the main menu

The widgets are built from the shared builders in widgets.py, so every
screen has the same look. Re-run after editing:  python3 tools/uigen/uigen.py
`--check` writes nothing and fails, naming each file, when a checked-in
file is not what the generator writes (the test suite runs it), so an edit
made straight to a generated file is caught before it is overwritten.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from hud import hud  # noqa: E402
from loading import loading_instance, loading_screen  # noqa: E402
from menu import menu_scene  # noqa: E402
from settings import settings_panel  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The splash is on screen only as long as it takes to be seen: 90 / (0.02 x 450)
# is ten frames.
SPLASH_FILL_SPEED = 450


def splash_scene():
    tagline = {"name": "Subtitle", "components": [{"type": "Text", "text": "A heist in three buildings"}]}
    # The ad manager and analytics start here and stay for the whole run.
    return {"objects": [{"name": "Ads", "prefab": "Ads"},
                        loading_instance("Splash", "Menu", active=True, fill_speed=SPLASH_FILL_SPEED,
                                         children=[tagline])]}


def render(data):
    return json.dumps(data, indent=1) + "\n"


def outputs():
    return [("prefabs/HUD.json", hud()),
            ("prefabs/LoadingScreen.json", loading_screen()),
            ("prefabs/SettingsPanel.json", settings_panel()),
            ("scenes/Splash.json", splash_scene()),
            ("scenes/Menu.json", menu_scene())]


def write(relative, data, out_root):
    path = os.path.join(out_root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(render(data))
    print("wrote", relative)


def check(out_root):
    stale = []
    for relative, data in outputs():
        path = os.path.join(out_root, relative)
        try:
            with open(path) as f:
                current = f.read()
        except OSError as e:
            stale.append(f"{relative}: cannot be read ({e.strerror})")
            continue
        if current != render(data):
            stale.append(f"{relative}: differs from what tools/uigen writes")
    for line in stale:
        print(line, file=sys.stderr)
    if stale:
        print("edit the generator in tools/uigen and re-run python3 tools/uigen/uigen.py", file=sys.stderr)
        return 1
    print("generated UI files are up to date")
    return 0


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    out_root = args[0] if args else os.path.join(ROOT, "content")
    if "--check" in sys.argv[1:]:
        return check(out_root)
    for relative, data in outputs():
        write(relative, data, out_root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
