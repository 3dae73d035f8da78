"""The world template "Level" (see tools/gen_world.py for the layout). Standard library only.

Top-level children the game looks up: "SellShop", "ExchangeShop/Exchange" (panel with
"btnExchange"), "farm/Farm" (panel with "btnFarm"), "BlackMarket/Blackmarket" (panel with
"btnBlackmarket"), "house/StayTurned", "door" (the level doors in order) and "Farm" (one
figure group per species, named by the species). Everything else is scenery: ground, hedges,
fences, paths, trees with TreeSwinger, decorations, and "Areas" with the spawn areas.
"""
import math
import random

from species import SPECIES_TABLE, by_area, check_keys
from world_models import SPECIES, agent_radius, box_collider, comp, mesh, node, rect, text, world_canvas

HALF_WIDTH = 16.0
TOWN_Z0, TOWN_Z1 = -18.0, 14.0
AREA_DEPTH = 25.0
AREA_COUNT = 5
DOOR_WIDTH = 8.0
END_Z = TOWN_Z1 + AREA_DEPTH * AREA_COUNT

L_DEFAULT, L_SITE, L_DOOR = 0, 2, 5

AREA_SPECIES = by_area()  # frame/Species.def: each area's species
START_COUNT = {name: 4 for area in AREA_SPECIES for name in area}
AREA_CLASS = {s.template: (s.area_class, s.extent) for s in SPECIES_TABLE}
# Spawn area centres inside an area, relative to its centre: the first species near the entrance
# on the left, the second on the right, the third (the most valuable) deeper in.
SPAWN_OFFSETS = [(-7.0, -4.5), (7.0, -4.5), (0.0, 5.5)]
FIGURE_SCALE = {"rabbit": 0.9, "fox": 0.75, "cat": 0.8, "donkey": 0.45, "beaver": 0.75, "cow": 0.4, "bear": 0.42,
                "dog": 0.6, "elephant": 0.26, "hyena": 0.5, "seagul": 0.8, "giraffe": 0.3, "cougar": 0.45,
                "snake": 0.6, "cow02": 0.4}
check_keys("FIGURE_SCALE", FIGURE_SCALE)
FIGURES_PER_GROUP = 4

GROUND = [[0.78, 0.72, 0.52], [0.52, 0.78, 0.36], [0.66, 0.76, 0.34], [0.36, 0.6, 0.3], [0.82, 0.72, 0.42],
          [0.86, 0.62, 0.4]]
OUTSIDE = [0.4, 0.62, 0.3]
WOOD = [0.55, 0.37, 0.2]
DARK_WOOD = [0.38, 0.25, 0.14]
HEDGE = [0.22, 0.46, 0.2]
PATH = [0.74, 0.6, 0.42]
WHITE = [0.96, 0.95, 0.92]

# The sites of the town and their triggers (local centre, size). The triggers lie at least
# SITE_GAP apart (ground plan), more than the vehicle's diagonal (1.9 x 3.9: 4.34), so that a
# vehicle standing in one site never touches another: no site's button pops up while it sells.
# The sell site stands on the world's axis just inside the town's gate, in line with the gate
# and every door: the straight line from anywhere to it meets at most fences whose openings it
# slides into (see boundaries()), so steering at the arrow always arrives.
SITE_GAP = 4.5
SELL_POS = [0, 0, 7]
SELL_TRIGGER = ([0, 0, 0], [7, 3, 7])
EXCHANGE_POS = [11, 0, 8]
EXCHANGE_TRIGGER = ([0, 0, 0], [5, 3, 4])
# The farm stands at (-10.5, -6); its trigger lies east of the barn, whose door faces it, so that
# the barn never hides a vehicle standing in it from the camera (which looks north).
FARM_TRIGGER = ([2, 0, 0.5], [5, 3, 5])
MARKET_TRIGGER = ([-2, 0, 1], [5, 3, 5])       # the black market stands at (10.5, -6)
HOUSE_TRIGGER = ([0, 0, 1.5], [3.6, 3, 3])     # the further shop stands at (0, -13)
PILLAR_SIZE = 0.9
# How high a site's panel floats over its trigger: above the vehicle standing in it, not on it.
PANEL_HEIGHT = 6.0
GATE_HALF = 5.0                                # half the gap in the town's north fence

rng = random.Random(20240611)


def area_z(k):
    z0 = TOWN_Z1 + AREA_DEPTH * (k - 1)
    return z0, z0 + AREA_DEPTH


def r2(v):
    return round(v, 2)


# ---- sites ---------------------------------------------------------------------------------
def site_panel(name, position, height, label, button=None, color=None):
    """A floating panel over a site: a screen-space canvas that follows the site on screen."""
    color = color or [0.16, 0.5, 0.86, 1]
    label_node = node("Label", components=[rect(anchor="stretch", sizeDelta=[-20, -16]), text(label, 30)])
    comps = [rect(anchor="bottom-left", sizeDelta=[250, 96]), comp("Image", sprite="Common/round", color=color)]
    if button:
        body = node(button, components=comps + [comp("Button")], children=[label_node])
    else:
        comps[1]["raycastTarget"] = False
        body = node("Board", components=comps, children=[label_node])
    return node(name, position, [comp("Canvas", layer="Normal", sortOrder=-10), comp("SitePanel", height=height)],
                children=[body])


def trigger(tag, local, size):
    return node("Trigger", local, [box_collider(size, [0, size[1] / 2, 0], L_SITE, trigger=True),
                                   mesh("plane", [size[0], 1, size[2]], [1, 1, 1, 0.22], offset=[0, 0.03, 0],
                                        shadow=False)], tag=tag)


def solid(size, center):
    return [box_collider(size, center), comp("NavObstacle", size=size, center=center)]


def sign(label, position, color):
    return world_canvas("Sign", [240, 70], 0.012, [
        node("bg", components=[rect(anchor="stretch", sizeDelta=[0, 0]), comp("Image", sprite="Common/round",
                                                                                color=color)]),
        node("txt", components=[rect(anchor="stretch", sizeDelta=[0, 0]), text(label, 40)]),
    ], position=position)


def post(offset, height, color):
    """A round post with a round collider: a vehicle that meets it glances off to the side."""
    return node("Post", offset, [comp("CapsuleCollider", radius=0.22, height=height, center=[0, height / 2, 0]),
                                 comp("NavObstacle", size=[0.44, height, 0.44], center=[0, height / 2, 0]),
                                 mesh("cylinder", [0.26, height, 0.26], color, offset=[0, height / 2, 0])])


def sell_shop():
    """A drive-through market: a striped canopy on four posts over the unloading place, open on
    every side, so that the vehicle drives in from wherever it comes. The posts stand inside
    the trigger: a vehicle that meets one is already selling."""
    half = SELL_TRIGGER[1][0] / 2 - 0.5
    roof = [[0.92, 0.2, 0.2], WHITE]
    # The roof covers the back (north) third only: the camera looks north from above, so a roof
    # over the middle would hide the vehicle that stands there selling.
    depth = 2 * half / 3
    rz = half + 0.3 - depth / 2
    stripes = [mesh("box", [r2(2 * half / 6), 0.14, r2(depth + 0.6)], roof[i % 2],
                    offset=[r2(-half + (i + 0.5) * 2 * half / 6), 3.6, r2(rz)]) for i in range(6)]
    trim = [mesh("box", [2 * half + 0.4, 0.35, 0.12], roof[0], offset=[0, 3.4, r2(half - depth)])]
    beams = [mesh("box", [0.16, 0.16, 2 * half], DARK_WOOD, offset=[r2(sx * half), 3.5, 0]) for sx in (-1, 1)]
    posts = [post([r2(sx * half), 0, r2(sz * half)], 3.6, DARK_WOOD) for sx in (-1, 1) for sz in (-1, 1)]
    canopy = node("Canopy", components=stripes + trim + beams, children=posts + [
        sign("SELL", [0, 4.3, r2(half - depth - 0.1)], [0.9, 0.2, 0.2, 1])])
    crates = node("Crates", [r2(half + 1.4), 0, r2(half - 0.6)], [
        mesh("box", [0.9, 0.7, 0.9], WOOD, offset=[0, 0.35, 0]),
        mesh("box", [0.7, 0.6, 0.7], [0.62, 0.42, 0.24], offset=[0.1, 0.95, 0.05], rotation=[0, 20, 0])])
    floor = node("Floor", components=[mesh("plane", [2 * half, 1, 2 * half], [0.7, 0.58, 0.38], offset=[0, 0.03, 0],
                                           shadow=False)])
    return node("SellShop", SELL_POS, children=[floor, canopy, crates,
                                                trigger("Sell", SELL_TRIGGER[0], SELL_TRIGGER[1])])


def building(name, size, wall, roof, extra=None):
    w, h, d = size
    comps = solid([w, h + 1.5, d], [0, (h + 1.5) / 2, 0]) + [
        mesh("box", [w, h, d], wall, offset=[0, h / 2, 0]),
        mesh("box", [w + 0.5, 0.3, d + 0.5], roof, offset=[0, h + 0.15, 0]),
        mesh("cone", [w * 0.9, 1.5, d * 0.9], roof, offset=[0, h + 1.0, 0], segments=4, rotation=[0, 45, 0]),
        mesh("box", [1.2, 2.0, 0.1], DARK_WOOD, offset=[0, 1.0, -d / 2 - 0.05]),
        mesh("box", [0.9, 0.8, 0.1], [0.6, 0.85, 0.95], offset=[-w / 3.2, h * 0.6, -d / 2 - 0.05]),
        mesh("box", [0.9, 0.8, 0.1], [0.6, 0.85, 0.95], offset=[w / 3.2, h * 0.6, -d / 2 - 0.05]),
    ] + (extra or [])
    return node(name, components=comps)


def exchange_shop():
    coin = [mesh("cylinder", [1.2, 0.2, 1.2], [1, 0.82, 0.2], offset=[0, 5.4, -2.2], rotation=[90, 0, 0]),
            mesh("cylinder", [0.8, 0.22, 0.8], [0.95, 0.7, 0.1], offset=[0, 5.4, -2.25], rotation=[90, 0, 0])]
    return node("ExchangeShop", EXCHANGE_POS, children=[
        node("Building", [0, 0, 4], children=[building("House", [6, 3.4, 4], [0.92, 0.9, 0.82], [0.2, 0.45, 0.8],
                                                       coin)]),
        trigger("Exchange", EXCHANGE_TRIGGER[0], EXCHANGE_TRIGGER[1]),
        site_panel("Exchange", EXCHANGE_TRIGGER[0], PANEL_HEIGHT, "Exchange", "btnExchange", [0.2, 0.55, 0.9, 1]),
    ])


def farm_site():
    barn = building("Barn", [6, 3.6, 5], [0.78, 0.2, 0.16], [0.45, 0.2, 0.16], [
        mesh("box", [1.6, 1.6, 0.12], WHITE, offset=[0, 2.6, -2.56]),
        mesh("cylinder", [1.4, 4.2, 1.4], [0.75, 0.75, 0.78], offset=[4.2, 2.1, 0.5]),
        mesh("sphere", [1.4, 0.9, 1.4], [0.6, 0.62, 0.66], offset=[4.2, 4.2, 0.5]),
    ])
    return node("farm", [-10.5, 0, -6], children=[
        node("Building", [-3.2, 0, -0.5], rotation=[0, -90, 0], children=[barn]),
        trigger("Farm", FARM_TRIGGER[0], FARM_TRIGGER[1]),
        site_panel("Farm", FARM_TRIGGER[0], PANEL_HEIGHT, "Farm", "btnFarm", [0.3, 0.68, 0.25, 1]),
    ])


def black_market():
    purple = [0.32, 0.16, 0.42]
    tent = node("Tent", [0, 0, -2.5], components=solid([5, 3.5, 4], [0, 1.75, 0]) + [
        mesh("cone", [5.4, 3.6, 4.4], purple, offset=[0, 1.8, 0], segments=6),
        mesh("box", [1.4, 1.8, 0.1], [0.1, 0.05, 0.12], offset=[0, 0.9, 2.02]),
        mesh("cylinder", [0.12, 3.8, 0.12], DARK_WOOD, offset=[0, 1.9, 0]),
        mesh("sphere", [0.35, 0.45, 0.35], [1, 0.75, 0.3], offset=[1.8, 1.6, 2.2]),
    ])
    return node("BlackMarket", [10.5, 0, -6], children=[
        tent, trigger("BlackMarket", MARKET_TRIGGER[0], MARKET_TRIGGER[1]),
        site_panel("Blackmarket", MARKET_TRIGGER[0], PANEL_HEIGHT, "Black Market", "btnBlackmarket", [0.42, 0.22, 0.55, 1]),
    ])


def house_site():
    extra = [mesh("box", [0.7, 1.6, 0.7], [0.6, 0.3, 0.25], offset=[1.5, 4.6, 0.8]),
             mesh("box", [5.4, 0.25, 1.2], [0.2, 0.6, 0.35], offset=[0, 0.12, -2.6])]
    return node("house", [0, 0, -13], children=[
        node("Building", [0, 0, -1.5], rotation=[0, 180, 0],
             children=[building("Shop", [5, 3.2, 4], [0.98, 0.86, 0.62], [0.3, 0.62, 0.4], extra)]),
        trigger("ExtraShop", HOUSE_TRIGGER[0], HOUSE_TRIGGER[1]),
        site_panel("StayTurned", HOUSE_TRIGGER[0], PANEL_HEIGHT, "More shops\ncoming soon!", None, [0.9, 0.55, 0.2, 1]),
    ])


# ---- farm figures ---------------------------------------------------------------------------
def farm_figures():
    groups = []
    names = [s[0] for s in SPECIES]
    for i, name in enumerate(names):
        row, col = divmod(i, 5)
        base = [-14.2 + col * 2.0, 0, -15.0 + row * 1.15]
        figures = []
        for j in range(FIGURES_PER_GROUP):
            fx, fz = (j % 2) * 0.9 - 0.45, (j // 2) * 0.5 - 0.25
            figures.append({"include": "Prefab/Models/" + name, "name": name + "%d" % j,
                            "position": [r2(fx), 0, r2(fz)], "rotation": [0, rng.choice([150, 180, 210]), 0],
                            "scale": FIGURE_SCALE[name]})
        groups.append(node(name, base, children=figures))
    pen = node("FarmPen", [-10.2, 0, -13.9], components=[
        mesh("plane", [10.4, 1, 4.4], [0.66, 0.52, 0.32], offset=[0, 0.02, 0], shadow=False),
        mesh("box", [10.4, 0.5, 0.1], WHITE, offset=[0, 0.3, -2.2]),
        mesh("box", [0.1, 0.5, 4.4], WHITE, offset=[-5.2, 0.3, 0]),
        mesh("box", [0.1, 0.5, 4.4], WHITE, offset=[5.2, 0.3, 0]),
    ])
    return [node("Farm", children=groups), pen]


# ---- boundaries --------------------------------------------------------------------------
def fence_x(name, x0, x1, z, color=WOOD, height=1.3, depth=0.5):
    """A fence along x from x0 to x1 at z: rails, posts, one collider `depth` deep. A vehicle
    that meets it at a slant slides along it (contacts have no friction)."""
    length = x1 - x0
    cx = (x0 + x1) / 2
    comps = solid([length, 2.5, depth], [0, 1.25, 0]) + [
        mesh("box", [length, 0.14, 0.1], color, offset=[0, height * 0.45, 0]),
        mesh("box", [length, 0.14, 0.1], color, offset=[0, height * 0.85, 0]),
    ]
    posts = max(2, int(length / 2.5) + 1)
    for i in range(posts):
        px = -length / 2 + i * length / (posts - 1)
        comps.append(mesh("box", [0.18, height, 0.18], DARK_WOOD if color == WOOD else color,
                          offset=[r2(px), height / 2, 0]))
    return node(name, [r2(cx), 0, z], comps)


def hedge_z(name, x, z0, z1):
    length = z1 - z0
    comps = solid([0.8, 3, length], [0, 1.5, 0]) + [
        mesh("box", [1.0, 1.3, length], HEDGE, offset=[0, 0.65, 0]),
    ]
    for i in range(int(length / 4)):
        comps.append(mesh("sphere", [1.4, 1.1, 1.6], [0.2, 0.5 + rng.random() * 0.08, 0.2],
                          offset=[0, 1.2, r2(-length / 2 + 2 + i * 4)]))
    return node(name, [x, 0, (z0 + z1) / 2], comps)


def boundaries():
    parts = []
    parts.append(hedge_z("HedgeW", -HALF_WIDTH - 0.5, TOWN_Z0, END_Z))
    parts.append(hedge_z("HedgeE", HALF_WIDTH + 0.5, TOWN_Z0, END_Z))
    parts.append(fence_x("FenceS", -HALF_WIDTH, HALF_WIDTH, TOWN_Z0, WHITE, 1.0))
    parts.append(fence_x("FenceTownW", -HALF_WIDTH, -GATE_HALF, TOWN_Z1, WHITE, 1.0))
    parts.append(fence_x("FenceTownE", GATE_HALF, HALF_WIDTH, TOWN_Z1, WHITE, 1.0))
    half_door = DOOR_WIDTH / 2 + 0.6
    for k in range(1, AREA_COUNT):
        z = area_z(k)[1]
        # as deep as the door pillars, so that the fence's face runs flush into them
        parts.append(fence_x("Fence%dW" % k, -HALF_WIDTH, -half_door, z, depth=PILLAR_SIZE))
        parts.append(fence_x("Fence%dE" % k, half_door, HALF_WIDTH, z, depth=PILLAR_SIZE))
        for side in (-1, 1):
            parts.append(node("Pillar%d%s" % (k, "W" if side < 0 else "E"), [side * (DOOR_WIDTH / 2 + 0.3), 0, z],
                              # round, so that a vehicle sliding along the fence glances
                              # off it into the opening instead of catching on a corner
                              [box_collider([PILLAR_SIZE, 3, PILLAR_SIZE], [0, 1.5, 0]),
                               comp("NavObstacle", size=[0.9, 3, 0.9], center=[0, 1.5, 0]),
                               mesh("cylinder", [0.9, 3.0, 0.9], [0.62, 0.6, 0.58], offset=[0, 1.5, 0]),
                               mesh("box", [1.1, 0.3, 1.1], [0.5, 0.48, 0.46], offset=[0, 3.1, 0])]))
    parts.append(fence_x("FenceN", -HALF_WIDTH, HALF_WIDTH, END_Z))
    return node("Bounds", children=parts)


def doors():
    out = []
    for k in range(1, AREA_COUNT):
        z = area_z(k)[1]
        planks = [mesh("box", [DOOR_WIDTH / 4 - 0.1, 2.4, 0.22], WOOD if i % 2 == 0 else [0.62, 0.42, 0.24],
                       offset=[r2(-DOOR_WIDTH / 2 + DOOR_WIDTH / 8 + i * DOOR_WIDTH / 4), 1.2, 0]) for i in range(4)]
        bars = [mesh("box", [DOOR_WIDTH, 0.3, 0.3], [0.9, 0.2, 0.15], offset=[0, 0.8, -0.15]),
                mesh("box", [DOOR_WIDTH, 0.3, 0.3], WHITE, offset=[0, 1.8, -0.15]),
                mesh("box", [0.8, 0.8, 0.2], [0.95, 0.78, 0.2], offset=[0, 1.3, -0.32])]
        notice = world_canvas("Canvas", [300, 130], 0.01, [
            node("Image", components=[rect(anchor="stretch", sizeDelta=[0, 0]),
                                      comp("Image", sprite="Common/round", color=[0.1, 0.12, 0.2, 0.88])], children=[
                node("Text", components=[rect(anchor="stretch", sizeDelta=[-16, -10]),
                                         text("Level", 42, [1, 0.85, 0.3, 1])])])])
        comps = [comp("DoorProxy"), box_collider([DOOR_WIDTH, 3, 0.8], [0, 1.5, 0], L_DOOR),
                 comp("NavObstacle", size=[DOOR_WIDTH, 3, 0.8], center=[0, 1.5, 0])] + planks + bars
        out.append(node("door%d" % (k - 1), [0, 0, z], comps, [
            node("door_Slider", [0, 4.0, -0.6], children=[notice], scale=0),
            node("dust", [0, 0.2, -0.6], [comp("ParticleEmitter", preset="dust")]),
        ], tag="Door"))
    return node("door", children=out)


# ---- ground, paths, areas -------------------------------------------------------------------
def ground():
    length = END_Z - TOWN_Z0
    cz = (END_Z + TOWN_Z0) / 2
    comps = [box_collider([160, 1, length + 120], [0, -0.5, 0])]
    # The land outside in tiles of about 20 units: light and fog are worked out per vertex, so
    # one huge plane would take the colour of its far corners.
    tiles = []
    z_lo, z_hi = cz - (length + 120) / 2, cz + (length + 120) / 2
    columns = [(-80, -56), (-56, -36), (-36, -16), (-16, 16), (16, 36), (36, 56), (56, 80)]
    rows = int(math.ceil((z_hi - z_lo) / 20.0))
    for i in range(rows):
        t0, t1 = z_lo + i * (z_hi - z_lo) / rows, z_lo + (i + 1) * (z_hi - z_lo) / rows
        for x0, x1 in columns:
            if x0 == -16 and t0 >= TOWN_Z0 and t1 <= END_Z:
                continue  # under the world's own ground
            tiles.append(node("Land", [(x0 + x1) / 2, 0, r2((t0 + t1) / 2)],
                              [mesh("plane", [x1 - x0, 1, r2(t1 - t0)], OUTSIDE, shadow=False)]))
    tiles += [node("Town", [0, 0.01, (TOWN_Z0 + TOWN_Z1) / 2], [mesh("plane", [2 * HALF_WIDTH, 1, TOWN_Z1 - TOWN_Z0],
                                                                    GROUND[0], shadow=False)])]
    for k in range(1, AREA_COUNT + 1):
        z0, z1 = area_z(k)
        tiles.append(node("Area%dGround" % k, [0, 0.01, (z0 + z1) / 2], [
            mesh("plane", [2 * HALF_WIDTH, 1, AREA_DEPTH], GROUND[k], shadow=False),
            comp("NavSurface", size=[2 * HALF_WIDTH, 1, AREA_DEPTH], center=[0, -0.51, 0])]))
    path_z0, path_len = TOWN_Z0 + 10, END_Z - TOWN_Z0 - 10
    for i in range(6):
        tiles.append(node("Path", [0, 0.02, r2(path_z0 + (i + 0.5) * path_len / 6)], [
            mesh("plane", [5, 1, r2(path_len / 6)], PATH, shadow=False)]))
    tiles.append(node("Square", [0, 0.025, -2], [mesh("disc", [14, 1, 14], [0.72, 0.66, 0.5], shadow=False,
                                                      segments=32)]))
    return node("Ground", [0, 0, cz], comps, [dict(t, position=[t["position"][0], t["position"][1],
                                                                 r2(t["position"][2] - cz)]) for t in tiles])


def herd_positions(name, extent, count):
    """Starting places of a herd inside its area, no two animals overlapping: each keeps its
    footprint (collider radius times the model's scale) plus a hand's breadth from the others."""
    radius = agent_radius(name, [r[4] for r in SPECIES if r[0] == name][0])
    spread = extent * 0.8
    placed = []
    for _ in range(count):
        best, best_gap = None, -1.0
        for _try in range(60):
            p = (rng.uniform(-spread, spread), rng.uniform(-spread, spread))
            gap = min([math.hypot(p[0] - q[0], p[1] - q[1]) for q in placed] or [99.0])
            if gap > best_gap:
                best, best_gap = p, gap
            if gap >= 2 * radius + 0.3:
                break
        placed.append(best)
    return placed


def spawn_areas():
    areas = []
    for k, species in enumerate(AREA_SPECIES, start=1):
        z0, z1 = area_z(k)
        zc = (z0 + z1) / 2
        spawns = []
        for name, (ox, oz) in zip(species, SPAWN_OFFSETS):
            cls, extent = AREA_CLASS[name]
            animals = []
            for px, pz in herd_positions(name, extent, START_COUNT[name]):
                animals.append({"include": "Prefab/Animals/" + name, "name": name,
                                "position": [r2(px), 0, r2(pz)], "rotation": [0, rng.randrange(0, 360, 15), 0]})
            spawns.append(node(name, [ox, 0, r2(zc + oz)], [comp(cls)], animals))
        areas.append(node("Area%d" % k, children=spawns))
    return node("Areas", children=areas)


# ---- trees and decoration -----------------------------------------------------------------
def tree(kind, position, size):
    trunk = [0.45, 0.3, 0.17]
    if kind == "pine":
        leaves = [0.16, 0.42 + rng.random() * 0.1, 0.22]
        comps = [mesh("cylinder", [0.35 * size, 1.2 * size, 0.35 * size], trunk, offset=[0, 0.6 * size, 0]),
                 mesh("cone", [2.4 * size, 2.4 * size, 2.4 * size], leaves, offset=[0, 2.2 * size, 0], segments=7),
                 mesh("cone", [1.8 * size, 2.0 * size, 1.8 * size], leaves, offset=[0, 3.3 * size, 0], segments=7)]
    elif kind == "acacia":
        comps = [mesh("cylinder", [0.3 * size, 2.6 * size, 0.3 * size], trunk, offset=[0, 1.3 * size, 0]),
                 mesh("cylinder", [3.2 * size, 0.5 * size, 3.2 * size], [0.45, 0.58, 0.22], offset=[0, 2.8 * size, 0],
                      segments=9)]
    elif kind == "cactus":
        green = [0.3, 0.56, 0.3]
        comps = [mesh("capsule", [0.5 * size, 2.4 * size, 0.5 * size], green, offset=[0, 1.2 * size, 0]),
                 mesh("capsule", [0.3 * size, 1.0 * size, 0.3 * size], green, offset=[0.45 * size, 1.5 * size, 0]),
                 mesh("capsule", [0.3 * size, 0.9 * size, 0.3 * size], green, offset=[-0.45 * size, 1.1 * size, 0])]
    else:
        leaves = [0.3 + rng.random() * 0.08, 0.6 + rng.random() * 0.1, 0.25]
        comps = [mesh("cylinder", [0.4 * size, 1.6 * size, 0.4 * size], trunk, offset=[0, 0.8 * size, 0]),
                 mesh("sphere", [2.2 * size, 2.0 * size, 2.2 * size], leaves, offset=[0, 2.3 * size, 0], segments=8)]
    return node("Tree", [r2(position[0]), 0, r2(position[1])], comps)


def tree_group(name, kind, center, count, spread):
    trees = [tree(kind, (center[0] + rng.uniform(-spread, spread), center[1] + rng.uniform(-spread, spread)),
                  rng.uniform(0.8, 1.3)) for _ in range(count)]
    swing = comp("TreeSwinger", swingSpeedX=1.3, swingSpeedRandomnessX=0.3, swingSpeedY=0.8,
                 swingSpeedRandomnessY=0.2, swingMaxAngleX=2.5, swingMaxAngleRandomnessX=1.0, swingMaxAngleY=3.0,
                 swingMaxAngleRandomnessY=1.0, direction=0.0, directionRandomness=180.0, enableYAxisSwinging=False)
    if kind == "cactus":
        swing.update(swingMaxAngleX=0.0, swingMaxAngleRandomnessX=0.0)
    return node(name, components=[swing], children=trees)


AREA_TREES = ["round", "round", "pine", "acacia", "cactus"]


def scenery():
    groups = []
    for side in (-1, 1):
        for i, z in enumerate(range(int(TOWN_Z0), int(END_Z) + 1, 11)):
            k = min(AREA_COUNT, max(0, int((z - TOWN_Z1) // AREA_DEPTH) + 1))
            kind = "round" if k == 0 else AREA_TREES[k - 1]
            groups.append(tree_group("Trees%s%d" % ("W" if side < 0 else "E", i), kind,
                                     (side * (HALF_WIDTH + 6.5), z), 4, 3.0))
    groups.append(tree_group("TreesTown", "round", (0, TOWN_Z0 - 6), 6, 6.0))
    groups.append(tree_group("TreesEnd", AREA_TREES[-1], (0, END_Z + 7), 6, 8.0))
    decor = []
    flower_colors = [[0.95, 0.35, 0.4], [0.98, 0.85, 0.25], [0.85, 0.5, 0.9], [1, 1, 1]]
    for k in range(1, AREA_COUNT + 1):
        z0, z1 = area_z(k)
        comps = []
        for _ in range(14):
            x = rng.choice([-1, 1]) * rng.uniform(HALF_WIDTH - 4.0, HALF_WIDTH - 1.0)
            z = rng.uniform(z0 + 2, z1 - 2)
            if k <= 2:
                comps.append(mesh("sphere", [0.3, 0.3, 0.3], rng.choice(flower_colors), offset=[r2(x), 0.15, r2(z)],
                                  shadow=False, segments=6))
            elif k == 3:
                comps.append(mesh("sphere", [0.5, 0.3, 0.5], [0.85, 0.2, 0.15], offset=[r2(x), 0.3, r2(z)], segments=8))
            else:
                comps.append(mesh("sphere", [1.2, 0.8, 1.0], [0.62, 0.52, 0.42] if k == 4 else [0.7, 0.42, 0.3],
                                  offset=[r2(x), 0.3, r2(z)], segments=6))
        if k == 2:
            comps += [mesh("cylinder", [1.3, 1.1, 1.3], [0.9, 0.78, 0.35], offset=[17, 0.65, z0 + 5], rotation=[0, 0, 90]),
                      mesh("cylinder", [1.3, 1.1, 1.3], [0.9, 0.78, 0.35], offset=[17.3, 0.65, z0 + 7],
                           rotation=[0, 0, 90])]
        if k == 1:
            comps.append(mesh("disc", [6, 1, 4], [0.35, 0.62, 0.9], offset=[-16.5, 0.03, z1 - 6], shadow=False))
        decor.append(node("Decor%d" % k, components=comps))
    return [node("Trees", children=groups), node("Decor", children=decor)]


# ---- the land beyond the hedges ----------------------------------------------------------------
# The camera sees about 43 units ahead of the vehicle and, at the top of a 3:4 screen, 30 units
# to each side, so that near the hedges and the ends half the picture lies outside the fenced
# world. That land is farmland and woods out to OUTER_X and from OUTER_Z0 to OUTER_Z1: still
# trees (only the row along the hedges sways), fields and a few rocks and bales.
OUTER_X = 46.0
OUTER_Z0, OUTER_Z1 = TOWN_Z0 - 26.0, END_Z + 50.0
FIELD_COLORS = [[0.78, 0.7, 0.32], [0.62, 0.72, 0.3], [0.7, 0.55, 0.32], [0.5, 0.66, 0.28]]


def area_kind(z):
    k = min(AREA_COUNT, max(0, int((z - TOWN_Z1) // AREA_DEPTH) + 1))
    return "round" if k == 0 else AREA_TREES[k - 1]


def field(position, size, color, angle):
    stripes = [mesh("box", [size[0], 0.08, 0.35], [c * 0.86 for c in color],
                    offset=[0, 0.04, r2(-size[1] / 2 + 1.2 + i * 2.4)], shadow=False)
               for i in range(int((size[1] - 1.0) / 2.4))]
    return node("Field", [r2(position[0]), 0.015, r2(position[1])],
                [mesh("plane", [size[0], 1, size[1]], color, shadow=False)] + stripes, rotation=[0, angle, 0])


def outer_land():
    woods, fields, bits = [], [], []
    # Beside the world: a wood strip along each hedge, fields behind it, woods again further out.
    for side in (-1, 1):
        z = OUTER_Z0 + 4.0
        while z < OUTER_Z1 - 4.0:
            kind = area_kind(z)
            # the strip along the hedge (a tree group every 11 units already stands at x 22.5)
            for x in (27.5, 40.5):
                if rng.random() < 0.8:
                    woods.append(tree(kind, (side * (x + rng.uniform(-2, 2)), z + rng.uniform(-2, 2)),
                                      rng.uniform(0.9, 1.4)))
            if rng.random() < 0.55:
                w, d = rng.uniform(7, 9), rng.uniform(6, 9)
                fields.append(field((side * 34.0, z + 2.0), (w, d), rng.choice(FIELD_COLORS), rng.choice([0, 90])))
            elif rng.random() < 0.6:
                woods.append(tree(kind, (side * rng.uniform(31, 37), z + rng.uniform(-2, 2)), rng.uniform(1.0, 1.5)))
            if rng.random() < 0.3:
                bits.append(mesh("sphere", [1.4, 0.9, 1.2], [0.6, 0.58, 0.55],
                                 offset=[r2(side * rng.uniform(20, 44)), 0.3, r2(z + rng.uniform(-3, 3))], segments=6))
            z += rng.uniform(6.0, 8.0)
    # Beyond the two ends: woods across the whole width, a field here and there.
    for z0, z1 in ((OUTER_Z0, TOWN_Z0 - 2.0), (END_Z + 4.0, OUTER_Z1)):
        z = z0 + 3.0
        while z < z1:
            x = -OUTER_X + rng.uniform(1, 4)
            while x < OUTER_X:
                if rng.random() < 0.12:
                    fields.append(field((x + 4, z), (8, 6), rng.choice(FIELD_COLORS), 0))
                    x += 10.0
                    continue
                woods.append(tree(area_kind(z), (x, z + rng.uniform(-1.5, 1.5)), rng.uniform(0.9, 1.5)))
                x += rng.uniform(5.0, 7.5)
            z += rng.uniform(6.0, 8.0)
    return [node("Woods", children=woods), node("Fields", children=fields),
            node("Rocks", components=bits)]


def site_boxes():
    out = []
    for name, pos, (local, size) in (("Sell", SELL_POS, SELL_TRIGGER), ("Exchange", EXCHANGE_POS, EXCHANGE_TRIGGER),
                                     ("Farm", [-10.5, 0, -6], FARM_TRIGGER),
                                     ("BlackMarket", [10.5, 0, -6], MARKET_TRIGGER),
                                     ("ExtraShop", [0, 0, -13], HOUSE_TRIGGER)):
        cx, cz = pos[0] + local[0], pos[2] + local[2]
        out.append((name, cx - size[0] / 2, cz - size[2] / 2, cx + size[0] / 2, cz + size[2] / 2))
    return out


def check_sites_apart():
    boxes = site_boxes()
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            dx = max(0.0, b[1] - a[3], a[1] - b[3])
            dz = max(0.0, b[2] - a[4], a[2] - b[4])
            if math.hypot(dx, dz) < SITE_GAP:
                raise SystemExit("gen_world: the %s and %s triggers are %.2f apart, less than %.1f"
                                 % (a[0], b[0], math.hypot(dx, dz), SITE_GAP))


def level(_camera_rot):
    check_sites_apart()
    children = [ground(), sell_shop(), exchange_shop(), farm_site(), black_market(), house_site()]
    children += farm_figures()
    children += [doors(), boundaries(), spawn_areas()]
    children += scenery()
    children += outer_land()
    # PlayHints: the first minute's hints and the level-up and new-area banners on the display.
    return node("Level", components=[comp("PlayHints")], children=children)
