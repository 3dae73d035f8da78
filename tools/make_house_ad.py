#!/usr/bin/env python3
"""Writes the house ad's picture, resources/Atlas/Ads/house.png: a sunny meadow with a fence,
a rabbit and a lasso loop, in the flat style of the game's sprites (the helpers of
make_sprites.py). The ad's texts are UI labels drawn over it. Standard library only.
Run from the repository root:  python3 tools/make_house_ad.py [resources-dir]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import circle, polygon, render, rgb, ring, rounded_box, union, write_png  # noqa: E402

SIZE = 320


def box(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def picture():
    s = SIZE
    layers = [
        (box(0, 0, s, s), rgb("#7cc8f2")),                     # sky
        (box(0, 0, s, 70), rgb("#9ad6f6")),                    # lighter top band
        (circle(255, 62, 30), rgb("#ffd84a")),                 # sun
        (circle(255, 62, 40), rgb("#ffe98a", 0.35)),
        (circle(70, 300, 150), rgb("#6cbf4a")),                # hills
        (circle(260, 320, 160), rgb("#5aad3c")),
        (box(0, 250, s, s), rgb("#4f9e34")),                   # meadow
    ]
    # fence: posts and two rails
    for x in range(12, s, 44):
        layers.append((rounded_box(x, 222, 5, 28, 2), rgb("#8a5a2b")))
    layers.append((box(0, 205, s, 211), rgb("#9c6a36")))
    layers.append((box(0, 228, s, 234), rgb("#9c6a36")))
    # rabbit
    fur = rgb("#f4efe6")
    layers.append((union(circle(150, 262, 26), circle(176, 240, 16),
                         rounded_box(170, 212, 5, 18, 5), rounded_box(182, 212, 5, 18, 5)), fur))
    layers.append((circle(130, 266, 9), rgb("#ffffff")))      # tail
    layers.append((circle(182, 238, 3), rgb("#2a2a2a")))      # eye
    layers.append((circle(190, 244, 2.5), rgb("#f29bb0")))    # nose
    # the lasso: a loop over the rabbit and the rope running up to the left
    rope = rgb("#c9842f")
    layers.append((ring(165, 214, 42, 6), rope))
    pts = []
    for i in range(21):
        t = i / 20
        pts.append((125 - 110 * t, 200 - 120 * t + 30 * math.sin(t * math.pi)))
    for a, b in zip(pts, pts[1:]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy) or 1
        ox, oy = -dy / n * 3, dx / n * 3
        layers.append((polygon([(a[0] + ox, a[1] + oy), (b[0] + ox, b[1] + oy),
                                (b[0] - ox, b[1] - oy), (a[0] - ox, a[1] - oy)]), rope))
    return render((s, s), layers)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "resources")
    write_png(os.path.join(root, "Atlas", "Ads", "house.png"), SIZE, SIZE, picture())


if __name__ == "__main__":
    main()
