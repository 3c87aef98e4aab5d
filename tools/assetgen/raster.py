"""A small anti-aliased rasteriser and PNG writer (standard library only).

Shapes are filled by coverage: each pixel inside a shape's bounding box takes the shape's signed
distance at the pixel centre, and coverage = clamp(0.5 - distance, 0, 1) gives one pixel of soft edge.
Colours are (r, g, b, a) tuples of 0..255; paints are a colour or a function (x, y) -> colour.
"""

import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(c0, c1, t):
    t = clamp(t)
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


def rgb(hex_text, alpha=255):
    """'#rrggbb' -> (r, g, b, a)."""
    h = hex_text.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


def shade(c, factor):
    """Lighter (factor > 1) or darker (factor < 1) version of a colour, alpha kept."""
    if factor >= 1.0:
        t = factor - 1.0
        return tuple(int(clamp(ch + (255 - ch) * t, 0, 255)) for ch in c[:3]) + (c[3],)
    return tuple(int(ch * factor) for ch in c[:3]) + (c[3],)


def with_alpha(c, alpha):
    return (c[0], c[1], c[2], int(alpha))


def vertical(top, bottom, y0, y1):
    """Paint: linear gradient from top (at y0) to bottom (at y1)."""
    span = max(1e-6, y1 - y0)
    return lambda x, y: mix(top, bottom, (y - y0) / span)


def radial(inner, outer, cx, cy, r):
    return lambda x, y: mix(inner, outer, math.hypot(x - cx, y - cy) / max(1e-6, r))


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.px = bytearray(bytes(fill) * (width * height))

    # --- pixel level -------------------------------------------------------------------------

    def blend(self, x, y, c, coverage=1.0):
        """Source-over blend of colour c with the given coverage (straight alpha)."""
        a = c[3] / 255.0 * coverage
        if a <= 0.0:
            return
        i = (y * self.width + x) * 4
        p = self.px
        da = p[i + 3] / 255.0
        oa = a + da * (1.0 - a)
        if oa <= 0.0:
            return
        k = da * (1.0 - a)
        p[i] = int((c[0] * a + p[i] * k) / oa + 0.5)
        p[i + 1] = int((c[1] * a + p[i + 1] * k) / oa + 0.5)
        p[i + 2] = int((c[2] * a + p[i + 2] * k) / oa + 0.5)
        p[i + 3] = int(oa * 255.0 + 0.5)

    def fill_sdf(self, bbox, sdf, paint):
        """Fills where sdf(x, y) < 0.5 with coverage from the distance; paint is a colour or a function."""
        x0, y0, x1, y1 = bbox
        x0 = max(0, int(math.floor(x0)) - 1)
        y0 = max(0, int(math.floor(y0)) - 1)
        x1 = min(self.width, int(math.ceil(x1)) + 1)
        y1 = min(self.height, int(math.ceil(y1)) + 1)
        solid = None if callable(paint) else paint
        for y in range(y0, y1):
            fy = y + 0.5
            for x in range(x0, x1):
                fx = x + 0.5
                d = sdf(fx, fy)
                if d >= 0.5:
                    continue
                cov = 1.0 if d <= -0.5 else 0.5 - d
                self.blend(x, y, solid if solid else paint(fx, fy), cov)

    # --- shapes ------------------------------------------------------------------------------

    def rect(self, x0, y0, x1, y1, paint):
        self.round_rect(x0, y0, x1, y1, 0.0, paint)

    def round_rect(self, x0, y0, x1, y1, r, paint):
        cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
        hx, hy = (x1 - x0) * 0.5, (y1 - y0) * 0.5
        r = min(r, hx, hy)

        def sdf(x, y):
            qx = abs(x - cx) - hx + r
            qy = abs(y - cy) - hy + r
            outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
            return outside + min(max(qx, qy), 0.0) - r

        self.fill_sdf((x0, y0, x1, y1), sdf, paint)

    def round_rect_outline(self, x0, y0, x1, y1, r, width, paint):
        cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
        hx, hy = (x1 - x0) * 0.5, (y1 - y0) * 0.5
        r = min(r, hx, hy)

        def sdf(x, y):
            qx = abs(x - cx) - hx + r
            qy = abs(y - cy) - hy + r
            d = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
            return abs(d + width * 0.5) - width * 0.5

        self.fill_sdf((x0, y0, x1, y1), sdf, paint)

    def circle(self, cx, cy, r, paint):
        self.fill_sdf((cx - r, cy - r, cx + r, cy + r), lambda x, y: math.hypot(x - cx, y - cy) - r, paint)

    def ellipse(self, cx, cy, rx, ry, paint):
        def sdf(x, y):
            # Distance approximation scaled by the smaller radius (good enough for soft edges).
            k = math.hypot((x - cx) / rx, (y - cy) / ry)
            return (k - 1.0) * min(rx, ry)

        self.fill_sdf((cx - rx, cy - ry, cx + rx, cy + ry), sdf, paint)

    def ring(self, cx, cy, r, width, paint):
        half = width * 0.5
        self.fill_sdf((cx - r - half, cy - r - half, cx + r + half, cy + r + half),
                      lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half, paint)

    def arc(self, cx, cy, r, width, a0, a1, paint):
        """Part of a ring from angle a0 to a1 (degrees, clockwise on screen from +x), round caps."""
        half = width * 0.5
        p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
        p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
        span = (a1 - a0) % 360.0

        def sdf(x, y):
            ang = (math.degrees(math.atan2(y - cy, x - cx)) - a0) % 360.0
            if ang <= span:
                return abs(math.hypot(x - cx, y - cy) - r) - half
            return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - half

        self.fill_sdf((cx - r - half, cy - r - half, cx + r + half, cy + r + half), sdf, paint)

    def line(self, x0, y0, x1, y1, width, paint):
        """A segment with round caps."""
        half = width * 0.5
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1e-9

        def sdf(x, y):
            t = clamp(((x - x0) * dx + (y - y0) * dy) / ll)
            return math.hypot(x - (x0 + dx * t), y - (y0 + dy * t)) - half

        self.fill_sdf((min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half),
                      sdf, paint)

    def polygon(self, points, paint):
        """A simple polygon (any winding), filled by the even-odd rule."""
        n = len(points)
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        edges = [(points[i], points[(i + 1) % n]) for i in range(n)]

        def sdf(x, y):
            best = 1e18
            inside = False
            for (ax, ay), (bx, by) in edges:
                ex, ey = bx - ax, by - ay
                ll = ex * ex + ey * ey or 1e-9
                t = clamp(((x - ax) * ex + (y - ay) * ey) / ll)
                dx, dy = x - (ax + ex * t), y - (ay + ey * t)
                d = dx * dx + dy * dy
                if d < best:
                    best = d
                if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (by - ay):
                    inside = not inside
            d = math.sqrt(best)
            return -d if inside else d

        self.fill_sdf((min(xs), min(ys), max(xs), max(ys)), sdf, paint)

    def star(self, cx, cy, r_out, r_in, points, paint, rotation=-90.0):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rotation + i * 180.0 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(pts, paint)

    # --- whole-canvas helpers ----------------------------------------------------------------

    def gradient_rows(self, top, bottom):
        """Fills every row with a vertical gradient (fast path for large backgrounds)."""
        for y in range(self.height):
            c = mix(top, bottom, y / max(1, self.height - 1))
            row = bytes(c) * self.width
            i = y * self.width * 4
            self.px[i:i + len(row)] = row

    def paste(self, other, ox, oy):
        for y in range(other.height):
            ty = oy + y
            if ty < 0 or ty >= self.height:
                continue
            for x in range(other.width):
                tx = ox + x
                if tx < 0 or tx >= self.width:
                    continue
                i = (y * other.width + x) * 4
                p = other.px
                if p[i + 3]:
                    self.blend(tx, ty, (p[i], p[i + 1], p[i + 2], p[i + 3]))

    def save_png(self, path):
        raw = bytearray()
        stride = self.width * 4
        for y in range(self.height):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", header))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
            f.write(chunk(b"IEND", b""))
