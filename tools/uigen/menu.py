"""The main menu: the title, the cash balance, one card per building (its
picture, its name, a star per level done, a padlock while locked), the
settings button, the menu music, the settings panel and the loading screen
into the level."""
from loading import loading_instance
from widgets import (CARD, GOLD, GOLD_SOFT, GREY, INK, MIDDLE_LEFT, WHITE, button, call, canvas, fill, full_rect, icon,
                     image, label, node, rect)

# One card per mode of the level, in the level manager's order.
BUILDINGS = [
    {"name": "The Flat", "sprite": "building_flat", "sky": "#1D2B4AFF", "glow": "#FFC75AFF",
     "glow_box": (153, 194, 0, -25)},
    {"name": "The Jewellery Shop", "sprite": "building_shop", "sky": "#2B1D45FF", "glow": "#8FE3FFFF",
     "glow_box": (180, 117, -9, -45)},
    {"name": "The Bank", "sprite": "building_bank", "sky": "#14303AFF", "glow": "#FFE9A8FF",
     "glow_box": (189, 108, 0, -22)},
]
# Stars per card: a level of the mode done lights one. The upgrade rule
# stops each building's progress at its fourth level, so three stars are
# the most a building can earn.
STARS = 3
# Three cards fit the narrowest landscape screen (4:3 is 1440 units wide).
CARD_SIZE = (420, 560)
CARD_GAP = 460


def stars():
    slots = []
    for k in range(STARS):
        x = (k - (STARS - 1) / 2) * 96
        slots.append(node(f"Star{k}", [rect(size=(84, 84), pos=(x, 0)), image("#FFFFFF2E", sprite="star")],
                          [icon("Lit", "star", full_rect(), color=GOLD, active=False)]))
    return node("Markers", [rect(anchor=(0.5, 0), pivot=(0.5, 0), size=(400, 90), pos=(0, 40))], slots)


def mode_card(index, b):
    x = (index - 1) * CARD_GAP
    w, h, gx, gy = b["glow_box"]
    picture = node("Picture", [rect(anchor=(0.5, 1), pivot=(0.5, 1), size=(380, 300), pos=(0, -20)),
                               image(b["sky"])], [
        node("Glow", [rect(size=(w, h), pos=(gx, gy)), image(b["glow"])]),
        icon("Building", b["sprite"], rect(size=(270, 270), pos=(0, -8)), color="#0E1322FF"),
    ])
    lock = node("Lock", [full_rect(), image("#05070DB3")], [
        icon("Padlock", "lock", rect(size=(130, 130), pos=(0, 120)), color=WHITE),
        label("Caption", "Locked", rect(size=(400, 70), pos=(0, 20)), size=44, bold=True),
    ], active=False)
    return button(f"Mode{index}", rect(size=CARD_SIZE, pos=(x, -120)), None,
                  [call("Menu", "SetMode", index)], color=CARD,
                  children=[picture, stars(),
                            label("Name", b["name"], rect(anchor=(0.5, 0), pivot=(0.5, 0), size=(400, 80),
                                                          pos=(0, 140)), size=36, bold=True),
                            lock],
                  extra_components=[{"type": "ModeLock", "lock": "./Lock"}])


def top_bar():
    cash = node("Cash", [rect(anchor=(0, 1), pivot=(0, 1), size=(420, 110), pos=(50, -40)), image(GOLD_SOFT)], [
        fill("Fill", CARD, inset=3),
        icon("Icon", "cash", rect(anchor=(0, 0.5), pivot=(0, 0.5), size=(90, 90), pos=(20, 0)), color="#5BD38AFF"),
        label("Value", "0", rect(anchor=(0, 0.5), pivot=(0, 0.5), size=(290, 90), pos=(125, 0)), size=58,
              align=MIDDLE_LEFT, bold=True),
    ])
    # The top-right corner is the simple banner's (480 x 75 units): the gear
    # stands to its left.
    gear = button("SettingsButton", rect(anchor=(1, 1), pivot=(1, 1), size=(110, 110), pos=(-520, -40)), None,
                  [call("Settings/SettingsCanvas", "Show")], color=CARD,
                  children=[icon("Icon", "gear", rect(size=(80, 80)), color=WHITE)])
    return [cash, gear]


def menu_scene():
    modes = [f"MenuCanvas/Modes/Mode{i}" for i in range(len(BUILDINGS))]
    manager = {"type": "MenuManager", "loadingCanvas": "Loading", "cashText": "MenuCanvas/Cash/Value",
               "modes": modes}
    menu_canvas = canvas("MenuCanvas", 0, [
        fill("Background", INK),
        node("Vignette", [full_rect(), image("#000000CC", sprite="vignette")]),
        # Below the top bar, so it clears the cash and the gear on the narrowest screens.
        label("Title", "LIGHTFINGERS", rect(anchor=(0.5, 1), pivot=(0.5, 1), size=(1300, 140), pos=(0, -160)),
              size=110, color=GOLD, bold=True),
        label("Tagline", "Choose your next job", rect(anchor=(0.5, 1), pivot=(0.5, 1), size=(1000, 60),
                                                     pos=(0, -300)), size=44, color=GREY),
        *top_bar(),
        node("Modes", [full_rect()], [mode_card(i, b) for i, b in enumerate(BUILDINGS)]),
        label("Hint", "Win levels to earn stars and open the next building",
              rect(anchor=(0.5, 0), pivot=(0.5, 0), size=(1300, 60), pos=(0, 40)), size=38, color=GREY),
    ], extra_components=[{"type": "FocusPanel", "defaultButton": "./Modes/Mode0"}])  # keys and pads pick a card
    audio = node("Audio", [{"type": "SFX", "normal_music": "music_menu", "click_clip": "click"}], [
        node("Music", [{"type": "AudioSource", "clip": "music_menu", "loop": True, "playOnAwake": True,
                        "volume": 0.5}]),
        node("Effects", [{"type": "AudioSource", "volume": 1.0}]),
    ])
    return {"objects": [
        node("Menu", [manager]),
        menu_canvas,
        {"name": "Settings", "prefab": "SettingsPanel"},
        loading_instance("Loading", "Level"),
        audio,
    ]}
