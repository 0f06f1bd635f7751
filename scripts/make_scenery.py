#!/usr/bin/env python3
"""Writes the scenery around the maps into assets/models/scenery/ as OBJ files: rolling hills
on the horizon, and a ring of trees (trunks and crowns apart, one material each). Each file is
one mesh, so a map draws its whole surroundings in three calls. Seeded: a rerun writes the
same files. Run it after changing the layout: scripts/make_scenery.py
"""

import math
import os
import random

from make_car_models import Mesh

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models", "scenery")


def cone(mesh, base, radius, height, sides):
    x0, y0, z0 = base
    apex = (x0, y0 + height, z0)
    ring = [(x0 + radius * math.cos(2 * math.pi * i / sides), y0, z0 + radius * math.sin(2 * math.pi * i / sides))
            for i in range(sides)]
    for i in range(sides):
        a, b = ring[i], ring[(i + 1) % sides]
        mesh.tri(a, apex, b)
    for i in range(1, sides - 1):
        mesh.tri(ring[0], ring[i], ring[i + 1])


def hill(mesh, centre, radius, height, rng):
    """A low dome: rings of a squashed half sphere, its top a little off centre."""
    rings, sides = 4, 12
    x0, z0 = centre
    pts = []
    for r in range(rings + 1):
        t = r / rings
        rad = radius * math.cos(t * math.pi / 2)
        y = height * math.sin(t * math.pi / 2)
        row = []
        for s in range(sides):
            a = 2 * math.pi * s / sides
            wobble = 1.0 + 0.12 * math.sin(3 * a + rng.random())
            row.append((x0 + rad * wobble * math.cos(a), y, z0 + rad * wobble * math.sin(a)))
        pts.append(row)
    for r in range(rings):
        for s in range(sides):
            a, b = pts[r][s], pts[r][(s + 1) % sides]
            c, d = pts[r + 1][(s + 1) % sides], pts[r + 1][s]
            mesh.quad(a, d, c, b)


def ring_positions(rng, count, inner, outer):
    out = []
    while len(out) < count:
        a = rng.random() * 2 * math.pi
        r = inner + (outer - inner) * rng.random()
        p = (r * math.cos(a), r * math.sin(a))
        if all((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 > 36 for q in out):
            out.append(p)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(7)
    hills = Mesh()
    for i in range(14):
        a = 2 * math.pi * i / 14 + rng.random() * 0.3
        r = 150 + rng.random() * 60
        hill(hills, (r * math.cos(a), r * math.sin(a)), 45 + rng.random() * 30, 14 + rng.random() * 16, rng)
    trunks, crowns = Mesh(), Mesh()
    for x, z in ring_positions(rng, 40, 40, 95):
        h = 3.5 + rng.random() * 2.5
        trunks.box((x, 0.6, z), (0.5, 1.2, 0.5))
        cone(crowns, (x, 1.0, z), 1.4 + rng.random() * 0.8, h, 7)
    # The maps' hills: an oval ring around their courses, which run up to 240 m north of the
    # spawn pad, so the ground's edge is never in view.
    map_rng = random.Random(11)
    map_hills = Mesh()
    for i in range(20):
        a = 2 * math.pi * i / 20 + map_rng.random() * 0.2
        r = 1.0 + map_rng.random() * 0.15
        centre = (200 * r * math.cos(a), 100 + 270 * r * math.sin(a))
        hill(map_hills, centre, 55 + map_rng.random() * 30, 18 + map_rng.random() * 20, map_rng)
    for name, mesh in (("Hills", hills), ("TreeTrunks", trunks), ("TreeCrowns", crowns), ("MapHills", map_hills)):
        path = os.path.join(OUT, f"{name}.obj")
        mesh.write(path)
        print(f"{path}: {len(mesh.faces)} faces")


if __name__ == "__main__":
    main()
