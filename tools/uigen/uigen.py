#!/usr/bin/env python3
"""Writes the game's menus and screens as scene data:

  content/prefabs/LoadingScreen.json   the loading screen (splash, menu, level)
  content/prefabs/SettingsPanel.json   the settings panel (menu and pause panel)
  content/scenes/Splash.json           the first scene: the splash loads the menu
  content/scenes/Menu.json             the main menu

The widgets are built from the shared builders in widgets.py, so every
screen has the same look. Re-run after editing:  python3 tools/uigen/uigen.py
The output is ordinary scene data; designers may also edit it directly.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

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


def write(relative, data, out_root):
    path = os.path.join(out_root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", relative)


def main():
    out_root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")
    write("prefabs/LoadingScreen.json", loading_screen(), out_root)
    write("prefabs/SettingsPanel.json", settings_panel(), out_root)
    write("scenes/Splash.json", splash_scene(), out_root)
    write("scenes/Menu.json", menu_scene(), out_root)


if __name__ == "__main__":
    main()
