#!/usr/bin/env python3
"""Draws the program's icon (the same picture as the Linux window's: a green tile, a sheet with a
folded corner, angle brackets and a slash) and writes it as a Windows .ico with 16, 24, 32, 48 and
64 pixel images, 32-bit with alpha.
  make_icon.py <output.ico>"""
import struct
import sys

SAMPLES = 4  # per axis, for smooth edges


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_polygon(x, y, points):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def near_segment(x, y, a, b, width):
    (x1, y1), (x2, y2) = a, b
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / float(dx * dx + dy * dy)))
    px, py = x1 + t * dx, y1 + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= (width / 2.0) ** 2


SHEET = [(16, 10), (40, 10), (50, 20), (50, 54), (16, 54)]
BRACKETS = [((27, 29), (21, 36)), ((21, 36), (27, 43)), ((39, 29), (45, 36)), ((45, 36), (39, 43))]
SLASH = ((35, 27), (31, 45))


def colour_at(x, y):
    """The picture on a 64-unit square: an RGBA colour, or None where it is transparent."""
    for a, b in BRACKETS:
        if near_segment(x, y, a, b, 3.5):
            return (196, 84, 24)
    if near_segment(x, y, *SLASH, 3):
        return (74, 96, 40)
    if in_polygon(x, y, SHEET):
        edge = any(near_segment(x, y, a, b, 1.5) for a, b in zip(SHEET, SHEET[1:] + SHEET[:1]))
        fold = near_segment(x, y, (40, 10), (40, 20), 1.5) or near_segment(x, y, (40, 20), (50, 20), 1.5)
        return (60, 78, 32) if edge or fold else (252, 252, 244)
    if in_rounded_rect(x, y, 3, 3, 61, 61, 10):
        if not in_rounded_rect(x, y, 5, 5, 59, 59, 8):
            return (74, 96, 40)
        return lerp((181, 204, 138), (110, 140, 62), y / 64.0)
    return None


def image(side):
    rows = []
    for row in range(side):
        pixels = []
        for column in range(side):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (column + (sx + 0.5) / SAMPLES) * 64.0 / side
                    y = (row + (sy + 0.5) / SAMPLES) * 64.0 / side
                    c = colour_at(x, y)
                    if c is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += c[i]
            alpha = covered * 255 // (SAMPLES * SAMPLES)
            rgb = [t // covered for t in total] if covered else [0, 0, 0]
            pixels.append(bytes((rgb[2], rgb[1], rgb[0], alpha)))
        rows.append(b''.join(pixels))
    # Bottom-up rows, then an all-zero AND mask padded to 32 bits per row.
    xor = b''.join(reversed(rows))
    mask = bytes(((side + 31) // 32) * 4 * side)
    header = struct.pack('<IiiHHIIiiII', 40, side, side * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def main():
    sides = [16, 24, 32, 48, 64]
    images = [image(side) for side in sides]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for side, data in zip(sides, images):
        out += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(sys.argv[1], 'wb') as handle:
        handle.write(out)


if __name__ == '__main__':
    main()
