#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's pictures and writes them as PNG files next to this script.

Only the standard library is used, so the art can be regenerated anywhere with
`python3 assets/draw_assets.py`. The output is the same bytes on every run.
With `--into FOLDER` the files go under FOLDER instead of the repository, in
the same places (`assets/`, `packaging/icons/`), to be compared with it.
"""

import argparse
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

CLEAR = (0, 0, 0, 0)
YELLOW = (255, 255, 0, 255)


def rgb(r, g, b):
    return (r, g, b, 255)


# --- PNG writing ----------------------------------------------------------


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _png(width, height, colour_type, raw_rows, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in raw_rows)
    return (
        b"\x89PNG\r\n\x1a\n"
        + _chunk(b"IHDR", header)
        + extra
        + _chunk(b"IDAT", zlib.compress(raw, 9))
        + _chunk(b"IEND", b"")
    )


def png_rgb(canvas):
    """Opaque truecolour: the pictures must carry no alpha at all."""
    rows = []
    for y in range(canvas.h):
        row = bytearray()
        for x in range(canvas.w):
            r, g, b, a = canvas.get(x, y)
            assert a == 255, "opaque picture with a see-through pixel"
            row += bytes((r, g, b))
        rows.append(bytes(row))
    return _png(canvas.w, canvas.h, 2, rows)


def png_palette(canvas):
    """Indexed colour with a tRNS chunk; keeps the icons to a few entries."""
    palette = [CLEAR]
    index = {CLEAR: 0}
    rows = []
    for y in range(canvas.h):
        row = bytearray()
        for x in range(canvas.w):
            c = canvas.get(x, y)
            if c[3] == 0:
                c = CLEAR
            if c not in index:
                index[c] = len(palette)
                palette.append(c)
            row.append(index[c])
        rows.append(bytes(row))
    assert len(palette) <= 256
    plte = b"".join(bytes(c[:3]) for c in palette)
    trns = bytes(c[3] for c in palette)
    return _png(canvas.w, canvas.h, 3, rows, _chunk(b"PLTE", plte) + _chunk(b"tRNS", trns))


# --- Drawing --------------------------------------------------------------


class Canvas:
    """A pixel grid that also remembers which part painted each pixel.

    The part numbers let `outline` ink the edge of every part that lies in
    front of another one, the way a child traces round each shape.

    Drawing is in the picture's own units; `scale` device pixels make one
    unit, so the same drawing gives the art for a screen of twice or three
    times the density, with finer edges instead of bigger pixels.
    """

    def __init__(self, w, h, ground, scale=1):
        self.s = scale
        self.w, self.h = w * scale, h * scale
        self.px = [ground] * (self.w * self.h)
        self.part = [0] * (self.w * self.h)
        self.current = 0

    def new_part(self):
        self.current += 1
        return self.current

    def get(self, x, y):
        """The device pixel at (x, y)."""
        return self.px[y * self.w + x]

    def put(self, x, y, c, part=None):
        """Paints the device pixel at (x, y)."""
        if 0 <= x < self.w and 0 <= y < self.h:
            i = y * self.w + x
            self.px[i] = c
            if part is not None:
                self.part[i] = part

    def dot(self, x, y, c, part=None):
        """Paints the unit square whose top-left corner is (x, y)."""
        s = self.s
        for dy in range(s):
            for dx in range(s):
                self.put(x * s + dx, y * s + dy, c, part)

    def area(self, inside, c, box, part=None):
        """Paints every pixel whose centre, in units, satisfies `inside`."""
        s = self.s
        x0, y0, x1, y1 = (v * s for v in box)
        for y in range(max(0, int(math.floor(y0))), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(math.floor(x0))), min(self.w, int(math.ceil(x1)) + 1)):
                if inside((x + 0.5) / s, (y + 0.5) / s):
                    self.put(x, y, c, part)

    def ellipse(self, cx, cy, rx, ry, c, part=None, clip=None):
        def inside(x, y):
            if clip is not None and not clip(x, y):
                return False
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

        self.area(inside, c, (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1), part)

    def circle(self, cx, cy, r, c, part=None, clip=None):
        self.ellipse(cx, cy, r, r, c, part, clip)

    def rect(self, x0, y0, x1, y1, c, part=None):
        """Inclusive rectangle of unit squares."""
        s = self.s
        for y in range(y0 * s, (y1 + 1) * s):
            for x in range(x0 * s, (x1 + 1) * s):
                self.put(x, y, c, part)

    def polygon(self, pts, c, part=None):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            hit = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.area(inside, c, (min(xs), min(ys), max(xs), max(ys)), part)

    def line(self, x0, y0, x1, y1, c, width=1.0, part=None):
        """A stroke with round ends; width 1 gives a thin unbroken line.

        A thin line joins the unit squares its ends fall in: at one pixel
        a unit, the pixels a Bresenham line steps through; at more, a
        stroke one unit wide between the squares' centres.
        """
        if width <= 1.0:
            if self.s == 1:
                self._thin_line(
                    int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1)), c, part
                )
                return
            x0, y0, x1, y1, width = x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, 1.0
        half = width / 2.0
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy

        def inside(x, y):
            t = (
                0.0
                if length2 == 0
                else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            )
            ex, ey = x0 + t * dx - x, y0 + t * dy - y
            return ex * ex + ey * ey <= half * half

        self.area(
            inside,
            c,
            (
                min(x0, x1) - half - 1,
                min(y0, y1) - half - 1,
                max(x0, x1) + half + 1,
                max(y0, y1) + half + 1,
            ),
            part,
        )

    def _thin_line(self, x0, y0, x1, y1, c, part):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, c, part)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polyline(self, pts, c, width=1.0, part=None):
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            self.line(ax, ay, bx, by, c, width, part)

    def arc(self, cx, cy, rx, ry, a0, a1, c, width=1.0, part=None, steps=24):
        """Degrees, 0 = right, 90 = down (screen coordinates)."""
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        self.polyline(pts, c, width, part)

    def rows(self, x0, y0, rows, colours, part=None):
        """Hand-placed unit squares: one string per row, '.' leaves the square alone."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch != ".":
                    self.dot(x0 + i, y0 + j, colours[ch], part)

    def outline(self, ink, reach=1, skip=()):
        """Inks the rim of each part where it meets the ground or a part behind it.

        The rim is `reach` units wide, whatever the scale.
        """
        reach *= self.s
        offsets = [
            (dx, dy)
            for dy in range(-reach, reach + 1)
            for dx in range(-reach, reach + 1)
            if (dx or dy) and abs(dx) + abs(dy) <= reach
        ]
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                p = self.part[y * self.w + x]
                if p == 0 or p in skip:
                    continue
                for dx, dy in offsets:
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < self.w and 0 <= ny < self.h):
                        continue  # a part cut by the picture's edge runs on beyond it
                    q = self.part[ny * self.w + nx]
                    if q < p and q not in skip or q == 0:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.put(x, y, ink)


# --- The girl: a child's drawing ------------------------------------------


def draw_girl(scale):
    c = Canvas(86, 117, YELLOW, scale)
    ink = rgb(40, 28, 36)
    skin = rgb(255, 214, 170)
    hair = rgb(150, 84, 30)
    pink = rgb(255, 120, 190)
    pink_dark = rgb(225, 70, 150)
    white = rgb(255, 255, 255)
    bow = rgb(150, 60, 220)
    shoe = rgb(200, 20, 40)
    cheek = rgb(255, 150, 150)
    mouth = rgb(200, 30, 60)

    # Hair behind the head, with two bunches.
    p = c.new_part()
    c.ellipse(43, 27, 19, 19, hair, p)
    c.ellipse(19, 33, 6, 9, hair, c.new_part())
    c.ellipse(67, 33, 6, 9, hair, c.new_part())

    # Legs, then shoes on top of them.
    c.rect(33, 86, 37, 104, skin, c.new_part())
    c.rect(49, 86, 53, 104, skin, c.new_part())
    c.ellipse(33, 107, 7, 4, shoe, c.new_part())
    c.ellipse(53, 107, 7, 4, shoe, c.new_part())

    # Arms, held a little away from the body.
    c.line(32, 52, 16, 74, skin, 5, c.new_part())
    c.line(54, 52, 70, 74, skin, 5, c.new_part())
    c.circle(15, 76, 4, skin, c.new_part())
    c.circle(71, 76, 4, skin, c.new_part())

    # Neck and dress.
    c.rect(40, 42, 46, 50, skin, c.new_part())
    p = c.new_part()
    c.polygon([(34, 48), (52, 48), (58, 62), (70, 90), (16, 90), (28, 62)], pink, p)
    c.circle(32, 52, 6, pink, c.new_part())
    c.circle(54, 52, 6, pink, c.new_part())

    # The face over everything else.
    c.ellipse(43, 29, 14, 15, skin, c.new_part())
    # Fringe: a zigzag of hair over the forehead.
    fringe = [
        (28, 26),
        (30, 17),
        (36, 12),
        (43, 11),
        (50, 12),
        (56, 17),
        (58, 26),
        (55, 21),
        (52, 24),
        (49, 19),
        (45, 23),
        (41, 18),
        (37, 23),
        (34, 19),
        (31, 24),
    ]
    c.polygon(fringe, hair, c.new_part())
    # Bows on the bunches.
    for bx in (23, 63):
        p = c.new_part()
        c.polygon([(bx - 5, 20), (bx, 24), (bx - 5, 28)], bow, p)
        c.polygon([(bx + 5, 20), (bx, 24), (bx + 5, 28)], bow, p)

    c.outline(ink, reach=1)

    # Details drawn after the rims so they stay as drawn.
    for bx in (23, 63):
        c.circle(bx, 24, 1.6, ink)
    for ex in (37.5, 48.5):
        c.ellipse(ex, 29, 2, 2.6, ink)
        c.dot(int(ex) - 1, 28, white)
    c.circle(33.5, 35, 2.2, cheek)
    c.circle(52.5, 35, 2.2, cheek)
    c.arc(43, 33, 5, 3.5, 15, 165, mouth, 2)
    c.dot(43, 32, ink)
    # Polka dots and a frilled hem on the dress.
    for dx, dy in [
        (36, 60),
        (48, 58),
        (30, 72),
        (42, 70),
        (54, 70),
        (24, 83),
        (36, 82),
        (48, 82),
        (60, 83),
    ]:
        c.circle(dx + 0.5, dy + 0.5, 2, white)
    for x in range(18, 69, 4):
        c.dot(x, 88, pink_dark)
        c.dot(x + 1, 88, pink_dark)
    # Shoe shine and laces.
    c.dot(30, 105, white)
    c.dot(50, 105, white)
    c.rect(33, 103, 37, 103, ink)
    c.rect(49, 103, 53, 103, ink)
    return c


# --- The thinking boy: a pencil sketch ------------------------------------


def draw_thinking(scale):
    c = Canvas(151, 132, YELLOW, scale)
    lead = rgb(58, 58, 62)
    paper = rgb(238, 238, 236)
    skin = rgb(226, 226, 224)
    mid = rgb(170, 170, 172)
    dark = rgb(110, 110, 114)
    shirt = rgb(204, 204, 206)
    black = rgb(20, 20, 22)
    white = rgb(255, 255, 255)

    # Shirt and shoulders; the torso runs off the bottom of the picture.
    c.polygon(
        [
            (8, 132),
            (14, 104),
            (30, 90),
            (50, 84),
            (66, 84),
            (88, 90),
            (104, 100),
            (118, 114),
            (124, 132),
        ],
        shirt,
        c.new_part(),
    )
    c.rect(50, 70, 66, 88, skin, c.new_part())  # neck
    # Collar.
    c.polygon([(46, 86), (58, 96), (70, 86), (66, 83), (58, 90), (50, 83)], paper, c.new_part())

    # Head.
    c.ellipse(33, 50, 5, 8, skin, c.new_part())
    c.ellipse(83, 50, 5, 8, skin, c.new_part())
    c.ellipse(58, 46, 25, 28, skin, c.new_part())
    # Messy hair over the top of the head.
    hair = [
        (30, 46),
        (28, 30),
        (34, 18),
        (40, 12),
        (46, 14),
        (50, 6),
        (56, 12),
        (62, 4),
        (66, 12),
        (74, 8),
        (76, 16),
        (84, 16),
        (86, 30),
        (82, 42),
        (80, 34),
        (78, 28),
        (70, 30),
        (62, 26),
        (54, 30),
        (46, 26),
        (38, 32),
        (34, 38),
    ]
    p_hair = c.new_part()
    c.polygon(hair, mid, p_hair)

    # Forearm and fist holding the pencil against the lips.
    c.polygon([(72, 74), (86, 70), (122, 132), (96, 132)], shirt, c.new_part())
    p_pencil = c.new_part()
    pencil_end = (62.0, 64.0)
    pencil_tip = (101.0, 41.0)
    c.line(pencil_end[0], pencil_end[1], 95, 44.5, mid, 6, p_pencil)
    c.polygon([(93.5, 41.5), (96.5, 47.5), (pencil_tip[0], pencil_tip[1])], paper, c.new_part())
    c.ellipse(76, 70, 10, 8, skin, c.new_part())  # fist

    c.outline(lead, reach=1)

    # Pencil: wood stripes, the lead point and the eraser's metal band.
    c.line(64, 63, 93, 45.6, dark)
    c.polygon([(98.3, 42.6), (99.3, 44.5), (101, 41)], black)
    c.line(66.5, 58.5, 68.5, 64, lead, 2)
    c.line(62, 64, 63, 64, dark)
    # Fingers curled round the pencil, the thumb on top.
    for y0 in (69, 72, 75):
        c.line(68, y0, 80, y0 - 2, lead)
    c.arc(74, 64, 6, 3, 200, 340, lead)

    # Face: eyes looking up to one side, one brow raised.
    for ex in (48, 67):
        c.ellipse(ex, 44, 5.5, 5, white)
        c.ellipse(
            ex,
            44,
            5.5,
            5,
            lead,
            clip=lambda x, y, ex=ex: ((x - ex) / 4.5) ** 2 + ((y - 44) / 4) ** 2 > 1,
        )
        c.circle(ex + 2, 42, 2.4, black)
        c.dot(ex + 1, 41, white)
    c.arc(48, 36, 6, 3, 200, 340, lead, 2)
    c.arc(67, 33, 6, 4, 200, 330, lead, 2)
    c.polyline([(58, 49), (56, 56), (59, 57)], lead)
    c.arc(58, 63, 4, 2, 0, 180, lead)
    c.arc(36, 50, 2, 4, 120, 240, dark)
    c.arc(80, 50, 2, 4, 300, 420, dark)

    # Pencil hatching on the hair and the shirt: lines one device pixel
    # wide and as far apart in device pixels at every scale, so the tone
    # stays and the strokes get finer.
    s = c.s
    for k in range(-60 * s, 80 * s, 4):
        for t in range(0, 90 * s):
            xi, yi = 20 * s + t, int(k + t * 0.5)
            if (
                0 <= xi < c.w
                and 0 <= yi < c.h
                and c.part[yi * c.w + xi] == p_hair
                and c.get(xi, yi) == mid
            ):
                c.put(xi, yi, dark)
    for k in range(60 * s, 160 * s, 5):
        for t in range(0, 130 * s):
            xi, yi = 8 * s + t, int(k - t * 0.7)
            if 0 <= xi < c.w and 0 <= yi < c.h and c.get(xi, yi) == shirt and (t % 3) != 0:
                c.put(xi, yi, mid)

    # A small thought cloud with a question mark, off to the side.
    for cx, cy, r in ((111, 31, 2), (117, 23, 3)):
        c.circle(cx, cy, r + 1, lead)
        c.circle(cx, cy, r, paper)
    c.ellipse(134, 14, 15, 11, lead)
    c.ellipse(134, 14, 14, 10, paper)
    c.arc(134, 10, 3.5, 3.5, 180, 405, lead, 2)
    c.line(136.5, 12.5, 134, 15, lead, 2)
    c.circle(134, 19.5, 1.2, lead)
    return c


# --- Icons ----------------------------------------------------------------


def _sphere(x, y, cx, cy, r):
    nx, ny = (x - cx) / r, (y - cy) / r
    d = nx * nx + ny * ny
    if d > 1.0:
        return None
    return nx, ny, math.sqrt(1.0 - d)


def _unit(v):
    n = math.sqrt(sum(a * a for a in v))
    return tuple(a / n for a in v)


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def draw_beachball(scale):
    c = Canvas(32, 32, CLEAR, scale)
    edge = rgb(40, 30, 60)
    shine = rgb(255, 255, 255)
    # Each colour as (lit, shaded).
    red = (rgb(236, 36, 40), rgb(168, 16, 40))
    white = (rgb(244, 244, 240), rgb(186, 192, 210))
    blue = (rgb(36, 104, 228), rgb(24, 58, 156))
    yellow = (rgb(255, 208, 24), rgb(214, 144, 16))
    segments = [red, white, blue, white, yellow, white]
    # The valve end faces the viewer, tipped up, so every segment shows.
    pole = _unit((0.12, -0.42, 0.9))
    u = _unit(_cross(pole, (0.0, 1.0, 0.0)))
    v = _cross(pole, u)
    light = _unit((-0.55, -0.65, 0.55))
    for y in range(c.h):
        for x in range(c.w):
            n = _sphere((x + 0.5) / scale, (y + 0.5) / scale, 16.0, 16.0, 15.0)
            if n is None:
                continue
            if n[2] < 0.30:
                c.put(x, y, edge)
                continue
            lit = _dot(n, light)
            if lit > 0.975:
                c.put(x, y, shine)
                continue
            towards_pole = _dot(n, pole)
            if towards_pole > 0.975:
                colour = white
            elif towards_pole > 0.955:
                c.put(x, y, edge)
                continue
            else:
                lon = (math.atan2(_dot(n, v), _dot(n, u)) + 0.3) % (2 * math.pi)
                colour = segments[int(lon / (2 * math.pi) * len(segments)) % len(segments)]
            c.put(x, y, colour[0] if lit > 0.05 else colour[1])
    return c


def draw_smiley(scale):
    c = Canvas(32, 32, CLEAR, scale)
    black = rgb(20, 20, 20)
    face = rgb(255, 215, 0)
    shade = rgb(235, 160, 0)
    shine = rgb(255, 248, 170)
    light = _unit((-0.55, -0.6, 0.6))
    for y in range(c.h):
        for x in range(c.w):
            n = _sphere((x + 0.5) / scale, (y + 0.5) / scale, 16.0, 16.0, 15.0)
            if n is None:
                continue
            if n[2] < 0.36:
                c.put(x, y, black)
                continue
            lit = _dot(n, light)
            c.put(x, y, shine if lit > 0.965 else face if lit > 0.2 else shade)
    # At one pixel a unit these are the 4 x 6 ovals of rounded rows.
    for cx in (12, 20):
        c.ellipse(cx, 12, 2, 3, black)
    c.arc(16, 16, 9, 8.5, 25, 155, black, 2)
    return c


# --- Button glyphs --------------------------------------------------------
#
# At one pixel a unit each glyph is placed pixel by pixel, as such small art
# must be; on finer screens it is drawn from shapes that follow the same
# pixels, so its slants and curves come out smooth.

GREY = rgb(128, 128, 128)
WHITE = rgb(255, 255, 255)


def disabled(glyph, kept):
    """Greys a glyph the classic way: the pixels in the colours `kept` in mid
    grey, over a white copy of them one unit down-right."""
    c = Canvas(glyph.w // glyph.s, glyph.h // glyph.s, CLEAR, glyph.s)
    ink = [(x, y) for y in range(glyph.h) for x in range(glyph.w) if glyph.get(x, y) in kept]
    for x, y in ink:
        c.put(x + glyph.s, y + glyph.s, WHITE)
    for x, y in ink:
        c.put(x, y, GREY)
    return c


HELP_ROWS = [
    "..................",
    "......#####.......",
    "....#########.....",
    "...####...####....",
    "...###.....###....",
    "...###.....###....",
    "...........###....",
    "..........####....",
    "........#####.....",
    ".......####.......",
    ".......###........",
    ".......###........",
    "..................",
    "..................",
    ".......###........",
    ".......###........",
    ".......###........",
    "..................",
]


def draw_help(scale):
    teal = rgb(0, 144, 144)
    c = Canvas(18, 18, CLEAR, scale)
    # Flat: at this size any bevel inside a three-unit stroke reads as noise.
    if scale == 1:
        c.rows(0, 0, HELP_ROWS, {"#": teal})
    else:
        c.arc(8.5, 5.5, 4, 3, 185, 395, teal, 3)
        c.line(
            8.5 + 4 * math.cos(math.radians(35)),
            5.5 + 3 * math.sin(math.radians(35)),
            8.5,
            9.6,
            teal,
            3,
        )
        c.line(8.5, 9.6, 8.5, 10.5, teal, 3)
        c.rect(7, 14, 9, 16, teal)
    # Greyed, the whole mark stays.
    return c, {teal}


CLOSE_ROWS = [
    # x: 012345678901234567
    ".......#########..",
    ".......#ggggwgg#..",
    ".......#wwwwwwg#..",
    ".......#ggggwgg#..",
    ".......#########..",
    "...oo.............",
    "...oLoo#########..",
    "...oLLL#ddddddd#..",
    "...oLLL#ddddddd#..",
    "...oLLL#ddddddd#..",
    "...oLLL#ddddddd#..",
    "...okLL#ddddddd#..",
    "...oLLL#ddddddd#..",
    "...oLLL#ddddddd#..",
    "...oLLo#ddddddd#..",
    "...ooo.#########..",
    "..................",
    "..................",
]


def draw_close(scale):
    c = Canvas(18, 18, CLEAR, scale)
    colours = {
        "#": rgb(90, 60, 30),  # frame
        "d": rgb(24, 20, 36),  # the dark room beyond the doorway
        "o": rgb(70, 40, 15),  # rim of the door leaf
        "L": rgb(190, 120, 60),  # door leaf
        "k": rgb(255, 210, 0),  # knob
        "g": rgb(0, 160, 60),  # exit sign
        "w": rgb(255, 255, 255),  # its arrow
    }
    if scale == 1:
        c.rows(0, 0, CLOSE_ROWS, colours)
    else:
        # The exit sign, its arrow pointing out.
        c.rect(7, 0, 15, 4, colours["#"])
        c.rect(8, 1, 14, 3, colours["g"])
        c.polygon([(8.5, 2.2), (12, 2.2), (12, 2.8), (8.5, 2.8)], colours["w"])
        c.polygon([(11.2, 1.2), (14, 2.5), (11.2, 3.8)], colours["w"])
        # The doorway and the dark room beyond it.
        c.rect(7, 6, 15, 15, colours["#"])
        c.rect(8, 7, 14, 14, colours["d"])
        # The leaf swung open towards the viewer: taller at its free edge.
        c.polygon([(3, 5), (7, 6.2), (7, 15), (3, 16)], colours["o"])
        c.polygon([(4, 6.3), (7, 7.2), (7, 14), (4, 14.75)], colours["L"])
        c.circle(4.6, 11.5, 0.55, colours["k"])
    # Greyed, only the dark colours stay, as when a glyph is reduced to its ink.
    return c, {colours[k] for k in "#dog"}


# --- The application's icon for menus and software centres -----------------
#
# The smiling face again, as a vector drawing on a 32-unit square: written
# out as SVG, and rendered here to each size the icon theme keeps, with
# 8 x 8 samples wherever an edge crosses a pixel.

APP_ID = "io.github.addendi.Addendi"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

ICON_INK = (20, 20, 20)
# The face's radial shading: a shine up and to the left, down to a shade
# on the far side; (offset, colour) along the radius.
ICON_SHADING = (
    (11.0, 10.0),
    19.0,
    ((0.0, (255, 248, 170)), (0.3, (255, 215, 0)), (1.0, (235, 160, 0))),
)
ICON_FACE = ((16.0, 16.0), 14.5, 2.0)  # centre, radius of the rim's middle, rim width
ICON_EYES = (((12.0, 12.0), 2.0, 3.0), ((20.0, 12.0), 2.0, 3.0))
ICON_SMILE = ((16.0, 16.0), 9.0, 8.5, 25.0, 155.0, 2.0)  # centre, radii, from and to degrees, width


def _arc_point(smile, degrees):
    (cx, cy), rx, ry = smile[0], smile[1], smile[2]
    a = math.radians(degrees)
    return cx + rx * math.cos(a), cy + ry * math.sin(a)


def _hex(colour):
    return "#%02x%02x%02x" % colour


def icon_svg():
    (gx, gy), gr, stops = ICON_SHADING
    (fx, fy), fr, fw = ICON_FACE
    (sx, sy), srx, sry, a0, a1, sw = ICON_SMILE
    x0, y0 = _arc_point(ICON_SMILE, a0)
    x1, y1 = _arc_point(ICON_SMILE, a1)
    ink = _hex(ICON_INK)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->",
        "<!-- Drawn by assets/draw_assets.py: change the drawing there. -->",
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
        "  <defs>",
        f'    <radialGradient id="shading" gradientUnits="userSpaceOnUse" cx="{gx:g}" cy="{gy:g}" r="{gr:g}">',
    ]
    lines += [f'      <stop offset="{o:g}" stop-color="{_hex(c)}"/>' for o, c in stops]
    lines += [
        "    </radialGradient>",
        "  </defs>",
        f'  <circle cx="{fx:g}" cy="{fy:g}" r="{fr:g}" fill="url(#shading)" stroke="{ink}" stroke-width="{fw:g}"/>',
    ]
    lines += [
        f'  <ellipse cx="{ex:g}" cy="{ey:g}" rx="{rx:g}" ry="{ry:g}" fill="{ink}"/>'
        for (ex, ey), rx, ry in ICON_EYES
    ]
    large = 1 if a1 - a0 > 180 else 0
    lines += [
        f'  <path d="M {x0:.4f} {y0:.4f} A {srx:g} {sry:g} 0 {large} 1 {x1:.4f} {y1:.4f}" fill="none" '
        f'stroke="{ink}" stroke-width="{sw:g}" stroke-linecap="round"/>',
        "</svg>",
        "",
    ]
    return "\n".join(lines).encode()


def _shade(x, y):
    (gx, gy), gr, stops = ICON_SHADING
    t = min(1.0, math.hypot(x - gx, y - gy) / gr)
    for (o0, c0), (o1, c1) in zip(stops, stops[1:]):
        if t <= o1:
            f = (t - o0) / (o1 - o0)
            return tuple(a + (b - a) * f for a, b in zip(c0, c1))
    return stops[-1][1]


def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(ax + t * dx - x, ay + t * dy - y)


class IconDrawing:
    """The icon as distances to each shape's edge, in units: negative inside.
    The same numbers say what covers a point and whether a pixel needs
    more than one sample."""

    STEPS = 48

    def __init__(self):
        (_, _, _, a0, a1, _) = ICON_SMILE
        self.smile = [
            _arc_point(ICON_SMILE, a0 + (a1 - a0) * i / self.STEPS) for i in range(self.STEPS + 1)
        ]

    def _smile(self, x, y):
        """Distance to the smile's middle line: of the segments near the
        point's own angle, which near the line hold the nearest point."""
        (cx, cy), rx, ry, a0, a1, _ = ICON_SMILE
        a = math.degrees(math.atan2((y - cy) / ry, (x - cx) / rx)) % 360.0
        if a0 <= a <= a1:
            i = int((a - a0) / (a1 - a0) * self.STEPS)
        elif a1 < a <= (a1 + a0 + 360.0) / 2:
            i = self.STEPS - 1
        else:
            i = 0
        lo, hi = max(0, i - 2), min(self.STEPS, i + 3)
        pts = self.smile
        return min(_segment_distance(x, y, *pts[k], *pts[k + 1]) for k in range(lo, hi))

    def edges(self, x, y):
        """Signed distances to the edges of the smile, the eyes, the rim and the face.
        An eye's is a lower bound, enough to tell that an edge is far."""
        (fx, fy), fr, fw = ICON_FACE
        found = [self._smile(x, y) - ICON_SMILE[5] / 2]
        for (ex, ey), rx, ry in ICON_EYES:
            found.append((math.hypot((x - ex) / rx, (y - ey) / ry) - 1) * min(rx, ry))
        r = math.hypot(x - fx, y - fy)
        found.append(abs(r - fr) - fw / 2)
        found.append(r - fr)
        return found

    def colour(self, x, y):
        """The colour and opacity at the point (x, y): of the topmost shape there."""
        smile, left_eye, right_eye, rim, face = self.edges(x, y)
        if min(smile, left_eye, right_eye, rim) <= 0:
            return ICON_INK + (1.0,)
        if face <= 0:
            return _shade(x, y) + (1.0,)
        return (0.0, 0.0, 0.0, 0.0)


def icon_png(size, samples=8):
    drawing = IconDrawing()
    unit = 32.0 / size
    near = 0.75 * unit
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            cx, cy = (px + 0.5) * unit, (py + 0.5) * unit
            if min(abs(d) for d in drawing.edges(cx, cy)) > near:
                total = drawing.colour(cx, cy)
            else:
                total = [0.0, 0.0, 0.0, 0.0]
                for j in range(samples):
                    for i in range(samples):
                        c = drawing.colour(
                            (px + (i + 0.5) / samples) * unit, (py + (j + 0.5) / samples) * unit
                        )
                        for k in range(4):
                            total[k] += c[k] * (c[3] if k < 3 else 1.0)
                total = [v / samples**2 for v in total]
                a = total[3]
                total = [v / a for v in total[:3]] + [a] if a > 0 else total
            r, g, b, a = total
            row += bytes((round(r), round(g), round(b), round(a * 255)))
        rows.append(bytes(row))
    return _png(size, size, 6, rows)


# --------------------------------------------------------------------------

# The art for screens of one, two and three device pixels to a unit; Qt
# picks "name@2x.png" beside "name.png" on a screen of twice the density.
SCALES = (1, 2, 3)


def main():
    parser = argparse.ArgumentParser(description="Draws the program's pictures and icons.")
    parser.add_argument(
        "--into",
        default=os.path.join(HERE, os.pardir),
        help="the folder to write assets/ and packaging/icons/ into (default: the repository)",
    )
    args = parser.parse_args()
    out = {}
    for scale in SCALES:
        suffix = "" if scale == 1 else f"@{scale}x"
        out[f"assets/girl{suffix}.png"] = png_rgb(draw_girl(scale))
        out[f"assets/thinking{suffix}.png"] = png_rgb(draw_thinking(scale))
        out[f"assets/beachball{suffix}.png"] = png_palette(draw_beachball(scale))
        out[f"assets/smiley{suffix}.png"] = png_palette(draw_smiley(scale))
        for name, draw in (("help", draw_help), ("close", draw_close)):
            glyph, kept = draw(scale)
            out[f"assets/{name}{suffix}.png"] = png_palette(glyph)
            out[f"assets/{name}-disabled{suffix}.png"] = png_palette(disabled(glyph, kept))
    out[f"packaging/icons/scalable/{APP_ID}.svg"] = icon_svg()
    for size in ICON_SIZES:
        out[f"packaging/icons/{size}x{size}/{APP_ID}.png"] = icon_png(size)
    for name, data in out.items():
        path = os.path.join(args.into, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
