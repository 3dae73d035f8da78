#!/usr/bin/env python3
"""Does following the SELL arrow lead to the sell site from everywhere?

Starts the headless game (build/release/app/arrow_walk) at N seeded random reachable points
spread evenly over the five areas, every door open, and steers only by the direction the
heads-up display's arrow points; a point arrives when the vehicle enters the sell site's
trigger within the limit (60 s of game time). Prints one line per point that did not arrive,
the arrivals per area, then

  arrived K of N, median T s (slowest S s)

and exits with status 1 when fewer than --goal percent arrived.

Usage: tools/arrow_check.py [N] [--seed S] [--limit SECONDS] [--jobs J] [--goal PERCENT] [--town]
                            [--bin PATH]
(--town: the town south of the areas is drawn from too, as area 0.)
"""
import argparse
import concurrent.futures
import os
import statistics
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))


def run_slice(args, first, count):
    cmd = [args.bin, "--points", str(count), "--first", str(first), "--seed", str(args.seed),
           "--limit", repr(args.limit)] + (["--town"] if args.town else [])
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        f = line.split()
        if len(f) < 12 or f[0] != "point":
            continue
        rows.append({"i": int(f[1]), "area": int(f[3]), "x": float(f[5]), "z": float(f[7]),
                     "arrived": f[9] == "1", "seconds": float(f[11]),
                     "end": (float(f[13]), float(f[14])) if len(f) >= 15 else None})
    return rows


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("n", nargs="?", type=int, default=200)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--limit", type=float, default=60.0)
    p.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    p.add_argument("--goal", type=float, default=98.0)
    p.add_argument("--town", action="store_true", help="the town too, as a sixth region (area 0)")
    p.add_argument("--bin", default=os.path.join(ROOT, "build", "release", "app", "arrow_walk"))
    args = p.parse_args()
    if not os.path.exists(args.bin):
        sys.exit("arrow_check: %s is missing; build it with cmake --build build/release --target arrow_walk" % args.bin)
    jobs = max(1, min(args.jobs, args.n))
    size = (args.n + jobs - 1) // jobs
    slices = [(first, min(size, args.n - first)) for first in range(0, args.n, size)]
    rows = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for part in pool.map(lambda s: run_slice(args, s[0], s[1]), slices):
            rows += part
    rows.sort(key=lambda r: r["i"])
    if len(rows) != args.n:
        sys.exit("arrow_check: %d of %d points reported" % (len(rows), args.n))
    for r in rows:
        if not r["arrived"]:
            end = " (stopped at %.1f, %.1f)" % r["end"] if r["end"] else ""
            print("not arrived: point %d, area %d, from %.1f, %.1f%s" % (r["i"], r["area"], r["x"], r["z"], end))
    for area in range(0 if args.town else 1, 6):
        mine = [r for r in rows if r["area"] == area]
        ok = [r["seconds"] for r in mine if r["arrived"]]
        med = statistics.median(ok) if ok else float("nan")
        print("area %d: %d of %d, median %.1f s" % (area, len(ok), len(mine), med))
    arrived = [r["seconds"] for r in rows if r["arrived"]]
    med = statistics.median(arrived) if arrived else float("nan")
    print("arrived %d of %d, median %.1f s (slowest %.1f s)" % (len(arrived), len(rows), med,
                                                               max(arrived) if arrived else float("nan")))
    return 0 if len(arrived) * 100.0 >= args.goal * len(rows) else 1


if __name__ == "__main__":
    sys.exit(main())
