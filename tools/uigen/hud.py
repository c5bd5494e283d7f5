"""The level's HUD: the play overlay (tally, crosshair, player state, lives,
stamina, inventory, alarm), the on-screen controls with the first-play
hints, and the panels (start, offers, pause, end screens, ad notices),
with the settings panel and the level's loading screen.

Object names and paths are what the game, its tests and its input
scripts address (e.g. HUD/PanelsCanvas/StartCanvas/Card/StartButton):
rename nothing here without them."""
from widgets import (DIM, GOLD, GREEN, LOWER_LEFT, LOWER_RIGHT, MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT, SLATE, WHITE,
                     appear_animator, button, call, canvas, card, fill, full_rect, icon, image, label, node, rect,
                     text)

BACKING = "#0A0E1873"   # the dark disc behind round controls
CONTROL = "#FFFFFFD9"   # round controls and their captions
MUTED = "#AEB6C8FF"     # captions of the end screens' rows
BODY = "#DDE3F0FF"      # body text on cards
PANEL_DIM = "#000000A6"
ROOT = "../../../.."    # from a card's button up to the HUD


# ---- small builders -----------------------------------------------------------

def keys(*pairs):
    return [{"time": t, "value": list(v)} for t, v in pairs]


def op(a):
    return [a, 0, 0, 0]


def sc(s):
    return [s, s, 1, 0]


def track(path, prop, *pairs):
    return {"path": path, "property": prop, "keys": keys(*pairs)}


def clip(name, *tracks, events=None):
    c = {"name": name, "tracks": list(tracks)}
    if events:
        c["events"] = events
    return c


def animator(states, clips, default=None, parameters=None, transitions=None, unscaled=False):
    a = {"type": "Animator", "states": states, "clips": clips, "ikPass": False}
    if default:
        a["defaultState"] = default
    if parameters:
        a["parameters"] = [{"name": p, "type": 0} for p in parameters]
    if transitions:
        a["transitions"] = transitions
    if unscaled:
        a["unscaledTime"] = True
    return a


def state(name, clip_name=None, loop=False):
    s = {"name": name}
    if clip_name:
        s["clip"] = clip_name
    if loop:
        s["loop"] = True
    return s


def on_bool(to, parameter, value, source="any"):
    return {"from": source, "to": to, "conditions": [{"parameter": parameter, "value": value}]}


def group(alpha):
    return {"type": "CanvasGroup", "alpha": alpha, "blocksRaycasts": False}


def stretch_top(pos_y, height, inset=0):
    """A strip across the top of its parent, `pos_y` down from the edge."""
    return rect(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, pos_y), size=(-inset, height))


def event(at, *calls):
    return {"time": at, "event": {"calls": list(calls)}}


# ---- play overlay -------------------------------------------------------------

def damage_effect():
    damage = clip("damage", track("Effects/Flash", "opacity", (0, op(0)), (0.05, op(1)), (0.35, op(0))))
    dead = clip("dead",
                track("Effects/Flash", "opacity", (0, op(0)), (0.6, op(1))),
                track("DeathText", "active", (0, op(1))),
                track("DeathText", "scale", (0, sc(1.6)), (0.35, sc(1))),
                track("DeathText", "opacity", (0, op(0)), (0.35, op(1))))
    anim = animator([state("Idle"), state("Damage", "damage"), state("Dead", "dead")], [damage, dead],
                    default="Idle", parameters=["isPlayerDead"])
    anim["transitions"] = [{"from": "Damage", "to": "Dead", "conditions": [{"parameter": "isPlayerDead",
                                                                          "value": True}],
                            "hasExitTime": True, "exitTime": 0.3}]
    effects = node("Effects", [full_rect()], [
        node("Overlay", [full_rect(), image("#FFFFFF00", sprite="vignette_red")]),
        node("Flash", [full_rect(), image("#C0000066"), group(0)]),
    ])
    # Child 1 is the death text: the HUD finds it there.
    death_text = label("DeathText", "", rect(size=(1400, 200), pos=(0, 60)), size=100, bold=True)
    death_text["active"] = False
    return node("DamageEffect", [full_rect(), {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False}, anim],
                [effects, death_text])


def crosshair():
    def grow(start, end, c_start, c_end):
        return [track("Ring", "scale", (0, sc(start)), (0.12, sc(end))),
                track("RingOutline", "scale", (0, sc(start)), (0.12, sc(end))),
                track("Ring", "color", (0, c_start), (0.12, c_end))]
    rest, lit = [1, 1, 1, 0.8], [1, 0.87, 0.14, 1]
    anim = animator([state("NoAim", "noAim"), state("Aim", "aim")],
                    [clip("noAim", *grow(1.45, 1, lit, rest)), clip("aim", *grow(1, 1.45, rest, lit))],
                    default="NoAim")
    ring_fill = node("CrosshairFill", [rect(size=(120, 120))], [
        node("Track", [full_rect(), image("#00000059", sprite="ring")]),
        node("Fill", [full_rect(), image(GOLD, sprite="ring", fillMethod=3, fillAmount=0, fillStartAngle=0,
                                         fillClockwise=True)]),
    ], active=False)
    return node("Crosshair", [rect(size=(64, 64)), anim], [
        node("RingOutline", [rect(size=(44, 44)), image("#000000A6", sprite="crosshair_ring_outline")]),
        node("Ring", [rect(size=(44, 44)), image("#FFFFFFCC", sprite="crosshair_ring")]),
        node("DotOutline", [rect(size=(17, 17)), image("#000000A6", sprite="circle")]),
        node("Dot", [rect(size=(10, 10)), image("#FFFFFFE6", sprite="crosshair_dot")]),
        ring_fill,
    ])


def player_state():
    hide = clip("hide", track("", "opacity", (0, op(1)), (0.25, op(0))))
    show = clip("show", track("", "opacity", (0, op(0)), (0.12, op(1))), track("", "scale", (0, sc(1.3)), (0.15, sc(1))))
    anim = animator([state("Hidden", "hide"), state("Shown", "show")], [hide, show], default="Hidden",
                    parameters=["Show"], transitions=[on_bool("Shown", "Show", True), on_bool("Hidden", "Show", False)])
    return node("PlayerState", [rect(size=(760, 90), pos=(0, 170)), text("", size=60, bold=True), group(0), anim])


def top_bar():
    # 480 wide: on the narrowest screen (4:3, 1440 units) it ends where the
    # simple banner in the top-right corner begins.
    return node("TopBar", [rect(anchor=(0.5, 1), size=(480, 96), pos=(0, -24)), image("#0A0E18E0")], [
        icon("CashIcon", "cash", rect(anchor=(0, 0.5), pivot=(0.5, 0.5), size=(68, 68), pos=(56, 0))),
        label("Tally", "0 / <color=#FFDD23>0</color>",
              rect(anchor=(0, 0), anchor_max=(1, 1), pos=(44, 0), size=(-112, 0)), size=42, bold=True),
    ])


def add_cash():
    idle = clip("idle", track("", "opacity", (0, op(0))))
    add = clip("add",
               track("", "opacity", (0, op(0)), (0.06, op(1)), (0.7, op(1)), (1.0, op(0))),
               track("", "position", (0, [0, -170, 0, 0]), (0.25, [0, -132, 0, 0]), (1.0, [0, -118, 0, 0])),
               track("", "scale", (0, sc(1.5)), (0.18, sc(1))))
    return node("AddCash", [rect(anchor=(0.5, 1), size=(500, 72), pos=(0, -132)),
                            text("", size=54, color="#7CFF6BFF", bold=True), group(0),
                            animator([state("Idle", "idle"), state("Add", "add")], [idle, add], default="Idle")])


LIVES = 3


def player_stats():
    # Child k of Lives is the icon that goes when k lives are left.
    lives = node("Lives", [rect(anchor=(0, 1), size=(240, 72), pos=(40, -36))], [
        node(f"Life{k}", [rect(anchor=(0, 0.5), size=(68, 68), pos=(84 * k, 0)),
                          image("#FF4D5AFF", sprite="life", preserveAspect=True)]) for k in range(LIVES)])
    bar = node("Bar", [rect(anchor=(0, 0.5), size=(452, 26)), image(WHITE)])
    stamina = node("StaminaBar", [rect(anchor=(0.5, 0), size=(460, 34), pos=(0, 56)), image(WHITE)],
                   [node("Back", [full_rect(4), image("#0A0E18E6")], [bar])], active=False)
    return node("PlayerStats", [full_rect()], [lives, stamina])


TOOL_SLOTS = 4


def inventory():
    def slot(k):
        return node(f"Slot{k}", [rect(anchor=(0, 0.5), size=(86, 86))], [
            node("Frame", [full_rect(), image("#0B1020A6", sprite="circle")]),
            node("Icon", [rect(size=(128, 128), pos=(0, 4)), image(WHITE, preserveAspect=True)],
                 scale=[0.54, 0.54, 1]),
            label("Count", "x1", rect(anchor=(1, 0), size=(70, 44), pos=(4, -6)), size=34, align=LOWER_RIGHT,
                  color=GOLD, bold=True),
        ], active=False)
    return node("Inventory", [rect(anchor=(0, 1), size=(372, 100), pos=(40, -124)),
                              {"type": "Inventory", "emptyText": "./EmptyText", "itemsContainer": "./Slots",
                               "itemAddPopImg": "../ToolPop", "itemAddPopAnim": "../ToolPop"}], [
        # On a dark pill, so it reads over white marble as over a dark floor.
        node("EmptyText", [rect(anchor=(0, 0.5), size=(176, 56), pos=(0, 0)), image(BACKING, sprite="panel")], [
            label("Label", "No tools", full_rect(), size=34, color="#FFFFFFB3"),
        ]),
        node("Slots", [full_rect(), {"type": "HorizontalLayoutGroup", "spacing": 8, "paddingLeft": 0}],
             [slot(k) for k in range(TOOL_SLOTS)]),
    ])


def tool_pop():
    idle = clip("idle", track("", "opacity", (0, op(0))))
    add = clip("add",
               track("", "opacity", (0, op(0)), (0.08, op(1)), (0.7, op(1)), (1.0, op(0))),
               track("", "scale", (0, sc(1.6)), (0.2, sc(1))),
               track("", "color", (0, [1, 1, 1, 1])),
               track("", "position", (0, [0, 150, 0, 0]), (1.0, [0, 190, 0, 0])))
    rem = clip("rem",
               track("", "opacity", (0, op(1)), (0.6, op(1)), (1.0, op(0))),
               track("", "scale", (0, sc(1)), (1.0, sc(0.6))),
               track("", "color", (0, [1, 0.42, 0.42, 1])),
               track("", "position", (0, [0, 190, 0, 0]), (1.0, [0, 130, 0, 0])))
    anim = animator([state("Idle", "idle"), state("Add", "add"), state("Rem", "rem")], [idle, add, rem],
                    default="Idle")
    return node("ToolPop", [rect(size=(128, 128), pos=(0, 150)), image(WHITE, preserveAspect=True), group(0), anim])


ALARM_RINGS = 5
ALARM_RING_WIDTH = 24.0


def alert_canvas():
    def banner_text(on_siren):
        return [track("Banner/Siren", "active", (0, op(1 if on_siren else 0))),
                track("Banner/Searching", "active", (0, op(0 if on_siren else 1)))]
    siren = clip("siren", track("Glow", "opacity", (0, op(0.25)), (0.4, op(1)), (0.8, op(0.25))), *banner_text(True))
    searching = clip("searching", track("Glow", "opacity", (0, op(1)), (0.5, op(0.3))), *banner_text(False))
    anim = animator([state("Siren", "siren", loop=True), state("Searching", "searching")], [siren, searching],
                    default="Siren", parameters=["AlarmOn"],
                    transitions=[on_bool("Searching", "AlarmOn", True), on_bool("Siren", "AlarmOn", False)])
    # Nested translucent frames along the edges: the glow deepens towards them.
    glow = []
    for k in range(ALARM_RINGS):
        w = ALARM_RING_WIDTH * (k + 1)
        edges = [("Top", (0, 1), (1, 1), (0.5, 1), (0, w)), ("Bottom", (0, 0), (1, 0), (0.5, 0), (0, w)),
                 ("Left", (0, 0), (0, 1), (0, 0.5), (w, -2 * w)), ("Right", (1, 0), (1, 1), (1, 0.5), (w, -2 * w))]
        for name, lo, hi, pivot, size in edges:
            glow.append(node(f"{name}{k}", [rect(anchor=lo, anchor_max=hi, pivot=pivot, size=size),
                                            image("#FF1E1E1C")]))
    banner = node("Banner", [rect(anchor=(0.5, 1), size=(900, 84), pos=(0, -226)), image("#B01515E0")], [
        label("Siren", "ALARM! Guards are on their way", full_rect(), size=46, bold=True),
        label("Searching", "Guards are searching the area", full_rect(), size=46, bold=True),
    ])
    banner["children"][1]["active"] = False
    return node("AlertCanvas", [full_rect(), anim,
                                {"type": "AudioSource", "clip": "siren", "loop": True, "playOnAwake": False}],
                [node("Glow", [full_rect(), group(0.25)], glow), banner], active=False)


def hud_canvas():
    hidden = node("HiddenEffect", [full_rect(), image("#02100AC8", sprite="vignette")], active=False)
    return canvas("HUDCanvas", 0, [hidden, damage_effect(), crosshair(), player_state(), top_bar(), add_cash(),
                                   player_stats(), inventory(), tool_pop(), alert_canvas()])


# ---- on-screen controls ---------------------------------------------------------

def round_control(name, size, pos, sprite, caption):
    """A round touch control: its disc, an icon and a caption under it."""
    return node(name, [rect(anchor=(1, 0), size=(size, size), pos=pos),
                       image(CONTROL, sprite="button_circle", raycast=True),
                       {"type": "TouchButton", "controlName": name}], [
        node("Backing", [rect(size=(size * 0.9, size * 0.9)), image(BACKING, sprite="circle")]),
        icon("Icon", sprite, rect(size=(size * 0.44, size * 0.44), pos=(0, size * 0.1))),
        label("Label", caption, rect(anchor=(0.5, 0), size=(size, 28), pos=(0, size * 0.14)), size=22,
              color=CONTROL, bold=True),
    ])


def hint_label(r, value, size, align, keyboard, gamepad):
    return node("Label", [r, text(value, size=size, align=align, bold=True),
                          {"type": "DeviceText", "keyboardText": keyboard, "gamepadText": gamepad,
                           "touchText": value}])


def look_hint():
    x0, x1, y = -160, 160, -40
    swipe = clip("swipe",
                 track("Finger", "position", (0, [x0, y, 0, 0]), (0.9, [x1, y, 0, 0]), (1.3, [x1, y, 0, 0]),
                       (1.6, [x0, y, 0, 0])),
                 track("Finger", "opacity", (0, op(0)), (0.2, op(1)), (1.1, op(1)), (1.4, op(0))))
    return node("LookHint", [rect(anchor=(0.72, 0.5), pivot=(0.5, 0.5), size=(760, 380), pos=(0, 40)),
                             animator([state("Swipe", "swipe", loop=True)], [swipe])], [
        node("Back", [full_rect(), image("#0A0E1899", sprite="panel")]),
        node("Finger", [rect(size=(120, 120), pos=(x0, y)), image(WHITE, sprite="interact", preserveAspect=True),
                        {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False}]),
        hint_label(stretch_top(-30, 90, inset=40), "Swipe here to look around", 42, MIDDLE_CENTER,
                   "Move the mouse to look around", "Right stick to look around"),
    ])


def move_hint():
    pulse = clip("pulse",
                 track("Ring", "scale", (0, sc(0.8)), (0.8, sc(1.05)), (1.2, sc(0.8))),
                 track("Ring", "opacity", (0, op(1)), (0.8, op(0.2)), (1.2, op(1))))
    return node("MoveHint", [rect(anchor=(0, 0), pivot=(0.5, 0.5), size=(420, 420), pos=(300, 280)),
                             animator([state("Pulse", "pulse", loop=True)], [pulse])], [
        node("Ring", [full_rect(), image(GOLD, sprite="ring"), {"type": "CanvasGroup", "alpha": 1,
                                                                 "blocksRaycasts": False}]),
        hint_label(rect(anchor=(0, 1), pivot=(0, 0), size=(640, 70), pos=(0, 10)), "Then drag here to move",
                   44, LOWER_LEFT, "Then walk with W A S D", "Then left stick to move"),
    ])


def controls_canvas():
    touchpad = node("Touchpad", [rect(anchor=(0.45, 0), anchor_max=(1, 1)), image("#00000000", raycast=True),
                                 {"type": "Touchpad"}])
    joystick = node("JoystickArea", [rect(anchor=(0, 0), pivot=(0.5, 0.5), size=(320, 320), pos=(300, 280)),
                                     image("#FFFFFFCC", sprite="joystick_base", raycast=True),
                                     {"type": "Joystick", "knob": "./Knob"}], [
        node("Backing", [rect(size=(198, 198)), image(BACKING, sprite="circle")]),
        node("Knob", [rect(size=(130, 130)), image("#FFFFFFE6", sprite="joystick_knob")]),
    ])
    actions = node("ActionButtons", [rect(anchor=(1, 0), size=(560, 420), pos=(-40, 40))], [
        round_control("JumpBtn", 180, (0, 0), "jump", "JUMP"),
        round_control("CrouchBtn", 150, (-215, 0), "crouch", "CROUCH"),
        round_control("SprintBtn", 150, (0, 215), "sprint", "SPRINT"),
    ])
    interact = node("InteractButton", [rect(anchor=(1, 0), size=(190, 190), pos=(-250, 460)),
                                       image("#FFDD23E6", sprite="circle", raycast=True),
                                       {"type": "TouchButton", "controlName": "Interact"}],
                    [icon("Icon", "interact", rect(size=(100, 100)), color="#1A1200FF")], active=False)
    # Under the simple banner, which holds the top-right corner during play.
    pause = node("PauseButton", [rect(anchor=(1, 1), size=(100, 100), pos=(-36, -105)),
                                 image(CONTROL, sprite="button_circle", raycast=True),
                                 {"type": "Button", "onClick": {"calls": [call("GameManager", "PauseGame", True)]}},
                                 {"type": "ActionButton", "action": "Pause"}], [
        node("Backing", [rect(size=(90, 90)), image(BACKING, sprite="circle")]),
        icon("Icon", "pause", rect(size=(48, 48))),
    ])
    return canvas("ControlsCanvas", 10, [touchpad, joystick, actions, interact, pause, look_hint(), move_hint()])


# ---- panels -------------------------------------------------------------------------

def modal(name, card_node, dim=PANEL_DIM, focus=None, active=False, events=None, cancel=None):
    """A full-screen panel: a dim over the level and its card popping in.
    focus: the button keys and pads start on; cancel: the one Esc / pad B press."""
    components = [{"type": "FocusPanel", "defaultButton": focus, **({"cancelButton": cancel} if cancel else {})}] \
        if focus else []
    components += [full_rect(), appear_animator(events=events)]
    return node(name, components, [fill("Dim", dim, raycast=True), card_node], active=active)


def start_canvas():
    instructions = label("Instructions", "", stretch_top(-50, 620, inset=100), size=50, lineSpacing=1.0)
    start = button("StartButton", rect(anchor=(0.5, 0), size=(520, 130), pos=(0, 56)), "START",
                   [call(ROOT, "StartGame"), call(ROOT, "LevelStarted", component="LevelEvents")], caption_size=60)
    return modal("StartCanvas", card((1320, 900), [instructions, start]), focus="./Card/StartButton", active=None)


def offer_canvas(name, title, picture, body, watch_method):
    """The golden-item and missing-tool offers: a rewarded video or no thanks."""
    rows = [label("Title", title, stretch_top(-40, 100, inset=60), size=72, color=GOLD, bold=True),
            picture,
            label("Body", body, stretch_top(-370, 120, inset=120), size=40, color=BODY),
            button("WatchButton", rect(anchor=(0.5, 0), size=(400, 120), pos=(-220, 50)), "Watch Video",
                   [call("GameManager", watch_method)], caption_size=46),
            button("DeclineButton", rect(anchor=(0.5, 0), size=(400, 120), pos=(220, 50)), "No Thanks",
                   [call(ROOT, "DeclineOffer"), call("GameManager", "PauseGame", False)], color=SLATE,
                   caption_size=46)]
    return modal(name, card((1060, 700), rows), focus="./Card/DeclineButton", cancel="./Card/DeclineButton")


def offer_picture_rect():
    return rect(anchor=(0.5, 1), size=(190, 190), pos=(0, -150))


def gold_canvas():
    picture = node("GoldIcon", [offer_picture_rect(), image(GOLD, sprite="cash", preserveAspect=True)])
    return offer_canvas("GoldCashItemCanvas", "Golden Loot!", picture,
                        "Watch a short video to take this golden item.", "GoldCashItemAdBtn")


def require_canvas():
    picture = node("ToolFrame", [offer_picture_rect(), image("#FFFFFF14", sprite="circle")],
                   [icon("ToolIcon", "lockpick", rect(size=(150, 150)))])
    return offer_canvas("RequireItemCanvas", "Tool Needed", picture,
                        "You need this tool to open it. Watch a video to open it anyway?", "UnlockItemAdBtn")


def pause_canvas():
    def item(name, caption, y, calls, color=SLATE, extra=()):
        return button(name, rect(size=(520, 130), pos=(0, y)), caption, calls, color=color,
                      extra_components=list(extra))
    rows = [label("Title", "Paused", stretch_top(-50, 110), size=84, bold=True),
            item("ResumeButton", "Resume", 60, [call("GameManager", "PauseGame", False)], color=GREEN,
                 extra=[{"type": "ActionButton", "action": "Pause"}]),
            item("MenuButton", "Main Menu", -100, [call("GameManager", "ChangeScene", "Menu")]),
            item("SettingsButton", "Settings", -260, [call(ROOT + "/Settings/SettingsCanvas", "Show")])]
    return modal("PauseCanvas", card((820, 780), rows), focus="./Card/ResumeButton", cancel="./Card/ResumeButton")


def result_row(name, caption, y, value_color):
    """A caption on the left and its value on the right."""
    return node(name, [stretch_top(y, 70, inset=160)], [
        label("Label", caption, rect(anchor=(0, 0), anchor_max=(0.5, 1)), size=44, align=MIDDLE_LEFT, color=MUTED),
        label("Value", "", rect(anchor=(0.5, 0), anchor_max=(1, 1)), size=48, align=MIDDLE_RIGHT, color=value_color,
              bold=True),
    ])


# The end screens call the next button in once the card has been seen.
NEXT_BUTTON_AFTER = 2.2


def end_canvas(name, title, title_color, subtitle, dim, reached, extra=()):
    events = [event(0, call("../..", reached, component="LevelEvents")),
              event(NEXT_BUTTON_AFTER, call("../..", "EndNextBtnAppear", True))]
    rows = [label("Title", title, stretch_top(-40, 120), size=92, color=title_color, bold=True),
            label("Subtitle", subtitle, stretch_top(-160, 60), size=40, color=BODY),
            result_row("Difficulty", "Difficulty", -250, GOLD),
            result_row("Target", "Target", -330, WHITE),
            *extra]
    return modal(name, card((1160, 920), rows), dim=dim, events=events)


def win_canvas():
    # The end buttons click this first: it upgrades the progress, and only
    # while the win screen is up.
    relay = node("LevelUpgradeRelay", [rect(), {"type": "Button", "onClick": {
        "calls": [call("GameManager", "LevelUpgrade")]}}])
    return end_canvas("WinCanvas", "LEVEL COMPLETE", GOLD, "Clean getaway. Nobody saw a thing.", DIM, "LevelWon",
                      extra=[relay])


def death_canvas():
    return end_canvas("DeathCanvas", "BUSTED!", "#FF4A4AFF", "You were caught.", "#3A0000C8", "LevelFailed")


def end_results():
    relay = call("../../WinCanvas/Card/LevelUpgradeRelay", "Click", component="Button")
    double = button("DoubleRewardBar", rect(anchor=(0.5, 1), size=(760, 120), pos=(0, -110)),
                    "Double it!  Watch a video",
                    [call("../../..", "DoubleCoinsClicked", component="LevelEvents"),
                     call("GameManager", "DoubleRewardAdBtn")], color="#8A4FFFFF", caption_size=44)
    menu = button("MenuButton", rect(anchor=(0.5, 0), size=(420, 130), pos=(-280, 50)), "Main Menu",
                  [relay, call("GameManager", "ChangeScene", "Menu")], color=SLATE)
    cont = button("NextButton", rect(anchor=(0.5, 0), size=(480, 130), pos=(240, 50)), "Continue",
                  [relay, call("GameManager", "ChangeScene", "Level")], caption_size=58)
    return node("EndResults", [{"type": "FocusPanel", "defaultButton": "./NextButton"},
                               rect(size=(1160, 470), pos=(0, -225)), appear_animator(path="")],
                [result_row("Earned", "Cash earned", -10, GOLD), double, menu, cont], active=False)


def notice(name, r, caption, color, size, extra=(), active=None):
    return node(name, [r, image(color), *extra], [label("Label", caption, full_rect(), size=size, bold=True)],
                active=active)


def ad_notices():
    delay = notice("AdDelayPanel", rect(size=(760, 150)), "An ad will start in a moment...", "#0A0E18F0", 44,
                   active=False)
    appear = clip("appear", track("", "opacity", (0, op(0)), (0.15, op(1)), (2.0, op(1)), (2.4, op(0))))
    anim = animator([state("Hidden", "hidden"), state("Appear", "appear")],
                    [clip("hidden", track("", "opacity", (0, op(0)))), appear], default="Hidden", unscaled=True)
    not_loaded = notice("AdNotLoaded", rect(anchor=(0.5, 0), pivot=(0.5, 0.5), size=(1100, 100), pos=(0, 190)),
                        "No video available right now. Try again later.", "#0A0E18E6", 40, extra=[group(0), anim])
    return [delay, not_loaded]


def panels_canvas():
    return canvas("PanelsCanvas", 20, [start_canvas(), gold_canvas(), require_canvas(), pause_canvas(), win_canvas(),
                                       death_canvas(), end_results(), *ad_notices()])


# ---- the HUD ------------------------------------------------------------------------

def ui_manager():
    """The hub: the panels the game reads and switches, and the labels the
    level manager writes."""
    p = "./PanelsCanvas/"
    h = "./HUDCanvas/"
    c = "./ControlsCanvas/"
    return {"type": "UIManager",
            "ControlsCanvas": "./ControlsCanvas",
            "StartCanvas": p + "StartCanvas",
            "ScoreCanvas": h + "TopBar",
            "PlayerStatsCanvas": h + "PlayerStats",
            "GoldCashItemCanvas": p + "GoldCashItemCanvas",
            "RequireItemCanvas": p + "RequireItemCanvas",
            "AlertCanvas": h + "AlertCanvas",
            "PauseCanvas": p + "PauseCanvas",
            "WinCanvas": p + "WinCanvas",
            "DeathCanvas": p + "DeathCanvas",
            "LoadingCanvas": "./LoadingCanvas",
            "targetInstrution_txt": p + "StartCanvas/Card/Instructions",
            "targetCash_txt": h + "TopBar/Tally",
            "interactButton": c + "InteractButton",
            "crosshairAnim": h + "Crosshair",
            "crosshairFillContainer": h + "Crosshair/CrosshairFill",
            "crosshairFillable": h + "Crosshair/CrosshairFill/Fill",
            "hidableUI": [c + "JoystickArea", c + "ActionButtons", h + "Crosshair"],
            "requireItemImg": p + "RequireItemCanvas/Card/ToolFrame/ToolIcon",
            "totalText": p + "EndResults/Earned/Value",
            "TutorialObjs": [c + "LookHint", c + "MoveHint"],
            "Tut_OrigianlObjs": [c + "JoystickArea", p + "StartCanvas", c + "ActionButtons", c + "PauseButton"],
            "adNotLoadedAnim": p + "AdNotLoaded",
            "doubleRewardAdBar": p + "EndResults/DoubleRewardBar"}


def hud_parts():
    """The HUD's displays, each a part on the HUD's object with the scene
    objects it draws on; the hub forwards the game's calls to them."""
    p = "./PanelsCanvas/"
    h = "./HUDCanvas/"
    ends = [p + "WinCanvas/Card/", p + "DeathCanvas/Card/"]
    return [{"type": "StartPanel"},
            {"type": "CashTally", "addCash_txt": h + "AddCash"},
            {"type": "StaminaBar", "sprintBarContainerImg": h + "PlayerStats/StaminaBar",
             "sprintBar": h + "PlayerStats/StaminaBar/Back/Bar"},
            {"type": "PlayerStateLabel", "playerStateText": h + "PlayerState"},
            {"type": "CrouchOverlay", "hiddenEffect": h + "HiddenEffect"},
            {"type": "LivesDisplay", "playerLivesContainer": h + "PlayerStats/Lives",
             "playerDamageEffectMaskAnim": h + "DamageEffect",
             "playerDamageEffectImg": h + "DamageEffect/Effects/Overlay"},
            {"type": "EndScreens", "progTexts": [e + "Difficulty/Value" for e in ends],
             "lootTexts": [e + "Target/Value" for e in ends], "endNextBtn": p + "EndResults"}]


def hud():
    return node("HUD", [{"type": "PlayPointerCapture"}, ui_manager(), *hud_parts(),
                        {"type": "ADDelay", "adDelayPanel": "./PanelsCanvas/AdDelayPanel"}, {"type": "LevelEvents"}],
                [hud_canvas(), controls_canvas(), panels_canvas(),
                 {"name": "Settings", "prefab": "SettingsPanel",
                  "components": [{"type": "Settings", "touchPad": "../ControlsCanvas/Touchpad"}]},
                 {"name": "LoadingCanvas", "prefab": "LoadingScreen", "active": False}])
