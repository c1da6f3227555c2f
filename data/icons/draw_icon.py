#!/usr/bin/env python3
# Draws the Yarnspin icon, the Dawn Wheel, as 32x32 pixel art in the four
# colours of the demo's title screen (black, light green, light red, yellow):
# yarnspin.svg (one rectangle per run of pixels) and yarnspin.png (64x64, every
# pixel doubled). Standard library only; run it by hand after a change and keep
# its output with the sources.
import math
import struct
import zlib

SIZE = 32
CLEAR, BLACK, GREEN, RED, YELLOW = range(5)
RGB = {BLACK: (0x00, 0x00, 0x00), GREEN: (0x55, 0xFF, 0x55), RED: (0xFF, 0x55, 0x55),
       YELLOW: (0xFF, 0xFF, 0x55)}


def draw():
    px = [[CLEAR] * SIZE for _ in range(SIZE)]
    c = 15.5
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            # A black disc behind everything, as on the old screen.
            if r <= 15.6:
                px[y][x] = BLACK
            # The rim of the wheel.
            if 10.2 <= r <= 12.6:
                px[y][x] = YELLOW
            # Eight spokes.
            angle = math.atan2(dy, dx)
            nearest = round(angle / (math.pi / 4)) * (math.pi / 4)
            if 3.0 <= r <= 10.5 and abs(r * math.sin(angle - nearest)) <= 0.6:
                px[y][x] = YELLOW
            # The hub.
            if r <= 3.2:
                px[y][x] = RED
            # Rays of the dawn between the rim and the edge of the disc.
            if 13.4 <= r <= 15.6 and abs(r * math.sin(angle - nearest)) <= 1.3:
                px[y][x] = RED
    # A green thread running off the rim to a ball of yarn in the corner.
    for t in range(0, 60):
        x = 23 + t * 0.1
        y = 20 + t * 0.12 + 1.5 * math.sin(t / 6)
        if 0 <= int(y) < SIZE and 0 <= int(x) < SIZE:
            px[int(y)][int(x)] = GREEN
    for y in range(SIZE):
        for x in range(SIZE):
            if math.hypot(x - 27, y - 27) <= 4.2:
                px[y][x] = GREEN
            if math.hypot(x - 27, y - 27) <= 4.2 and (x + y) % 4 == 0 and math.hypot(x - 27, y - 27) >= 1:
                px[y][x] = BLACK
    return px


def write_svg(px, path):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 32 32" '
           'shape-rendering="crispEdges">',
           '<title>Yarnspin</title>']
    for y, row in enumerate(px):
        x = 0
        while x < SIZE:
            colour = row[x]
            run = 1
            while x + run < SIZE and row[x + run] == colour:
                run += 1
            if colour != CLEAR:
                r, g, b = RGB[colour]
                out.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" fill="#{r:02X}{g:02X}{b:02X}"/>')
            x += run
    out.append('</svg>')
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


def write_png(px, path, scale):
    side = SIZE * scale
    raw = bytearray()
    for y in range(side):
        raw.append(0)
        for x in range(side):
            colour = px[y // scale][x // scale]
            raw.extend(RGB.get(colour, (0, 0, 0)) + ((0,) if colour == CLEAR else (255,)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


if __name__ == '__main__':
    pixels = draw()
    write_svg(pixels, 'yarnspin.svg')
    write_png(pixels, 'yarnspin.png', 2)
