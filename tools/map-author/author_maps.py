#!/usr/bin/env python3
"""Writes the shipped desert maps and the tutorial map (data/*.csv) from the town layouts below.

Each layout is drawn as streets on a grid of 2-unit cells inside a walled border. The script lays
buildings of varied sizes over the lots between the streets, derives every turning point from the
open exits of its cell, gives each border wall the side that faces the town, and scatters
decorations over the open sand (inside enclosed lots and in the desert beyond the walls).
The committed CSV files are the data; run this again only to redesign a map, then check with
`mirage-check map data/*.csv`.

    python3 tools/map-author/author_maps.py [output_dir]   (default: data/)
"""
import os
import random
import sys

UNIT = 2
DIRS = [("Forward", 0, -1), ("Back", 0, 1), ("Left", -1, 0), ("Right", 1, 0)]
OPPOSITE = {"Forward": "Back", "Back": "Forward", "Left": "Right", "Right": "Left"}


class Layout:
    def __init__(self, name, title, width, height, seed, sizes):
        self.name, self.title = name, title
        self.w, self.h = width, height
        self.rng = random.Random(seed)
        self.sizes = sizes  # {(cells wide, cells deep): weight}
        # '#' wall, '.' road, 'b' building lot, ' ' open sand
        self.grid = [["b"] * width for _ in range(height)]
        for y in range(height):
            for x in range(width):
                if x in (0, width - 1) or y in (0, height - 1):
                    self.grid[y][x] = "#"
        self.starts = []
        self.sand_palette = ["Cactus", "SaguaroCactus", "Rock", "Boulder"]

    def road_h(self, row, x0, x1):
        for x in range(x0, x1 + 1):
            self.grid[row][x] = "."

    def road_v(self, col, y0, y1):
        for y in range(y0, y1 + 1):
            self.grid[y][col] = "."

    def ring(self):
        self.road_h(1, 1, self.w - 2)
        self.road_h(self.h - 2, 1, self.w - 2)
        self.road_v(1, 1, self.h - 2)
        self.road_v(self.w - 2, 1, self.h - 2)

    def sand(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.grid[y][x] = " "

    def start(self, x, y, word):
        self.starts.append((x, y, word))

    # ---------------------------------------------------------------------------------------
    def at(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.grid[y][x]
        return None

    def exits(self, x, y):
        return [word for word, dx, dy in DIRS if self.at(x + dx, y + dy) == "."]

    def lay_buildings(self):
        """Covers the lots with buildings: each free lot cell, in row order, anchors the largest
        footprint drawn (by weight) that fits on free lot cells."""
        taken = [[False] * self.w for _ in range(self.h)]
        blocks = {}
        options = list(self.sizes.items())
        for y in range(self.h):
            for x in range(self.w):
                if self.grid[y][x] != "b" or taken[y][x]:
                    continue
                order = sorted(options, key=lambda o: -self.rng.random() ** (1.0 / o[1]))
                for (cw, cd), _ in order + [((1, 1), 1)]:
                    cells = [(x + i, y + j) for j in range(cd) for i in range(cw)]
                    if all(self.at(cx, cy) == "b" and not taken[cy][cx] for cx, cy in cells):
                        for cx, cy in cells:
                            taken[cy][cx] = True
                        blocks[(x, y)] = (cw, cd)
                        break
        return blocks

    def wall_sides(self, x, y):
        sides = []
        for word, dx, dy in DIRS:
            n = self.at(x + dx, y + dy)
            if n is not None and n != "#":
                sides.append(word)
        return sides

    def decorations(self):
        decos = []

        def place(kind, px, pz, scale):
            decos.append((kind, px, pz, scale))

        def cell_centre(x, y):
            return ((x + 0.5 - self.w / 2) * UNIT, (self.h / 2 - 0.5 - y) * UNIT)

        def jitter():
            return self.rng.choice([-0.5, -0.25, 0, 0.25, 0.5])

        for y in range(self.h):
            for x in range(self.w):
                if self.grid[y][x] != " " or self.rng.random() > 0.55:
                    continue
                cx, cz = cell_centre(x, y)
                kind = self.rng.choice(self.sand_palette)
                s = self.rng.choice([0.8, 0.9, 1, 1.1, 1.25])
                place(kind, cx + jitter(), cz + jitter(), (s, s * self.rng.choice([1, 1.2]), s))
        # The open desert beyond the walls: dunes and rocks along every side.
        half_w, half_h = self.w * UNIT / 2, self.h * UNIT / 2
        outside = ["Dune", "Dune", "Rock", "Boulder", "Cactus", "SaguaroCactus"]
        for side in range(4):
            length = self.w * UNIT if side < 2 else self.h * UNIT
            pos = self.rng.uniform(2, 6)
            while pos < length - 2:
                off = self.rng.choice([2.5, 3.5, 5, 6.5])
                along = pos - length / 2
                if side == 0:
                    px, pz = along, half_h + off
                elif side == 1:
                    px, pz = along, -half_h - off
                elif side == 2:
                    px, pz = -half_w - off, along
                else:
                    px, pz = half_w + off, along
                kind = self.rng.choice(outside)
                s = self.rng.choice([1, 1.5, 2, 2.5]) if kind == "Dune" else self.rng.choice([0.8, 1, 1.2, 1.5])
                place(kind, px, pz, (s, 1 if kind == "Dune" else s, s))
                pos += self.rng.uniform(5, 11)
        return decos

    # ---------------------------------------------------------------------------------------
    def write(self, out_dir):
        blocks = self.lay_buildings()
        rows, tps = [], []
        for y in range(self.h):
            row, tp_row = [], []
            for x in range(self.w):
                c = self.grid[y][x]
                field, tp = "", ""
                if c == "#":
                    field = ":".join(["Wall", f"{UNIT}x{UNIT}"] + self.wall_sides(x, y))
                elif c == ".":
                    field = f"Road:{UNIT}x{UNIT}"
                    ex = self.exits(x, y)
                    straight = len(ex) == 2 and OPPOSITE[ex[0]] == ex[1]
                    if not straight:
                        tp = ":".join(["TP"] + ex)
                elif (x, y) in blocks:
                    cw, cd = blocks[(x, y)]
                    field = f"Block:{cw * UNIT}x{cd * UNIT}"
                row.append(field)
                tp_row.append(tp)
            rows.append(",".join(row))
            tps.append(",".join(tp_row))
        starts = ",".join(f"StartPoint:{x}x{y}:{word}" for x, y, word in self.starts)
        decos = ",".join(
            f"MapDeco:{k}:{num(px)}x0x{num(pz)}:{num(s[0])}x{num(s[1])}x{num(s[2])}" for k, px, pz, s in self.decorations()
        )
        lines = [f"{self.name},{self.title}", f"{self.w},{self.h}", f"{UNIT}", starts, decos, "Blocks"]
        lines += rows + ["TurningPoints"] + tps
        with open(os.path.join(out_dir, self.name + ".csv"), "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")

    def preview(self):
        marks = {(x, y): {"Forward": "^", "Back": "v", "Left": "<", "Right": ">"}[w] for x, y, w in self.starts}
        return "\n".join(
            "".join(marks.get((x, y), self.grid[y][x]) for x in range(self.w)) for y in range(self.h)
        )


def num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# The towns -------------------------------------------------------------------------------------
MIXED = {(3, 3): 1, (3, 2): 2, (2, 3): 2, (2, 2): 3, (3, 1): 2, (1, 3): 2, (2, 1): 3, (1, 2): 3, (1, 1): 2}
DENSE = {(2, 2): 4, (2, 1): 3, (1, 2): 3, (1, 1): 2, (3, 2): 1, (2, 3): 1}
SPRAWL = {(3, 3): 3, (3, 2): 3, (2, 3): 3, (3, 1): 2, (1, 3): 2, (2, 2): 2, (1, 1): 1}


def crossroads():
    """A small crossroads town: a main street through the middle, a palm park in the centre."""
    m = Layout("DesertMap_01", "Crossroads", 24, 28, 101, MIXED)
    m.ring()
    for row in (5, 12, 19):
        m.road_h(row, 1, 22)
    m.road_v(9, 1, 26)
    m.road_v(15, 1, 26)
    m.road_v(5, 1, 12)
    m.road_v(19, 12, 26)
    m.road_h(23, 9, 15)
    m.sand(11, 14, 13, 17)
    m.sand_palette = ["Palm", "Palm", "Cactus", "Rock"]
    m.start(9, 7, "Forward")
    m.start(15, 14, "Forward")
    m.start(19, 24, "Back")
    m.start(4, 19, "Left")
    return m


def oasis():
    """A walled oasis in the middle of town, an inner ring road around it, spokes to the outer ring."""
    m = Layout("DesertMap_02", "Oasis", 30, 30, 202, MIXED)
    m.ring()
    m.road_h(4, 1, 28)
    m.road_h(25, 1, 28)
    m.road_v(4, 1, 28)
    m.road_v(25, 1, 28)
    m.road_h(8, 8, 21)
    m.road_h(21, 8, 21)
    m.road_v(8, 8, 21)
    m.road_v(21, 8, 21)
    m.road_v(14, 1, 8)
    m.road_v(15, 21, 28)
    m.road_h(15, 1, 8)
    m.road_h(14, 21, 28)
    m.road_v(11, 21, 25)
    m.road_h(11, 21, 25)
    m.sand(10, 10, 19, 19)
    m.sand_palette = ["Palm", "Palm", "Palm", "Dune", "Rock"]
    m.start(4, 20, "Forward")
    m.start(20, 25, "Right")
    m.start(25, 20, "Back")
    m.start(10, 28, "Right")
    m.start(19, 1, "Left")
    return m


def outpost():
    """A compact outpost on the old trade road."""
    m = Layout("DesertMap_03", "Outpost", 20, 24, 303, DENSE)
    m.ring()
    m.road_v(9, 1, 22)
    m.road_h(7, 1, 18)
    m.road_h(15, 1, 18)
    m.road_v(5, 7, 15)
    m.road_v(14, 1, 7)
    m.road_v(14, 15, 22)
    m.sand(12, 10, 15, 12)
    m.start(9, 17, "Forward")
    m.start(7, 1, "Right")
    m.start(18, 13, "Back")
    m.start(14, 6, "Back")
    return m


def downtown():
    """The big city: a dense downtown grid, highways round it and long straights to the walls."""
    m = Layout("DesertMap_04", "Downtown", 40, 40, 404, MIXED)
    m.ring()
    for c in (6, 33):
        m.road_h(c, 1, 38)
        m.road_v(c, 1, 38)
    for c in (12, 27):
        m.road_h(c, 6, 33)
        m.road_v(c, 6, 33)
    for c in (15, 18, 21, 24):
        m.road_h(c, 12, 27)
        m.road_v(c, 12, 27)
    m.road_v(18, 6, 12)
    m.road_v(21, 27, 33)
    m.road_h(21, 6, 12)
    m.road_h(18, 27, 33)
    m.road_v(20, 1, 6)
    m.road_v(19, 33, 38)
    m.road_h(20, 1, 6)
    m.road_h(19, 33, 38)
    m.sand(3, 3, 4, 4)
    m.sand(35, 8, 36, 10)
    m.sand(3, 35, 4, 36)
    m.sand(8, 29, 10, 31)
    m.sand(35, 35, 36, 36)
    m.start(6, 15, "Forward")
    m.start(14, 33, "Left")
    m.start(33, 24, "Back")
    m.start(12, 1, "Right")
    m.start(28, 38, "Left")
    m.start(1, 12, "Back")
    return m


def canyon():
    """A wide canyon town: three long highways east to west, a few cross streets, rocky lots."""
    m = Layout("DesertMap_05", "Canyon Highway", 36, 28, 505, SPRAWL)
    m.ring()
    for row in (7, 13, 20):
        m.road_h(row, 1, 34)
    m.road_v(8, 1, 26)
    m.road_v(26, 1, 26)
    m.road_v(17, 7, 20)
    m.road_v(13, 1, 7)
    m.road_v(22, 20, 26)
    m.road_v(30, 7, 13)
    m.sand(11, 15, 14, 18)
    m.sand(20, 3, 23, 4)
    m.sand(30, 22, 32, 24)
    m.start(13, 13, "Right")
    m.start(29, 20, "Left")
    m.start(20, 1, "Left")
    m.start(17, 15, "Forward")
    m.start(22, 7, "Right")
    return m


def mesa_ridge():
    """A tall town under the mesa: avenues north to south, cross streets that stop at the ridge."""
    m = Layout("DesertMap_06", "Mesa Ridge", 32, 40, 606, SPRAWL)
    m.ring()
    m.road_v(8, 1, 38)
    m.road_v(23, 1, 38)
    m.road_v(16, 1, 20)
    m.road_v(16, 26, 38)
    m.road_h(6, 1, 30)
    m.road_h(14, 1, 23)
    m.road_h(20, 8, 30)
    m.road_h(26, 1, 30)
    m.road_h(32, 8, 23)
    m.sand(26, 9, 27, 17)
    m.sand(3, 29, 5, 34)
    m.sand(11, 22, 13, 23)
    m.start(8, 9, "Forward")
    m.start(23, 11, "Back")
    m.start(13, 26, "Right")
    m.start(25, 6, "Left")
    m.start(30, 33, "Back")
    return m


def tutorial():
    """The tutorial's town: a long straight north from the start to a T junction on row 17, where
    the one left turn leads past the key (14, 17) to the end point (10, 17)."""
    m = Layout("TutorialMap", "Tutorial", 28, 36, 707, MIXED)
    m.ring()
    m.road_h(17, 1, 26)
    m.road_h(9, 1, 26)
    m.road_v(6, 1, 34)
    m.road_v(19, 17, 34)
    m.road_v(22, 1, 34)
    m.road_v(13, 1, 9)
    m.road_h(26, 1, 6)
    m.road_h(26, 22, 26)
    m.sand(9, 12, 12, 14)
    m.sand(9, 20, 16, 31)
    m.start(19, 29, "Forward")
    return m


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    os.makedirs(out_dir, exist_ok=True)
    for make in (crossroads, oasis, outpost, downtown, canyon, mesa_ridge, tutorial):
        m = make()
        m.write(out_dir)
        print(f"{m.name} ({m.title}, {m.w} x {m.h})")
        print(m.preview())
        print()


if __name__ == "__main__":
    main()
