#!/usr/bin/env python3
"""Draws the launcher's pictures (assets/img/*.tga) from simple shapes.

Every picture is the project's own: rounded rectangles, circles, rings and thick lines
filled with flat colours, anti-aliased by 4 x 4 samples a pixel, written as run-length
encoded 32-bit TGA files (with alpha, so the launcher loads them without a colour key).

    python3 scripts/draw_launcher_pictures.py [output folder]   # default: assets/img
"""

import math
import os
import struct
import sys

SAMPLES = 4


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, inside, box, colour):
        """Blends `colour` (r, g, b, a in 0..255) over every pixel of `box` by the share
        of its samples for which inside(x, y) holds."""
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        r, g, b, a = colour
        step = 1.0 / SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                cover = hits / (SAMPLES * SAMPLES) * a / 255.0
                p = self.px[y * self.w + x]
                out_a = cover + p[3] * (1 - cover)
                for i, c in enumerate((r, g, b)):
                    p[i] = (c * cover + p[i] * p[3] * (1 - cover)) / out_a if out_a else 0
                p[3] = out_a

    def erase(self, inside, box):
        """Takes away the share of every pixel of `box` whose samples lie inside."""
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = sum(1 for sy in range(SAMPLES) for sx in range(SAMPLES)
                           if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step))
                self.px[y * self.w + x][3] *= 1 - hits / (SAMPLES * SAMPLES)

    @staticmethod
    def rounded_inside(x0, y0, x1, y1, radius):
        def inside(x, y):
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and x0 <= x <= x1 and y0 <= y <= y1

        return inside

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        self.fill(self.rounded_inside(x0, y0, x1, y1, radius), (x0, y0, x1, y1), colour)

    def erase_rounded_rect(self, x0, y0, x1, y1, radius):
        self.erase(self.rounded_inside(x0, y0, x1, y1, radius), (x0, y0, x1, y1))

    def circle(self, cx, cy, radius, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius,
                  (cx - radius, cy - radius, cx + radius, cy + radius), colour)

    def ring(self, cx, cy, outer, inner, colour):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return inner * inner <= d <= outer * outer

        self.fill(inside, (cx - outer, cy - outer, cx + outer, cy + outer), colour)

    def line(self, points, width, colour):
        """A polyline of the given width with round joints."""
        half = width / 2.0
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            def inside(x, y, ax=ax, ay=ay, bx=bx, by=by):
                dx, dy = bx - ax, by - ay
                t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)
                t = min(1.0, max(0.0, t))
                return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half * half

            self.fill(inside, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half,
                               max(ay, by) + half), colour)

    def save_tga(self, path):
        """Type 10 (run-length encoded true colour), 32 bits, origin at the top left."""
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, self.w, self.h, 32, 0x28)
        pixels = []
        for p in self.px:
            a = max(0, min(255, round(p[3] * 255)))
            pixels.append(bytes((round(p[2]), round(p[1]), round(p[0]), a)) if a else b"\0\0\0\0")
        out = bytearray(header)
        for y in range(self.h):
            row = pixels[y * self.w:(y + 1) * self.w]
            i = 0
            while i < len(row):
                run = 1
                while i + run < len(row) and run < 128 and row[i + run] == row[i]:
                    run += 1
                if run > 1:
                    out.append(0x80 | (run - 1))
                    out += row[i]
                    i += run
                    continue
                raw = 1
                while (i + raw < len(row) and raw < 128 and
                       (i + raw + 1 >= len(row) or row[i + raw] != row[i + raw + 1])):
                    raw += 1
                out.append(raw - 1)
                for p in row[i:i + raw]:
                    out += p
                i += raw
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(out)
        os.replace(tmp, path)


BODY = (58, 62, 74, 255)
BODY_EDGE = (30, 32, 40, 255)
KEY = (28, 30, 36, 255)
STICK = (20, 22, 26, 255)
STICK_TOP = (70, 74, 86, 255)
RED = (214, 62, 58, 255)
BLUE = (62, 116, 214, 255)
YELLOW = (232, 190, 52, 255)
GREEN = (72, 178, 92, 255)
LIGHT = (224, 226, 232, 255)


def dpad(c, cx, cy, arm, thick):
    c.rounded_rect(cx - arm, cy - thick / 2, cx + arm, cy + thick / 2, thick * 0.2, KEY)
    c.rounded_rect(cx - thick / 2, cy - arm, cx + thick / 2, cy + arm, thick * 0.2, KEY)


def pad_body(c, w, h):
    """A controller seen from above: two grips joined by the middle."""
    c.circle(w * 0.25, h * 0.52, h * 0.42, BODY_EDGE)
    c.circle(w * 0.75, h * 0.52, h * 0.42, BODY_EDGE)
    c.rounded_rect(w * 0.22, h * 0.12, w * 0.78, h * 0.80, h * 0.16, BODY_EDGE)
    c.circle(w * 0.25, h * 0.52, h * 0.39, BODY)
    c.circle(w * 0.75, h * 0.52, h * 0.39, BODY)
    c.rounded_rect(w * 0.23, h * 0.145, w * 0.77, h * 0.77, h * 0.14, BODY)


def pad_plain(w=240, h=156, buttons=(RED, BLUE, YELLOW, GREEN), sticks=False, start=True):
    c = Canvas(w, h)
    pad_body(c, w, h)
    dpad(c, w * 0.25, h * 0.47, h * 0.17, h * 0.11)
    # Face buttons in a diamond, or in a row of three for the three-button pad.
    if len(buttons) == 4:
        r = h * 0.065
        for (dx, dy), col in zip(((0, -1), (1, 0), (0, 1), (-1, 0)), buttons):
            c.circle(w * 0.75 + dx * h * 0.14, h * 0.47 + dy * h * 0.14, r, col)
    else:
        r = h * 0.075
        for i, col in enumerate(buttons):
            c.circle(w * 0.66 + i * h * 0.19, h * 0.53 - i * h * 0.07, r, col)
    if start:
        c.rounded_rect(w * 0.45, h * 0.36, w * 0.55, h * 0.42, h * 0.03, KEY)
    if sticks:
        for cx in (w * 0.38, w * 0.62):
            c.circle(cx, h * 0.66, h * 0.11, STICK)
            c.circle(cx, h * 0.66, h * 0.075, STICK_TOP)
    return c


def brand_mark(w=88, h=66, colour=(96, 156, 236, 255)):
    """A ring broken on the right, with a dot: a stylised C."""
    c = Canvas(w, h)
    cx, cy, outer = w / 2, h / 2, h * 0.46
    c.ring(cx, cy, outer, outer * 0.62, colour)
    # The opening on the right: those pixels are cleared again.
    for y in range(c.h):
        for x in range(c.w):
            if x + 0.5 > cx + outer * 0.25 and abs(y + 0.5 - cy) < outer * 0.28:
                c.px[y * c.w + x] = [0.0, 0.0, 0.0, 0.0]
    c.circle(cx + outer * 0.62, cy, outer * 0.18, colour)
    return c


def wordmark(w=480, h=40, colour=(224, 226, 232, 255)):
    """Three blocks and a bar: a stand-in lettering band."""
    c = Canvas(w, h)
    for i in range(3):
        c.rounded_rect(4 + i * 44, 4, 40 + i * 44, h - 4, 8, colour)
    c.rounded_rect(148, h * 0.4, w - 4, h * 0.6, 4, (150, 156, 170, 255))
    return c


def boxart(w=240, h=336):
    """Night sky, hills and a burrow: the game's cover drawn in shapes."""
    c = Canvas(w, h)
    c.rounded_rect(0, 0, w, h, 10, (34, 40, 78, 255))
    c.circle(w * 0.76, h * 0.18, w * 0.12, (244, 232, 170, 255))
    c.circle(w * 0.25, h * 0.95, w * 0.62, (62, 128, 70, 255))
    c.circle(w * 0.90, h * 1.02, w * 0.58, (46, 104, 58, 255))
    c.rounded_rect(0, h * 0.80, w, h, 0, (110, 76, 48, 255))
    c.circle(w * 0.5, h * 0.80, w * 0.16, (40, 26, 18, 255))
    # The burrower peeking out: head, eyes, nose.
    c.circle(w * 0.5, h * 0.76, w * 0.10, (128, 104, 88, 255))
    c.circle(w * 0.46, h * 0.745, w * 0.018, LIGHT)
    c.circle(w * 0.54, h * 0.745, w * 0.018, LIGHT)
    c.circle(w * 0.5, h * 0.785, w * 0.025, (226, 120, 132, 255))
    c.rounded_rect(w * 0.08, h * 0.05, w * 0.60, h * 0.13, 6, (232, 190, 52, 255))
    return c


def cartridge(label, w=132, h=138):
    c = Canvas(w, h)
    c.rounded_rect(w * 0.08, h * 0.02, w * 0.92, h * 0.98, 10, BODY_EDGE)
    c.rounded_rect(w * 0.11, h * 0.05, w * 0.89, h * 0.95, 8, BODY)
    for i in range(5):
        x = w * (0.2 + i * 0.13)
        c.rounded_rect(x, h * 0.82, x + w * 0.06, h * 0.93, 1, KEY)
    if label:
        c.rounded_rect(w * 0.2, h * 0.14, w * 0.8, h * 0.70, 6, label)
        c.rounded_rect(w * 0.28, h * 0.22, w * 0.72, h * 0.30, 3, LIGHT)
    else:
        c.rounded_rect(w * 0.2, h * 0.14, w * 0.8, h * 0.70, 6, KEY)
    return c


def verdict(kind, size=64):
    c = Canvas(size, size)
    colours = {"ok": GREEN, "warn": YELLOW, "bad": RED, "none": (128, 132, 144, 255)}
    s = size
    c.circle(s / 2, s / 2, s * 0.46, colours[kind])
    width = s * 0.11
    if kind == "ok":
        c.line([(s * 0.28, s * 0.52), (s * 0.44, s * 0.68), (s * 0.73, s * 0.35)], width, LIGHT)
    elif kind == "warn":
        c.line([(s * 0.5, s * 0.24), (s * 0.5, s * 0.58)], width, LIGHT)
        c.circle(s * 0.5, s * 0.74, width * 0.6, LIGHT)
    elif kind == "bad":
        c.line([(s * 0.32, s * 0.32), (s * 0.68, s * 0.68)], width, LIGHT)
        c.line([(s * 0.68, s * 0.32), (s * 0.32, s * 0.68)], width, LIGHT)
    else:
        c.line([(s * 0.30, s * 0.5), (s * 0.70, s * 0.5)], width, LIGHT)
    return c


def memcard(w=96, h=120):
    c = Canvas(w, h)
    c.rounded_rect(w * 0.1, h * 0.04, w * 0.9, h * 0.96, 8, BODY_EDGE)
    c.rounded_rect(w * 0.13, h * 0.07, w * 0.87, h * 0.93, 6, (88, 94, 110, 255))
    c.rounded_rect(w * 0.22, h * 0.16, w * 0.78, h * 0.52, 4, BLUE)
    for i in range(6):
        x = w * (0.2 + i * 0.1)
        c.rounded_rect(x, h * 0.74, x + w * 0.06, h * 0.88, 1, YELLOW)
    return c


def pad_handheld(w=240, h=156, body=(176, 180, 168, 255), screen_glow=(120, 146, 66, 255)):
    """A pocket console standing upright: a screen above, the d-pad and two buttons below."""
    c = Canvas(w, h)
    bw = h * 0.62
    x0, x1 = (w - bw) / 2, (w + bw) / 2
    c.rounded_rect(x0 - 2, 2, x1 + 2, h - 2, h * 0.07, BODY_EDGE)
    c.rounded_rect(x0, 4, x1, h - 4, h * 0.06, body)
    c.rounded_rect(x0 + bw * 0.10, h * 0.08, x1 - bw * 0.10, h * 0.48, h * 0.03, KEY)
    c.rounded_rect(x0 + bw * 0.20, h * 0.13, x1 - bw * 0.20, h * 0.43, h * 0.01, screen_glow)
    dpad(c, x0 + bw * 0.28, h * 0.68, h * 0.085, h * 0.05)
    c.circle(x0 + bw * 0.66, h * 0.70, h * 0.042, RED)
    c.circle(x0 + bw * 0.80, h * 0.64, h * 0.042, RED)
    for i in range(2):
        cx = x0 + bw * (0.40 + i * 0.20)
        c.line([(cx - bw * 0.05, h * 0.86), (cx + bw * 0.05, h * 0.84)], h * 0.022, KEY)
    return c


def pad_wide_handheld(w=240, h=156, body=(92, 84, 170, 255)):
    """A pocket console held sideways: the screen between the d-pad and two buttons, with
    shoulder buttons on top."""
    c = Canvas(w, h)
    c.rounded_rect(w * 0.10, h * 0.14, w * 0.30, h * 0.24, h * 0.04, BODY_EDGE)
    c.rounded_rect(w * 0.70, h * 0.14, w * 0.90, h * 0.24, h * 0.04, BODY_EDGE)
    c.rounded_rect(w * 0.04, h * 0.19, w * 0.96, h * 0.83, h * 0.20, BODY_EDGE)
    c.rounded_rect(w * 0.05, h * 0.21, w * 0.95, h * 0.81, h * 0.18, body)
    c.rounded_rect(w * 0.30, h * 0.27, w * 0.70, h * 0.75, h * 0.04, KEY)
    c.rounded_rect(w * 0.34, h * 0.33, w * 0.66, h * 0.69, h * 0.02, (132, 170, 210, 255))
    dpad(c, w * 0.17, h * 0.48, h * 0.10, h * 0.06)
    c.circle(w * 0.80, h * 0.54, h * 0.05, LIGHT)
    c.circle(w * 0.87, h * 0.42, h * 0.05, LIGHT)
    c.rounded_rect(w * 0.13, h * 0.68, w * 0.21, h * 0.72, h * 0.02, KEY)
    return c


def pad_three_grips(w=240, h=156):
    """A pad with a third grip in the middle: the stick on it, a d-pad on the left, the
    main buttons and four small ones on the right."""
    c = Canvas(w, h)
    for cx in (w * 0.2, w * 0.5, w * 0.8):
        c.rounded_rect(cx - h * 0.13, h * 0.30, cx + h * 0.13, h * 0.96, h * 0.13, BODY_EDGE)
        c.rounded_rect(cx - h * 0.115, h * 0.32, cx + h * 0.115, h * 0.94, h * 0.115, BODY)
    c.rounded_rect(w * 0.06, h * 0.10, w * 0.94, h * 0.56, h * 0.20, BODY_EDGE)
    c.rounded_rect(w * 0.07, h * 0.12, w * 0.93, h * 0.54, h * 0.19, BODY)
    dpad(c, w * 0.2, h * 0.33, h * 0.12, h * 0.07)
    c.circle(w * 0.5, h * 0.50, h * 0.09, STICK)
    c.circle(w * 0.5, h * 0.50, h * 0.06, STICK_TOP)
    c.rounded_rect(w * 0.47, h * 0.24, w * 0.53, h * 0.32, h * 0.03, RED)
    c.circle(w * 0.72, h * 0.40, h * 0.065, BLUE)
    c.circle(w * 0.66, h * 0.28, h * 0.065, GREEN)
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        c.circle(w * 0.84 + dx * h * 0.065, h * 0.30 + dy * h * 0.065, h * 0.035, YELLOW)
    return c


def pad_brick(w=240, h=156):
    """A flat rectangular pad: d-pad, Select and Start, two round buttons."""
    c = Canvas(w, h)
    c.rounded_rect(w * 0.04, h * 0.22, w * 0.96, h * 0.78, h * 0.05, BODY_EDGE)
    c.rounded_rect(w * 0.05, h * 0.24, w * 0.95, h * 0.76, h * 0.04, LIGHT)
    c.rounded_rect(w * 0.08, h * 0.30, w * 0.92, h * 0.70, h * 0.03, BODY)
    dpad(c, w * 0.21, h * 0.50, h * 0.11, h * 0.065)
    for i in range(2):
        x = w * (0.40 + i * 0.11)
        c.rounded_rect(x, h * 0.54, x + w * 0.08, h * 0.59, h * 0.02, KEY)
    c.circle(w * 0.71, h * 0.54, h * 0.065, RED)
    c.circle(w * 0.84, h * 0.54, h * 0.065, RED)
    return c


def pad_slim(w=240, h=156, body=(222, 224, 228, 255)):
    """A slim pad: d-pad, Select and Run, two buttons with their turbo switches above."""
    c = Canvas(w, h)
    c.rounded_rect(w * 0.05, h * 0.24, w * 0.95, h * 0.76, h * 0.26, BODY_EDGE)
    c.rounded_rect(w * 0.06, h * 0.26, w * 0.94, h * 0.74, h * 0.24, body)
    dpad(c, w * 0.21, h * 0.50, h * 0.12, h * 0.065)
    for i in range(2):
        x = w * (0.41 + i * 0.10)
        c.rounded_rect(x, h * 0.56, x + w * 0.07, h * 0.61, h * 0.02, KEY)
        sx = w * (0.70 + i * 0.13)
        c.rounded_rect(sx - h * 0.03, h * 0.31, sx + h * 0.03, h * 0.40, h * 0.015, KEY)
        c.circle(sx, h * 0.53, h * 0.07, STICK)
    return c


def brand_disc(w=88, h=66, colour=(46, 125, 255, 255)):
    """A disc: a ring around a hole, with a bright arc of reflection."""
    c = Canvas(w, h)
    cx, cy, outer = w / 2, h / 2, h * 0.46
    c.ring(cx, cy, outer, outer * 0.28, colour)
    c.ring(cx, cy, outer * 0.82, outer * 0.74, (180, 208, 255, 255))
    c.ring(cx, cy, outer * 0.38, outer * 0.28, BODY_EDGE)
    return c


def brand_bars(w=88, h=66, colour=(229, 50, 39, 255)):
    """A rounded frame holding two slanted bars."""
    c = Canvas(w, h)
    c.rounded_rect(w * 0.14, h * 0.08, w * 0.86, h * 0.92, h * 0.16, colour)
    c.erase_rounded_rect(w * 0.22, h * 0.20, w * 0.78, h * 0.80, h * 0.09)
    for i in range(2):
        x = w * (0.36 + i * 0.20)
        c.line([(x, h * 0.70), (x + w * 0.10, h * 0.30)], h * 0.11, LIGHT)
    return c


def brand_tile(w=88, h=66, colour=(139, 172, 15, 255), dot=(40, 56, 24, 255)):
    """A small screen tile with a dot: the pocket consoles' mark."""
    c = Canvas(w, h)
    c.rounded_rect(w * 0.22, h * 0.06, w * 0.78, h * 0.94, h * 0.12, colour)
    c.rounded_rect(w * 0.30, h * 0.16, w * 0.70, h * 0.56, h * 0.05, dot)
    c.circle(w * 0.5, h * 0.75, h * 0.09, dot)
    return c


def brand_rings(w=88, h=66, colour=(20, 201, 226, 255)):
    """Two linked rings: the two-in-one console's mark."""
    c = Canvas(w, h)
    r = h * 0.34
    c.ring(w * 0.38, h / 2, r, r * 0.66, colour)
    c.ring(w * 0.62, h / 2, r, r * 0.66, (84, 146, 237, 255))
    return c


def pictures():
    return {
        "boxart.tga": boxart(),
        "pad.tga": pad_plain(),
        "pad_corvane.tga": pad_plain(buttons=(BLUE, YELLOW, RED)),
        "pad_analog.tga": pad_plain(sticks=True),
        "pad_digital.tga": pad_plain(start=True),
        "brand_mark.tga": brand_mark(),
        "brand_corvane.tga": brand_mark(colour=(226, 96, 74, 255)),
        "wordmark_q64.tga": wordmark(),
        "cart_empty.tga": cartridge(None),
        "cart_red.tga": cartridge(RED),
        "cart_blue.tga": cartridge(BLUE),
        "cart_yellow.tga": cartridge(YELLOW),
        "cart_green.tga": cartridge(GREEN),
        "verdict_ok.tga": verdict("ok"),
        "verdict_warn.tga": verdict("warn"),
        "verdict_bad.tga": verdict("bad"),
        "verdict_none.tga": verdict("none"),
        "memcard.tga": memcard(),
        "brand_orx.tga": brand_disc(),
        "pad_lpx.tga": pad_wide_handheld(),
        "pad_q64.tga": pad_three_grips(),
        "pad_kvs.tga": pad_brick(),
        "brand_kvs.tga": brand_bars(),
        "pad_lp.tga": pad_handheld(),
        "brand_lp.tga": brand_tile(),
        "pad_lpc.tga": pad_handheld(body=(150, 52, 128, 255), screen_glow=(96, 180, 230, 255)),
        "brand_lpc.tga": brand_tile(colour=(219, 61, 157, 255), dot=(70, 30, 90, 255)),
        "pad_qdu.tga": pad_slim(),
        "brand_qdu.tga": brand_rings(),
    }


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "img")
    os.makedirs(out, exist_ok=True)
    for name, canvas in pictures().items():
        canvas.save_tga(os.path.join(out, name))
        print(name)


if __name__ == "__main__":
    main()
