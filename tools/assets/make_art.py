#!/usr/bin/env python3
"""Draws Velmo's artwork and writes it into assets/.

Every image is a list of simple shapes (circles, ellipses, rounded rectangles,
polygons and round-capped strokes) painted in order over a background. Each
pixel is sampled 4 x 4 times, so edges come out anti-aliased. PNGs are written
by hand with zlib and struct; the application icon is also written as SVG from
the same shapes, so both files show the same mark.

Outputs (sizes in pixels):
  velmo.png    64 x 64  window and application icon
  velmo.svg    scalable copy of the icon for the desktop entry
  pointer.png  32 x 32  mouse pointer; hotspot (0, 0), the top-left pixel,
               which is where the tip of the arrow lies
  bomb.png     37 x 49  F1 power-up, on black
  time.png     50 x 50  F2 power-up, on black
  kigouka.png  68 x 40  F3 power-up, on black
  icons/velmo-N.png  N x N  the icon for the desktop's icon theme, at the
               hicolor sizes 16, 32, 48, 128 and 256 (64 is velmo.png)

Usage: make_art.py [output folder]   (default: assets/ of this repository)
The output is deterministic: running it again gives byte-identical files.
"""

import math
import pathlib
import struct
import sys
import zlib

SUPERSAMPLE = 4  # samples per pixel along each axis
ICON_UNITS = 64  # the icon's shapes are drawn on a square of this many units
ICON_THEME_SIZES = (16, 32, 48, 128, 256)  # hicolor sizes besides velmo.png's 64


# Colours are (red, green, blue, alpha), 0..255 each.
def rgb(hex_text, alpha=255):
    value = int(hex_text.lstrip("#"), 16)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255, alpha)


BLACK = rgb("#000000")
WHITE = rgb("#ffffff")
MAGENTA = rgb("#ff2bd0")
MAGENTA_LIGHT = rgb("#ff8ae6")
CYAN = rgb("#3ce8ff")
YELLOW = rgb("#ffe14a")
ORANGE = rgb("#ff8a1e")


def svg_colour(colour):
    r, g, b, a = colour
    text = f'"#{r:02x}{g:02x}{b:02x}"'
    return text, ("" if a == 255 else f"{a / 255:.3f}")


# ---------------------------------------------------------------- shapes
#
# Each shape gives a signed distance: negative inside, positive outside, in
# pixels. fill paints where the distance is below 0; stroke paints a band of
# the given width centred on the outline.


class Shape:
    def __init__(self, fill=None, stroke=None, width=0.0):
        self.fill = fill
        self.stroke = stroke
        self.width = width

    def distance(self, x, y):
        raise NotImplementedError

    def colour_at(self, x, y):
        """Colour of this shape at a sample point, or None when it paints nothing there."""
        d = self.distance(x, y)
        if self.stroke is not None and abs(d) <= self.width / 2:
            return self.stroke
        if self.fill is not None and d < 0:
            return self.fill
        return None

    def svg_paint(self):
        parts = []
        if self.fill is None:
            parts.append('fill="none"')
        else:
            colour, opacity = svg_colour(self.fill)
            parts.append(f"fill={colour}")
            if opacity:
                parts.append(f'fill-opacity="{opacity}"')
        if self.stroke is not None:
            colour, opacity = svg_colour(self.stroke)
            parts.append(f'stroke={colour} stroke-width="{fmt(self.width)}"')
            if opacity:
                parts.append(f'stroke-opacity="{opacity}"')
        return " ".join(parts)


def fmt(number):
    return f"{number:.2f}".rstrip("0").rstrip(".")


class Circle(Shape):
    def __init__(self, cx, cy, r, **paint):
        super().__init__(**paint)
        self.cx, self.cy, self.r = cx, cy, r

    def distance(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def svg(self):
        return (f'<circle cx="{fmt(self.cx)}" cy="{fmt(self.cy)}" r="{fmt(self.r)}" '
                f"{self.svg_paint()}/>")


class Ellipse(Shape):
    """Filled ellipse; its distance is only approximate, so it is not used for strokes."""

    def __init__(self, cx, cy, rx, ry, **paint):
        super().__init__(**paint)
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def distance(self, x, y):
        k = math.hypot((x - self.cx) / self.rx, (y - self.cy) / self.ry)
        return (k - 1.0) * min(self.rx, self.ry)

    def svg(self):
        return (f'<ellipse cx="{fmt(self.cx)}" cy="{fmt(self.cy)}" rx="{fmt(self.rx)}" '
                f'ry="{fmt(self.ry)}" {self.svg_paint()}/>')


class RoundRect(Shape):
    def __init__(self, x, y, w, h, r, **paint):
        super().__init__(**paint)
        self.x, self.y, self.w, self.h, self.r = x, y, w, h, r

    def distance(self, x, y):
        hx, hy = self.w / 2 - self.r, self.h / 2 - self.r
        qx = abs(x - (self.x + self.w / 2)) - hx
        qy = abs(y - (self.y + self.h / 2)) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def svg(self):
        return (f'<rect x="{fmt(self.x)}" y="{fmt(self.y)}" width="{fmt(self.w)}" '
                f'height="{fmt(self.h)}" rx="{fmt(self.r)}" {self.svg_paint()}/>')


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


class Polygon(Shape):
    def __init__(self, points, **paint):
        super().__init__(**paint)
        self.points = points

    def inside(self, x, y):
        crossings = False
        pts = self.points
        for i, (ax, ay) in enumerate(pts):
            bx, by = pts[i - 1]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings = not crossings
        return crossings

    def distance(self, x, y):
        pts = self.points
        edge = min(segment_distance(x, y, *pts[i - 1], *pts[i]) for i in range(len(pts)))
        return -edge if self.inside(x, y) else edge

    def svg(self):
        pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in self.points)
        return f'<polygon points="{pts}" {self.svg_paint()}/>'


class Line(Shape):
    """An open polyline drawn with round caps and joins."""

    def __init__(self, points, width, colour):
        super().__init__(fill=colour)
        self.points = points
        self.line_width = width

    def distance(self, x, y):
        pts = self.points
        edge = min(segment_distance(x, y, *pts[i], *pts[i + 1]) for i in range(len(pts) - 1))
        return edge - self.line_width / 2

    def svg(self):
        colour, opacity = svg_colour(self.fill)
        pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in self.points)
        extra = f' stroke-opacity="{opacity}"' if opacity else ""
        return (f'<polyline points="{pts}" fill="none" stroke={colour}{extra} '
                f'stroke-width="{fmt(self.line_width)}" stroke-linecap="round" '
                f'stroke-linejoin="round"/>')


def arc_points(cx, cy, r, start_deg, end_deg, steps=24):
    """Points along a circular arc; angles in degrees, 0 = right, 90 = down (y grows downwards)."""
    return [(cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
             cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps)))
            for i in range(steps + 1)]


def drop(cx, cy, r, tip_height, colour):
    """A falling drop: a circle with a point straight above it, tip_height above the centre."""
    phi = math.acos(r / tip_height)
    left = (cx - r * math.sin(phi), cy - r * math.cos(phi))
    right = (cx + r * math.sin(phi), cy - r * math.cos(phi))
    return [Circle(cx, cy, r, fill=colour),
            Polygon([(cx, cy - tip_height), right, (cx, cy), left], fill=colour)]


# ---------------------------------------------------------------- rendering


def render(width, height, shapes, background=(0, 0, 0, 0), scale=1.0):
    """Paints the shapes in order and returns rows of RGBA bytes.

    scale is output pixels per unit of the shapes' coordinates: the icon,
    drawn on a 64-unit square, comes out at any size.
    """
    n = SUPERSAMPLE
    offsets = [(i + 0.5) / n for i in range(n)]
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied sums
            for oy in offsets:
                for ox in offsets:
                    x, y = (px + ox) / scale, (py + oy) / scale
                    r, g, b, a = (c / 255 for c in background)
                    r, g, b = r * a, g * a, b * a
                    for shape in shapes:
                        colour = shape.colour_at(x, y)
                        if colour is None:
                            continue
                        sa = colour[3] / 255
                        r = colour[0] / 255 * sa + r * (1 - sa)
                        g = colour[1] / 255 * sa + g * (1 - sa)
                        b = colour[2] / 255 * sa + b * (1 - sa)
                        a = sa + a * (1 - sa)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += a
            samples = n * n
            alpha = acc[3] / samples
            if alpha <= 0:
                row += bytes(4)
                continue
            row += bytes([round(acc[c] / samples / alpha * 255) for c in range(3)] +
                         [round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def png_bytes(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg_text(width, height, shapes, title):
    body = "\n".join("  " + shape.svg() for shape in shapes)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n'
            f"  <title>{title}</title>\n{body}\n</svg>\n")


# ---------------------------------------------------------------- the images


def icon_shapes():
    """Black rounded square, a magenta V and a cyan drop falling into it."""
    shapes = [
        RoundRect(2, 2, 60, 60, 12, fill=rgb("#0b0b12"), stroke=MAGENTA, width=2.5),
        Polygon([(10, 17), (21.5, 17), (32, 42), (42.5, 17), (54, 17), (37.5, 54), (26.5, 54)],
                fill=MAGENTA),
        # a lighter edge along the left arm gives the V some depth
        Polygon([(10, 17), (13.5, 17), (28.5, 54), (26.5, 54)], fill=MAGENTA_LIGHT),
    ]
    shapes += drop(32, 25, 5.2, 12.5, CYAN)
    shapes += [
        Line([(23.5, 7.5), (23.5, 12)], 1.6, rgb("#3ce8ff", 170)),
        Line([(40.5, 7.5), (40.5, 12)], 1.6, rgb("#3ce8ff", 170)),
        Circle(30.3, 23.6, 1.6, fill=rgb("#ffffff", 200)),  # glint on the drop
    ]
    return shapes


def pointer_shapes():
    """An arrow with its tip at the top-left pixel: magenta, white rim, thin dark edge.

    The white rim keeps it visible on the black play screen, the dark edge on the
    light menu bar. Hotspot: (0, 0).
    """
    arrow = [(1.2, 1.2), (1.2, 23.5), (7.0, 18.2), (11.2, 27.8), (15.6, 25.8), (11.5, 16.6),
             (19.2, 16.6)]
    return [
        Polygon(arrow, fill=rgb("#ffffff"), stroke=rgb("#1a0016"), width=1.6),
        Polygon(shrink(arrow, 1.6), fill=MAGENTA),
        Polygon(shrink([(1.2, 1.2), (1.2, 12.0), (8.5, 8.8)], 3.3), fill=rgb("#ff9ae9")),
    ]


def shrink(points, amount):
    """Moves each vertex of a convex-ish polygon toward the inside along its bisector."""
    n = len(points)
    area = sum(points[i - 1][0] * points[i][1] - points[i][0] * points[i - 1][1] for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    result = []
    for i in range(n):
        (ax, ay), (bx, by), (cx, cy) = points[i - 1], points[i], points[(i + 1) % n]
        normals = []
        for (px, py), (qx, qy) in (((ax, ay), (bx, by)), ((bx, by), (cx, cy))):
            dx, dy = qx - px, qy - py
            length = math.hypot(dx, dy)
            normals.append((-dy / length * sign, dx / length * sign))
        nx, ny = normals[0][0] + normals[1][0], normals[0][1] + normals[1][1]
        length = math.hypot(nx, ny)
        nx, ny = nx / length, ny / length
        cos_half = nx * normals[0][0] + ny * normals[0][1]
        step = amount / max(cos_half, 0.35)
        result.append((bx + nx * step, by + ny * step))
    return result


def bezier_points(p0, p1, p2, steps=16):
    """Points along a quadratic Bezier curve."""
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / steps for i in range(steps + 1))]


def bomb_shapes():
    """A round bomb with a cap, a curved fuse and a spark, on black (37 x 49)."""
    sx, sy = 30.0, 6.5  # centre of the spark, at the end of the fuse
    shapes = [
        RoundRect(22.2, 15.0, 8.5, 7.0, 1.5, fill=rgb("#7a8296")),  # cap, partly behind the body
        Circle(17.5, 33.0, 14.0, fill=rgb("#2c3550"), stroke=rgb("#8c9ac0"), width=1.2),
        Circle(13.2, 28.4, 5.0, fill=rgb("#4a5884")),
        Circle(11.8, 26.8, 2.2, fill=rgb("#d8e2ff", 230)),  # shine
        Line(bezier_points((26.4, 15.5), (20.5, 7.0), (sx, sy)), 2.0, rgb("#d9b27a")),
    ]
    for k in range(8):
        angle = math.radians(k * 45 + 22.5)
        length = 5.8 if k % 2 == 0 else 4.0
        tip = (sx + length * math.cos(angle), sy + length * math.sin(angle))
        shapes.append(Line([(sx, sy), tip], 1.4, ORANGE))
    shapes += [Circle(sx, sy, 2.8, fill=YELLOW), Circle(sx, sy, 1.3, fill=WHITE)]
    return shapes


def time_shapes():
    """An hourglass with gold ends, a glass outline and running sand, on black (50 x 50)."""
    gold = rgb("#e8b64a")
    glass = rgb("#9fe6ff")
    sand = rgb("#ffd25a")
    top, bottom = 9.0, 41.0
    left, right, mid = 13.0, 37.0, 25.0
    neck = 2.2
    outline = [(left, top), (right, top), (right, top + 6), (mid + neck, 25.0),
               (right, bottom - 6), (right, bottom), (left, bottom), (left, bottom - 6),
               (mid - neck, 25.0), (left, top + 6)]
    return [
        Polygon(outline, fill=rgb("#16304a"), stroke=glass, width=1.5),
        # sand left in the top bulb
        Polygon([(16.5, 15.5), (33.5, 15.5), (mid + 1.2, 23.5), (mid - 1.2, 23.5)], fill=sand),
        # the falling stream and the pile in the bottom bulb
        Line([(mid, 24.0), (mid, 36.0)], 1.2, sand),
        Polygon([(15.0, bottom - 0.8), (35.0, bottom - 0.8), (35.0, bottom - 3.5), (mid, 32.5),
                 (15.0, bottom - 3.5)], fill=sand),
        Line([(16.0, 14.0), (22.5, 21.5)], 1.0, rgb("#ffffff", 150)),  # glint on the glass
        RoundRect(9.0, 4.5, 32.0, 5.0, 2.0, fill=gold),
        RoundRect(9.0, 40.5, 32.0, 5.0, 2.0, fill=gold),
        Line([(11.0, 9.5), (11.0, 40.5)], 2.0, rgb("#b8873a")),
        Line([(39.0, 9.5), (39.0, 40.5)], 2.0, rgb("#b8873a")),
    ]


def kigouka_shapes():
    """Three symbol glyphs drawn from strokes: # ! ? in bright colours, on black (68 x 40)."""
    hash_colour = CYAN
    bang_colour = YELLOW
    query_colour = MAGENTA
    w = 3.4
    shapes = [
        # "#": two slanted uprights and two bars
        Line([(10.5, 8.0), (7.5, 32.0)], w, hash_colour),
        Line([(18.5, 8.0), (15.5, 32.0)], w, hash_colour),
        Line([(3.5, 15.0), (22.5, 15.0)], w, hash_colour),
        Line([(2.5, 25.0), (21.5, 25.0)], w, hash_colour),
        # "!": a tapering bar and a dot
        Polygon([(30.0, 7.0), (37.0, 7.0), (35.0, 25.5), (32.0, 25.5)], fill=bang_colour),
        Circle(33.5, 31.0, 2.6, fill=bang_colour),
    ]
    # "?": a hook from an arc, a short stem and a dot
    hook = arc_points(54.0, 14.5, 6.5, 195, 400, 28)
    shapes += [
        Line(hook + [(53.6, 22.8), (53.6, 25.0)], w, query_colour),
        Circle(53.6, 31.0, 2.6, fill=query_colour),
    ]
    return shapes


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets"
    out.mkdir(parents=True, exist_ok=True)
    images = [
        ("velmo.png", 64, 64, icon_shapes(), (0, 0, 0, 0)),
        ("pointer.png", 32, 32, pointer_shapes(), (0, 0, 0, 0)),
        ("bomb.png", 37, 49, bomb_shapes(), BLACK),
        ("time.png", 50, 50, time_shapes(), BLACK),
        ("kigouka.png", 68, 40, kigouka_shapes(), BLACK),
    ]
    for name, width, height, shapes, background in images:
        rows = render(width, height, shapes, background)
        (out / name).write_bytes(png_bytes(width, height, rows))
        print(f"{name}: {width}x{height}")
    (out / "velmo.svg").write_text(
        svg_text(ICON_UNITS, ICON_UNITS, icon_shapes(), "Velmo"), encoding="utf-8")
    print("velmo.svg: 64x64 viewBox")
    (out / "icons").mkdir(exist_ok=True)
    for size in ICON_THEME_SIZES:
        rows = render(size, size, icon_shapes(), scale=size / ICON_UNITS)
        (out / "icons" / f"velmo-{size}.png").write_bytes(png_bytes(size, size, rows))
        print(f"icons/velmo-{size}.png: {size}x{size}")


if __name__ == "__main__":
    main()
