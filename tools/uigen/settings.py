"""The settings panel: music, effects and look sensitivity on sliders with
their value labels, the graphics options, and a Done button (Esc, the
pad's B and Start too).

The prefab's root carries the Settings component and stays active, so the
stored volume and sensitivity are applied when the scene starts; the panel
itself (SettingsCanvas) opens on demand."""
from widgets import (DIM, GOLD, MIDDLE_LEFT, MIDDLE_RIGHT, SLATE, appear_animator, button, call, canvas, card, slider,
                     fill, label, node, rect)

ROW_Y = [190, 70, -50]
OPTIONS = ["Low", "Medium", "High"]
SENSITIVITY_RANGE = (0.2, 4.0)


def slider_row(name, caption, y, on_change, lo=0.0, hi=1.0):
    return node(name, [rect(size=(960, 100), pos=(0, y))], [
        label("Caption", caption, rect(anchor=(0, 0.5), size=(300, 90), pos=(0, 0)), size=46, align=MIDDLE_LEFT),
        slider("Slider", rect(size=(440, 70), pos=(60, 0)), on_change, value=lo, lo=lo, hi=hi),
        label("Value", "", rect(anchor=(1, 0.5), size=(160, 90), pos=(0, 0)), size=46, align=MIDDLE_RIGHT,
              bold=True, color=GOLD),
    ])


def option_button(index, caption):
    x = (index - 1) * 250
    marker = node("Marker", [rect(anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0), size=(-24, 10), pos=(0, 10)),
                             {"type": "Image", "color": GOLD, "raycastTarget": False}], active=False)
    return button(caption, rect(size=(230, 96), pos=(x, 0)), caption, [call("../../../../..", "SetQuality", index)],
                  color=SLATE, caption_size=42, children=[marker])


def settings_panel():
    settings = {"type": "Settings",
                "musicSlider": "./SettingsCanvas/Card/Music/Slider", "musicTxt": "./SettingsCanvas/Card/Music/Value",
                "sfxSlider": "./SettingsCanvas/Card/Effects/Slider", "sfxTxt": "./SettingsCanvas/Card/Effects/Value",
                "sensitivitySlider": "./SettingsCanvas/Card/Sensitivity/Slider",
                "sensTxt": "./SettingsCanvas/Card/Sensitivity/Value",
                "graphicImages": [f"./SettingsCanvas/Card/Graphics/Options/{o}/Marker" for o in OPTIONS]}
    owner = "../../../.."  # from a row's slider up to the prefab's root
    rows = [
        slider_row("Music", "Music", ROW_Y[0], [call(owner, "SetMusic")]),
        slider_row("Effects", "Effects", ROW_Y[1], [call(owner, "SetSFX")]),
        slider_row("Sensitivity", "Look speed", ROW_Y[2], [call(owner, "SetSensitivity")], *SENSITIVITY_RANGE),
        node("Graphics", [rect(size=(960, 110), pos=(0, -180))], [
            label("Caption", "Graphics", rect(anchor=(0, 0.5), size=(220, 90)), size=46, align=MIDDLE_LEFT),
            node("Options", [rect(size=(740, 110), pos=(110, 0))],
                 [option_button(i, o) for i, o in enumerate(OPTIONS)]),
        ]),
        button("DoneButton", rect(anchor=(0.5, 0), pivot=(0.5, 0), size=(420, 120), pos=(0, 50)), "Done",
               [call("../..", "Hide")], extra_components=[{"type": "ActionButton", "action": "Pause"}]),
        # Shows the consent form again, to change the first run's answer.
        button("PrivacyButton", rect(anchor=(1, 0), pivot=(1, 0), size=(250, 90), pos=(-40, 65)), "Privacy",
               [call("../../..", "Show")], color=SLATE, caption_size=40),
        # Anti-aliasing: the window is made with it, so it applies at the next start.
        button("EdgesButton", rect(anchor=(0, 0), pivot=(0, 0), size=(250, 90), pos=(40, 65)), "Edges",
               [call("../EdgesButton", "Next")], color=SLATE, caption_size=26,
               extra_components=[{"type": "EdgeSmoothingOption", "caption": "./Label"}]),
    ]
    panel = canvas("SettingsCanvas", 30, [
        fill("Dim", DIM, raycast=True),
        card((1160, 820), [label("Title", "Settings", rect(anchor=(0.5, 1), pivot=(0.5, 1), size=(800, 110),
                                                            pos=(0, -40)), size=80, bold=True), *rows]),
    ], active=False, extra_components=[appear_animator(), {"type": "PanelToggle"},
                                       # keys and pads reach the sliders and buttons; Esc and B are Done
                                       {"type": "FocusPanel", "cancelButton": "./Card/DoneButton"},
                                       # the pause's medium rectangle would cover the panel's left side
                                       {"type": "SettingsOverPause"}])
    return node("Settings", [settings, {"type": "PrivacyOptions"}], [panel])
