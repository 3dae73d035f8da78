"""Low-poly models of the species and the template helpers of the world generator.

Every model is a node tree named "Model" whose feet rest on y = 0 and whose head faces +Z:
a "Body" node (the part the animator bobs) carrying the torso, head and extras, and leg
nodes "LegFL", "LegFR", "LegBR", "LegBL" (hinged at the hip, in the animator's trot order:
even entries swing against odd ones). Colours are chosen so that each species reads at a
glance from the follow camera. Used by tools/gen_world.py; standard library only.
"""
from species import SPECIES_TABLE, check_keys


def mesh(shape, size, color, offset=None, rotation=None, shadow=True, segments=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": [round(v, 3) for v in size], "color": color}
    if offset:
        m["offset"] = [round(v, 3) for v in offset]
    if rotation:
        m["rotation"] = rotation
    if not shadow:
        m["castShadow"] = False
    if segments:
        m["segments"] = segments
    return m


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def box_collider(size, center, layer=0, trigger=False):
    c = comp("BoxCollider", size=[round(v, 3) for v in size], center=[round(v, 3) for v in center], layer=layer)
    if trigger:
        c["isTrigger"] = True
    return c


def rect(**fields):
    return comp("RectTransform", **fields)


def text(value, size=28, color=None, bold=True, align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=color or [1, 1, 1, 1], bold=bold, alignment=align)


def world_canvas(name, size, scale, children, position=None, components=None, node_scale=None, active=None):
    comps = [comp("Canvas", worldSpace=True, size=size, worldScale=scale)] + (components or [])
    return node(name, position, comps, children, scale=node_scale, active=active)


def node(name, position=None, components=None, children=None, rotation=None, scale=None, tag=None,
         active=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if active is not None:
        n["active"] = active
    if position:
        n["position"] = [round(v, 3) for v in position]
    if rotation:
        n["rotation"] = rotation
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


BLACK = [0.08, 0.08, 0.08]
WHITE = [0.97, 0.97, 0.95]
PINK = [0.95, 0.62, 0.66]
CREAM = [0.95, 0.9, 0.75]

LEG_ORDER = ["LegFL", "LegFR", "LegBR", "LegBL"]


def legs(width, length, leg_h, leg_r, color, foot=None, front_h=None, inset=0.35):
    """Four legs hinged at the hip; front legs may be longer (front_h) for sloped backs."""
    out = []
    for name, sx, sz in (("LegFL", -1, 1), ("LegFR", 1, 1), ("LegBR", 1, -1), ("LegBL", -1, -1)):
        h = front_h if (front_h and sz > 0) else leg_h
        comps = [mesh("cylinder", [leg_r, h, leg_r], color, offset=[0, -h / 2, 0])]
        if foot:
            comps.append(mesh("box", [leg_r * 1.15, h * 0.14, leg_r * 1.25], foot, offset=[0, -h * 0.93, 0.01]))
        out.append(node(name, [sx * width * inset, h, sz * length * inset], comps))
    return out


def eyes(x, y, z, r=0.05):
    return [mesh("sphere", [r, r, r], BLACK, offset=[-x, y, z]), mesh("sphere", [r, r, r], BLACK, offset=[x, y, z])]


def quadruped(body_y, torso, head, extras, leg_nodes):
    """A Model node: Body at body_y with torso + head + extras, then the legs."""
    return node("Model", children=[node("Body", [0, body_y, 0], [torso, head] + extras)] + leg_nodes)


def rabbit():
    c = [0.93, 0.91, 0.88]
    extras = eyes(0.07, 0.14, 0.27, 0.045) + [
        mesh("box", [0.06, 0.26, 0.03], c, offset=[-0.06, 0.34, 0.17], rotation=[-10, 0, -8]),
        mesh("box", [0.06, 0.26, 0.03], c, offset=[0.06, 0.34, 0.17], rotation=[-10, 0, 8]),
        mesh("box", [0.035, 0.2, 0.035], PINK, offset=[-0.06, 0.34, 0.19], rotation=[-10, 0, -8]),
        mesh("box", [0.035, 0.2, 0.035], PINK, offset=[0.06, 0.34, 0.19], rotation=[-10, 0, 8]),
        mesh("sphere", [0.05, 0.04, 0.04], PINK, offset=[0, 0.1, 0.35]),
        mesh("sphere", [0.13, 0.13, 0.13], WHITE, offset=[0, 0.04, -0.22]),
    ]
    return quadruped(0.2, mesh("sphere", [0.3, 0.27, 0.42], c), mesh("sphere", [0.2, 0.2, 0.22], c, offset=[0, 0.13, 0.22]),
                     extras, legs(0.26, 0.38, 0.12, 0.07, c))


def fox():
    c = [0.93, 0.47, 0.16]
    extras = eyes(0.07, 0.1, 0.5, 0.05) + [
        mesh("cone", [0.1, 0.16, 0.08], c, offset=[-0.08, 0.25, 0.4]),
        mesh("cone", [0.1, 0.16, 0.08], c, offset=[0.08, 0.25, 0.4]),
        mesh("box", [0.1, 0.09, 0.16], WHITE, offset=[0, 0.0, 0.58]),
        mesh("sphere", [0.05, 0.05, 0.05], BLACK, offset=[0, 0.03, 0.67]),
        mesh("box", [0.22, 0.14, 0.2], WHITE, offset=[0, -0.07, 0.22]),
        mesh("capsule", [0.18, 0.5, 0.18], c, offset=[0, 0.08, -0.48], rotation=[-60, 0, 0]),
        mesh("sphere", [0.16, 0.16, 0.16], WHITE, offset=[0, -0.05, -0.72]),
    ]
    return quadruped(0.35, mesh("box", [0.26, 0.24, 0.6], c), mesh("box", [0.22, 0.2, 0.22], c, offset=[0, 0.1, 0.42]),
                     extras, legs(0.24, 0.55, 0.24, 0.07, BLACK))


def cat():
    c = [0.56, 0.56, 0.6]
    stripe = [0.36, 0.36, 0.4]
    extras = eyes(0.06, 0.1, 0.4, 0.045) + [
        mesh("cone", [0.09, 0.12, 0.06], c, offset=[-0.07, 0.22, 0.31]),
        mesh("cone", [0.09, 0.12, 0.06], c, offset=[0.07, 0.22, 0.31]),
        mesh("sphere", [0.04, 0.03, 0.03], PINK, offset=[0, 0.06, 0.44]),
        mesh("box", [0.24, 0.03, 0.05], stripe, offset=[0, 0.1, 0.1]),
        mesh("box", [0.24, 0.03, 0.05], stripe, offset=[0, 0.1, -0.05]),
        mesh("box", [0.24, 0.03, 0.05], stripe, offset=[0, 0.1, -0.2]),
        mesh("cylinder", [0.05, 0.4, 0.05], c, offset=[0, 0.18, -0.3], rotation=[-30, 0, 0]),
        mesh("sphere", [0.07, 0.07, 0.07], stripe, offset=[0, 0.36, -0.4]),
    ]
    return quadruped(0.28, mesh("box", [0.22, 0.2, 0.5], c), mesh("sphere", [0.22, 0.2, 0.2], c, offset=[0, 0.08, 0.33]),
                     extras, legs(0.2, 0.45, 0.2, 0.06, c))


def donkey():
    c = [0.55, 0.5, 0.47]
    muzzle = [0.85, 0.82, 0.78]
    extras = eyes(0.13, 0.28, 0.85, 0.06) + [
        mesh("box", [0.08, 0.36, 0.06], c, offset=[-0.1, 0.52, 0.68], rotation=[-15, 0, -12]),
        mesh("box", [0.08, 0.36, 0.06], c, offset=[0.1, 0.52, 0.68], rotation=[-15, 0, 12]),
        mesh("box", [0.24, 0.2, 0.2], muzzle, offset=[0, 0.05, 1.0]),
        mesh("box", [0.08, 0.2, 0.55], [0.3, 0.26, 0.24], offset=[0, 0.36, 0.42], rotation=[-35, 0, 0]),
        mesh("cylinder", [0.05, 0.45, 0.05], c, offset=[0, -0.05, -0.62], rotation=[25, 0, 0]),
        mesh("sphere", [0.12, 0.16, 0.12], [0.3, 0.26, 0.24], offset=[0, -0.3, -0.7]),
    ]
    return quadruped(0.78, mesh("box", [0.44, 0.42, 1.1], c),
                     mesh("box", [0.3, 0.32, 0.48], c, offset=[0, 0.25, 0.74], rotation=[-30, 0, 0]),
                     extras, legs(0.4, 1.0, 0.58, 0.12, c, foot=[0.22, 0.2, 0.19]))


def beaver():
    c = [0.47, 0.31, 0.18]
    extras = eyes(0.08, 0.1, 0.45, 0.045) + [
        mesh("sphere", [0.08, 0.08, 0.06], c, offset=[-0.12, 0.16, 0.33]),
        mesh("sphere", [0.08, 0.08, 0.06], c, offset=[0.12, 0.16, 0.33]),
        mesh("box", [0.08, 0.07, 0.03], [0.98, 0.62, 0.2], offset=[0, -0.05, 0.53]),
        mesh("sphere", [0.06, 0.05, 0.05], BLACK, offset=[0, 0.04, 0.52]),
        mesh("box", [0.26, 0.05, 0.4], [0.2, 0.15, 0.12], offset=[0, -0.12, -0.48], rotation=[10, 0, 0]),
    ]
    return quadruped(0.22, mesh("capsule", [0.36, 0.32, 0.6], c, rotation=[90, 0, 0]),
                     mesh("sphere", [0.26, 0.24, 0.26], c, offset=[0, 0.05, 0.36]), extras,
                     legs(0.3, 0.45, 0.1, 0.09, [0.3, 0.2, 0.12]))


def cow(main, patch, horn_len=0.12, shaggy=False):
    extras = eyes(0.17, 0.22, 1.13, 0.06) + [
        mesh("box", [0.34, 0.22, 0.14], PINK if not shaggy else [0.35, 0.2, 0.12], offset=[0, -0.04, 1.2]),
        mesh("box", [0.18, 0.08, 0.12], main, offset=[-0.28, 0.26, 0.95]),
        mesh("box", [0.18, 0.08, 0.12], main, offset=[0.28, 0.26, 0.95]),
        mesh("cone", [0.07, horn_len, 0.07], CREAM, offset=[-0.16 - horn_len * 0.5, 0.4, 1.0], rotation=[0, 0, 70]),
        mesh("cone", [0.07, horn_len, 0.07], CREAM, offset=[0.16 + horn_len * 0.5, 0.4, 1.0], rotation=[0, 0, -70]),
        mesh("cylinder", [0.05, 0.6, 0.05], main, offset=[0, 0.0, -0.78], rotation=[15, 0, 0]),
        mesh("sphere", [0.12, 0.18, 0.12], BLACK if not shaggy else patch, offset=[0, -0.32, -0.84]),
        mesh("sphere", [0.3, 0.18, 0.34], PINK, offset=[0, -0.34, -0.3]),
    ]
    if shaggy:
        extras += [mesh("box", [0.52, 0.16, 0.3], patch, offset=[0, 0.34, 0.98]),
                   mesh("box", [0.66, 0.1, 1.3], patch, offset=[0, 0.3, 0.0])]
    else:
        extras += [mesh("box", [0.72, 0.3, 0.42], patch, offset=[0.02, 0.1, 0.2]),
                   mesh("box", [0.74, 0.26, 0.3], patch, offset=[-0.02, -0.02, -0.45]),
                   mesh("box", [0.3, 0.2, 0.2], patch, offset=[0, 0.2, 1.0])]
    return quadruped(0.95, mesh("box", [0.7, 0.62, 1.4], main), mesh("box", [0.44, 0.42, 0.42], main, offset=[0, 0.18, 0.96]),
                     extras, legs(0.6, 1.3, 0.64, 0.16, main, foot=[0.25, 0.2, 0.18]))


def bear():
    c = [0.36, 0.23, 0.14]
    extras = eyes(0.13, 0.2, 1.02, 0.06) + [
        mesh("sphere", [0.16, 0.16, 0.1], c, offset=[-0.2, 0.4, 0.8]),
        mesh("sphere", [0.16, 0.16, 0.1], c, offset=[0.2, 0.4, 0.8]),
        mesh("box", [0.24, 0.2, 0.2], [0.62, 0.46, 0.32], offset=[0, 0.04, 1.06]),
        mesh("sphere", [0.09, 0.07, 0.07], BLACK, offset=[0, 0.1, 1.17]),
        mesh("sphere", [0.14, 0.14, 0.14], c, offset=[0, 0.1, -0.72]),
    ]
    return quadruped(0.92, mesh("capsule", [0.85, 0.8, 1.5], c, rotation=[90, 0, 0]),
                     mesh("sphere", [0.55, 0.52, 0.52], c, offset=[0, 0.18, 0.78]), extras,
                     legs(0.7, 1.1, 0.55, 0.22, c, foot=[0.2, 0.12, 0.08]))


def dog():
    c = [0.86, 0.66, 0.36]
    extras = eyes(0.09, 0.15, 0.62, 0.05) + [
        mesh("box", [0.08, 0.22, 0.12], [0.55, 0.35, 0.18], offset=[-0.16, 0.08, 0.46], rotation=[0, 0, 12]),
        mesh("box", [0.08, 0.22, 0.12], [0.55, 0.35, 0.18], offset=[0.16, 0.08, 0.46], rotation=[0, 0, -12]),
        mesh("box", [0.16, 0.13, 0.18], c, offset=[0, 0.02, 0.7]),
        mesh("sphere", [0.07, 0.06, 0.06], BLACK, offset=[0, 0.06, 0.79]),
        mesh("box", [0.3, 0.06, 0.08], [0.85, 0.12, 0.12], offset=[0, -0.02, 0.36]),
        mesh("cylinder", [0.06, 0.36, 0.06], c, offset=[0, 0.22, -0.42], rotation=[-40, 0, 0]),
    ]
    return quadruped(0.5, mesh("box", [0.32, 0.3, 0.72], c), mesh("box", [0.28, 0.26, 0.28], c, offset=[0, 0.15, 0.5]),
                     extras, legs(0.3, 0.62, 0.34, 0.09, c, foot=WHITE))


def elephant():
    c = [0.6, 0.6, 0.64]
    extras = eyes(0.3, 0.3, 1.55, 0.08) + [
        mesh("disc", [0.8, 0.8, 0.8], [0.55, 0.55, 0.6], offset=[-0.52, 0.2, 1.15], rotation=[0, -70, 90]),
        mesh("disc", [0.8, 0.8, 0.8], [0.55, 0.55, 0.6], offset=[0.52, 0.2, 1.15], rotation=[0, 70, -90]),
        mesh("cylinder", [0.22, 0.6, 0.22], c, offset=[0, -0.2, 1.72], rotation=[20, 0, 0]),
        mesh("cylinder", [0.16, 0.5, 0.16], c, offset=[0, -0.68, 1.78], rotation=[-5, 0, 0]),
        mesh("cone", [0.1, 0.45, 0.1], WHITE, offset=[-0.22, -0.32, 1.72], rotation=[70, 0, 0]),
        mesh("cone", [0.1, 0.45, 0.1], WHITE, offset=[0.22, -0.32, 1.72], rotation=[70, 0, 0]),
        mesh("cylinder", [0.06, 0.6, 0.06], c, offset=[0, -0.15, -1.18], rotation=[20, 0, 0]),
    ]
    return quadruped(1.7, mesh("capsule", [1.4, 1.3, 2.3], c, rotation=[90, 0, 0]),
                     mesh("sphere", [0.95, 0.95, 0.9], c, offset=[0, 0.25, 1.25]), extras,
                     legs(1.1, 1.8, 1.15, 0.42, c, foot=[0.85, 0.85, 0.82]))


def hyena():
    c = [0.76, 0.63, 0.43]
    spot = [0.35, 0.25, 0.16]
    extras = eyes(0.1, 0.16, 0.72, 0.05) + [
        mesh("sphere", [0.13, 0.15, 0.08], c, offset=[-0.14, 0.3, 0.52]),
        mesh("sphere", [0.13, 0.15, 0.08], c, offset=[0.14, 0.3, 0.52]),
        mesh("box", [0.18, 0.15, 0.2], spot, offset=[0, 0.0, 0.8]),
        mesh("box", [0.42, 0.06, 0.14], spot, offset=[0, 0.22, 0.25]),
        mesh("box", [0.42, 0.1, 0.1], spot, offset=[0.02, 0.05, -0.05]),
        mesh("box", [0.4, 0.1, 0.1], spot, offset=[-0.02, 0.1, -0.3]),
        mesh("box", [0.08, 0.3, 0.55], [0.3, 0.22, 0.14], offset=[0, 0.3, 0.3], rotation=[12, 0, 0]),
        mesh("cylinder", [0.06, 0.32, 0.06], spot, offset=[0, -0.05, -0.55], rotation=[35, 0, 0]),
    ]
    body = node("Body", [0, 0.7, 0], [mesh("box", [0.42, 0.42, 0.9], c, rotation=[12, 0, 0]),
                                      mesh("box", [0.32, 0.3, 0.34], c, offset=[0, 0.18, 0.6])] + extras)
    return node("Model", children=[body] + legs(0.38, 0.8, 0.5, 0.11, c, foot=spot, front_h=0.62))


def seagul():
    grey = [0.62, 0.66, 0.72]
    extras = eyes(0.07, 0.16, 0.26, 0.04) + [
        mesh("cone", [0.08, 0.2, 0.08], [1.0, 0.8, 0.1], offset=[0, 0.1, 0.42], rotation=[90, 0, 0]),
        mesh("box", [0.06, 0.14, 0.42], grey, offset=[-0.2, 0.06, -0.04], rotation=[0, 0, 10]),
        mesh("box", [0.06, 0.14, 0.42], grey, offset=[0.2, 0.06, -0.04], rotation=[0, 0, -10]),
        mesh("box", [0.07, 0.08, 0.16], BLACK, offset=[-0.21, 0.06, -0.3]),
        mesh("box", [0.07, 0.08, 0.16], BLACK, offset=[0.21, 0.06, -0.3]),
        mesh("box", [0.16, 0.05, 0.2], WHITE, offset=[0, 0.04, -0.32], rotation=[-15, 0, 0]),
    ]
    leg_color = [0.98, 0.6, 0.2]
    leg_nodes = [node("LegL", [-0.07, 0.2, 0], [mesh("cylinder", [0.035, 0.2, 0.035], leg_color, offset=[0, -0.1, 0]),
                                               mesh("box", [0.1, 0.02, 0.12], leg_color, offset=[0, -0.2, 0.04])]),
                 node("LegR", [0.07, 0.2, 0], [mesh("cylinder", [0.035, 0.2, 0.035], leg_color, offset=[0, -0.1, 0]),
                                              mesh("box", [0.1, 0.02, 0.12], leg_color, offset=[0, -0.2, 0.04])])]
    return node("Model", children=[node("Body", [0, 0.36, 0], [mesh("sphere", [0.34, 0.3, 0.55], WHITE),
                                                              mesh("sphere", [0.22, 0.22, 0.22], WHITE,
                                                                   offset=[0, 0.14, 0.24])] + extras)] + leg_nodes)


def giraffe():
    c = [0.94, 0.77, 0.36]
    patch = [0.6, 0.36, 0.16]
    extras = [
        mesh("box", [0.22, 1.7, 0.26], c, offset=[0, 1.0, 0.5], rotation=[20, 0, 0]),
        mesh("box", [0.24, 0.2, 0.18], patch, offset=[0, 0.7, 0.4], rotation=[20, 0, 0]),
        mesh("box", [0.24, 0.2, 0.18], patch, offset=[0, 1.2, 0.58], rotation=[20, 0, 0]),
        mesh("box", [0.3, 0.28, 0.5], c, offset=[0, 1.9, 0.92]),
        mesh("sphere", [0.06, 0.06, 0.06], BLACK, offset=[-0.15, 1.98, 1.0]),
        mesh("sphere", [0.06, 0.06, 0.06], BLACK, offset=[0.15, 1.98, 1.0]),
        mesh("cylinder", [0.05, 0.2, 0.05], patch, offset=[-0.08, 2.12, 0.8]),
        mesh("cylinder", [0.05, 0.2, 0.05], patch, offset=[0.08, 2.12, 0.8]),
        mesh("box", [0.72, 0.22, 0.3], patch, offset=[0, 0.12, 0.25]),
        mesh("box", [0.72, 0.22, 0.3], patch, offset=[0, -0.05, -0.3]),
        mesh("cylinder", [0.05, 0.6, 0.05], c, offset=[0, -0.1, -0.62], rotation=[15, 0, 0]),
    ]
    body = node("Body", [0, 1.6, 0], [mesh("box", [0.7, 0.6, 1.1], c), mesh("box", [0.08, 0.3, 1.2], patch,
                                                                            offset=[0, 1.1, 0.6], rotation=[20, 0, 0])]
                + extras)
    return node("Model", children=[body] + legs(0.55, 0.95, 1.3, 0.14, c, foot=patch))


def cougar():
    c = [0.78, 0.6, 0.38]
    extras = eyes(0.1, 0.14, 0.92, 0.05) + [
        mesh("sphere", [0.1, 0.12, 0.06], c, offset=[-0.13, 0.3, 0.72]),
        mesh("sphere", [0.1, 0.12, 0.06], c, offset=[0.13, 0.3, 0.72]),
        mesh("box", [0.2, 0.14, 0.14], WHITE, offset=[0, 0.0, 0.95]),
        mesh("sphere", [0.06, 0.05, 0.05], PINK, offset=[0, 0.07, 1.0]),
        mesh("cylinder", [0.07, 0.8, 0.07], c, offset=[0, -0.12, -0.9], rotation=[60, 0, 0]),
        mesh("sphere", [0.1, 0.1, 0.1], [0.2, 0.14, 0.1], offset=[0, -0.32, -1.25]),
    ]
    return quadruped(0.55, mesh("capsule", [0.38, 0.36, 1.2], c, rotation=[90, 0, 0]),
                     mesh("sphere", [0.34, 0.3, 0.34], c, offset=[0, 0.1, 0.75]), extras,
                     legs(0.32, 0.95, 0.42, 0.11, c, foot=[0.62, 0.45, 0.28]))


def snake():
    c = [0.3, 0.62, 0.24]
    belly = [0.86, 0.86, 0.36]
    segs = []
    for i, (x, z) in enumerate(((0.0, 0.5), (0.1, 0.25), (0.12, 0.0), (0.02, -0.25), (-0.1, -0.48), (-0.12, -0.7))):
        r = 0.22 - i * 0.025
        segs.append(mesh("sphere", [r, r * 0.8, r * 1.3], c, offset=[x, r * 0.35, z]))
        segs.append(mesh("box", [r * 0.6, 0.02, r * 0.9], belly, offset=[x, 0.02, z]))
    head = mesh("sphere", [0.22, 0.16, 0.28], c, offset=[-0.02, 0.12, 0.72])
    extras = segs + [
        mesh("sphere", [0.05, 0.05, 0.05], BLACK, offset=[-0.08, 0.2, 0.8]),
        mesh("sphere", [0.05, 0.05, 0.05], BLACK, offset=[0.06, 0.2, 0.8]),
        mesh("box", [0.03, 0.01, 0.16], [0.9, 0.1, 0.15], offset=[-0.02, 0.08, 0.92]),
        mesh("cone", [0.08, 0.2, 0.08], c, offset=[-0.12, 0.04, -0.9], rotation=[-90, 0, 0]),
    ]
    return node("Model", children=[node("Body", [0, 0, 0], [head] + extras)])


# The model of each species (the species themselves: frame/Species.def, read by tools/species.py).
MODELS = {
    # template name: model builder, nav speed, collider radius, ring height, bar height
    "rabbit": (rabbit, 2.2, 0.35, 0.55, 1.0),
    "fox": (fox, 2.6, 0.45, 0.75, 1.2),
    "cat": (cat, 2.3, 0.4, 0.65, 1.1),
    "donkey": (donkey, 1.8, 0.8, 1.45, 2.1),
    "beaver": (beaver, 1.6, 0.45, 0.6, 1.1),
    "cow": (lambda: cow(WHITE, BLACK), 1.5, 0.95, 1.55, 2.2),
    "bear": (bear, 1.9, 1.0, 1.6, 2.3),
    "dog": (dog, 2.6, 0.55, 1.0, 1.5),
    "elephant": (elephant, 1.3, 1.6, 2.8, 3.7),
    "hyena": (hyena, 2.6, 0.7, 1.25, 1.8),
    "seagul": (seagul, 2.2, 0.4, 0.75, 1.2),
    "giraffe": (giraffe, 1.9, 1.0, 2.2, 4.0),
    "cougar": (cougar, 2.8, 0.75, 1.05, 1.6),
    "snake": (snake, 1.5, 0.5, 0.45, 1.0),
    "cow02": (lambda: cow([0.56, 0.31, 0.15], [0.36, 0.19, 0.09], horn_len=0.42, shaggy=True), 1.5, 0.95, 1.55,
     2.2),
}
check_keys("MODELS", MODELS)
# One row per species in the table's order: template name, AnimalType name, then its MODELS row.
SPECIES = [(s.template, s.type) + MODELS[s.template] for s in SPECIES_TABLE]


def leg_paths(model):
    names = [c["name"] for c in model.get("children", []) if c["name"] != "Body"]
    order = [n for n in LEG_ORDER if n in names] + [n for n in ("LegL", "LegR") if n in names]
    return ["Model/" + n for n in order]

# The animals are drawn larger than life so that small species still read from the camera.
ANIMAL_SCALE = {"rabbit": 2.2, "fox": 1.8, "cat": 2.0, "donkey": 1.25, "beaver": 1.9, "cow": 1.15, "bear": 1.2,
                "dog": 1.6, "elephant": 1.0, "hyena": 1.4, "seagul": 2.0, "giraffe": 1.0, "cougar": 1.3,
                "snake": 1.9, "cow02": 1.15}
check_keys("ANIMAL_SCALE", ANIMAL_SCALE)


def agent_radius(name, radius):
    """An animal's footprint in world units: its collider radius times the model's scale."""
    return round(min(radius * ANIMAL_SCALE[name], 1.9), 2)
