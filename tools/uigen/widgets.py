"""Widget builders shared by every screen the generator writes.

Each builder returns a plain scene object (a dict) in the scene-file format;
screens compose them. Sizes are canvas units of a 1920x1080 reference canvas
that matches the screen's height, so wider screens get more room at the
sides and everything anchored to an edge stays on it.
"""

REFERENCE = [1920, 1080]

# The house colours.
GOLD = "#FFDD23FF"
GOLD_SOFT = "#FFDD2366"
INK = "#0B0F1AFF"
CARD = "#121828FF"  # opaque: nothing behind a card shows through it
WHITE = "#FFFFFFFF"
GREY = "#8A93A8FF"
GREEN = "#2FBF71FF"
SLATE = "#5A6378FF"
DIM = "#000000B8"

FULL = dict(anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0], sizeDelta=[0, 0])

# Text alignments as the scene files number them.
UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT = 0, 1, 2
MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 3, 4, 5
LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT = 6, 7, 8


def node(name, components=None, children=None, active=None, **extra):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(anchor=(0.5, 0.5), size=(0, 0), pos=(0, 0), pivot=None, anchor_max=None):
    """A RectTransform anchored at one point, or stretched from anchor to
    anchor_max. The pivot defaults to the anchor point (the centre when
    stretched), so `pos` is measured from the edge the element hangs on."""
    if pivot is None:
        pivot = anchor if anchor_max is None else (0.5, 0.5)
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full_rect(inset=0):
    r = {"type": "RectTransform"}
    r.update(FULL)
    r["sizeDelta"] = [-2 * inset, -2 * inset]
    return r


def image(color=WHITE, sprite=None, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size=50, align=MIDDLE_CENTER, color=WHITE, bold=False, **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False}
    if bold:
        c["bold"] = True
    c.update(extra)
    return c


def canvas(name, order, children, active=None, extra_components=()):
    return node(name, [{"type": "Canvas", "referenceResolution": REFERENCE, "matchWidthOrHeight": 1,
                        "sortingOrder": order}, *extra_components], children, active=active)


def fill(name, color, inset=0, raycast=False):
    return node(name, [full_rect(inset), image(color, raycast=raycast)])


def label(name, value, r, **style):
    return node(name, [r, text(value, **style)])


def icon(name, sprite, r, color=WHITE, active=None):
    return node(name, [r, image(color, sprite=sprite, preserveAspect=True)], active=active)


def button(name, r, caption, calls, color=GREEN, caption_size=54, children=(), extra_components=()):
    """A coloured button with a centred caption; `calls` run on a click."""
    kids = [label("Label", caption, full_rect(), size=caption_size, bold=True)] if caption else []
    kids += list(children)
    return node(name, [r, image(color, raycast=True),
                       {"type": "Button", "onClick": {"calls": calls}}, *extra_components], kids)


def call(target, method, arg=None, component=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    return c


def card(size, children, pos=(0, 0), name="Card"):
    """The house panel: a gold rim, a dark fill and a gold accent along the top."""
    return node(name, [rect(size=size, pos=pos), image(GOLD_SOFT),
                       {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": True}],
                [fill("Fill", CARD, inset=3),
                 node("Accent", [rect(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -3),
                                      size=(-6, 10)), image(GOLD)]),
                 *children])


def appear_animator(path="Card", events=None):
    """A card that pops in, on unscaled time so it also plays while paused.
    `path` names the part that pops ("" for the animated object itself);
    `events` are calls at moments of the clip."""
    keys_scale = [{"time": 0, "value": [0.88, 0.88, 1, 0]}, {"time": 0.18, "value": [1.03, 1.03, 1, 0]},
                  {"time": 0.26, "value": [1, 1, 1, 0]}]
    keys_alpha = [{"time": 0, "value": [0, 0, 0, 0]}, {"time": 0.16, "value": [1, 0, 0, 0]}]
    clip = {"name": "appear", "tracks": [{"path": path, "property": "scale", "keys": keys_scale},
                                         {"path": path, "property": "opacity", "keys": keys_alpha}]}
    if events:
        clip["events"] = events
    return {"type": "Animator", "states": [{"name": "Appear", "clip": "appear"}], "clips": [clip],
            "ikPass": False, "unscaledTime": True}


def slider(name, r, on_change, value=0.5, lo=0.0, hi=1.0):
    """A horizontal slider: a track, a gold fill and a round handle."""
    return node(name, [r, image("#FFFFFF00", raycast=True),
                       {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
                        "onValueChanged": {"calls": on_change},
                        "fillRect": "./FillArea/Fill", "handleRect": "./HandleArea/Handle"}],
                [node("Track", [rect(anchor=(0, 0.5), anchor_max=(1, 0.5), pivot=(0.5, 0.5), size=(0, 18)),
                                image("#FFFFFF33")]),
                 node("FillArea", [rect(anchor=(0, 0.5), anchor_max=(1, 0.5), pivot=(0.5, 0.5), size=(0, 18))],
                      [node("Fill", [rect(anchor=(0, 0), anchor_max=(0.5, 1), pivot=(0, 0.5)), image(GOLD)])]),
                 node("HandleArea", [full_rect()],
                      [node("Handle", [rect(anchor=(0.5, 0), anchor_max=(0.5, 1), pivot=(0.5, 0.5),
                                            size=(56, 0)),
                                       image(WHITE, sprite="button_circle", preserveAspect=True)])])])
