#!/usr/bin/env python3
"""Writes the low-poly car models into assets/models/cars/ as OBJ files.

Each car is a few meshes, one per material, so a template colours them apart: the painted
body (with wheel arches cut into its sides, and its roof), the glass house (or an open car's
windscreen and seats), head lights and tail lights. Shapes come from the numbers in CARS below; the meshes sit around the car's chassis
centre (x right, y up, z forward), as the car templates place them. Run it after changing a
shape: scripts/make_car_models.py
"""

import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models", "cars")


class Mesh:
    def __init__(self):
        self.vertices = []
        self.faces = []

    def quad(self, a, b, c, d):
        """A face a-b-c-d, counter-clockwise seen from outside (right-handed OBJ convention)."""
        base = len(self.vertices) + 1
        self.vertices += [a, b, c, d]
        self.faces.append((base, base + 1, base + 2, base + 3))

    def tri(self, a, b, c):
        base = len(self.vertices) + 1
        self.vertices += [a, b, c]
        self.faces.append((base, base + 1, base + 2))

    def box(self, centre, size):
        cx, cy, cz = centre
        hx, hy, hz = (s / 2 for s in size)
        p = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        # index = 4*ix + 2*iy + iz
        for f in ((0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)):
            self.quad(*(p[i] for i in f))

    def write(self, path):
        with open(path, "w") as f:
            f.write("# made by scripts/%s\n" % os.path.basename(sys.argv[0]))
            for v in self.vertices:
                f.write("v %.4f %.4f %.4f\n" % v)
            for face in self.faces:
                f.write("f " + " ".join(str(i) for i in face) + "\n")


def loft(mesh, stations, cap_front=True, cap_back=True):
    """Skins a row of cross-sections along z. A station is (z, bottom, top, half width at the
    bottom, half width at the top); each section is a trapezoid, narrower at the top."""
    rings = []
    for z, y0, y1, w0, w1 in stations:
        rings.append([(-w0, y0, z), (w0, y0, z), (w1, y1, z), (-w1, y1, z)])
    for a, b in zip(rings, rings[1:]):  # a is behind b (smaller z)
        for i in range(4):
            j = (i + 1) % 4
            mesh.quad(a[i], a[j], b[j], b[i])
    if cap_back:
        r = rings[0]
        mesh.quad(r[3], r[2], r[1], r[0])
    if cap_front:
        r = rings[-1]
        mesh.quad(*r)


def body_stations(car):
    """The lower body from tail to nose, its bottom line rising into an arch over each axle."""
    L, W = car["length"], car["width"] / 2
    floor, belt = car["floor"], car["belt"]
    r = car["arch"]
    zs = sorted({-L / 2, -L / 2 + 0.25, L / 2 - 0.35, L / 2}
                | {a + r * math.cos(math.pi * k / 6) for a in car["axles"] for k in range(7)})
    out = []
    for z in zs:
        bottom = floor
        for a in car["axles"]:
            d = abs(z - a)
            if d <= r + 1e-6:
                bottom = max(bottom, floor + math.sqrt(max(0.0, r * r - d * d)) * car["archRise"] / r)
        top = belt
        if z > L / 2 - 0.36:  # the nose slopes down to the bumper
            top = belt - car["noseDrop"] * (z - (L / 2 - 0.36)) / 0.36
        if z < -L / 2 + 0.26:
            top = belt - 0.08 * (-L / 2 + 0.26 - z) / 0.26
        out.append((z, bottom, top, W, W * 0.96))
    return out


def glass_house(car):
    """The cabin: windscreen and rear window sloping to the roof, narrower than the body."""
    m = Mesh()
    c = car["cabin"]
    W = car["width"] / 2
    belt, roof = car["belt"], car["roof"]
    loft(m, [
        (c["rear"], belt, belt + 0.02, W * 0.9, W * 0.9),
        (c["rearTop"], belt, roof, W * 0.9, W * 0.78),
        (c["frontTop"], belt, roof, W * 0.9, W * 0.78),
        (c["front"], belt, belt + 0.02, W * 0.9, W * 0.9),
    ])
    return m


def roof_panel(m, car):
    c = car["cabin"]
    W = car["width"] / 2 * 0.79
    m.box((0, car["roof"] + 0.02, (c["rearTop"] + c["frontTop"]) / 2), (2 * W, 0.05, c["frontTop"] - c["rearTop"] + 0.06))


def windscreen(car):
    """An open car's screen: a slanted pane in front of the seats, seen from both sides."""
    m = Mesh()
    W = car["width"] / 2 * 0.85
    belt, top = car["belt"], car["belt"] + 0.32
    z0 = car["cabin"]["front"]
    z1 = z0 - 0.22
    m.quad((-W, belt, z0), (W, belt, z0), (W, top, z1), (-W, top, z1))
    m.quad((W, belt, z0), (-W, belt, z0), (-W, top, z1), (W, top, z1))
    return m


def seats(car):
    m = Mesh()
    z = car["cabin"]["rearTop"]
    for x in (-0.38, 0.38):
        m.box((x, car["belt"] + 0.05, z), (0.5, 0.2, 0.5))
        m.box((x, car["belt"] + 0.25, z - 0.25), (0.5, 0.45, 0.12))
    return m


def lights(car, front):
    m = Mesh()
    L, W = car["length"] / 2, car["width"] / 2
    y = car["belt"] - (car["noseDrop"] if front else 0.08) - 0.1
    z = L - 0.01 if front else -L + 0.01
    for x in (-W + 0.3, W - 0.3):
        m.box((x, y, z), (0.4, 0.12, 0.04))
    return m


SALOON = dict(length=4.4, width=1.8, floor=-0.25, belt=0.2, roof=0.72, noseDrop=0.12, arch=0.42, archRise=0.4,
              axles=(1.45, -1.45), cabin=dict(rear=-1.55, rearTop=-1.0, frontTop=0.3, front=1.0), open=False)

CARS = {
    "Sedan": SALOON,
    "Coupe": dict(SALOON, length=4.2, roof=0.6, noseDrop=0.16, axles=(1.35, -1.35),
                  cabin=dict(rear=-1.7, rearTop=-0.85, frontTop=0.05, front=0.85)),
    "Roadster": dict(SALOON, length=3.9, width=1.7, belt=0.15, noseDrop=0.14, axles=(1.2, -1.2),
                     cabin=dict(rear=-1.0, rearTop=-0.4, frontTop=0.3, front=0.55), open=True),
    "Police": SALOON,
    "Racer": dict(SALOON, roof=0.62, noseDrop=0.18, cabin=dict(rear=-1.6, rearTop=-0.8, frontTop=0.15, front=0.95)),
    "Team": dict(SALOON, roof=0.78, noseDrop=0.08, cabin=dict(rear=-1.7, rearTop=-1.4, frontTop=0.35, front=1.0)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, car in CARS.items():
        parts = {"Body": Mesh(), "HeadLights": lights(car, True), "TailLights": lights(car, False)}
        loft(parts["Body"], body_stations(car))
        if car["open"]:
            parts["Glass"] = windscreen(car)
            parts["Seats"] = seats(car)
        else:
            parts["Glass"] = glass_house(car)
            roof_panel(parts["Body"], car)  # painted with the body
        for part, mesh in parts.items():
            path = os.path.join(OUT, f"{name}{part}.obj")
            mesh.write(path)
            print(f"{path}: {len(mesh.faces)} faces")


if __name__ == "__main__":
    main()
