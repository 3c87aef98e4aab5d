"""The game's pictures in one flat style: rounded panels with a soft top light, bold icons, block type.

Every function returns a raster.Canvas; the table in make_assets.py says which path gets which one.
Sizes are pixels on the 720 x 1280 design canvas, since pictures are often shown at their own size.
"""

import math

from . import blockfont
from .raster import Canvas, clamp, mix, radial, rgb, shade, vertical, with_alpha

WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
INK = rgb("#1b2340")
NAVY = rgb("#22305e")
ORANGE = rgb("#ff7a1a")
GOLD = rgb("#ffc531")
CYAN = rgb("#33d6ff")
GREEN = rgb("#35c46a")
RED = rgb("#ec4040")
PURPLE = rgb("#8b5cf6")
GREY = rgb("#8a93a6")

# Stage themes 1..6: court floor, floor lines, wall top, wall bottom, accent, ball colour.
STAGES = {
    1: dict(name="gym", floor=rgb("#c98a4b"), lines=rgb("#fff3e0"), wall_top=rgb("#3c5a99"),
            wall_bottom=rgb("#20335f"), accent=ORANGE, ball=rgb("#ff7a1a")),
    2: dict(name="street", floor=rgb("#5d6470"), lines=rgb("#ffe45c"), wall_top=rgb("#ff9a62"),
            wall_bottom=rgb("#7b3f6e"), accent=rgb("#ffe45c"), ball=rgb("#e8532b")),
    3: dict(name="beach", floor=rgb("#e9cf8f"), lines=rgb("#ffffff"), wall_top=rgb("#53c7f0"),
            wall_bottom=rgb("#bfefff"), accent=rgb("#2fb3a6"), ball=rgb("#2f9ee8")),
    4: dict(name="night", floor=rgb("#2b2f4a"), lines=rgb("#62f2ff"), wall_top=rgb("#0b0c24"),
            wall_bottom=rgb("#3a1f6b"), accent=rgb("#ff4fd8"), ball=rgb("#9d4cff")),
    5: dict(name="ice", floor=rgb("#d7ecf7"), lines=rgb("#3f7fd0"), wall_top=rgb("#9ec9ee"),
            wall_bottom=rgb("#eaf6ff"), accent=rgb("#3f7fd0"), ball=rgb("#e9f3ff")),
    6: dict(name="gold", floor=rgb("#3b2418"), lines=rgb("#ffd35a"), wall_top=rgb("#1a0f0a"),
            wall_bottom=rgb("#5a3416"), accent=GOLD, ball=rgb("#ffc531")),
}

# Ring upgrades 0..3: the rim's metal colour.
RINGS = {0: rgb("#f0531f"), 1: rgb("#c9d3df"), 2: rgb("#ffc531"), 3: rgb("#3ee6a0")}


# --- building blocks ---------------------------------------------------------------------------

def panel(c, x0, y0, x1, y1, base, radius=24, outline=None, depth=6):
    """A raised rounded panel: drop shadow, darker base edge, gradient body, top highlight."""
    edge = outline or shade(base, 0.55)
    c.round_rect(x0 + 2, y0 + depth + 2, x1 - 2, y1 + 2 if y1 + 2 <= c.height else y1, radius,
                 with_alpha(BLACK, 70))
    c.round_rect(x0, y0 + depth, x1, y1, radius, edge)
    c.round_rect(x0, y0, x1, y1 - depth, radius, vertical(shade(base, 1.25), shade(base, 0.9), y0, y1 - depth))
    inset = max(3, radius * 0.25)
    c.round_rect(x0 + inset, y0 + inset * 0.6, x1 - inset, y0 + (y1 - y0) * 0.38, radius * 0.8,
                 with_alpha(WHITE, 45))


def new(w, h):
    return Canvas(w, h)


def label(c, text, cx, cy, cell, colour=WHITE, shadow=True):
    blockfont.draw_text(c, text, cx, cy, cell, colour, with_alpha(BLACK, 110) if shadow else None)


def fit_cell(text, width, height, max_cell):
    """Largest cell size (up to max_cell) that fits the text into width x height."""
    w = blockfont.text_width(text, 1.0)
    return max(1.0, min(max_cell, width / max(w, 1.0), height / 7.0))


# --- icons (drawn into a canvas around a centre, s = icon size in pixels) ------------------------

def icon_coin(c, cx, cy, s):
    r = s * 0.5
    c.circle(cx, cy + r * 0.08, r, shade(GOLD, 0.6))
    c.circle(cx, cy, r, radial(rgb("#fff1a8"), rgb("#f0a800"), cx - r * 0.3, cy - r * 0.3, r * 1.6))
    c.ring(cx, cy, r * 0.72, r * 0.1, shade(GOLD, 0.75))
    c.star(cx, cy, r * 0.45, r * 0.2, 5, shade(GOLD, 0.7))


def icon_diamond(c, cx, cy, s):
    w, h = s * 0.5, s * 0.45
    top = cy - h * 0.55
    mid = cy - h * 0.1
    c.polygon([(cx - w, mid), (cx - w * 0.5, top), (cx + w * 0.5, top), (cx + w, mid), (cx, cy + h)],
              shade(CYAN, 0.7))
    c.polygon([(cx - w * 0.88, mid), (cx - w * 0.45, top + 2), (cx + w * 0.45, top + 2), (cx + w * 0.88, mid),
               (cx, cy + h * 0.86)], vertical(rgb("#c9f6ff"), CYAN, top, cy + h))
    c.polygon([(cx - w * 0.45, top + 2), (cx, mid), (cx + w * 0.45, top + 2)], with_alpha(WHITE, 120))
    c.polygon([(cx - w * 0.88, mid), (cx + w * 0.88, mid), (cx, cy + h * 0.86)], with_alpha(shade(CYAN, 0.6), 90))


def icon_ball(c, cx, cy, s, colour=ORANGE):
    r = s * 0.5
    c.circle(cx, cy, r, radial(shade(colour, 1.35), shade(colour, 0.75), cx - r * 0.35, cy - r * 0.35, r * 1.7))
    seam = with_alpha(shade(colour, 0.3), 230)
    w = max(1.5, s * 0.045)
    c.line(cx - r * 0.98, cy, cx + r * 0.98, cy, w, seam)
    c.line(cx, cy - r * 0.98, cx, cy + r * 0.98, w, seam)
    c.arc(cx - r * 1.25, cy, r * 0.95, w, -48, 48, seam)
    c.arc(cx + r * 1.25, cy, r * 0.95, w, 132, 228, seam)


def icon_hoop(c, cx, cy, s, rim=ORANGE):
    c.round_rect(cx - s * 0.45, cy - s * 0.5, cx + s * 0.45, cy + s * 0.1, s * 0.06, WHITE)
    c.round_rect_outline(cx - s * 0.45, cy - s * 0.5, cx + s * 0.45, cy + s * 0.1, s * 0.06, s * 0.05, shade(RED, 0.9))
    c.round_rect_outline(cx - s * 0.16, cy - s * 0.25, cx + s * 0.16, cy + s * 0.02, 2, s * 0.04, shade(RED, 0.9))
    for i in range(5):
        t = i / 4.0
        x = cx - s * 0.24 + t * s * 0.48
        c.line(x, cy + s * 0.1, cx - s * 0.12 + t * s * 0.24, cy + s * 0.48, s * 0.03, with_alpha(WHITE, 230))
    c.line(cx - s * 0.19, cy + s * 0.3, cx + s * 0.19, cy + s * 0.3, s * 0.03, with_alpha(WHITE, 200))
    c.ellipse(cx, cy + s * 0.1, s * 0.27, s * 0.06, rim)


def icon_play(c, cx, cy, s, colour=WHITE):
    c.polygon([(cx - s * 0.28, cy - s * 0.36), (cx + s * 0.38, cy), (cx - s * 0.28, cy + s * 0.36)], colour)


def icon_pause(c, cx, cy, s, colour=WHITE):
    c.round_rect(cx - s * 0.3, cy - s * 0.35, cx - s * 0.08, cy + s * 0.35, s * 0.05, colour)
    c.round_rect(cx + s * 0.08, cy - s * 0.35, cx + s * 0.3, cy + s * 0.35, s * 0.05, colour)


def icon_close(c, cx, cy, s, colour=WHITE):
    k = s * 0.3
    c.line(cx - k, cy - k, cx + k, cy + k, s * 0.16, colour)
    c.line(cx - k, cy + k, cx + k, cy - k, s * 0.16, colour)


def icon_check(c, cx, cy, s, colour=WHITE):
    c.line(cx - s * 0.32, cy + s * 0.02, cx - s * 0.08, cy + s * 0.27, s * 0.16, colour)
    c.line(cx - s * 0.08, cy + s * 0.27, cx + s * 0.34, cy - s * 0.25, s * 0.16, colour)


def icon_home(c, cx, cy, s, colour=WHITE):
    c.polygon([(cx - s * 0.42, cy - s * 0.02), (cx, cy - s * 0.4), (cx + s * 0.42, cy - s * 0.02)], colour)
    c.rect(cx - s * 0.28, cy - s * 0.05, cx + s * 0.28, cy + s * 0.36, colour)
    c.rect(cx - s * 0.08, cy + s * 0.1, cx + s * 0.08, cy + s * 0.36, with_alpha(INK, 200))


def icon_retry(c, cx, cy, s, colour=WHITE):
    r = s * 0.3
    c.arc(cx, cy, r, s * 0.13, -60, 230, colour)
    a = math.radians(-60)
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    c.polygon([(ex - s * 0.2, ey - s * 0.06), (ex + s * 0.12, ey - s * 0.14), (ex + s * 0.02, ey + s * 0.2)], colour)


def icon_next(c, cx, cy, s, colour=WHITE):
    icon_play(c, cx - s * 0.14, cy, s * 0.8, colour)
    icon_play(c, cx + s * 0.2, cy, s * 0.8, colour)


def icon_speaker(c, cx, cy, s, on, colour=WHITE):
    c.rect(cx - s * 0.38, cy - s * 0.14, cx - s * 0.18, cy + s * 0.14, colour)
    c.polygon([(cx - s * 0.2, cy - s * 0.14), (cx + s * 0.04, cy - s * 0.36), (cx + s * 0.04, cy + s * 0.36),
               (cx - s * 0.2, cy + s * 0.14)], colour)
    if on:
        c.arc(cx + s * 0.06, cy, s * 0.16, s * 0.07, -50, 50, colour)
        c.arc(cx + s * 0.06, cy, s * 0.3, s * 0.07, -50, 50, colour)
    else:
        c.line(cx + s * 0.14, cy - s * 0.14, cx + s * 0.38, cy + s * 0.14, s * 0.08, colour)
        c.line(cx + s * 0.14, cy + s * 0.14, cx + s * 0.38, cy - s * 0.14, s * 0.08, colour)


def icon_gear(c, cx, cy, s, colour=WHITE):
    for i in range(8):
        a = math.radians(i * 45)
        c.line(cx + math.cos(a) * s * 0.22, cy + math.sin(a) * s * 0.22, cx + math.cos(a) * s * 0.38,
               cy + math.sin(a) * s * 0.38, s * 0.14, colour)
    c.circle(cx, cy, s * 0.27, colour)
    c.circle(cx, cy, s * 0.11, with_alpha(INK, 220))


def icon_trophy(c, cx, cy, s, colour=GOLD):
    c.round_rect(cx - s * 0.26, cy - s * 0.38, cx + s * 0.26, cy - s * 0.02, s * 0.12, colour)
    c.circle(cx, cy - s * 0.06, s * 0.26, colour)
    c.ring(cx - s * 0.27, cy - s * 0.18, s * 0.11, s * 0.06, colour)
    c.ring(cx + s * 0.27, cy - s * 0.18, s * 0.11, s * 0.06, colour)
    c.rect(cx - s * 0.05, cy + s * 0.15, cx + s * 0.05, cy + s * 0.28, colour)
    c.round_rect(cx - s * 0.22, cy + s * 0.27, cx + s * 0.22, cy + s * 0.38, s * 0.03, colour)
    c.star(cx, cy - s * 0.16, s * 0.12, s * 0.05, 5, shade(colour, 0.7))


def icon_bars(c, cx, cy, s, colour=WHITE):
    for i, h in enumerate((0.35, 0.7, 0.5)):
        x = cx - s * 0.33 + i * s * 0.24
        c.round_rect(x, cy + s * 0.35 - s * h, x + s * 0.18, cy + s * 0.35, s * 0.03, colour)


def icon_medal(c, cx, cy, s, colour=GOLD):
    c.polygon([(cx - s * 0.25, cy - s * 0.42), (cx - s * 0.08, cy - s * 0.42), (cx + s * 0.06, cy - s * 0.05),
               (cx - s * 0.1, cy)], RED)
    c.polygon([(cx + s * 0.25, cy - s * 0.42), (cx + s * 0.08, cy - s * 0.42), (cx - s * 0.06, cy - s * 0.05),
               (cx + s * 0.1, cy)], shade(RED, 0.8))
    c.circle(cx, cy + s * 0.14, s * 0.26, colour)
    c.star(cx, cy + s * 0.14, s * 0.17, s * 0.07, 5, shade(colour, 0.7))


def icon_person(c, cx, cy, s, colour=WHITE):
    c.circle(cx, cy - s * 0.16, s * 0.17, colour)
    c.round_rect(cx - s * 0.3, cy + s * 0.06, cx + s * 0.3, cy + s * 0.4, s * 0.16, colour)


def icon_people(c, cx, cy, s, colour=WHITE):
    icon_person(c, cx - s * 0.17, cy + s * 0.02, s * 0.8, with_alpha(colour, 170))
    icon_person(c, cx + s * 0.12, cy, s * 0.9, colour)


def icon_share(c, cx, cy, s, colour=WHITE):
    a, b, d = (cx + s * 0.25, cy - s * 0.25), (cx - s * 0.25, cy), (cx + s * 0.25, cy + s * 0.25)
    c.line(*a, *b, s * 0.07, colour)
    c.line(*b, *d, s * 0.07, colour)
    for p in (a, b, d):
        c.circle(p[0], p[1], s * 0.12, colour)


def icon_star(c, cx, cy, s, colour=GOLD):
    c.star(cx, cy + s * 0.04, s * 0.46, s * 0.2, 5, colour)


def icon_grid(c, cx, cy, s, colour=WHITE):
    for i in range(2):
        for j in range(2):
            x = cx - s * 0.34 + i * s * 0.38
            y = cy - s * 0.34 + j * s * 0.38
            c.round_rect(x, y, x + s * 0.3, y + s * 0.3, s * 0.07, colour)


def icon_shield(c, cx, cy, s, colour=WHITE):
    c.polygon([(cx - s * 0.32, cy - s * 0.3), (cx, cy - s * 0.42), (cx + s * 0.32, cy - s * 0.3),
               (cx + s * 0.28, cy + s * 0.1), (cx, cy + s * 0.42), (cx - s * 0.28, cy + s * 0.1)], colour)
    icon_check(c, cx, cy, s * 0.55, with_alpha(INK, 220))


def icon_question(c, cx, cy, s, colour=WHITE):
    blockfont.draw_text(c, "?", cx, cy, s * 0.11, colour)


def icon_lock(c, cx, cy, s, colour=WHITE):
    c.arc(cx, cy - s * 0.1, s * 0.2, s * 0.09, 180, 360, colour)
    c.line(cx - s * 0.2, cy - s * 0.1, cx - s * 0.2, cy + s * 0.02, s * 0.09, colour)
    c.line(cx + s * 0.2, cy - s * 0.1, cx + s * 0.2, cy + s * 0.02, s * 0.09, colour)
    c.round_rect(cx - s * 0.32, cy, cx + s * 0.32, cy + s * 0.4, s * 0.07, colour)
    c.circle(cx, cy + s * 0.17, s * 0.06, with_alpha(INK, 200))


def icon_menu(c, cx, cy, s, colour=WHITE):
    for k in (-0.25, 0.0, 0.25):
        c.round_rect(cx - s * 0.34, cy + k * s - s * 0.06, cx + s * 0.34, cy + k * s + s * 0.06, s * 0.05, colour)


def icon_back(c, cx, cy, s, colour=WHITE):
    c.line(cx + s * 0.12, cy - s * 0.3, cx - s * 0.2, cy, s * 0.15, colour)
    c.line(cx - s * 0.2, cy, cx + s * 0.12, cy + s * 0.3, s * 0.15, colour)


def icon_video(c, cx, cy, s, colour=WHITE):
    c.round_rect(cx - s * 0.4, cy - s * 0.25, cx + s * 0.16, cy + s * 0.25, s * 0.08, colour)
    c.polygon([(cx + s * 0.2, cy - s * 0.02), (cx + s * 0.42, cy - s * 0.22), (cx + s * 0.42, cy + s * 0.22),
               (cx + s * 0.2, cy + s * 0.02)], colour)
    icon_play(c, cx - s * 0.12, cy, s * 0.3, with_alpha(INK, 220))


def icon_gift(c, cx, cy, s, box=RED, ribbon=GOLD):
    c.round_rect(cx - s * 0.36, cy - s * 0.08, cx + s * 0.36, cy + s * 0.42, s * 0.05, box)
    c.round_rect(cx - s * 0.42, cy - s * 0.22, cx + s * 0.42, cy - s * 0.04, s * 0.05, shade(box, 1.15))
    c.rect(cx - s * 0.07, cy - s * 0.22, cx + s * 0.07, cy + s * 0.42, ribbon)
    c.ellipse(cx - s * 0.15, cy - s * 0.3, s * 0.14, s * 0.09, ribbon)
    c.ellipse(cx + s * 0.15, cy - s * 0.3, s * 0.14, s * 0.09, ribbon)


def icon_arrows_out(c, cx, cy, s, colour=WHITE):
    for sx in (-1, 1):
        tip = cx + sx * s * 0.44
        c.polygon([(tip, cy), (tip - sx * s * 0.18, cy - s * 0.14), (tip - sx * s * 0.18, cy + s * 0.14)], colour)


def icon_cart(c, cx, cy, s, colour=WHITE):
    c.line(cx - s * 0.42, cy - s * 0.3, cx - s * 0.28, cy - s * 0.3, s * 0.08, colour)
    c.polygon([(cx - s * 0.3, cy - s * 0.22), (cx + s * 0.4, cy - s * 0.22), (cx + s * 0.3, cy + s * 0.12),
               (cx - s * 0.2, cy + s * 0.12)], colour)
    c.circle(cx - s * 0.14, cy + s * 0.3, s * 0.08, colour)
    c.circle(cx + s * 0.22, cy + s * 0.3, s * 0.08, colour)


ICONS = {
    "coin": icon_coin, "diamond": icon_diamond, "ball": icon_ball, "hoop": icon_hoop, "play": icon_play,
    "pause": icon_pause, "close": icon_close, "check": icon_check, "home": icon_home, "retry": icon_retry,
    "next": icon_next, "gear": icon_gear, "trophy": icon_trophy, "bars": icon_bars, "medal": icon_medal,
    "person": icon_person, "people": icon_people, "share": icon_share, "star": icon_star, "grid": icon_grid,
    "shield": icon_shield, "question": icon_question, "lock": icon_lock, "menu": icon_menu, "back": icon_back,
    "video": icon_video, "gift": icon_gift, "cart": icon_cart,
    "sound_on": lambda c, x, y, s: icon_speaker(c, x, y, s, True),
    "sound_off": lambda c, x, y, s: icon_speaker(c, x, y, s, False),
}


# --- 3D textures -------------------------------------------------------------------------------

def ball_texture(stage):
    """Equirectangular ball skin: u around the ball, v from pole to pole, with the usual seams."""
    w, h = 256, 128
    c = new(w, h)
    base = STAGES[stage]["ball"]
    seam = shade(base, 0.25) if stage != 5 else rgb("#2c5aa0")
    dark = shade(base, 0.82)
    p = c.px
    for y in range(h):
        lat = (y + 0.5) / h * math.pi  # 0 top pole .. pi bottom pole
        for x in range(w):
            lon = (x + 0.5) / w * 2.0 * math.pi
            # Pebbled leather: a cheap per-pixel speckle.
            n = (math.sin(x * 12.9898 + y * 78.233) * 43758.5453) % 1.0
            col = mix(base, dark, n * 0.35)
            # Seams: equator, two meridians, two curved seams.
            dist = min(abs(lat - math.pi / 2) * h / math.pi,
                       min(abs(math.sin(lon)), abs(math.sin(lon - math.pi))) * w / (2 * math.pi) * 1.0,
                       abs(lat - (math.pi / 2 + 0.9 * math.cos(lon))) * h / math.pi * 0.8)
            if stage == 3:  # beach ball: panels instead of seams
                col = (rgb("#2f9ee8"), WHITE, rgb("#ffcf33"), WHITE, rgb("#ef4b4b"), WHITE)[int(lon / (math.pi / 3)) % 6]
            k = clamp(3.2 - dist)
            if k > 0:
                col = mix(col, seam, k)
            i = (y * w + x) * 4
            p[i:i + 4] = bytes(col)
    return c


def ring_texture(level):
    """The hoop's picture: the top band is the rim's metal (the ring samples only that band), the rest
    is the net's cord in the rim's colour with holes, for the net that carries the same picture."""
    w, h = 128, 64
    band = 10
    c = new(w, h)
    base = RINGS[level]
    for y in range(band):
        t = (y + 0.5) / band
        light = 0.65 + 0.55 * math.sin(t * math.pi) ** 3
        row = shade(base, light if light < 1 else 1 + (light - 1) * 0.8)
        for x in range(w):
            stripe = 0.08 * math.sin(x / w * math.pi * 16)
            c.blend(x, y, shade(row, 1.0 + stripe))
    if level == 3:
        for x in range(0, w, 16):
            c.circle(x + 8, band / 2, 2.5, with_alpha(WHITE, 200))
    cord = with_alpha(mix(WHITE, base, 0.25 + 0.1 * level), 245)
    for i in range(-8, 16):
        x = i * 16
        c.line(x, band, x + 54, h, 2.4, cord)
        c.line(x + 54, band, x, h, 2.4, cord)
    return c


def court_texture(stage):
    """The floor of a stage seen from the shooter: planks or surface, key, free-throw circle, baseline."""
    s = STAGES[stage]
    w = h = 512
    c = new(w, h)
    floor = s["floor"]
    p = c.px
    for y in range(h):
        for x in range(w):
            if stage in (1, 6):  # wooden planks
                plank = x // 32
                n = (math.sin(plank * 91.7 + (y // 97 + plank * 3) * 13.1) * 43758.5) % 1.0
                grain = 0.04 * math.sin(y * 0.15 + plank * 7 + math.sin(x * 0.3) * 2)
                col = shade(floor, 0.9 + n * 0.16 + grain)
                if x % 32 == 0:
                    col = shade(floor, 0.7)
            elif stage == 3:  # sand
                n = (math.sin(x * 12.9898 + y * 78.233) * 43758.5453) % 1.0
                col = shade(floor, 0.92 + n * 0.12 + 0.03 * math.sin(x * 0.05 + y * 0.02))
            elif stage == 5:  # ice
                col = mix(floor, WHITE, 0.2 + 0.2 * math.sin(x * 0.02 + y * 0.035) ** 2)
            else:  # asphalt / painted floor
                n = (math.sin(x * 12.9898 + y * 78.233) * 43758.5453) % 1.0
                col = shade(floor, 0.88 + n * 0.2)
            i = (y * w + x) * 4
            p[i:i + 4] = bytes(col)
    line = with_alpha(s["lines"], 235)
    key = with_alpha(s["accent"], 150)
    c.rect(176, 0, 336, 200, key)                      # the key, baseline at the top edge
    c.round_rect_outline(176, -10, 336, 200, 0, 6, line)
    c.ring(256, 200, 80, 6, line)                       # free-throw circle
    c.arc(256, 0, 236, 6, 0, 180, line)                 # three-point arc
    c.rect(0, 0, w, 6, line)
    c.ring(256, 512, 70, 6, line)                       # centre circle cut by the edge
    if stage == 4:
        c.circle(256, 512, 60, with_alpha(s["accent"], 120))
    return c


def wall_texture(stage):
    """Backdrop behind the hoop: sky or hall wall with the stage's scenery."""
    s = STAGES[stage]
    w, h = 512, 256
    c = new(w, h)
    c.gradient_rows(s["wall_top"], s["wall_bottom"])
    if stage == 1:  # gym: stands with spectators, banners
        for row in range(4):
            y = 120 + row * 30
            c.rect(0, y, w, y + 26, shade(s["wall_bottom"], 1.1 + row * 0.05))
            for x in range(6 + row * 7, w, 18):
                hue = (x * 37 + row * 11) % 5
                col = (ORANGE, WHITE, CYAN, GOLD, RED)[hue]
                c.circle(x, y + 8, 5, with_alpha(col, 200))
        for i in range(6):
            c.round_rect(20 + i * 84, 30, 84 + i * 84, 70, 6, (ORANGE, WHITE)[i % 2])
    elif stage == 2:  # street: sunset city skyline
        c.circle(380, 150, 60, with_alpha(rgb("#ffd36b"), 220))
        for i in range(14):
            bx = i * 38 - 6
            bh = 60 + (i * 53 % 90)
            c.rect(bx, h - bh, bx + 34, h, rgb("#3b2150"))
            for wy in range(h - bh + 10, h - 10, 16):
                for wx in range(bx + 5, bx + 30, 10):
                    if (wx * 7 + wy * 3) % 5 < 2:
                        c.rect(wx, wy, wx + 5, wy + 7, with_alpha(rgb("#ffd36b"), 220))
        c.rect(0, h - 30, w, h, rgb("#6b6e78"))
        for x in range(0, w, 24):  # chain-link fence
            c.line(x, h - 90, x + 24, h - 30, 1.5, with_alpha(WHITE, 90))
            c.line(x + 24, h - 90, x, h - 30, 1.5, with_alpha(WHITE, 90))
    elif stage == 3:  # beach: sea, sun, palms
        c.circle(90, 60, 34, rgb("#fff4b0"))
        c.rect(0, 150, w, 200, rgb("#1f8fd6"))
        for x in range(0, w, 40):
            c.arc(x + 20, 160, 14, 3, 200, 340, with_alpha(WHITE, 180))
        c.rect(0, 200, w, h, rgb("#f0d898"))
        for px in (60, 440):
            c.line(px, 210, px + 12, 90, 9, rgb("#8a5a33"))
            for a in range(0, 360, 60):
                rad = math.radians(a)
                c.line(px + 12, 90, px + 12 + math.cos(rad) * 50, 90 + math.sin(rad) * 20 + 12, 8, rgb("#2f9e4f"))
    elif stage == 4:  # night: stars, neon city
        for i in range(80):
            x = (i * 97) % w
            y = (i * 53) % 120
            c.circle(x + 0.5, y + 0.5, 1.2 + (i % 3) * 0.4, with_alpha(WHITE, 160 + (i % 4) * 20))
        c.circle(420, 50, 22, rgb("#fdf6d8"))
        for i in range(12):
            bx = i * 44
            bh = 70 + (i * 41 % 80)
            c.rect(bx, h - bh, bx + 40, h, rgb("#141433"))
            c.rect(bx, h - bh, bx + 40, h - bh + 3, (rgb("#ff4fd8"), rgb("#62f2ff"))[i % 2])
    elif stage == 5:  # ice: snowy mountains
        c.polygon([(0, 200), (110, 70), (220, 200)], rgb("#ffffff"))
        c.polygon([(150, 210), (300, 40), (450, 210)], rgb("#dbeefe"))
        c.polygon([(330, 210), (440, 100), (560, 210)], rgb("#ffffff"))
        c.polygon([(262, 84), (300, 40), (338, 84), (318, 78), (300, 92), (282, 78)], WHITE)
        c.rect(0, 200, w, h, rgb("#eef8ff"))
        for i in range(60):
            c.circle((i * 71) % w, (i * 29) % 200, 1.8, with_alpha(WHITE, 220))
    else:  # gold: arena with spotlights
        for i in range(5):
            x = 50 + i * 103
            c.polygon([(x - 8, 0), (x + 8, 0), (x + 60, h), (x - 60, h)], with_alpha(rgb("#fff0b0"), 38))
        for x in range(0, w, 64):
            c.rect(x, 200, x + 60, 210, with_alpha(GOLD, 200))
        c.rect(0, 210, w, h, rgb("#2a170d"))
    return c


def backboard_texture():
    c = new(256, 160)
    c.round_rect(0, 0, 256, 160, 10, rgb("#f7fbff"))
    c.round_rect(0, 0, 256, 160, 10, vertical(with_alpha(WHITE, 0), with_alpha(rgb("#a9c8e8"), 120), 0, 160))
    c.round_rect_outline(4, 4, 252, 156, 8, 8, rgb("#e8542c"))
    c.round_rect_outline(88, 64, 168, 128, 2, 7, rgb("#e8542c"))
    return c


def net_texture():
    """White cord in a diamond mesh on a transparent picture; wraps around the net's cone."""
    c = new(128, 64)
    cord = with_alpha(WHITE, 240)
    for i in range(-8, 16):
        x = i * 16
        c.line(x, 0, x + 64, 64, 2.4, cord)
        c.line(x + 64, 0, x, 64, 2.4, cord)
    c.rect(0, 0, 128, 3, cord)
    return c


def pad_texture():
    """The blocking pad in front of the hoop at a level's start: warning stripes."""
    c = new(256, 64)
    c.rect(0, 0, 256, 64, rgb("#222222"))
    for i in range(-2, 12):
        x = i * 32
        c.polygon([(x, 64), (x + 16, 64), (x + 48, 0), (x + 32, 0)], GOLD)
    c.round_rect_outline(1, 1, 255, 63, 6, 4, shade(GOLD, 0.6))
    return c


def rack_texture():
    c = new(128, 32)
    c.gradient_rows(rgb("#9aa4b4"), rgb("#4b5566"))
    for x in range(0, 128, 32):
        c.rect(x, 0, x + 3, 32, rgb("#3a4250"))
    return c


def floor_shadow():
    """A soft round shadow decal (drawn under the ball)."""
    c = new(64, 64)
    c.circle(32, 32, 30, radial(with_alpha(BLACK, 140), with_alpha(BLACK, 0), 32, 32, 30))
    return c


# --- UI pictures -------------------------------------------------------------------------------

def solid(w, h, colour=WHITE):
    c = new(w, h)
    c.rect(0, 0, w, h, colour)
    return c


def background(top, bottom, decor="court"):
    """A full-screen background with large soft shapes."""
    w, h = 720, 1280
    c = new(w, h)
    c.gradient_rows(top, bottom)
    if decor == "court":
        c.ring(360, 1280, 330, 10, with_alpha(WHITE, 26))
        c.ring(360, 1280, 120, 10, with_alpha(WHITE, 26))
        c.rect(355, 0, 365, 1280, with_alpha(WHITE, 14))
        c.circle(600, 220, 150, with_alpha(WHITE, 14))
        c.circle(90, 520, 90, with_alpha(WHITE, 10))
    elif decor == "rays":
        for i in range(12):
            a0 = math.radians(i * 30)
            a1 = math.radians(i * 30 + 13)
            c.polygon([(360, 560), (360 + math.cos(a0) * 1400, 560 + math.sin(a0) * 1400),
                       (360 + math.cos(a1) * 1400, 560 + math.sin(a1) * 1400)], with_alpha(WHITE, 16))
    return c


def title_banner(tag, colour):
    """The menu's title board: ball through a hoop on a wide ribbon, with a small language tag."""
    w, h = 620, 240
    c = new(w, h)
    c.polygon([(10, 90), (70, 70), (70, 200), (10, 180), (40, 135)], shade(colour, 0.6))
    c.polygon([(w - 10, 90), (w - 70, 70), (w - 70, 200), (w - 10, 180), (w - 40, 135)], shade(colour, 0.6))
    panel(c, 50, 40, w - 50, 215, colour, 28)
    label(c, "DUNKAVOR", w / 2 + 45, 118, 6.6, WHITE)
    icon_ball(c, 110, 118, 92)
    icon_star(c, w - 95, 70, 40)
    if tag:
        c.round_rect(w / 2 - 60, 170, w / 2 + 60, 228, 20, shade(colour, 0.5))
        label(c, tag, w / 2, 199, 5.5, GOLD)
    return c


def logo():
    c = new(420, 420)
    c.circle(210, 210, 200, radial(shade(ORANGE, 1.3), shade(ORANGE, 0.7), 150, 140, 320))
    icon_ball(c, 210, 190, 230)
    c.round_rect(60, 300, 360, 372, 30, INK)
    label(c, "DUNKAVOR", 210, 336, 4.6, GOLD, shadow=False)
    return c


def button(w, h, colour, icon=None, text=None, icon_size=None, radius=None):
    c = new(w, h)
    panel(c, 2, 2, w - 2, h - 2, colour, radius if radius is not None else min(h * 0.35, 34))
    body_h = h - 8
    if icon and text:
        s = icon_size or body_h * 0.6
        ICONS[icon](c, 14 + s * 0.5 + h * 0.12, body_h / 2 + 2, s)
        cell = fit_cell(text, w - s - h * 0.6, body_h * 0.5, 7)
        label(c, text, (w + s) / 2 + 4, body_h / 2 + 2, cell)
    elif icon:
        ICONS[icon](c, w / 2, body_h / 2 + 2, icon_size or min(w, body_h) * 0.62)
    elif text:
        cell = fit_cell(text, w * 0.8, body_h * 0.5, 7)
        label(c, text, w / 2, body_h / 2 + 2, cell)
    return c


def round_button(d, colour, icon):
    c = new(d, d)
    c.circle(d / 2, d / 2 + 3, d / 2 - 2, with_alpha(BLACK, 80))
    c.circle(d / 2, d / 2, d / 2 - 3, shade(colour, 0.6))
    c.circle(d / 2, d / 2 - 2, d / 2 - 6, vertical(shade(colour, 1.3), shade(colour, 0.9), 0, d))
    c.ellipse(d / 2, d * 0.3, d * 0.3, d * 0.13, with_alpha(WHITE, 50))
    ICONS[icon](c, d / 2, d / 2 - 1, d * 0.56)
    return c


def popup(w, h, colour=NAVY, header=ORANGE):
    c = new(w, h)
    panel(c, 4, 4, w - 4, h - 4, colour, 36, depth=10)
    c.round_rect(24, 20, w - 24, 92, 24, header)
    c.round_rect(24, 20, w - 24, 56, 24, with_alpha(WHITE, 40))
    c.round_rect(30, 110, w - 30, h - 36, 22, with_alpha(BLACK, 50))
    return c


def tab(w, h, colour, icon, on):
    c = new(w, h)
    base = colour if on else shade(GREY, 0.75)
    c.round_rect(2, 2, w - 2, h + 30, 26, shade(base, 0.6))
    c.round_rect(2, 0, w - 2, h + 30, 26, vertical(shade(base, 1.25), base, 0, h))
    ICONS[icon](c, w / 2, h / 2 + 3, h * (0.6 if on else 0.5))
    if on:
        c.rect(20, h - 8, w - 20, h - 2, with_alpha(WHITE, 200))
    return c


def stage_box(kind):
    """The stage button of the menu: score look, unlock look, or locked look."""
    w, h = 300, 200
    c = new(w, h)
    colour = {"score": rgb("#2e7de0"), "unlock": rgb("#f08a24"), "lock": rgb("#59637a")}[kind]
    panel(c, 4, 4, w - 4, h - 4, colour, 28)
    if kind == "score":
        icon_trophy(c, 64, 70, 70)
        c.round_rect(36, 126, w - 36, 176, 18, with_alpha(BLACK, 70))
    elif kind == "unlock":
        icon_lock(c, 64, 66, 70)
        c.round_rect(36, 126, w - 36, 176, 18, with_alpha(BLACK, 70))
        icon_coin(c, 66, 151, 36)
    else:
        icon_lock(c, w / 2, h / 2 - 8, 100, with_alpha(WHITE, 160))
    return c


def stage_popup(stage):
    """The picture of a stage in its popup: a miniature of the court with hoop and ball."""
    s = STAGES[stage]
    w, h = 520, 300
    c = new(w, h)
    c.round_rect(0, 0, w, h, 30, s["wall_bottom"])
    c.round_rect(0, 0, w, h * 0.62, 30, vertical(s["wall_top"], s["wall_bottom"], 0, h * 0.62))
    c.rect(0, h * 0.45, w, h * 0.62, s["wall_bottom"])
    c.polygon([(0, h), (0, h * 0.62), (w, h * 0.62), (w, h)], s["floor"])
    c.polygon([(w * 0.33, h * 0.62), (w * 0.67, h * 0.62), (w * 0.78, h), (w * 0.22, h)],
              with_alpha(s["accent"], 150))
    c.line(0, h * 0.62, w, h * 0.62, 4, s["lines"])
    icon_hoop(c, w * 0.5, h * 0.36, 150, RINGS[0])
    icon_ball(c, w * 0.78, h * 0.7, 70, s["ball"])
    c.round_rect_outline(3, 3, w - 3, h - 3, 28, 6, with_alpha(WHITE, 200))
    c.round_rect(18, 18, 110, 70, 22, with_alpha(BLACK, 120))
    label(c, "S%d" % stage, 64, 44, 4.2, GOLD, shadow=False)
    return c


def scoreboard_info(word, colour, icon=None):
    """A centre picture of the scoreboard: a lit panel with one word; numbers are drawn over it."""
    w, h = 300, 110
    c = new(w, h)
    c.round_rect(0, 0, w, h, 20, rgb("#0d1226"))
    c.round_rect(6, 6, w - 6, h - 6, 16, vertical(shade(colour, 0.55), shade(colour, 0.3), 0, h))
    for y in range(10, h - 10, 6):
        c.rect(10, y, w - 10, y + 1, with_alpha(BLACK, 40))
    cell = fit_cell(word, w * (0.55 if icon else 0.8), h * 0.45, 6)
    if icon:
        ICONS[icon](c, 52, h / 2, 60)
        label(c, word, w / 2 + 30, h / 2, cell, shade(colour, 1.6))
    else:
        label(c, word, w / 2, h * 0.32, min(cell, 4.5), shade(colour, 1.6))
    return c


def timeout_picture(lit):
    w, h = 640, 260
    c = new(w, h)
    base = RED if lit else shade(RED, 0.55)
    panel(c, 10, 10, w - 10, h - 10, base, 40, depth=10)
    label(c, "TIME OUT", w / 2, h / 2 - 4, 9, GOLD if lit else shade(GOLD, 0.7))
    if lit:
        for x in (60, w - 60):
            c.star(x, h / 2 - 4, 22, 9, 5, GOLD)
    return c


def reward_ad_button(suffix):
    """Result screen's rewarded-video button, one per language: video sign, +80 diamonds, a tag."""
    w, h = 320, 120
    c = new(w, h)
    panel(c, 2, 2, w - 2, h - 2, rgb("#7c4dff"), 36)
    icon_video(c, 58, 54, 64)
    icon_diamond(c, 150, 54, 54)
    label(c, "+80", 228, 54, 5.2, WHITE)
    tag = suffix.upper()
    cell = fit_cell(tag, 88, 16, 2.6)
    c.round_rect(w - 112, h - 36, w - 12, h - 10, 12, with_alpha(BLACK, 90))
    label(c, tag, w - 62, h - 23, cell, GOLD, shadow=False)
    return c


def result_badge(win):
    w, h = 220, 90
    c = new(w, h)
    colour = GOLD if win else rgb("#4e5b78")
    panel(c, 2, 2, w - 2, h - 2, colour, 40)
    if win:
        c.polygon([(28, 62), (24, 24), (44, 40), (58, 18), (72, 40), (92, 24), (88, 62)], WHITE)
        label(c, "WIN", 150, 42, 5.6, shade(RED, 0.8), shadow=False)
    else:
        label(c, "SCORE", w / 2, 42, 4.6, WHITE)
    return c


def upgrade_icon(kind, level, max_level):
    """Shop upgrade level indicator: the upgrade's symbol and one pip per level; max is gold."""
    w, h = 160, 160
    c = new(w, h)
    is_max = level >= max_level
    colour = GOLD if is_max else {"ball": ORANGE, "size": rgb("#2e9be6"), "coin": GREEN}[kind]
    c.circle(w / 2, h / 2 + 3, 72, with_alpha(BLACK, 70))
    c.circle(w / 2, h / 2, 72, shade(colour, 0.6))
    c.circle(w / 2, h / 2 - 3, 66, vertical(shade(colour, 1.3), shade(colour, 0.85), 10, 150))
    if kind == "ball":
        for i in range(min(3, level + 1)):
            icon_ball(c, 50 + i * 30, 72 - (i % 2) * 8, 48)
    elif kind == "size":
        icon_hoop(c, w / 2, 70, 84, RINGS[min(level, 3)])
        icon_arrows_out(c, w / 2, 76, 120)
    else:
        icon_coin(c, 64, 78, 56)
        icon_coin(c, 92, 62, 56)
    pips = max_level
    for i in range(pips):
        x = w / 2 + (i - (pips - 1) / 2) * 20
        c.circle(x, 128, 7, WHITE if i < level else with_alpha(BLACK, 90))
    if is_max:
        c.round_rect(42, 6, 118, 38, 14, RED)
        label(c, "MAX", 80, 22, 2.8, WHITE, shadow=False)
    return c


def price_sprite(amount):
    """Price on an upgrade's buy button: a diamond and the amount, or MAX."""
    w, h = 220, 70
    c = new(w, h)
    c.round_rect(0, 0, w, h, 32, with_alpha(BLACK, 110))
    if amount is None:
        label(c, "MAX", w / 2, h / 2, 5.5, GOLD, shadow=False)
        return c
    icon_diamond(c, 38, h / 2, 44)
    text = "{:,}".format(amount)
    label(c, text, (w + 62) / 2, h / 2, fit_cell(text, w - 86, 36, 5), WHITE)
    return c


def pack_icon(kind, size):
    """Shop pack: a pile of diamonds or coins that grows with the pack (size 1..6)."""
    w, h = 180, 160
    c = new(w, h)
    c.round_rect(6, 6, w - 6, h - 6, 30, with_alpha(WHITE, 30))
    fn = icon_diamond if kind == "dia" else icon_coin
    spots = [(90, 88), (62, 104), (118, 104), (90, 62), (48, 76), (132, 76), (76, 122), (104, 122), (90, 36)]
    for x, y in sorted(spots[:min(9, 1 + size + size // 2)], key=lambda p: p[1]):
        fn(c, x, y, 56)
    return c


def flag(code):
    """A simplified flag of a country code, on a rounded card with a thin border."""
    w, h = 96, 64
    c = new(w, h)
    colours = FLAGS.get(code)
    body = new(w, h)
    if colours is None:
        body.rect(0, 0, w, h, rgb("#9aa3b5"))
        body.ring(w / 2, h / 2, 20, 3, WHITE)
        body.line(w / 2 - 20, h / 2, w / 2 + 20, h / 2, 3, WHITE)
        body.arc(w / 2 + 18, h / 2, 22, 3, 140, 220, WHITE)
        body.arc(w / 2 - 18, h / 2, 22, 3, -40, 40, WHITE)
    else:
        kind, cols, extra = colours
        n = len(cols)
        for i, col in enumerate(cols):
            if kind == "h":
                body.rect(0, h * i / n, w, h * (i + 1) / n + 1, rgb(col))
            else:
                body.rect(w * i / n, 0, w * (i + 1) / n + 1, h, rgb(col))
        if extra:
            extra(body, w, h)
    c.round_rect(0, 0, w, h, 8, with_alpha(BLACK, 90))
    # Clip the body into a rounded card by painting it through a mask.
    for y in range(h):
        for x in range(w):
            i = (y * w + x) * 4
            if body.px[i + 3] == 0:
                continue
            cx = min(max(x + 0.5, 8), w - 8)
            cy = min(max(y + 0.5, 8), h - 8)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - 6
            if d < 0.5:
                cov = 1.0 if d <= -0.5 else 0.5 - d
                c.blend(x, y, tuple(body.px[i:i + 4]), cov)
    return c


def _canton(col):
    def draw(c, w, h):
        c.rect(0, 0, w * 0.42, h * 0.54, rgb(col))
        for j in range(3):
            for i in range(4):
                c.circle(5 + i * 9.5, 6 + j * 11, 2.2, WHITE)
    return draw


def _disc(col, r=0.3, x=0.5):
    return lambda c, w, h: c.circle(w * x, h / 2, h * r, rgb(col))


def _star(col, x=0.5, y=0.5, r=0.3):
    return lambda c, w, h: c.star(w * x, h * y, h * r, h * r * 0.4, 5, rgb(col))


def _cross(col, nordic=False):
    def draw(c, w, h):
        x = w * (0.36 if nordic else 0.5)
        c.rect(x - 6, 0, x + 6, h, rgb(col))
        c.rect(0, h / 2 - 6, w, h / 2 + 6, rgb(col))
    return draw


def _union(c, w, h):
    c.line(0, 0, w, h, 10, WHITE)
    c.line(w, 0, 0, h, 10, WHITE)
    c.line(0, 0, w, h, 4, rgb("#c8102e"))
    c.line(w, 0, 0, h, 4, rgb("#c8102e"))
    c.rect(w / 2 - 9, 0, w / 2 + 9, h, WHITE)
    c.rect(0, h / 2 - 9, w, h / 2 + 9, WHITE)
    c.rect(w / 2 - 5, 0, w / 2 + 5, h, rgb("#c8102e"))
    c.rect(0, h / 2 - 5, w, h / 2 + 5, rgb("#c8102e"))


def _au(c, w, h):
    small = new(int(w / 2), int(h / 2))
    small.rect(0, 0, small.width, small.height, rgb("#012169"))
    _union(small, small.width, small.height)
    c.paste(small, 0, 0)
    c.star(w * 0.25, h * 0.76, 7, 3, 7, WHITE)
    for x, y in ((0.75, 0.25), (0.62, 0.5), (0.86, 0.45), (0.75, 0.8)):
        c.star(w * x, h * y, 5, 2, 7, WHITE)


def _kr(c, w, h):
    c.arc(w / 2, h / 2, 8, 16, 180, 360, rgb("#cd2e3a"))
    c.arc(w / 2, h / 2, 8, 16, 0, 180, rgb("#0047a0"))
    for sx, sy in ((-1, -1), (1, 1), (-1, 1), (1, -1)):
        for k in range(3):
            x0 = w / 2 + sx * 28 + k * 4 * sx
            c.line(x0 - 4 * sy, h / 2 + sy * 14 - 5, x0 + 4 * sy, h / 2 + sy * 14 + 5, 2.5, rgb("#111111"))


def _ca(c, w, h):
    c.star(w / 2, h / 2 + 2, 16, 7, 5, rgb("#d52b1e"))
    c.rect(w / 2 - 1.5, h / 2 + 8, w / 2 + 1.5, h / 2 + 18, rgb("#d52b1e"))


def _br(c, w, h):
    c.polygon([(w / 2, 6), (w - 8, h / 2), (w / 2, h - 6), (8, h / 2)], rgb("#fedf00"))
    c.circle(w / 2, h / 2, 14, rgb("#002776"))
    c.arc(w / 2, h / 2 + 18, 22, 2.5, 220, 320, WHITE)


def _tw(c, w, h):
    c.rect(0, 0, w / 2, h / 2, rgb("#000095"))
    c.star(w / 4, h / 4, 11, 6, 12, WHITE)
    c.circle(w / 4, h / 4, 5, rgb("#000095"))


def _in(c, w, h):
    c.ring(w / 2, h / 2, 8, 2, rgb("#000080"))
    c.circle(w / 2, h / 2, 2, rgb("#000080"))


def _tr(c, w, h):
    c.circle(w * 0.4, h / 2, 17, WHITE)
    c.circle(w * 0.45, h / 2, 13.5, rgb("#e30a17"))
    c.star(w * 0.63, h / 2, 8, 3.3, 5, WHITE, rotation=180)


def _mx(c, w, h):
    c.circle(w / 2, h / 2, 9, rgb("#8c5a2b"))
    c.arc(w / 2, h / 2, 12, 3, 20, 160, rgb("#006847"))


def _pt(c, w, h):
    c.circle(w * 0.4, h / 2, 13, rgb("#ffe000"))
    c.circle(w * 0.4, h / 2, 8, rgb("#da291c"))
    c.rect(w * 0.4 - 4, h / 2 - 5, w * 0.4 + 4, h / 2 + 5, WHITE)


def _hk(c, w, h):
    for i in range(5):
        a = math.radians(-90 + i * 72)
        c.ellipse(w / 2 + math.cos(a) * 8, h / 2 + math.sin(a) * 8, 6, 6, WHITE)
    c.circle(w / 2, h / 2, 3, rgb("#de2910"))


def _ph(c, w, h):
    c.polygon([(0, 0), (w * 0.45, h / 2), (0, h)], WHITE)
    c.star(w * 0.15, h / 2, 8, 4, 8, rgb("#fcd116"))


def _ar(c, w, h):
    c.circle(w / 2, h / 2, 7, rgb("#f6b40e"))


def _sa(c, w, h):
    c.rect(w * 0.25, h * 0.62, w * 0.75, h * 0.66, WHITE)
    for i in range(5):
        c.line(w * 0.3 + i * 9, h * 0.35, w * 0.3 + i * 9 + 6, h * 0.5, 2.5, WHITE)


# code -> (stripe direction, colours, extra drawing); codes the desktop host and the computer
# opponent can name, the languages' home countries and a few large player bases.
FLAGS = {
    "us": ("h", ["#b22234", "#ffffff"] * 3 + ["#b22234"], _canton("#3c3b6e")),
    "gb": ("h", ["#012169"], _union),
    "au": ("h", ["#012169"], _au),
    "ca": ("v", ["#d52b1e", "#ffffff", "#ffffff", "#d52b1e"], _ca),
    "kr": ("h", ["#ffffff"], _kr),
    "jp": ("h", ["#ffffff"], _disc("#bc002d", 0.3)),
    "cn": ("h", ["#de2910"], _star("#ffde00", 0.22, 0.3, 0.22)),
    "tw": ("h", ["#fe0000"], _tw),
    "hk": ("h", ["#de2910"], _hk),
    "es": ("h", ["#aa151b", "#f1bf00", "#f1bf00", "#aa151b"], None),
    "mx": ("v", ["#006847", "#ffffff", "#ce1126"], _mx),
    "ar": ("h", ["#74acdf", "#ffffff", "#74acdf"], _ar),
    "ru": ("h", ["#ffffff", "#0039a6", "#d52b1e"], None),
    "br": ("h", ["#009c3b"], _br),
    "pt": ("v", ["#046a38", "#046a38", "#da291c", "#da291c", "#da291c"], _pt),
    "de": ("h", ["#000000", "#dd0000", "#ffce00"], None),
    "fr": ("v", ["#0055a4", "#ffffff", "#ef4135"], None),
    "it": ("v", ["#009246", "#ffffff", "#ce2b37"], None),
    "th": ("h", ["#a51931", "#f4f5f8", "#2d2a4a", "#2d2a4a", "#f4f5f8", "#a51931"], None),
    "id": ("h", ["#ce1126", "#ffffff"], None),
    "vn": ("h", ["#da251d"], _star("#ffff00", 0.5, 0.5, 0.34)),
    "in": ("h", ["#ff9933", "#ffffff", "#138808"], _in),
    "tr": ("h", ["#e30a17"], _tr),
    "ph": ("h", ["#0038a8", "#ce1126"], _ph),
    "my": ("h", ["#cc0001", "#ffffff"] * 3 + ["#cc0001"], lambda c, w, h: (
        c.rect(0, 0, w / 2, h * 0.57, rgb("#010066")), c.circle(w * 0.2, h * 0.28, 11, rgb("#ffcc00")),
        c.circle(w * 0.24, h * 0.28, 9.5, rgb("#010066")), c.star(w * 0.37, h * 0.28, 7, 3, 14, rgb("#ffcc00")))),
    "sg": ("h", ["#ef3340", "#ffffff"], lambda c, w, h: (
        c.circle(w * 0.18, h * 0.25, 10, WHITE), c.circle(w * 0.22, h * 0.25, 9, rgb("#ef3340")))),
    "nl": ("h", ["#ae1c28", "#ffffff", "#21468b"], None),
    "be": ("v", ["#000000", "#fdda24", "#ef3340"], None),
    "at": ("h", ["#ed2939", "#ffffff", "#ed2939"], None),
    "ch": ("h", ["#da291c"], lambda c, w, h: (c.rect(w / 2 - 5, h / 2 - 17, w / 2 + 5, h / 2 + 17, WHITE),
                                               c.rect(w / 2 - 17, h / 2 - 5, w / 2 + 17, h / 2 + 5, WHITE))),
    "se": ("h", ["#006aa7"], _cross("#fecc02", True)),
    "no": ("h", ["#ba0c2f"], lambda c, w, h: (_cross("#ffffff", True)(c, w, h),
                                              c.rect(w * 0.36 - 3, 0, w * 0.36 + 3, h, rgb("#00205b")),
                                              c.rect(0, h / 2 - 3, w, h / 2 + 3, rgb("#00205b")))),
    "dk": ("h", ["#c8102e"], _cross("#ffffff", True)),
    "fi": ("h", ["#ffffff"], _cross("#002f6c", True)),
    "pl": ("h", ["#ffffff", "#dc143c"], None),
    "ua": ("h", ["#0057b7", "#ffd700"], None),
    "ie": ("v", ["#169b62", "#ffffff", "#ff883e"], None),
    "nz": ("h", ["#012169"], _au),
    "sa": ("h", ["#006c35"], _sa),
    "ae": ("h", ["#00732f", "#ffffff", "#000000"], lambda c, w, h: c.rect(0, 0, w * 0.25, h, rgb("#ff0000"))),
    "eg": ("h", ["#ce1126", "#ffffff", "#000000"], _disc("#c09300", 0.1)),
    "za": ("h", ["#e03c31", "#ffffff", "#007749", "#007749", "#ffffff", "#001489"], lambda c, w, h: (
        c.polygon([(0, 0), (w * 0.42, h / 2), (0, h)], rgb("#ffb81c")),
        c.polygon([(0, 6), (w * 0.34, h / 2), (0, h - 6)], BLACK))),
    "ng": ("v", ["#008751", "#ffffff", "#008751"], None),
    "co": ("h", ["#fcd116", "#fcd116", "#003893", "#ce1126"], None),
    "cl": ("h", ["#ffffff", "#d52b1e"], lambda c, w, h: (c.rect(0, 0, w / 3, h / 2, rgb("#0039a6")),
                                                         c.star(w / 6, h / 4, 8, 3.2, 5, WHITE))),
    "pe": ("v", ["#d91023", "#ffffff", "#d91023"], None),
    "gr": ("h", ["#0d5eaf", "#ffffff"] * 4 + ["#0d5eaf"], lambda c, w, h: (
        c.rect(0, 0, w * 0.37, h * 5 / 9, rgb("#0d5eaf")),
        c.rect(w * 0.185 - 3.5, 0, w * 0.185 + 3.5, h * 5 / 9, WHITE),
        c.rect(0, h * 5 / 18 - 3.5, w * 0.37, h * 5 / 18 + 3.5, WHITE))),
    "il": ("h", ["#ffffff", "#0038b8", "#ffffff", "#ffffff", "#ffffff", "#0038b8", "#ffffff"], lambda c, w, h: (
        c.polygon([(w / 2, h / 2 - 12), (w / 2 + 10, h / 2 + 6), (w / 2 - 10, h / 2 + 6)], rgb("#0038b8")),
        c.polygon([(w / 2, h / 2 + 12), (w / 2 + 10, h / 2 - 6), (w / 2 - 10, h / 2 - 6)], rgb("#0038b8")),
        c.polygon([(w / 2, h / 2 - 8), (w / 2 + 6.5, h / 2 + 4), (w / 2 - 6.5, h / 2 + 4)], WHITE),
        c.polygon([(w / 2, h / 2 + 8), (w / 2 + 6.5, h / 2 - 4), (w / 2 - 6.5, h / 2 - 4)], WHITE))),
}


def coin_frame(k):
    """Frame k of 7 of the spinning coin: the disc's width follows the turn."""
    w = h = 64
    c = new(w, h)
    t = abs(math.cos(k / 7.0 * math.pi))
    rx = max(3.0, 28 * t)
    c.ellipse(32 + 2, 33, rx + 1, 29, shade(GOLD, 0.55))
    c.ellipse(32, 32, rx, 28, vertical(rgb("#fff1a8"), rgb("#f0a800"), 4, 60))
    if rx > 10:
        c.ellipse(32, 32, rx * 0.7, 20, shade(GOLD, 0.8))
        c.ellipse(32, 32, rx * 0.55, 16, vertical(rgb("#ffe680"), rgb("#f5b700"), 14, 50))
    return c


AVATAR_COLOURS = ["#ef5350", "#ab47bc", "#5c6bc0", "#29b6f6", "#26a69a", "#9ccc65", "#ffca28", "#ff7043",
                  "#8d6e63"]
SKIN = ["#f1c7a0", "#d9a27a", "#8d5a3b", "#f6d5b8", "#b97a50", "#e8b68c", "#5d3a24", "#f0c090", "#c68a62"]
HAIR = ["#2b1b10", "#f2c14e", "#111111", "#9b3d1c", "#5b3a1e", "#dddddd", "#1c1c1c", "#c8553d", "#3d2b1f"]


def avatar(n):
    """Stock opponent picture n (1..9): a player bust on a coloured round card."""
    w = h = 160
    c = new(w, h)
    bg = rgb(AVATAR_COLOURS[n - 1])
    c.round_rect(0, 0, w, h, 28, vertical(shade(bg, 1.3), shade(bg, 0.8), 0, h))
    skin, hair = rgb(SKIN[n - 1]), rgb(HAIR[n - 1])
    jersey = (ORANGE, NAVY, GREEN, RED, PURPLE, GOLD, CYAN, WHITE, rgb("#263238"))[n - 1]
    c.round_rect(28, 112, 132, 190, 40, jersey)
    c.polygon([(62, 112), (80, 132), (98, 112)], skin)
    c.rect(70, 96, 90, 116, skin)
    c.ellipse(80, 72, 32, 38, skin)
    style = n % 3
    if style == 0:
        c.ellipse(80, 46, 34, 18, hair)
    elif style == 1:
        c.ellipse(80, 50, 35, 24, hair)
        c.rect(45, 50, 54, 80, hair)
        c.rect(106, 50, 115, 80, hair)
    else:
        for i in range(7):
            c.circle(52 + i * 9.3, 44 + (i % 2) * 4, 10, hair)
    c.circle(68, 74, 3.4, INK)
    c.circle(92, 74, 3.4, INK)
    c.arc(80, 86, 10, 3, 20, 160, shade(skin, 0.55))
    label(c, str(n), 80, 152, 2.6, shade(jersey, 0.5) if n == 8 else WHITE, shadow=False)
    return c


def my_icon_placeholder():
    c = new(160, 160)
    c.round_rect(0, 0, 160, 160, 28, vertical(rgb("#5b6b8c"), rgb("#2f3a55"), 0, 160))
    icon_person(c, 80, 86, 110, with_alpha(WHITE, 200))
    return c


def side_panel(w, h, colour):
    c = new(w, h)
    c.rect(0, 0, w, h, vertical(shade(colour, 1.1), shade(colour, 0.75), 0, h))
    c.rect(w - 10, 0, w, h, shade(colour, 0.5))
    for y in range(0, h, 160):
        c.rect(24, y + 150, w - 34, y + 152, with_alpha(WHITE, 30))
    return c


def bar(w, h, colour, frame=False):
    c = new(w, h)
    if frame:
        c.round_rect(0, 0, w, h, h / 2, with_alpha(BLACK, 150))
        c.round_rect_outline(0, 0, w, h, h / 2, 3, with_alpha(WHITE, 180))
    else:
        c.round_rect(0, 0, w, h, h / 2, vertical(shade(colour, 1.3), shade(colour, 0.85), 0, h))
        c.round_rect(h * 0.3, 3, w - h * 0.3, h * 0.45, h * 0.2, with_alpha(WHITE, 80))
    return c


def counter_box(icon):
    """Top-bar box for the coin or diamond counter; the number is a text drawn over it."""
    w, h = 250, 64
    c = new(w, h)
    c.round_rect(20, 8, w - 4, h - 8, 24, with_alpha(BLACK, 130))
    c.round_rect_outline(20, 8, w - 4, h - 8, 24, 3, with_alpha(WHITE, 70))
    ICONS[icon](c, 32, h / 2, 56)
    c.circle(w - 30, h / 2, 16, GREEN)
    c.rect(w - 38, h / 2 - 3, w - 22, h / 2 + 3, WHITE)
    c.rect(w - 33, h / 2 - 8, w - 27, h / 2 + 8, WHITE)
    return c


def scoreboard_frame():
    """The in-game scoreboard behind the score, time and centre picture."""
    w, h = 700, 200
    c = new(w, h)
    c.round_rect(0, 8, w, h, 30, with_alpha(BLACK, 90))
    c.round_rect(0, 0, w, h - 8, 30, vertical(rgb("#2a3560"), rgb("#141a33"), 0, h))
    c.round_rect_outline(0, 0, w, h - 8, 30, 5, rgb("#ff7a1a"))
    for x0 in (24, w - 184):
        c.round_rect(x0, 40, x0 + 160, 150, 16, rgb("#0a0d1c"))
    c.round_rect(196, 30, w - 196, 166, 18, rgb("#0a0d1c"))
    for x in (104, w - 104):
        c.round_rect(x - 40, 10, x + 40, 34, 10, rgb("#ff7a1a"))
    return c


def pause_layer():
    return solid(8, 8, with_alpha(BLACK, 150))


def event_double():
    w, h = 140, 90
    c = new(w, h)
    c.star(w / 2, h / 2, 48, 34, 12, RED)
    label(c, "X2", w / 2, h / 2, 5.5, GOLD)
    return c


def search_ring():
    c = new(240, 240)
    c.ring(120, 120, 100, 12, with_alpha(WHITE, 60))
    c.arc(120, 120, 100, 12, -90, 30, CYAN)
    c.circle(120 + 100 * math.cos(math.radians(30)), 120 + 100 * math.sin(math.radians(30)), 12, WHITE)
    return c


def vs_badge():
    c = new(150, 150)
    c.circle(75, 78, 70, with_alpha(BLACK, 80))
    c.circle(75, 75, 70, RED)
    c.circle(75, 72, 62, vertical(shade(RED, 1.3), shade(RED, 0.85), 10, 140))
    label(c, "VS", 75, 75, 6.5, WHITE)
    return c


def daily_slot(day, diamonds):
    w, h = 150, 170
    c = new(w, h)
    panel(c, 2, 2, w - 2, h - 2, rgb("#3b4c86") if day < 7 else PURPLE, 22)
    c.round_rect(30, 8, 120, 40, 14, with_alpha(BLACK, 80))
    label(c, "D%d" % day, 75, 24, 2.8, GOLD, shadow=False)
    (icon_diamond if diamonds else icon_coin)(c, 75, 100, 70)
    return c


def new_mark():
    c = new(160, 70)
    c.round_rect(0, 0, 160, 70, 30, RED)
    c.round_rect(4, 4, 156, 34, 26, with_alpha(WHITE, 50))
    label(c, "NEW", 80, 35, 5, WHITE)
    return c


def result_ribbon(success):
    w, h = 640, 170
    c = new(w, h)
    colour = GREEN if success else RED
    c.polygon([(0, 50), (80, 50), (80, 150), (0, 150), (30, 100)], shade(colour, 0.6))
    c.polygon([(w, 50), (w - 80, 50), (w - 80, 150), (w, 150), (w - 30, 100)], shade(colour, 0.6))
    panel(c, 50, 20, w - 50, 140, colour, 30)
    label(c, "CLEAR" if success else "FAILED", w / 2, 76, 7.5, WHITE)
    for x in (110, w - 110):
        (icon_star if success else icon_close)(c, x, 76, 54)
    return c


def gdpr_panel():
    c = popup(640, 900, NAVY, rgb("#2e7de0"))
    icon_shield(c, 320, 260, 180)
    return c


def agree_panel():
    c = popup(640, 900, NAVY, GREEN)
    icon_check(c, 320, 250, 160)
    return c
