#!/usr/bin/env python3
"""Writes the UI sprites of the game as PNG files under resources/Atlas/{pack}/{name}.png.

Standard library only (zlib, struct). Every picture is a stack of layers; a layer is a signed
distance function (negative inside, in pixels) with a colour, composited with one-pixel
anti-aliasing. White pictures ("round", "circle", "ring", the stick) are tinted by the Image
colour in the game; the nine-slice border of a stretchable picture goes to a sidecar
"{name}.json". Run from the repository root:  python3 tools/make_sprites.py [resources-dir]
The desktop icon:  python3 tools/make_sprites.py --icon OUT.png [SIZE]
"""
import json
import math
import os
import struct
import sys
import zlib


# ---- PNG ----
def write_png(path, width, height, pixels):
    """pixels: list of rows (top first) of (r, g, b, a) tuples in 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# ---- distance functions (pixel units, y down like the image rows) ----
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def rounded_box(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - (hw - r)
        qy = abs(y - cy) - (hh - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def polygon(points):
    """Convex or concave polygon, points in order."""
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def render(size, layers):
    w, h = size
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0
            for sdf, (cr, cg, cb, ca) in layers:
                cov = max(0.0, min(1.0, 0.5 - sdf(x, y))) * ca
                if cov <= 0:
                    continue
                # "over" compositing in premultiplied form
                r = cr * cov + r * (1 - cov)
                g = cg * cov + g * (1 - cov)
                b = cb * cov + b * (1 - cov)
                a = cov + a * (1 - cov)
            if a > 0:
                row.append((int(round(r / a * 255)) if a else 0, int(round(g / a * 255)), int(round(b / a * 255)),
                            int(round(a * 255))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def rgb(hexstr, alpha=1.0):
    v = int(hexstr.lstrip("#"), 16)
    return ((v >> 16 & 255) / 255, (v >> 8 & 255) / 255, (v & 255) / 255, alpha)


WHITE = (1, 1, 1, 1)


# ---- the pictures ----
def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def gear(cx, cy, r, teeth=8):
    body = circle(cx, cy, r * 0.72)
    tooth = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        ca, sa = math.cos(a), math.sin(a)
        hw = r * 0.16
        pts = []
        for (u, v) in ((r * 0.6, -hw), (r, -hw * 0.8), (r, hw * 0.8), (r * 0.6, hw)):
            pts.append((cx + u * ca - v * sa, cy + u * sa + v * ca))
        tooth.append(polygon(pts))
    return subtract(union(body, *tooth), circle(cx, cy, r * 0.3))


def sprites():
    s = {}
    # Common: currencies and tintable shapes
    s[("Common", "coin")] = ((96, 96), [
        (circle(48, 48, 44), rgb("#B8860B")),
        (circle(48, 48, 38), rgb("#FFD23F")),
        (ring(48, 48, 30, 4), rgb("#E0A800")),
        (polygon([(40, 30), (56, 30), (56, 66), (40, 66)]), rgb("#E0A800")),
        (circle(36, 34, 8), rgb("#FFF6C8", 0.8)),
    ], None)
    s[("Common", "fur")] = ((96, 96), [
        (union(circle(34, 52, 22), circle(60, 50, 24), circle(48, 34, 20), circle(46, 64, 22)), rgb("#6B4423")),
        (union(circle(34, 50, 17), circle(59, 48, 19), circle(48, 35, 15), circle(46, 62, 17)), rgb("#A0703C")),
        (circle(40, 38, 6), rgb("#D9B07A", 0.9)),
    ], None)
    s[("Common", "diamond")] = ((96, 96), [
        (polygon([(20, 36), (34, 16), (62, 16), (76, 36), (48, 84)]), rgb("#1E88C8")),
        (polygon([(26, 36), (37, 21), (59, 21), (70, 36), (48, 76)]), rgb("#5AD2FF")),
        (polygon([(26, 36), (70, 36), (48, 76)]), rgb("#2FB0EE")),
        (polygon([(38, 22), (48, 22), (42, 34)]), rgb("#E6FAFF", 0.9)),
    ], None)
    s[("Common", "round")] = ((64, 64), [(rounded_box(32, 32, 31, 31, 20), WHITE)], [22, 22, 22, 22])
    s[("Common", "panel")] = ((96, 96), [
        (rounded_box(48, 48, 47, 47, 30), rgb("#3A2A1A")),
        (rounded_box(48, 48, 42, 42, 26), WHITE),
    ], [34, 34, 34, 34])
    s[("Common", "circle")] = ((128, 128), [(circle(64, 64, 63), WHITE)], None)
    s[("Common", "ring")] = ((128, 128), [(ring(64, 64, 56, 12), WHITE)], None)
    s[("Common", "dot")] = ((32, 32), [(circle(16, 16, 15), rgb("#FFFFFF")), (circle(16, 16, 12), rgb("#FF3B30"))],
                            None)
    s[("Common", "star")] = ((64, 64), [
        (polygon(star_points(32, 34, 30, 13)), rgb("#C98A00")),
        (polygon(star_points(32, 34, 24, 10)), rgb("#FFD23F")),
    ], None)
    # Icons (white on transparent unless coloured by nature)
    s[("Icons", "upgrade")] = ((96, 96), [
        (polygon([(48, 10), (82, 46), (60, 46), (60, 86), (36, 86), (36, 46), (14, 46)]), WHITE),
    ], None)
    s[("Icons", "shop")] = ((96, 96), [
        (subtract(rounded_box(48, 58, 34, 28, 6), rounded_box(48, 58, 0, 0, 0)), WHITE),
        (subtract(ring(48, 30, 16, 7), polygon([(20, 30), (76, 30), (76, 60), (20, 60)])), WHITE),
    ], None)
    s[("Icons", "setting")] = ((96, 96), [(gear(48, 48, 42), WHITE)], None)
    s[("Icons", "gift")] = ((96, 96), [
        (rounded_box(48, 60, 34, 26, 4), rgb("#E53935")),
        (rounded_box(48, 30, 40, 10, 4), rgb("#C62828")),
        (polygon([(42, 20), (54, 20), (54, 86), (42, 86)]), rgb("#FFD23F")),
        (union(ring(36, 14, 9, 5), ring(60, 14, 9, 5)), rgb("#FFD23F")),
    ], None)
    s[("Icons", "close")] = ((64, 64), [
        (circle(32, 32, 30), rgb("#E53935")),
        (union(polygon([(18, 22), (22, 18), (46, 42), (42, 46)]), polygon([(42, 18), (46, 22), (22, 46), (18, 42)])),
         WHITE),
    ], None)
    s[("Icons", "arrow")] = ((96, 96), [
        (polygon([(48, 4), (86, 50), (62, 50), (62, 92), (34, 92), (34, 50), (10, 50)]), rgb("#1B5E20")),
        (polygon([(48, 12), (78, 46), (57, 46), (57, 87), (39, 87), (39, 46), (18, 46)]), rgb("#7CFC00")),
    ], None)
    s[("Icons", "cargo")] = ((96, 96), [
        (rounded_box(48, 52, 40, 30, 6), rgb("#8D6E63")),
        (union(*[polygon([(x, 26), (x + 6, 26), (x + 6, 78), (x, 78)]) for x in (20, 34, 48, 62)]), rgb("#4E342E")),
        (polygon([(10, 24), (86, 24), (86, 30), (10, 30)]), rgb("#4E342E")),
    ], None)
    s[("Icons", "full")] = ((96, 64), [
        (rounded_box(48, 32, 46, 30, 12), rgb("#D32F2F")),
        (rounded_box(48, 32, 40, 24, 9), rgb("#FF5252")),
    ], None)
    # Popup windows
    s[("Common", "starw")] = ((64, 64), [
        (polygon(star_points(32, 34, 30, 13)), (1, 1, 1, 1)),
        (polygon(star_points(32, 34, 24, 10)), (0.85, 0.85, 0.85, 1)),
    ], None)
    s[("Icons", "car")] = ((128, 96), [
        (union(rounded_box(64, 56, 58, 18, 8), rounded_box(50, 34, 30, 16, 8)), rgb("#37474F")),
        (union(rounded_box(64, 56, 54, 14, 6), rounded_box(50, 34, 26, 12, 6)), rgb("#E53935")),
        (rounded_box(52, 32, 18, 8, 3), rgb("#B3E5FC")),
        (union(circle(30, 74, 14), circle(98, 74, 14)), rgb("#212121")),
        (union(circle(30, 74, 6), circle(98, 74, 6)), rgb("#BDBDBD")),
    ], None)
    s[("Icons", "barn")] = ((96, 96), [
        (polygon([(10, 40), (48, 10), (86, 40), (86, 88), (10, 88)]), rgb("#7F1D1D")),
        (polygon([(16, 42), (48, 17), (80, 42), (80, 84), (16, 84)]), rgb("#D84315")),
        (rounded_box(48, 68, 14, 16, 2), rgb("#FFF3E0")),
        (union(polygon([(35, 53), (38, 52), (61, 82), (58, 84)]), polygon([(58, 52), (61, 53), (38, 84), (35, 82)])),
         rgb("#D84315")),
    ], None)
    s[("Icons", "clock")] = ((96, 96), [
        (circle(48, 48, 42), rgb("#1565C0")),
        (circle(48, 48, 35), WHITE),
        (union(polygon([(45, 20), (51, 20), (51, 50), (45, 50)]), polygon([(46, 45), (50, 51), (70, 62), (72, 57)])),
         rgb("#263238")),
    ], None)
    s[("Icons", "bolt")] = ((96, 96), [
        (polygon([(56, 6), (18, 54), (44, 54), (36, 90), (78, 38), (52, 38), (62, 6)]), rgb("#F57F17")),
        (polygon([(54, 14), (26, 50), (48, 50), (42, 78), (70, 42), (48, 42), (57, 14)]), rgb("#FFEB3B")),
    ], None)
    s[("Icons", "shield")] = ((96, 96), [
        (polygon([(48, 6), (86, 20), (80, 60), (48, 90), (16, 60), (10, 20)]), rgb("#263238")),
        (polygon([(48, 14), (78, 25), (73, 58), (48, 82), (23, 58), (18, 25)]), rgb("#78909C")),
        (polygon([(48, 14), (78, 25), (73, 58), (48, 82)]), rgb("#90A4AE")),
    ], None)
    s[("Icons", "sound")] = ((96, 96), [
        (polygon([(12, 36), (30, 36), (54, 14), (54, 82), (30, 60), (12, 60)]), WHITE),
        (subtract(ring(54, 48, 20, 7), polygon([(0, 0), (58, 0), (58, 96), (0, 96)])), WHITE),
        (subtract(ring(54, 48, 34, 7), polygon([(0, 0), (58, 0), (58, 96), (0, 96)])), WHITE),
    ], None)
    s[("Icons", "vibrate")] = ((96, 96), [
        (subtract(rounded_box(48, 48, 20, 36, 6), rounded_box(48, 46, 14, 26, 2)), WHITE),
        (union(polygon([(10, 30), (16, 30), (16, 66), (10, 66)]), polygon([(80, 30), (86, 30), (86, 66), (80, 66)])),
         WHITE),
    ], None)
    s[("Icons", "lock")] = ((96, 96), [
        (subtract(ring(48, 38, 20, 9), polygon([(0, 40), (96, 40), (96, 96), (0, 96)])), rgb("#455A64")),
        (polygon([(27, 36), (36, 36), (36, 44), (27, 44)]), rgb("#455A64")),
        (polygon([(60, 36), (69, 36), (69, 44), (60, 44)]), rgb("#455A64")),
        (rounded_box(48, 64, 30, 24, 6), rgb("#455A64")),
        (rounded_box(48, 64, 25, 19, 4), rgb("#90A4AE")),
        (circle(48, 62, 6), rgb("#37474F")),
    ], None)
    s[("Icons", "check")] = ((96, 96), [
        (circle(48, 48, 44), rgb("#2E7D32")),
        (circle(48, 48, 38), rgb("#43A047")),
        (polygon([(24, 50), (32, 42), (43, 53), (66, 28), (74, 36), (43, 69)]), WHITE),
    ], None)
    s[("Icons", "play")] = ((64, 64), [
        (rounded_box(32, 32, 30, 24, 8), WHITE),
        (polygon([(25, 19), (46, 32), (25, 45)]), rgb("#E53935")),
    ], None)
    s[("Icons", "exchange")] = ((96, 96), [
        (polygon([(10, 30), (62, 30), (62, 16), (88, 38), (62, 60), (62, 46), (10, 46)]), rgb("#2E7D32")),
        (polygon([(86, 56), (34, 56), (34, 44), (8, 64), (34, 86), (34, 72), (86, 72)]), rgb("#F9A825")),
    ], None)
    # Stick: base ring and knob (tinted white)
    s[("Stick", "base")] = ((256, 256), [
        (circle(128, 128, 126), (1, 1, 1, 0.25)),
        (ring(128, 128, 120, 8), (1, 1, 1, 0.8)),
    ], None)
    s[("Stick", "knob")] = ((128, 128), [
        (circle(64, 64, 62), (1, 1, 1, 0.55)),
        (circle(64, 64, 46), (1, 1, 1, 0.9)),
    ], None)
    return s


def scaled(sdf, k):
    """The shape `sdf` drawn k times larger (distances stay in pixels)."""
    return lambda x, y: sdf(x / k, y / k) * k


def app_icon():
    """The desktop icon, drawn on a 256-unit square: a red pickup under a lasso loop on grass."""
    return [
        (rounded_box(128, 128, 124, 124, 44), rgb("#2E7D32")),
        (rounded_box(128, 128, 116, 116, 38), rgb("#66BB6A")),
        (ring(128, 92, 62, 12), rgb("#8D6E63")),
        (ring(128, 92, 62, 6), rgb("#D7B98E")),
        (polygon([(120, 150), (136, 150), (132, 178), (124, 178)]), rgb("#8D6E63")),
        (union(rounded_box(128, 186, 92, 26, 12), rounded_box(104, 152, 44, 24, 12)), rgb("#37474F")),
        (union(rounded_box(128, 186, 86, 20, 9), rounded_box(104, 152, 38, 18, 9)), rgb("#E53935")),
        (rounded_box(106, 150, 26, 11, 4), rgb("#B3E5FC")),
        (union(circle(82, 212, 20), circle(176, 212, 20)), rgb("#212121")),
        (union(circle(82, 212, 9), circle(176, 212, 9)), rgb("#BDBDBD")),
    ]


def write_icon(path, size):
    k = size / 256.0
    layers = [(scaled(sdf, k), colour) for sdf, colour in app_icon()]
    write_png(path, size, size, render((size, size), layers))
    print("wrote", path)


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--icon":
        # python3 tools/make_sprites.py --icon OUT.png [SIZE]: the desktop icon (default 256 px)
        if len(sys.argv) < 3:
            sys.exit("usage: make_sprites.py --icon OUT.png [SIZE]")
        write_icon(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 256)
        return
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    for (pack, name), (size, layers, border) in sorted(sprites().items()):
        path = os.path.join(root, "Atlas", pack, name + ".png")
        write_png(path, size[0], size[1], render(size, layers))
        side = os.path.join(root, "Atlas", pack, name + ".json")
        if border:
            with open(side, "w") as f:
                json.dump({"border": border}, f)
                f.write("\n")
        elif os.path.exists(side):
            os.remove(side)
        print("wrote", os.path.relpath(path, root))


if __name__ == "__main__":
    main()
