#!/usr/bin/env python3
"""Draw Tessaro's icons and pictures and write them as XPM images.

Usage: tools/draw_images.py [output-directory]

The output directory defaults to src/resources next to this script's parent.
Every image is written as a C/C++-includable XPM array:

    SmallDie.xpm      smalldie_xpm      16 x 16    window icon, one die
    DiePicture.xpm    diepicture_xpm    16 x 16    the same die in black ink
    DicerIcon32.xpm   dicericon32_xpm   32 x 32    program icon, two dice
    DicerIcon16.xpm   dicericon16_xpm   16 x 16    program icon, two dice
    AboutPicture.xpm  aboutpicture_xpm 200 x 100   About dialog picture

and the program's icon for the desktop, the window icon's die, as PNG
images with an alpha channel under icons/ of the output directory:

    icons/tessaro-N.png  N x N for N = 16, 22, 24, 32, 48, 64, 128, 256

The 16-pixel one is the window icon pixel for pixel; the larger ones draw
the same die from its outline on the 16-pixel grid, smoothed, with round
pips.

The icons keep to 16 colours (transparency included) and the die picture
to black, white and transparency; the About picture has exactly 65 colours,
transparency first.

The icons and the die picture are dice laid out on the pixel grid in an
oblique view, in hand-picked colours.  The About picture is rendered: each
die is a rounded cube with spherical dimples for the pips, ray-marched as
a signed distance field, lit, supersampled and reduced to a palette.
Only the Python standard library is used and the output is deterministic.
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# XPM output
# ---------------------------------------------------------------------------

# Characters used for colours, in order.  The first one is reserved for the
# transparent colour.  Quote, backslash, '/', '*' and '?' are avoided so the
# strings stay harmless inside C comments, string literals and trigraphs.
XPM_CHARS = (" .+@#$%&=-;>,')!~{]^(_:<[}|"
             "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`")


def colour_text(c):
    if c is None:
        return "None"
    r, g, b = c
    return "#%02X%02X%02X" % (r, g, b)


def write_xpm(directory, file_name, array_name, rows, palette):
    """Write an image given as rows of palette characters.

    `palette` is a list of (character, colour) pairs in the order they
    appear in the colour table; colour is an (r, g, b) tuple or None for
    transparency.
    """
    height = len(rows)
    width = len(rows[0])
    chars = {ch for ch, _ in palette}
    assert len(chars) == len(palette), "duplicate palette character"
    for row in rows:
        assert len(row) == width, "ragged image rows"
        for ch in row:
            assert ch in chars, "character %r not in palette" % ch
    lines = ["/* XPM */",
             "static const char* const %s[] = {" % array_name,
             '"%d %d %d 1",' % (width, height, len(palette))]
    for ch, c in palette:
        lines.append('"%s c %s",' % (ch, colour_text(c)))
    for i, row in enumerate(rows):
        lines.append('"%s"%s' % (row, "," if i + 1 < height else ""))
    lines.append("};")
    path = os.path.join(directory, file_name)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s (%dx%d, %d colours)" % (path, width, height, len(palette)))


def hex_colour(text):
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16))


# ---------------------------------------------------------------------------
# PNG output
# ---------------------------------------------------------------------------

def write_png(path, rows):
    """Write rows of (r, g, b, a) pixels, 0..255 each, as an 8-bit RGBA PNG.
    The file holds nothing but the pixels (no time stamp), so the same
    image always gives the same bytes."""
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw.extend(pixel)

    def chunk(kind, data):
        body = kind + data
        return (struct.pack(">I", len(data)) + body
                + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))

    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                         0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)
    print("wrote %s (%dx%d)" % (path, width, height))


# ---------------------------------------------------------------------------
# Rendered dice
# ---------------------------------------------------------------------------

def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1],
            a[2] * b[0] - a[0] * b[2],
            a[0] * b[1] - a[1] * b[0])


def v_norm(a):
    n = math.sqrt(v_dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n)


def rotation(yaw, pitch=0.0, roll=0.0):
    """Rotation matrix (rows) turning about y by yaw, then x by pitch,
    then z by roll; angles in degrees."""
    def mat_mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)]
                for i in range(3)]
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    cr, sr = math.cos(math.radians(roll)), math.sin(math.radians(roll))
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cp, -sp], [0, sp, cp]]
    rz = [[cr, -sr, 0], [sr, cr, 0], [0, 0, 1]]
    return mat_mul(rz, mat_mul(rx, ry))


# Pip centres on a face, in face coordinates running from -1 to 1.
PIP_SPACING = 0.52
PIP_LAYOUTS = {
    1: [(0, 0)],
    2: [(-1, -1), (1, 1)],
    3: [(-1, -1), (0, 0), (1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (-1, 0), (-1, 1), (1, -1), (1, 0), (1, 1)],
}

# Die faces as (axis, sign); the die's local axes are x to the right,
# y up and z towards the viewer.  The face coordinate axes (u, v) of each
# face are the two other axes.
FACE_AXES = {
    (0, 1): (2, 1), (0, -1): (2, 1),
    (1, 1): (0, 2), (1, -1): (0, 2),
    (2, 1): (0, 1), (2, -1): (0, 1),
}


class Die:
    """A die of half-width `size` centred at `centre`, turned by `rot`.

    `faces` maps (axis, sign) to the number shown on that face.
    """

    CORNER = 0.2        # corner radius, in half-widths
    PIP_RADIUS = 0.23   # radius of the sphere carved out for a pip
    PIP_LIFT = 0.15     # how far that sphere's centre sits above the face

    def __init__(self, centre, size, rot, faces, body, pip):
        self.centre = centre
        self.size = size
        self.rot = rot
        self.body = body
        self.pip = pip
        self.bound = size * 1.75
        self.pips = {}
        for face, value in faces.items():
            self.pips[face] = [(u * PIP_SPACING, v * PIP_SPACING)
                               for u, v in PIP_LAYOUTS[value]]

    def to_local(self, p):
        d = v_sub(p, self.centre)
        r = self.rot
        s = self.size
        # The rotation is orthonormal, so its transpose is its inverse.
        return ((r[0][0] * d[0] + r[1][0] * d[1] + r[2][0] * d[2]) / s,
                (r[0][1] * d[0] + r[1][1] * d[1] + r[2][1] * d[2]) / s,
                (r[0][2] * d[0] + r[1][2] * d[1] + r[2][2] * d[2]) / s)

    def to_world_dir(self, d):
        r = self.rot
        return (r[0][0] * d[0] + r[0][1] * d[1] + r[0][2] * d[2],
                r[1][0] * d[0] + r[1][1] * d[1] + r[1][2] * d[2],
                r[2][0] * d[0] + r[2][1] * d[1] + r[2][2] * d[2])

    def local_distance(self, q):
        """Signed distance in half-widths, and the distance to the nearest
        pip's carving sphere (positive outside it)."""
        x, y, z = q
        c = 1.0 - self.CORNER
        qx, qy, qz = abs(x) - c, abs(y) - c, abs(z) - c
        mx, my, mz = max(qx, 0.0), max(qy, 0.0), max(qz, 0.0)
        d = (math.sqrt(mx * mx + my * my + mz * mz)
             + min(max(qx, qy, qz), 0.0) - self.CORNER)
        if d > 0.3:
            return d, 1.0
        ax, ay, az = abs(x), abs(y), abs(z)
        if ax >= ay and ax >= az:
            face = (0, 1 if x > 0 else -1)
        elif ay >= az:
            face = (1, 1 if y > 0 else -1)
        else:
            face = (2, 1 if z > 0 else -1)
        pips = self.pips.get(face)
        if not pips:
            return d, 1.0
        ui, vi = FACE_AXES[face]
        u, v, w = q[ui], q[vi], q[face[0]] * face[1]
        dw = w - (1.0 + self.PIP_LIFT)
        best = 9.0
        for pu, pv in pips:
            du, dv = u - pu, v - pv
            e = du * du + dv * dv
            if e < best:
                best = e
        dp = math.sqrt(best + dw * dw) - self.PIP_RADIUS
        return max(d, -dp), dp

    def distance(self, p):
        return self.local_distance(self.to_local(p))[0] * self.size

    def hit(self, origin, direction):
        """Distance along the ray to the die's surface, or None."""
        oc = v_sub(origin, self.centre)
        b = v_dot(oc, direction)
        c = v_dot(oc, oc) - self.bound * self.bound
        disc = b * b - c
        if disc < 0:
            return None
        root = math.sqrt(disc)
        t = -b - root
        t_far = -b + root
        if t_far < 0:
            return None
        t = max(t, 0.0)
        eps = 0.0004 * self.size
        for _ in range(160):
            p = v_add(origin, v_mul(direction, t))
            d = self.distance(p)
            if d < eps:
                return t
            t += d * 0.9
            if t > t_far:
                return None
        return None

    def normal(self, p):
        h = 0.0015 * self.size
        q = self.to_local(p)
        s = self.size
        hl = h / s
        n = []
        for i in range(3):
            a = list(q)
            b = list(q)
            a[i] += hl
            b[i] -= hl
            n.append(self.local_distance(a)[0] - self.local_distance(b)[0])
        return v_norm(self.to_world_dir(v_norm(tuple(n))))

    def on_pip(self, p):
        return self.local_distance(self.to_local(p))[1] < 0.006


def srgb(x):
    x = min(max(x, 0.0), 1.0)
    if x <= 0.0031308:
        return 12.92 * x
    return 1.055 * x ** (1 / 2.4) - 0.055


def linear(c):
    def f(x):
        x /= 255.0
        return x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4
    return (f(c[0]), f(c[1]), f(c[2]))


class Scene:
    def __init__(self, dice, eye, target, fov, lights, ambient):
        self.dice = dice
        self.eye = eye
        self.fwd = v_norm(v_sub(target, eye))
        self.right = v_norm(v_cross(self.fwd, (0.0, 1.0, 0.0)))
        self.up = v_cross(self.right, self.fwd)
        self.fov = fov
        self.lights = [(v_norm(d), linear(c)) for d, c in lights]
        self.ambient = ambient

    def ray(self, sx, sy, aspect):
        """Ray through screen point (sx, sy), both from -1 to 1."""
        k = math.tan(math.radians(self.fov) / 2)
        d = v_add(self.fwd, v_add(v_mul(self.right, sx * k * aspect),
                                  v_mul(self.up, -sy * k)))
        return v_norm(d)

    def occlusion(self, die, p, n):
        """Ambient occlusion from a few distance samples along the normal."""
        occ = 0.0
        weight = 1.0
        for i in range(1, 6):
            h = 0.06 * i * die.size
            q = v_add(p, v_mul(n, h))
            d = min(x.distance(q) for x in self.dice)
            occ += (h - d) / die.size * weight
            weight *= 0.6
        return min(max(1.0 - 2.2 * occ, 0.0), 1.0)

    def shadow(self, die, p, light):
        """Soft shadow towards a directional light cast by the other dice."""
        res = 1.0
        for other in self.dice:
            if other is die:
                continue
            t = 0.02 * die.size
            for _ in range(48):
                q = v_add(p, v_mul(light, t))
                d = other.distance(q)
                if d < 0.0005:
                    return 0.0
                res = min(res, 6.0 * d / t)
                t += max(d, 0.01 * die.size)
                if t > 12 * die.size:
                    break
        return max(res, 0.0)

    def shade(self, origin, direction):
        best = None
        for die in self.dice:
            t = die.hit(origin, direction)
            if t is not None and (best is None or t < best[0]):
                best = (t, die)
        if best is None:
            return None
        t, die = best
        p = v_add(origin, v_mul(direction, t))
        n = die.normal(p)
        pip = die.on_pip(p)
        albedo = linear(die.pip if pip else die.body)
        ao = self.occlusion(die, p, n)
        view = v_mul(direction, -1.0)
        col = [albedo[i] * self.ambient * ao for i in range(3)]
        for k, (l, lc) in enumerate(self.lights):
            ndl = v_dot(n, l)
            if ndl <= 0:
                continue
            sh = self.shadow(die, p, l) if k == 0 else 1.0
            h = v_norm(v_add(l, view))
            specular = max(v_dot(n, h), 0.0) ** 48 * (0.2 if pip else 0.5)
            lit = sh * (0.5 + 0.5 * ao)
            for i in range(3):
                col[i] += (albedo[i] * ndl + specular) * lc[i] * lit
        # A touch of rim light keeps dark edges apart from the background.
        rim = (1.0 - max(v_dot(n, view), 0.0)) ** 3 * 0.12
        return (col[0] + rim, col[1] + rim, col[2] + rim)

    def render(self, width, height, samples):
        """Returns rows of (coverage, (r, g, b) in 0..255) per pixel."""
        aspect = width / height

        def colour_at(px, py):
            return self.shade(self.eye, self.ray((px / width) * 2 - 1,
                                                 (py / height) * 2 - 1,
                                                 aspect))
        # Averaged in linear light, then encoded.
        return [[(coverage, tuple(255.0 * srgb(a) for a in mean)
                  if mean is not None else (0.0, 0.0, 0.0))
                 for coverage, mean in row]
                for row in supersample(width, height, samples, colour_at)]


def supersample(width, height, samples, colour_at):
    """Rows of (coverage, mean colour or None) per pixel.  colour_at(x, y)
    is asked at samples x samples points spread evenly over each pixel, x
    and y in pixels from the top left, and gives a colour or None where
    there is nothing."""
    image = []
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for j in range(samples):
                for i in range(samples):
                    c = colour_at(x + (i + 0.5) / samples,
                                  y + (j + 0.5) / samples)
                    if c is not None:
                        hits += 1
                        for k in range(3):
                            acc[k] += c[k]
            mean = tuple(a / hits for a in acc) if hits else None
            row.append((hits / (samples * samples), mean))
        image.append(row)
    return image


# ---------------------------------------------------------------------------
# Palette reduction
# ---------------------------------------------------------------------------

def median_cut(colours, count):
    """Split the colours into `count` boxes, each time halving the box with
    the widest weighted spread; returns each box's mean colour."""
    boxes = [list(colours)]
    while len(boxes) < count:
        best = None
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                vals = [c[ch] for c in box]
                spread = (max(vals) - min(vals)) * math.sqrt(len(box))
                if best is None or spread > best[0]:
                    best = (spread, i, ch)
        if best is None or best[0] == 0:
            break
        _, i, ch = best
        box = sorted(boxes[i], key=lambda c: (c[ch], c))
        mid = len(box) // 2
        boxes[i:i + 1] = [box[:mid], box[mid:]]
    return [tuple(sum(c[k] for c in box) / len(box) for k in range(3))
            for box in boxes]


def colour_distance(a, b):
    """Squared distance weighted roughly by the eye's sensitivity."""
    return ((a[0] - b[0]) ** 2 * 0.30 + (a[1] - b[1]) ** 2 * 0.59
            + (a[2] - b[2]) ** 2 * 0.11)


def nearest(colour, palette):
    best, best_i = None, 0
    for i, p in enumerate(palette):
        d = colour_distance(colour, p)
        if best is None or d < best:
            best, best_i = d, i
    return best_i


def reduce_palette(colours, count, rounds=16):
    """Choose exactly `count` distinct colours for the given pixel colours
    (median cut refined by k-means) and return (palette, index per pixel)."""
    assert len(set(colours)) >= count, "not enough distinct colours"
    palette = median_cut(colours, count)
    for _ in range(rounds + 1):
        index = [nearest(c, palette) for c in colours]
        sums = [[0.0, 0.0, 0.0, 0] for _ in palette]
        for c, i in zip(colours, index):
            s = sums[i]
            s[0] += c[0]
            s[1] += c[1]
            s[2] += c[2]
            s[3] += 1
        palette = [(s[0] / s[3], s[1] / s[3], s[2] / s[3]) if s[3] else None
                   for s in sums]
        palette = [None if p is None else
                   tuple(int(round(min(max(v, 0), 255))) for v in p)
                   for p in palette]
        # Clusters that emptied out, or collapsed onto another colour, are
        # moved to the worst represented pixels.
        seen = set()
        for i, p in enumerate(palette):
            if p is not None and p not in seen:
                seen.add(p)
                continue
            worst = max(range(len(colours)), key=lambda k: (
                min(colour_distance(colours[k], q)
                    for q in palette if q is not None), -k))
            palette[i] = tuple(int(round(v)) for v in colours[worst])
            seen.add(palette[i])
    index = [nearest(c, palette) for c in colours]
    assert len(set(index)) == count and len(set(palette)) == count, \
        "palette reduction lost colours"
    # Order the palette from dark to light for a tidy colour table.
    order = sorted(range(count), key=lambda i: (sum(palette[i]), palette[i]))
    remap = {old: new for new, old in enumerate(order)}
    return [palette[i] for i in order], [remap[i] for i in index]


def to_xpm_rows(image, count, matte):
    """Reduce a rendered image to `count` opaque colours plus transparency.

    XPM has no partial transparency: pixels at least half covered become
    opaque, their colour mixed with `matte` by the uncovered fraction so
    that the edges stay smooth on a background of about that colour; the
    others become transparent."""
    h, w = len(image), len(image[0])
    colours = []
    where = []
    for y in range(h):
        for x in range(w):
            cov, rgb = image[y][x]
            if cov < 0.5:
                continue
            c = tuple(rgb[k] * cov + matte[k] * (1 - cov) for k in range(3))
            colours.append(c)
            where.append((x, y))
    palette, index = reduce_palette(colours, count)
    chars = XPM_CHARS[1:count + 1]
    rows = [[XPM_CHARS[0]] * w for _ in range(h)]
    for (x, y), i in zip(where, index):
        rows[y][x] = chars[i]
    rows = ["".join(r) for r in rows]
    table = [(XPM_CHARS[0], None)] + list(zip(chars, palette))
    return rows, table


# ---------------------------------------------------------------------------
# Pixel-aligned dice for the icons
# ---------------------------------------------------------------------------

class PixelLook:
    """Colours of a die drawn on the pixel grid.  Each face is two-toned:
    `top_far`, `front_low` and `side_low` shade the part furthest from the
    light, which comes from the upper left and front."""

    def __init__(self, outline, edge, top, top_far, front, front_low, side,
                 side_low, pip, pip_soft):
        self.outline = hex_colour(outline)
        self.edge = hex_colour(edge)
        self.top = hex_colour(top)
        self.top_far = hex_colour(top_far)
        self.front = hex_colour(front)
        self.front_low = hex_colour(front_low)
        self.side = hex_colour(side)
        self.side_low = hex_colour(side_low)
        self.pip = hex_colour(pip)
        # The cut corners of pips three pixels or more across.
        self.pip_soft = hex_colour(pip_soft)


def front_pips(x0, y0, n, value, size, gap):
    """Pixels of the front face's pips: {(x, y): soft}, where soft marks
    the cut corners of pips three pixels or more across."""
    near = 1 + gap
    far = n - 1 - gap - size
    mid = (n - size) // 2
    where = {-1: near, 0: mid, 1: far}
    pixels = {}
    for pu, pv in PIP_LAYOUTS[value]:
        left, top = x0 + where[pu], y0 + where[pv]
        for j in range(size):
            for i in range(size):
                corner = i in (0, size - 1) and j in (0, size - 1)
                pixels[(left + i, top + j)] = corner and size >= 3
    return pixels


def pixel_die(canvas, x0, y0, n, k, look, value, pip=2, gap=1, low=0.65):
    """Draw a die in oblique view onto `canvas` (rows of colours or None).

    The front face is the n x n square with its top left pixel at (x0, y0)
    and shows `value`; the top and right side recede up and to the right by
    k pixels.  Pips are `pip` pixels square, `gap` pixels in from the
    face's border.  The lower right part of the front, beyond `low` of the
    way along its diagonal, the part of the side below `low` of its height
    and the part of the top beyond `low` of its depth take the darker
    tones."""
    region = {}
    for y in range(y0, y0 + n):
        for x in range(x0, x0 + n):
            region[(x, y)] = ("front", 0)
    for o in range(1, k + 1):
        for x in range(x0 + o, x0 + o + n):
            region[(x, y0 - o)] = ("top", o)
        for y in range(y0 - o, y0 + n - o):
            region.setdefault((x0 + n - 1 + o, y), ("side", o))
    # Round off the corners of the outline.
    for corner in ((x0, y0 + n - 1), (x0 + n - 1 + k, y0 - k), (x0, y0)):
        region.pop(corner, None)
    pips = front_pips(x0, y0, n, value, pip, gap)

    for (x, y), (face, o) in region.items():
        if not (0 <= y < len(canvas) and 0 <= x < len(canvas[0])):
            continue
        if not all((x + dx, y + dy) in region
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            c = look.outline
        elif face == "front" and (y == y0 or x == x0 + n - 1):
            c = look.edge
        elif face == "top":
            if x == x0 + o + n - 1:
                c = look.edge
            else:
                c = look.top_far if o > low * k else look.top
        elif face == "side":
            c = look.side if y + o - y0 < low * n else look.side_low
        elif (x, y) in pips:
            c = look.pip_soft if pips[(x, y)] else look.pip
        else:
            far = (x - x0) + (y - y0) >= low * 2 * (n - 1)
            c = look.front_low if far else look.front
        canvas[y][x] = c


def canvas_to_xpm(canvas):
    """Give each colour of a canvas a character; transparency comes first."""
    colours = []
    for row in canvas:
        for c in row:
            if c is not None and c not in colours:
                colours.append(c)
    colours.sort(key=lambda c: (sum(c), c))
    table = [(XPM_CHARS[0], None)]
    lookup = {None: XPM_CHARS[0]}
    for i, c in enumerate(colours):
        lookup[c] = XPM_CHARS[i + 1]
        table.append((XPM_CHARS[i + 1], c))
    rows = ["".join(lookup[c] for c in row) for row in canvas]
    return rows, table


IVORY_LOOK = PixelLook(outline="#1C1C1E", edge="#9A958A",
                       top="#FFFFFF", top_far="#F4F1E8",
                       front="#F4F1E8", front_low="#E6E1D4",
                       side="#C4BFB3", side_low="#ADA89C",
                       pip="#1C1C1E", pip_soft="#A7A399")
# Black line drawing on white, for the picture beside the roll.
INK_LOOK = PixelLook(outline="#000000", edge="#000000",
                     top="#FFFFFF", top_far="#FFFFFF",
                     front="#FFFFFF", front_low="#FFFFFF",
                     side="#FFFFFF", side_low="#FFFFFF",
                     pip="#000000", pip_soft="#000000")
RED_LOOK = PixelLook(outline="#1C1C1E", edge="#7A0E16",
                     top="#E0444C", top_far="#D3363F",
                     front="#C4222E", front_low="#AE1B26",
                     side="#92141E", side_low="#7F1019",
                     pip="#FFFFFF", pip_soft="#E39A9E")


def standard_faces(top, front, right):
    """All six faces of a die from the three seen at one corner; opposite
    faces add up to seven."""
    return {(1, 1): top, (1, -1): 7 - top,
            (2, 1): front, (2, -1): 7 - front,
            (0, 1): right, (0, -1): 7 - right}


def about_picture():
    """Two dice tumbling: an ivory one in front and a red one behind it."""
    ivory, ink = (240, 234, 218), (28, 28, 34)
    red, white = (176, 22, 34), (250, 248, 242)
    scene = Scene(
        [Die((-1.35, 1.0, 0.3), 1.0, rotation(-30), standard_faces(5, 4, 1),
             ivory, ink),
         Die((1.4, 1.25, -0.6), 1.0, rotation(20, 14, -12),
             standard_faces(3, 6, 5), red, white)],
        eye=(0.0, 6.0, 8.0), target=(0.0, 0.85, 0.0), fov=28.0,
        lights=[((-0.9, 1.2, 0.55), (255, 244, 228)),
                ((1.0, 0.3, 0.4), (70, 80, 100))],
        ambient=0.30)
    image = scene.render(200, 100, 4)
    # Edges are smoothed against a light dialog background.
    return to_xpm_rows(image, 64, (242, 241, 240))


def small_die(look):
    """One die seen from the upper right, showing five."""
    canvas = [[None] * 16 for _ in range(16)]
    pixel_die(canvas, 1, 4, 12, 3, look, 5, pip=2, gap=1)
    return canvas_to_xpm(canvas)


def program_icon(size):
    canvas = [[None] * size for _ in range(size)]
    if size == 32:
        pixel_die(canvas, 14, 5, 13, 4, RED_LOOK, 5, pip=2)
        pixel_die(canvas, 1, 14, 15, 4, IVORY_LOOK, 4, pip=4)
    else:
        pixel_die(canvas, 6, 2, 8, 2, RED_LOOK, 2, pip=1, gap=0)
        pixel_die(canvas, 0, 6, 10, 2, IVORY_LOOK, 4, pip=2, gap=1)
    return canvas_to_xpm(canvas)


# ---------------------------------------------------------------------------
# The program icon for the desktop
# ---------------------------------------------------------------------------

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The window icon's die on its 16-pixel grid (small_die): the front face is
# the square from (1, 4) to (13, 16), showing five, and the top and right
# side recede three pixels up and to the right.
DIE_OUTLINE = [(1, 4), (4, 1), (16, 1), (16, 13), (13, 16), (1, 16)]
DIE_PIPS = [(4, 7), (10, 7), (7, 10), (4, 13), (10, 13)]


def cross2(o, a, p):
    return (a[0] - o[0]) * (p[1] - o[1]) - (a[1] - o[1]) * (p[0] - o[0])


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def shrink_polygon(poly, r):
    """The convex polygon `poly` (clockwise on screen) with every edge moved
    inwards by r."""
    lines = []
    for i, a in enumerate(poly):
        b = poly[(i + 1) % len(poly)]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        # Inward normal of a clockwise polygon with y pointing down.
        n = (-(b[1] - a[1]) / length, (b[0] - a[0]) / length)
        lines.append((n, n[0] * a[0] + n[1] * a[1] + r))
    points = []
    for i in range(len(lines)):
        (n1, c1), (n2, c2) = lines[i - 1], lines[i]
        det = n1[0] * n2[1] - n1[1] * n2[0]
        points.append(((c1 * n2[1] - c2 * n1[1]) / det,
                       (n1[0] * c2 - n2[0] * c1) / det))
    return points


def rounded_distance(p, core, r):
    """Signed distance from p to the polygon `core` grown by r, which is
    the original polygon with its corners rounded by r."""
    d = min(segment_distance(p, core[i], core[(i + 1) % len(core)])
            for i in range(len(core)))
    inside = all(cross2(core[i], core[(i + 1) % len(core)], p) >= 0
                 for i in range(len(core)))
    return (-d if inside else d) - r


def die_colour(x, y, line, look):
    """The colour at (x, y) of the die on the 16-pixel grid, or None."""
    core = die_colour.core
    d = rounded_distance((x, y), core, die_colour.radius)
    if d > 0:
        return None
    if d > -line:
        return look.outline
    if x <= 13 and y >= 4:
        if y - 4 < line or 13 - x < line:
            return look.edge
        for px, py in DIE_PIPS:
            if (x - px) ** 2 + (y - py) ** 2 <= 1.15 ** 2:
                return look.pip
        return look.front_low if (x - 1) + (y - 4) >= 15.6 else look.front
    if x + y < 17:
        if 17 - x - y < line:
            return look.edge
        return look.top_far if 4 - y > 1.95 else look.top
    return look.side if y - 4 + (x - 13) < 7.8 else look.side_low


die_colour.radius = 0.7
die_colour.core = shrink_polygon(DIE_OUTLINE, die_colour.radius)


def icon_rows(size, look=IVORY_LOOK, samples=4):
    """The icon at size x size as rows of (r, g, b, a)."""
    if size == 16:
        rows, table = small_die(look)
        colours = dict(table)
        return [[(0, 0, 0, 0) if colours[ch] is None else colours[ch] + (255,)
                 for ch in row] for row in rows]
    scale = 16.0 / size
    # Lines stay about a pixel wide on small icons and thicken slowly.
    line = max(1.0, size / 40.0) * scale

    def colour_at(x, y):
        return die_colour(x * scale, y * scale, line, look)
    return [[tuple(int(round(a)) for a in mean)
             + (int(round(255 * coverage)),) if mean is not None
             else (0, 0, 0, 0)
             for coverage, mean in row]
            for row in supersample(size, size, samples, colour_at)]


def save(directory, file_name, array_name, image, least, most):
    """Write `image` (rows, colour table) after checking that its colour
    count lies within the limits the program relies on."""
    rows, table = image
    assert table[0][1] is None, "transparency must come first"
    assert least <= len(table) <= most, \
        "%s has %d colours" % (file_name, len(table))
    write_xpm(directory, file_name, array_name, rows, table)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, os.pardir, "src", "resources")
    out = os.path.normpath(out)
    os.makedirs(out, exist_ok=True)

    save(out, "SmallDie.xpm", "smalldie_xpm", small_die(IVORY_LOOK), 2, 16)
    save(out, "DiePicture.xpm", "diepicture_xpm", small_die(INK_LOOK), 3, 3)
    for size in (32, 16):
        save(out, "DicerIcon%d.xpm" % size, "dicericon%d_xpm" % size,
             program_icon(size), 2, 16)
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in ICON_SIZES:
        write_png(os.path.join(icons, "tessaro-%d.png" % size),
                  icon_rows(size))
    save(out, "AboutPicture.xpm", "aboutpicture_xpm", about_picture(), 65, 65)


if __name__ == "__main__":
    main()
