"""Tools lying about the buildings, and the locked furniture they open.

Each lock sits on furniture of its own: a body of panels with a door, a
drawer or a glass hood that a Mover opens when the lock's unlock event
fires, and the loot (or a further tool) it keeps inside. Tools and locked
loot stay out of the shuffled object groups, so a lock keeps what it guards.

The level generator calls furnish(mode_name, parts), `parts` being the
generator itself (obj, solid, decor, rgb, loot).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "propgen"))
import props  # noqa: E402

PANEL = 0.04

# Tool type numbers (as the inventory counts them) and their icons.
TOOLS = {"LockPick": (0, "lockpick"), "Crowbar": (1, "crowbar"), "Hammer": (2, "hammer"), "Key": (3, "key")}

# Each lock is a padlock in the colour of the tool it takes (the crowbar's
# red shaft, the lock pick's blue grip, the hammer's orange, the key's
# brass): the model lock_<icon>.


class Furnisher:
    def __init__(self, p):
        self.p = p

    # ---- pieces ----------------------------------------------------------

    def model(self, prop, position=None, scale=None, fit=None):
        """What shows of a part: a prop of tools/propgen, made to the size
        `fit` (checked, so a resized piece of furniture cannot silently
        stretch its model) unless `scale` stretches it on purpose."""
        if fit is not None and any(abs(a - b) > 1e-6 for a, b in zip(props.FIT[prop], fit)):
            raise SystemExit(f"lockables: the model {prop} is made for {props.FIT[prop]}, not {fit}")
        return self.p.obj("Model", position=position, scale=scale,
                          components=[{"type": "ModelRenderer", "model": "props/" + prop}])

    def hidden(self, name, center, size):
        """A solid piece whose looks the model shows: its collider only."""
        return self.p.obj(name, position=center, scale=size, components=[{"type": "BoxCollider"}])

    def sparks(self):
        """The burst of sparks a lock plays as it opens."""
        return self.p.obj("Sparks", position=[0, 0, -0.08], components=[{
            "type": "ParticleEmitter", "duration": 0.3, "bursts": [{"time": 0, "count": 28}],
            "startLifetime": 0.45, "startSpeed": 1.6, "coneAngle": 70, "gravity": 3.0, "drag": 1.5,
            "startSize": 0.045, "endSize": 0.01, "startColor": [1.0, 0.85, 0.35, 1], "endColor": [1.0, 0.45, 0.1, 0]}],
            rotation=[-90, 0, 0])

    def tool_lock(self, tool, position, event, name="Lock"):
        """A lock plate that needs `tool`; `event` is the list of calls it makes once open."""
        number, icon = TOOLS[tool]
        p = self.p
        return p.obj(name, position=position, layer="Interactable", components=[
            {"type": "LockRequireItem", "requireItem": number, "itemSprite": icon, "unlockSound": "unlock",
             "unlockEffect": "./Sparks", "onUnlockEvent": {"calls": event}},
            {"type": "BoxCollider", "size": [0.3, 0.3, 0.12]},
            {"type": "Highlightable"}], children=[self.model("lock_" + icon), self.sparks()])

    def timed_lock(self, position, event, speed=2.5):
        """A combination wheel: hold interact until the gauge fills."""
        p = self.p
        return p.obj("VaultWheel", position=position, layer="Interactable", components=[
            {"type": "LockTimedItem", "unlockingSpeed": speed, "unlockSound": "unlock",
             "onUnlockEvent": {"calls": event}},
            {"type": "BoxCollider", "size": [0.5, 0.5, 0.14]},
            {"type": "Highlightable"}], children=[self.model("combination_wheel")])

    def body(self, w, h, d, look):
        """Bottom, top, back and sides of a box open at the front (-z), shown
        by the carcass model `look`."""
        t = PANEL
        return [self.hidden("Bottom", [0, t / 2, 0], [w, t, d]),
                self.hidden("Top", [0, h - t / 2, 0], [w, t, d]),
                self.hidden("Back", [0, h / 2, d / 2 - t / 2], [w, h, t]),
                self.hidden("Left", [-w / 2 + t / 2, h / 2, 0], [t, h, d]),
                self.hidden("Right", [w / 2 - t / 2, h / 2, 0], [t, h, d]),
                self.model(look, fit=(w, h, d))]

    # ---- furniture -------------------------------------------------------

    def cabinet(self, name, at, yaw, size, look, tool, contents, lamp=False, timed=False):
        """A cabinet, wardrobe or safe: its door swings out on a hinge at the
        left when the lock opens. `look` names its models, <look>_body and
        <look>_door. `contents` are placed in local coordinates (x across,
        y up from the floor, z into the depth)."""
        p, t = self.p, PANEL
        w, h, d = size
        lock_at = [w - 0.16, h * 0.5, -t - 0.07]
        event = [{"target": "..", "method": "Open"}]
        if lamp:
            event.append({"target": "../../Lamp", "method": "SwitchOn"})
        lock = (self.timed_lock([w - 0.3, h * 0.5, -t - 0.08], event) if timed
                else self.tool_lock(tool, lock_at, event))
        door = p.obj("Door", position=[-w / 2, 0, -d / 2], components=[
            {"type": "Mover", "openRotation": [0, -105, 0], "duration": 1.4 if timed else 1.0}], children=[
            self.hidden("Panel", [w / 2, h / 2, -t / 2], [w, h, t]),
            self.model(look + "_door", fit=(w, h, t)), lock])
        children = self.body(w, h, d, look + "_body") + [door, p.obj("Contents", children=contents)]
        if lamp:
            children.append(p.obj("Lamp", position=[0, h - 0.07, 0], scale=[w * 0.6, 0.02, d * 0.5],
                                  components=[p.mesh("Box", p.rgb("#fff4d6")),
                                              {"type": "LampSwitch", "litEmissive": [1.0, 0.9, 0.6]}]))
        return p.obj(name, position=at, rotation=[0, yaw, 0] if yaw else None, children=children)

    def drawer_chest(self, name, at, yaw, size, tool, contents):
        """A chest of drawers whose top drawer slides out when its lock opens."""
        p, t = self.p, PANEL
        w, h, d = size
        split = h * 0.55
        dh = h - split - t
        lock = self.tool_lock(tool, [0, dh / 2, -d / 2 - 0.07], [{"target": "..", "method": "Open"}])
        drawer = p.obj("Drawer", position=[0, split, 0], components=[
            {"type": "Mover", "openOffset": [0, 0, -d * 0.85], "duration": 0.8}], children=[
            self.hidden("Front", [0, dh / 2, -d / 2 + t / 2], [w - 2 * t, dh - 0.01, t]),
            self.hidden("Floor", [0, t / 4, 0], [w - 2 * t - 0.02, t / 2, d - 2 * t]),
            self.model("dresser_drawer", fit=(w - 2 * t, dh, d)),
            lock, p.obj("Contents", position=[0, t / 2, 0], children=contents)])
        children = self.body(w, h, d, "dresser_body") + [
            self.hidden("Shelf", [0, split - t / 2, 0], [w, t, d]),
            self.hidden("LowerFront", [0, split / 2, -d / 2 + t / 2], [w, split, t]),
            drawer]
        return p.obj(name, position=at, rotation=[0, yaw, 0] if yaw else None, children=children)

    def display_case(self, name, at, yaw, size, tool, contents, base):
        """A low case with a glass hood that lifts when its lock opens."""
        p = self.p
        w, h, d = size  # h: height of the base; the hood stands on it
        hood_h = 0.42
        t = 0.02
        fw, fh, fd = props.FIT["glass_hood"]
        hood = p.obj("Hood", position=[0, h, 0], components=[
            {"type": "Mover", "openOffset": [0, 0.55, 0], "duration": 0.9}], children=[
            self.hidden("GlassTop", [0, hood_h - t / 2, 0], [w, t, d]),
            self.hidden("GlassFront", [0, hood_h / 2, -d / 2 + t / 2], [w, hood_h, t]),
            self.hidden("GlassBack", [0, hood_h / 2, d / 2 - t / 2], [w, hood_h, t]),
            self.hidden("GlassLeft", [-w / 2 + t / 2, hood_h / 2, 0], [t, hood_h, d]),
            self.hidden("GlassRight", [w / 2 - t / 2, hood_h / 2, 0], [t, hood_h, d]),
            self.model("glass_hood", scale=[w / fw, hood_h / fh, d / fd])])
        bw, bh, bd = props.FIT[base]
        lock = self.tool_lock(tool, [0, h * 0.6, -d / 2 - 0.07], [{"target": "../Hood", "method": "Open"}])
        return p.obj(name, position=at, rotation=[0, yaw, 0] if yaw else None, children=[
            self.hidden("Base", [0, h / 2, 0], [w, h, d]), self.model(base, scale=[w / bw, h / bh, d / bd]), hood, lock,
            p.obj("Contents", position=[0, h, 0], children=contents)])

    def tool(self, kind, name, position, yaw=0.0):
        o = {"name": name, "prefab": kind, "position": [round(v, 3) for v in position]}
        if yaw:
            o["rotation"] = [0, yaw, 0]
        return o

    # ---- per building ------------------------------------------------------

    def flat(self):
        p = self.p
        locks = [
            # The bedroom wardrobe, jimmied open with a crowbar; the key to the
            # dresser hangs inside.
            self.cabinet("Wardrobe", [-7.6, 0, -1.2], 90, (1.8, 2.0, 0.7), "wardrobe", "Crowbar",
                         [p.loot("Jewel", "Jewel", [-0.4, 0.06, 0.05]),
                          self.tool("Key", "Key", [0.35, 0.05, 0.0], 30)]),
            # The dresser's top drawer takes that key.
            self.drawer_chest("Dresser", [-4.0, 0, -0.6], 0, (1.5, 0.9, 0.5), "Key",
                              [p.loot("GoldBar", "GoldBar", [0.1, 0.02, 0.0])]),
            # A strongbox in the study: a lock pick opens it.
            self.cabinet("Strongbox", [-3.4, 0, 5.5], 0, (0.6, 0.5, 0.5), "strongbox", "LockPick",
                         [p.loot("CashBundle", "Bundle", [0, 0.06, 0.02])]),
            # A glass cabinet in the living room: break it with a hammer.
            self.display_case("GlassCabinet", [-1.95, 0, -5.5], 180, (0.8, 0.8, 0.5), "Hammer",
                              [p.loot("Jewel", "Jewel", [0, 0.0, 0])], "case_base_wood"),
        ]
        tools = [self.tool("Crowbar", "Crowbar", [4.5, 0.02, -2.4], 80),   # under the dining table's edge
                 self.tool("LockPick", "LockPick", [7.7, 0.92, 1.2], 90),  # on the bathroom sink
                 self.tool("Hammer", "Hammer", [-1.0, 0.02, 5.6], 0)]      # by the shoe rack
        return locks, tools

    def jewellery(self):
        p = self.p
        locks = [
            # Display cases in the showroom and the atrium.
            self.display_case("LockedCase1", [-5.2, 0, 0.3], 180, (1.2, 0.9, 0.6), "Hammer",
                              [p.loot("GoldBar", "GoldBar", [-0.3, 0.0, 0]), p.loot("Jewel", "Jewel", [0.3, 0.0, 0])],
                              "case_base_black"),
            self.display_case("LockedCase2", [3.0, 0, 5.6], 0, (1.0, 0.9, 0.6), "LockPick",
                              [p.loot("Jewel", "Jewel", [0, 0.0, 0])], "case_base_black"),
            # A nailed-up crate in the storage room holds the office safe's key.
            self.cabinet("StorageCrate", [-1.8, 0, -5.6], 180, (1.0, 0.7, 0.7), "crate", "Crowbar",
                         [p.loot("CashBundle", "Bundle", [-0.2, 0.06, 0.05]),
                          self.tool("Key", "Key", [0.25, 0.05, 0.0], 20)]),
            # The back-office safe.
            self.cabinet("Safe", [8.4, 0, -2.0], 270, (0.9, 1.2, 0.9), "safe", "Key",
                         [p.loot("GoldBar", "GoldBar", [-0.15, 0.06, 0.05]),
                          p.loot("CashBundle", "Bundle", [0.2, 0.06, 0.05])], lamp=True),
        ]
        tools = [self.tool("Hammer", "Hammer", [-4.6, 0.92, -6.3], 10),    # on the workbench
                 self.tool("LockPick", "LockPick", [6.3, 0.46, 2.45], 90), # on the lounge table
                 self.tool("Crowbar", "Crowbar", [-5.5, 0.92, -6.3], 10)]  # beside it
        return locks, tools

    def bank(self):
        p = self.p
        locks = [
            # Deposit boxes on the vault's back wall.
            self.cabinet("DepositBox1", [-2.4, 1.0, -8.3], 180, (0.6, 0.4, 0.4), "deposit_box", "Key",
                         [p.loot("GoldBar", "GoldBar", [0, 0.06, 0.02])]),
            self.cabinet("DepositBox2", [2.4, 1.0, -8.3], 180, (0.6, 0.4, 0.4), "deposit_box", "LockPick",
                         [p.loot("Jewel", "Jewel", [0, 0.06, 0.02])]),
            # The strongroom: hold interact on its wheel until the gauge fills.
            self.cabinet("Strongroom", [-2.6, 0, -5.5], 90, (1.4, 2.0, 1.0), "strongroom", None,
                         [p.loot("GoldBar", "GoldBar1", [-0.35, 0.06, 0.1]), p.loot("GoldBar", "GoldBar2", [0.0, 0.06, 0.1]),
                          p.loot("CashBundle", "Bundle", [0.35, 0.06, 0.1])],
                         lamp=True, timed=True),
            # A steel locker in the anteroom, forced with a crowbar; the hammer for
            # the coin case is inside.
            self.cabinet("SteelLocker", [-11.55, 0, -8.15], 90, (1.2, 2.0, 0.6), "steel_locker", "Crowbar",
                         [p.loot("CashBundle", "Bundle", [-0.25, 0.06, 0.02]),
                          self.tool("Hammer", "Hammer", [0.25, 0.05, 0.0], 90)]),
            # A coin case in the waiting room: break the glass.
            self.display_case("CoinCase", [-7.5, 0, 4.0], 180, (1.0, 0.8, 0.6), "Hammer",
                              [p.loot("GoldBar", "GoldBar", [0, 0.0, 0])], "case_base_wood"),
        ]
        tools = [self.tool("Key", "Key", [-7.3, 0.78, -1.2], 15),          # on the office desk
                 self.tool("LockPick", "LockPick", [11.6, 1.42, 1.4], 90), # on the filing cabinet
                 self.tool("Crowbar", "Crowbar", [6.0, 0.02, -7.0], 30)]   # on the security room floor
        return locks, tools


def furnish(mode_name, parts):
    """The locked furniture and the tools of one building, as two groups."""
    f = Furnisher(parts)
    build = {"Flat": f.flat, "JewelleryShop": f.jewellery, "Bank": f.bank}.get(mode_name)
    if not build:
        return []
    locks, tools = build()
    return [parts.obj("Lockables", children=locks), parts.obj("Tools", children=tools)]
