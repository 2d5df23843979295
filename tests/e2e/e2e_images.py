"""PNG and PPM reading and writing with the standard library only, and the
pixel statistics the user path checks exported images with."""

import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Image:
    """8-bit RGB pixels, row after row."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def crop(self, left, top, width, height):
        rows = bytearray()
        for y in range(top, top + height):
            start = (y * self.width + left) * 3
            rows += self.rgb[start:start + width * 3]
        return Image(width, height, bytes(rows))


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(image):
    raw = bytearray()
    stride = image.width * 3
    for y in range(image.height):
        raw.append(0)
        raw += image.rgb[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    return (PNG_SIGNATURE + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + _chunk(b"IEND", b""))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """Decodes 8-bit grey, RGB, palette, grey+alpha and RGBA PNGs without
    interlacing; alpha is composited over white."""
    if data[:8] != PNG_SIGNATURE:
        raise ValueError("not a PNG (signature is %r)" % data[:8])
    pos = 8
    idat = bytearray()
    palette = None
    width = height = depth = colour = interlace = None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace != 0:
        raise ValueError("unsupported PNG: depth %s, interlace %s" % (depth, interlace))
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(bytes(idat))
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + _paeth(left, up, corner)) & 0xFF
        rows.append(line)
        previous = line
    rgb = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if colour == 0:
                r = g = b = px[0]
                a = 255
            elif colour == 4:
                r = g = b = px[0]
                a = px[1]
            elif colour == 3:
                r, g, b = palette[px[0] * 3:px[0] * 3 + 3]
                a = 255
            else:
                r, g, b = px[0], px[1], px[2]
                a = px[3] if colour == 6 else 255
            if a != 255:
                r = (r * a + 255 * (255 - a)) // 255
                g = (g * a + 255 * (255 - a)) // 255
                b = (b * a + 255 * (255 - a)) // 255
            rgb += bytes((r, g, b))
    return Image(width, height, bytes(rgb))


def decode_ppm(data):
    """Binary PPM (P6, maxval 255), as ImageMagick writes screen grabs."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("unsupported PPM header %r" % fields)
    width, height = int(fields[1]), int(fields[2])
    pos += 1
    return Image(width, height, bytes(data[pos:pos + width * height * 3]))


def close_to(colour, target, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def bounding_box(image, target, tolerance, region=None):
    """The smallest (left, top, right, bottom) holding every pixel within
    `tolerance` of `target`, or None."""
    left, top, width, height = region or (0, 0, image.width, image.height)
    xs, ys = [], []
    for y in range(top, top + height):
        for x in range(left, left + width):
            if close_to(image.pixel(x, y), target, tolerance):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def count_near(image, target, tolerance, region):
    left, top, width, height = region
    return sum(1 for y in range(top, top + height) for x in range(left, left + width)
               if close_to(image.pixel(x, y), target, tolerance))


def local_variance(image, region, window=4):
    """Mean over `window`-sized tiles of the luminance variance inside each
    tile: high on a fine checkerboard, near zero once it is blurred."""
    left, top, width, height = region
    total = 0.0
    tiles = 0
    for ty in range(top, top + height - window + 1, window):
        for tx in range(left, left + width - window + 1, window):
            values = []
            for y in range(ty, ty + window):
                for x in range(tx, tx + window):
                    r, g, b = image.pixel(x, y)
                    values.append(0.299 * r + 0.587 * g + 0.114 * b)
            mean = sum(values) / len(values)
            total += sum((v - mean) ** 2 for v in values) / len(values)
            tiles += 1
    return total / max(tiles, 1)
