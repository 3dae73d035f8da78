#!/usr/bin/env python3
"""Generates the world's object templates into resources/ (JSON, deterministic output).

  Prefab/Level.json             the world: the town with its sites, five fenced areas in a row
                                behind four level doors, spawn areas, farm figures, trees
  Prefab/Player.json            the pickup truck
  Prefab/Rope.json, CatchFX.json
  Prefab/Models/<species>.json  the low-poly animal models (included by the templates below)
  Prefab/Animals/<species>.json one roaming animal per species
  Prefab/SellAnimals/<Type>.json the figure that flies to the sell site when an animal is sold
  UI/Prefab/gold_Slider.json    the floating Gold label of a catch
  Scenes/Main.json              the first scene: Launch, the SDK bundle's start-up object,
                                the follow camera, the sun

Layout (world units; +Z is up the screen): the town spans x -16..16, z -18..14 with the
vehicle at the origin; area k (1..5) spans z 14 + 25(k-1) .. 14 + 25k. The town opens into
area 1; a level door in the fence between area k and k+1 (door index k-1, opening at grade
k+1) is the only way on. Hedges bound the sides, so that doors are the only passages.
Species go into the areas in the table's order, three per area.

Usage: python3 tools/gen_world.py [RESOURCES_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from world_models import (ANIMAL_SCALE, SPECIES, agent_radius, box_collider, comp, leg_paths, mesh,  # noqa: E402
                          node, rect, text, world_canvas)

CAMERA_POS = [0, 27, -20.5]
CAMERA_ROT = [53, 0, 0]

# Physics layers (world/WorldLayers.h).
L_VEHICLE, L_ANIMAL, L_CATCH = 1, 3, 4
DARK_WOOD = [0.38, 0.25, 0.14]


# ---- models and animals ------------------------------------------------------------------
def model_templates():
    return {name: builder() for name, _t, builder, *_ in SPECIES}


def animal_template(row, model):
    name, _type, _b, speed, radius, ring_h, bar_h = row
    slider = node("hunting_Slider", [0, bar_h, 0], [comp("CatchRate")], [
        world_canvas("Canvas", [150, 60], 0.01, [
            node("bg", components=[rect(anchor="bottom", sizeDelta=[140, 22], anchoredPosition=[0, 4]),
                                   comp("Image", color=[0.1, 0.1, 0.12, 0.85])], children=[
                node("Fill", components=[rect(anchor="stretch", sizeDelta=[-6, -6]),
                                         comp("Image", color=[0.35, 0.9, 0.3, 1], fillMethod="Horizontal",
                                              fillAmount=1.0)])]),
            node("coin", components=[rect(anchor="top", sizeDelta=[30, 30], anchoredPosition=[-28, -2]),
                                     comp("Image", sprite="Common/coin")]),
            node("txtGold", components=[rect(anchor="top", sizeDelta=[80, 32], anchoredPosition=[18, -1]),
                                        text("0", 26, [1, 0.92, 0.3, 1], align="MiddleLeft")]),
        ])])
    ring = node("Ring", [0, ring_h, 0.05], [comp("Ring"),
                                           mesh("cylinder", [0.5, 0.05, 0.5], [0.86, 0.7, 0.42]),
                                           mesh("cylinder", [0.36, 0.06, 0.36], [0.3, 0.22, 0.12])],
                [node("LinkPoint", [0, 0.05, -0.2])])
    comps = [
        comp("AnimalProxy"),
        comp("Animator", body="Model/Body", legs=leg_paths(model)),
        # The agent's radius is the animal's drawn size (the model is scaled), so that animals of a
        # herd walk round each other instead of through.
        comp("NavMeshAgent", speed=speed, radius=agent_radius(name, radius), height=2.0, stoppingDistance=0.5,
             acceleration=6.0, angularSpeed=240.0),
        comp("SphereCollider", isTrigger=True, radius=radius, center=[0, radius, 0], layer=L_ANIMAL),
    ]
    return node(name, tag="Animal", components=comps, scale=ANIMAL_SCALE[name],
                children=[{"include": "Prefab/Models/" + name, "name": "Model"}, ring, slider])


def sell_template(row):
    name, type_name, *_ = row
    return node(type_name, scale=0.7, children=[{"include": "Prefab/Models/" + name, "name": "Model"}])


# ---- vehicle, rope, effects ----------------------------------------------------------------
def wheel(name, x, z):
    return node(name, [x, 0.42, z], [comp("AutoRotate", rotateSpeed=30.0)], [
        node("Tyre", components=[mesh("cylinder", [0.84, 0.34, 0.84], [0.12, 0.12, 0.13], rotation=[0, 0, 90]),
                                 mesh("cylinder", [0.5, 0.36, 0.5], [0.82, 0.82, 0.85], rotation=[0, 0, 90]),
                                 mesh("box", [0.38, 0.1, 0.12], [0.35, 0.35, 0.38], offset=[0, 0, 0])]),
    ])


def player_template():
    red = [0.88, 0.18, 0.16]
    slots = []
    for i in range(12):
        row, col = divmod(i, 4)
        slots.append(node("slot%02d" % i, [-0.6 + col * 0.4, 0.2, -0.35 - row * 0.42], [
            mesh("box", [0.34, 0.34, 0.34], [0.78, 0.6, 0.34]),
            mesh("box", [0.36, 0.05, 0.36], DARK_WOOD, offset=[0, 0.17, 0])]))
    pickup = node("Pickup", children=[
        node("Chassis", components=[
            mesh("box", [1.9, 0.5, 3.9], red, offset=[0, 0.75, 0]),
            mesh("box", [1.7, 0.75, 1.4], red, offset=[0, 1.35, 0.55]),
            mesh("box", [1.6, 0.5, 0.08], [0.55, 0.8, 0.95], offset=[0, 1.42, 1.26], rotation=[-12, 0, 0]),
            mesh("box", [1.72, 0.45, 1.2], [0.55, 0.8, 0.95], offset=[0, 1.42, 0.55]),
            mesh("box", [1.74, 0.08, 1.45], [0.95, 0.95, 0.95], offset=[0, 1.75, 0.55]),
            mesh("box", [1.9, 0.3, 0.1], [0.2, 0.2, 0.22], offset=[0, 0.6, 1.98]),
            mesh("box", [1.9, 0.3, 0.1], [0.2, 0.2, 0.22], offset=[0, 0.6, -1.98]),
            mesh("sphere", [0.22, 0.16, 0.06], [1, 0.95, 0.7], offset=[-0.65, 0.85, 1.96]),
            mesh("sphere", [0.22, 0.16, 0.06], [1, 0.95, 0.7], offset=[0.65, 0.85, 1.96]),
            mesh("box", [0.08, 0.5, 2.0], red, offset=[-0.91, 1.2, -0.95]),
            mesh("box", [0.08, 0.5, 2.0], red, offset=[0.91, 1.2, -0.95]),
            mesh("box", [1.9, 0.5, 0.08], red, offset=[0, 1.2, -1.92]),
        ]),
        node("CageRoot", [0, 1.0, 0], children=slots),
    ])
    car = node("car", children=[wheel("000", -0.95, -1.25), wheel("001", -0.95, 1.25), wheel("002", 0.95, -1.25),
                                wheel("003", 0.95, 1.25)])
    catch_range = node("CatchRange", components=[
        comp("CatchRangeProxy"),
        comp("SphereCollider", isTrigger=True, radius=5.0, center=[0, 0.5, 0], layer=L_CATCH),
    ], children=[node("Zone", [0, 0.04, 0], [mesh("disc", [10, 1, 10], [1, 0.95, 0.5, 0.28], shadow=False,
                                                  segments=40)])])
    return node("Player", tag="Player", components=[
        comp("PlayerProxy", safeRange=3.0),
        comp("Rigidbody", mass=900.0, drag=2.0, useGravity=True, freeYaw=False),
        box_collider([1.9, 1.2, 3.9], [0, 0.6, 0], L_VEHICLE),
    ], children=[pickup, car, catch_range, node("CatchPoint", [0, 1.4, -1.0]),
                 node("Smoke", [0.6, 0.45, -2.0], [comp("ParticleEmitter", preset="smoke")])])


def rope_template():
    # A bright yellow-orange, thick rope with a dark edge: it reads against the green grass, the
    # tan dirt and the town's sand alike while it counts down.
    rope_color = [1.0, 0.72, 0.12]
    line = node("Line", components=[comp("Rope", segments=14, restLength=1.5, slack=0.08, thickness=0.16,
                                         color=rope_color + [1], outline=0.035,
                                         outlineColor=[0.22, 0.1, 0.04, 1])])
    return node("Rope", components=[comp("RopeProxy")], children=[
        node("RopeCircle", components=[mesh("cylinder", [0.6, 0.05, 0.6], rope_color),
                                       mesh("cylinder", [0.46, 0.06, 0.46], [0.3, 0.22, 0.12])]),
        node("RopeLine", children=[node("RopeLine", children=[node("Lift", children=[line])])]),
    ])


def catchfx_template():
    return node("CatchFX", components=[comp("ParticleEmitter", preset="sparkle")])


def gold_slider():
    return world_canvas("gold_Slider", [140, 50], 0.005, [
        node("coin", components=[rect(anchor="left", sizeDelta=[44, 44], anchoredPosition=[26, 0]),
                                 comp("Image", sprite="Common/coin")]),
        node("txtGold", components=[rect(anchor="stretch", sizeDelta=[-50, 0], anchoredPosition=[25, 0]),
                                    text("0", 40, [1, 0.9, 0.25, 1], align="MiddleLeft")]),
    ], components=[comp("GoldUI")])


def scene_main():
    """The first scene: the UI root, Launch, the SDK bundle (a root object), the camera and the sun."""
    return {"name": "Main", "children": [
        {"include": "UI/Prefab/UIRoot"},
        node("Launch", components=[comp("Launch")]),
        node("OrbSDKBundle", components=[comp("OrbSDKBundleBehaviour", logLevel="DEBUG")]),
        node("Main Camera", CAMERA_POS, [comp("Camera", fieldOfView=60.0, nearClip=0.5, farClip=260.0,
                                              clearColor=[0.56, 0.8, 0.96, 1]), comp("CameraMgr")],
             rotation=CAMERA_ROT, tag="MainCamera"),
        node("Sun", rotation=[50, -30, 0], components=[comp("DirectionalLight", direction=[-0.4, -1.0, 0.55])]),
    ]}


def write(root, path, obj):
    full = os.path.join(root, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write_all(root):
    import world_level  # the world itself, in its own file

    models = model_templates()
    for row in SPECIES:
        name, type_name = row[0], row[1]
        write(root, "Prefab/Models/" + name, models[name])
        write(root, "Prefab/Animals/" + name, animal_template(row, models[name]))
        write(root, "Prefab/SellAnimals/" + type_name, sell_template(row))
    write(root, "Prefab/Player", player_template())
    write(root, "Prefab/Rope", rope_template())
    write(root, "Prefab/CatchFX", catchfx_template())
    write(root, "UI/Prefab/gold_Slider", gold_slider())
    write(root, "Scenes/Main", scene_main())
    write(root, "Prefab/Level", world_level.level(CAMERA_ROT))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                             "resources")
    write_all(out)
