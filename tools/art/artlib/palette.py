"""The game's palette: a few named colours, each with the one job written in docs/ART.md."""


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def shade(rgb, f):
    """Darker (f < 1) or lighter (f > 1, towards white) version of a colour."""
    if f <= 1.0:
        return tuple(c * f for c in rgb)
    t = f - 1.0
    return tuple(c + (1.0 - c) * t for c in rgb)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# The one outline colour of every picture, and the text colour on light ground.
INK = hex_rgb("#2d2547")
WHITE = (1.0, 1.0, 1.0)

# Sky and scenery.
SKY_TOP = hex_rgb("#4fb8f0")
SKY_BOTTOM = hex_rgb("#c9f0ff")
CLOUD = hex_rgb("#ffffff")
HILL_FAR = hex_rgb("#9fd8c8")
HILL_NEAR = hex_rgb("#6cc28f")

# Rock, brick and ice: the three wall themes.
ROCK = hex_rgb("#a08f9a")
BRICK = hex_rgb("#e07b52")
ICE = hex_rgb("#9fe3f7")

# Accents.
SUN = hex_rgb("#ffc53d")      # coins, points, the "just" star, the goal flag's pole cap
CORAL = hex_rgb("#ff6b6b")    # close buttons, the HP gauge, misses
MINT = hex_rgb("#35d39a")     # grab holds ("catch me"), the loading bar
GRAPE = hex_rgb("#8b6cf0")    # secondary accent, the privacy / terms icons
ORANGE = hex_rgb("#ff9f43")   # primary buttons, dialog title bars
SKYBTN = hex_rgb("#47a6f5")   # secondary buttons

# UI surfaces.
CREAM = hex_rgb("#fff7e8")    # dialog panels
CREAM_DARK = hex_rgb("#f2e2c4")
NIGHT = hex_rgb("#1e2140")    # the fade cover and the dimming filter

NAMED = [
    ("ink", INK), ("sky top", SKY_TOP), ("sky bottom", SKY_BOTTOM), ("hill", HILL_NEAR),
    ("rock", ROCK), ("brick", BRICK), ("ice", ICE), ("sun", SUN), ("coral", CORAL),
    ("mint", MINT), ("grape", GRAPE), ("orange", ORANGE), ("sky button", SKYBTN),
    ("cream", CREAM), ("night", NIGHT),
]
