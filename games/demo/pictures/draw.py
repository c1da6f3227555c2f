#!/usr/bin/env python3
"""Draws the pictures of The Dawn Wheel as four-colour 320x160 PNG images.

Run it by hand after changing a picture: it rewrites every NAME.png in this
directory and pictures.txt, the list the build reads to code each image as a
picture file (NAME.PAK) with yarnkit png2pak. Each line of that list is
NAME PALETTE BACKGROUND [X,Y,W,H]: the colour settings the picture sets on
the screen and, for an overlay, the rectangle it covers. An overlay is drawn
here as its room with the item in it, and only the item's rectangle is coded;
it keeps the room's colour settings, since every picture sets them anew.

Only the standard library is used."""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 320, 160

# The adapter's colours by number, and the four colours a palette and
# background setting give (pixel value 0 is the background).
CGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]


def colours(palette, background):
    bright = 8 if background & 16 else 0
    return [CGA[background & 15]] + [CGA[value * 2 + palette + bright] for value in (1, 2, 3)]


# Colour schemes: (palette, background setting).
DUSK = (0, 16 + 1)    # blue, light green, light red, yellow: out of doors
INDOOR = (0, 16 + 0)  # black, light green, light red, yellow
MINE = (1, 16 + 0)    # black, light cyan, light magenta, white

# Pixel values by their use in each scheme.
BG, C1, C2, C3 = 0, 1, 2, 3


class Canvas:
    def __init__(self, fill=BG):
        self.px = [[fill] * WIDTH for _ in range(HEIGHT)]

    def put(self, x, y, c):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(WIDTH, x1)):
                row[x] = c

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(max(0, cy - ry), min(HEIGHT, cy + ry + 1)):
            dy = (y - cy) / ry if ry else 0
            if abs(dy) > 1:
                continue
            half = int(rx * math.sqrt(1 - dy * dy))
            self.rect(cx - half, y, cx + half + 1, y + 1, c)

    def ring(self, cx, cy, r, width, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = math.hypot(x - cx, y - cy)
                if r - width <= d <= r:
                    self.put(x, y, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(max(0, min(ys)), min(HEIGHT, max(ys) + 1)):
            crossings = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    crossings.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                self.rect(int(round(a)), y, int(round(b)), y + 1, c)

    def line(self, x0, y0, x1, y1, c, width=2):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            self.rect(x - width // 2, y - width // 2, x - width // 2 + width, y - width // 2 + width, c)

    def write_png(self, path, scheme):
        rgb = colours(*scheme)
        raw = bytearray()
        for row in self.px:
            raw.append(0)  # no filter
            for c in row:
                raw.extend(rgb[c])

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n')
            f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', WIDTH, HEIGHT, 8, 2, 0, 0, 0)))
            f.write(chunk(b'IDAT', zlib.compress(bytes(raw), 9)))
            f.write(chunk(b'IEND', b''))


# -- The pictures ---------------------------------------------------------------

def wheel(cv, cx, cy, r, rim, spokes, hub):
    cv.ring(cx, cy, r, 5, rim)
    for k in range(8):
        a = k * math.pi / 4
        cv.line(cx, cy, int(cx + (r - 3) * math.cos(a)), int(cy + (r - 3) * math.sin(a)), spokes, 2)
    cv.ellipse(cx, cy, 6, 6, hub)


def title():
    cv = Canvas()
    cv.ellipse(160, 160, 150, 60, C2)  # the glow of a sun that has not risen
    cv.ellipse(160, 160, 110, 40, C3)
    cv.rect(0, 130, 320, 160, C1)
    wheel(cv, 160, 80, 52, C3, C2, C1)
    for x, c in ((96, C2), (104, C1), (112, C3)):
        cv.line(x, 20, x + 40, 80, c, 2)  # three threads running to the hub
    return cv


def cottage(lantern):
    cv = Canvas()
    cv.rect(0, 120, 320, 160, C2)        # floorboards
    for x in range(0, 320, 40):
        cv.line(x, 120, x - 30, 160, BG, 1)
    cv.rect(40, 24, 120, 84, C3)         # a window on the half-light
    cv.rect(44, 28, 116, 80, C1)
    cv.rect(78, 28, 82, 80, C3)
    cv.rect(44, 52, 116, 56, C3)
    cv.rect(220, 20, 280, 120, C2)       # the door out, north
    cv.ellipse(270, 72, 3, 3, C3)
    cv.rect(120, 96, 200, 102, C3)       # the table
    cv.rect(126, 102, 132, 124, C3)
    cv.rect(188, 102, 194, 124, C3)
    if lantern:
        cv.rect(150, 84, 166, 96, C3)
        cv.rect(153, 86, 163, 94, C2)
        cv.polygon([(148, 84), (158, 76), (168, 84)], C3)
    return cv


def village_green():
    cv = Canvas()
    cv.rect(0, 100, 320, 160, C1)
    for x0 in (20, 120, 230):
        cv.rect(x0, 64, x0 + 70, 104, C3)
        cv.polygon([(x0 - 6, 64), (x0 + 35, 36), (x0 + 76, 64)], C2)
        cv.rect(x0 + 28, 82, x0 + 42, 104, C2)
    cv.ellipse(180, 130, 30, 8, C3)      # a well in the middle
    return cv


def weaving_hall():
    cv = Canvas()
    for x in (10, 110, 210):            # three bays, each under a round arch
        cv.ring(x + 50, 70, 50, 6, C3)
        cv.rect(x - 2, 71, x + 102, 140, BG)
        cv.rect(x, 70, x + 8, 140, C3)
        cv.rect(x + 92, 70, x + 100, 140, C3)
    cv.rect(0, 140, 320, 160, C2)
    wheel(cv, 160, 90, 44, C2, C3, C1)
    cv.rect(156, 90, 164, 140, C2)
    return cv


def dye_shed(thread):
    cv = Canvas()
    cv.rect(0, 130, 320, 160, C2)
    for cx, c in ((60, C1), (150, C2), (240, C1)):
        cv.rect(cx - 34, 96, cx + 34, 132, C3)
        cv.ellipse(cx, 96, 34, 8, c)
        for k in range(3):
            cv.line(cx - 10 + 10 * k, 84, cx - 14 + 10 * k, 60, C3, 1)  # steam
    cv.line(260, 20, 260, 60, C3, 3)     # the drying rack
    cv.line(300, 20, 300, 60, C3, 3)
    cv.line(256, 24, 304, 24, C3, 3)
    if thread:
        for x in range(266, 296, 4):
            cv.line(x, 26, x + 2, 56, C2, 2)
    return cv


def lane():
    cv = Canvas()
    cv.polygon([(140, 70), (180, 70), (320, 160), (0, 160)], C3)
    cv.polygon([(0, 40), (140, 70), (0, 160)], C1)
    cv.polygon([(320, 40), (180, 70), (320, 160)], C1)
    for x, y in ((30, 90), (60, 110), (280, 100), (250, 80), (300, 130)):
        cv.ellipse(x, y, 4, 3, C2)       # berries in the hedges
    return cv


def orchard():
    cv = Canvas()
    cv.rect(0, 110, 320, 160, C1)
    for cx in (60, 160, 260):
        cv.rect(cx - 6, 70, cx + 6, 120, C3)
        cv.ellipse(cx, 60, 40, 30, C1)
        for dx, dy in ((-20, -8), (10, 4), (-4, 16), (22, -14)):
            cv.ellipse(cx + dx, 60 + dy, 4, 4, C2)
    return cv


def ledge():
    cv = Canvas()
    cv.polygon([(0, 70), (110, 80), (130, 160), (0, 160)], C3)
    cv.polygon([(320, 60), (210, 74), (190, 160), (320, 160)], C3)
    cv.rect(0, 64, 110, 72, C1)
    cv.rect(214, 56, 320, 64, C1)
    cv.line(108, 80, 214, 72, C2, 3)     # the plank
    return cv


def far_bank(goat):
    cv = Canvas()
    cv.rect(0, 90, 320, 160, C1)
    cv.polygon([(140, 90), (170, 90), (200, 160), (110, 160)], C3)  # the path north
    for k in range(40):
        cv.ellipse((k * 53 + k * k * 7) % 320, 100 + (k * k * 13 + k * 29) % 56, 2, 2, C2)  # heather
    if goat:
        cv.ellipse(250, 110, 26, 14, C3)
        cv.rect(232, 118, 238, 140, C3)
        cv.rect(262, 118, 268, 140, C3)
        cv.ellipse(278, 96, 10, 8, C3)
        cv.line(274, 90, 268, 76, C2, 2)  # horns, a blue thread between them
        cv.line(284, 90, 290, 76, C2, 2)
        cv.line(268, 80, 290, 80, BG, 2)
    return cv


def mine_mouth(grate):
    cv = Canvas()
    cv.polygon([(0, 20), (120, 10), (220, 16), (320, 30), (320, 160), (0, 160)], C1)
    cv.ellipse(150, 110, 44, 50, BG)
    cv.rect(100, 110, 200, 160, BG)
    cv.rect(240, 96, 290, 130, C3)       # the windlass
    cv.ellipse(265, 113, 12, 12, C2)
    cv.line(240, 110, 200, 80, C3, 1)
    if grate:
        for x in range(108, 196, 12):
            cv.rect(x, 64, x + 4, 160, C3)
        cv.rect(104, 84, 198, 88, C3)
        cv.rect(104, 120, 198, 124, C3)
    return cv


def tunnel():
    cv = Canvas(C1)
    for k, c in enumerate((BG, C2, BG, C3, BG)):
        inset = k * 24
        cv.ellipse(160, 110, 150 - inset, 110 - inset, c)
    return cv


def cavern():
    cv = Canvas(C2)
    cv.ellipse(160, 100, 140, 70, BG)
    cv.rect(0, 140, 320, 160, C1)
    for k in range(60):
        x = (k * 97) % 300 + 10
        y = (k * 41) % 150 + 4
        cv.rect(x, y, x + 2, y + 2, C3)  # frost-bright specks of flint
    cv.polygon([(60, 140), (80, 96), (100, 140)], C1)
    cv.polygon([(220, 140), (236, 104), (252, 140)], C1)
    return cv


def limbo():
    cv = Canvas()
    for k in range(6):
        cv.ellipse(60 + k * 40, 50 + (k % 3) * 30, 50, 10, C1 if k % 2 else C3)
    return cv


def sunrise():
    cv = Canvas()
    for k in range(12):
        a = math.pi + k * math.pi / 11
        cv.line(160, 130, int(160 + 150 * math.cos(a)), int(130 + 150 * math.sin(a)), C3, 3)
    cv.ellipse(160, 130, 60, 60, C3)
    cv.rect(0, 130, 320, 160, C1)
    wheel(cv, 160, 70, 40, C2, C1, C2)
    return cv


PICTURES = [
    # name, scheme, drawing, rectangle of an overlay
    ('S000', INDOOR, title, None),
    ('S001', DUSK, sunrise, None),
    ('R001', INDOOR, lambda: cottage(False), None),
    ('R002', DUSK, village_green, None),
    ('R003', INDOOR, weaving_hall, None),
    ('R004', INDOOR, lambda: dye_shed(False), None),
    ('R005', DUSK, lane, None),
    ('R006', DUSK, orchard, None),
    ('R007', DUSK, ledge, None),
    ('R008', DUSK, lambda: far_bank(False), None),
    ('R009', MINE, lambda: mine_mouth(False), None),
    ('R010', MINE, tunnel, None),
    ('R011', MINE, cavern, None),
    ('R012', MINE, limbo, None),
    ('B001', INDOOR, lambda: cottage(True), (144, 74, 28, 24)),
    ('B002', INDOOR, lambda: dye_shed(True), (264, 24, 36, 34)),
    ('B003', DUSK, lambda: far_bank(True), (220, 74, 76, 68)),
    ('B004', MINE, lambda: mine_mouth(True), (100, 64, 100, 96)),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = []
    for name, scheme, draw, rect in PICTURES:
        draw().write_png(os.path.join(here, name + '.png'), scheme)
        line = '%s %d %d' % (name, scheme[0], scheme[1])
        if rect:
            line += ' %d,%d,%d,%d' % rect
        lines.append(line)
    with open(os.path.join(here, 'pictures.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
