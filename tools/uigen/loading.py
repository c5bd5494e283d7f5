"""The loading screen: title, bar, tip and version. One prefab serves the
splash, the menu and the level; each scene says what it loads and how fast."""
from widgets import (GOLD, GREY, INK, LOWER_RIGHT, MIDDLE_CENTER, WHITE, canvas, fill, full_rect, image,
                     label, node, rect)
from tips import TIPS

# Frames of a bar run = 90 / (0.02 x fillSpeed): 30 gives two and a half
# seconds at 60 frames a second, enough to read the tips.
LEVEL_FILL_SPEED = 30


def loading_screen(name="LoadingCanvas", active=False, load_scene=True, scene_to_load="", fill_speed=LEVEL_FILL_SPEED,
                   title="LIGHTFINGERS", subtitle="Loading..."):
    loading = {"type": "Loading", "loadingSlider": "./Bar/Fill", "versionTxt": "./Version", "instructText": "./Tip",
               "loadScene": load_scene, "SceneToLoad": scene_to_load, "fillSpeed": fill_speed,
               "instructions": TIPS}
    # Everything stays above the bottom 375 units, where the medium
    # rectangle banner stands at the bottom left while a level loads.
    return canvas(name, 100, [
        fill("Background", INK, raycast=True),
        label("Title", title, rect(size=(1300, 200), pos=(0, 280)), size=140, color=GOLD, bold=True),
        label("Subtitle", subtitle, rect(size=(1200, 90), pos=(0, 140)), size=54, color=WHITE),
        node("Bar", [rect(size=(1000, 40), pos=(0, 40)), image("#FFFFFF26")],
             [node("Fill", [full_rect(4), image(GOLD, fillMethod=1, fillAmount=0)])]),
        label("Tip", "", rect(size=(1300, 150), pos=(0, -90)), size=44, align=MIDDLE_CENTER, wrap=True),
        label("Version", "", rect(anchor=(1, 0), pivot=(1, 0), size=(400, 60), pos=(-40, 30)), size=34,
              align=LOWER_RIGHT, color=GREY),
    ], active=active, extra_components=[loading])


def loading_instance(name, scene_to_load, active=False, fill_speed=None, children=()):
    """The loading screen prefab placed in a scene, loading `scene_to_load`."""
    loading = {"type": "Loading", "loadScene": True, "SceneToLoad": scene_to_load}
    if fill_speed is not None:
        loading["fillSpeed"] = fill_speed
    o = {"name": name, "prefab": "LoadingScreen", "active": active, "components": [loading]}
    if children:
        o["children"] = list(children)
    return o
