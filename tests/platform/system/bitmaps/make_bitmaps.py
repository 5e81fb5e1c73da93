#!/usr/bin/python3
"""Writes the run-length encoded bitmaps the bitmap tests read, each beside the same picture
stored uncompressed as 24 bits (NAME.plain.bmp), from two tools other than ours:

- im_*.bmp: 8-bit pictures ImageMagick compresses itself (it writes run-length codes
  whenever it writes an 8-bit palette BMP): runs, runs longer than 255 split, literal runs of
  odd and even lengths, row ends. Their plain twins are Pillow's reading of them, which must
  match ImageMagick's own uncompressed copy pixel by pixel.
- rle8_*.bmp, rle4_*.bmp: streams spelled out here, code by code, for what neither tool
  writes: moves (delta codes), rows ended early, the picture ended early, literal runs of odd
  lengths with their padding, 4-bit runs of odd lengths. Their plain twins are the reading of
  each tool that reads all their codes right, and both must agree where both do: Debian 12's
  Pillow reads two bytes too many after a move and drops the last pixel of an odd 4-bit
  literal run. (Both refuse an 8-bit stream that ends the picture before its last pixel, so
  the end-of-picture code before the top row is here in a 4-bit file only.)

Skipped pixels take palette entry 0, which is no colour the codes draw, so a decoder that
fills them otherwise shows. Run from this folder with Debian's imagemagick and python3-pil
installed: /usr/bin/python3 make_bitmaps.py. The output is the same on every run.
"""
import os
import random
import struct
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))


def pixels(image):
    return list(image.convert("RGB").getdata())


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def im_pixels(path):
    """ImageMagick's reading of a file, as RGB triples."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.ppm")
        convert(path, "-depth", "8", out)
        return pixels(Image.open(out))


def pillow_pixels(path):
    with Image.open(path) as read:
        return pixels(read)


def write_plain(name, rgb, size):
    image = Image.new("RGB", size)
    image.putdata(rgb)
    image.save(os.path.join(HERE, name + ".plain.bmp"))


def check(what, got, expected):
    if got != expected:
        sys.exit(f"make_bitmaps: {what} differs")


# ---- Pictures ImageMagick compresses ----

def noisy_picture():
    """37 x 23 in 40 colours: flat areas for runs, a noisy band for literal runs."""
    rng = random.Random(47)
    image = Image.new("P", (37, 23), 0)
    image.putpalette([v for i in range(40) for v in (i * 6, 255 - i * 5, (i * 37) % 256)])
    draw = ImageDraw.Draw(image)
    draw.rectangle([3, 2, 20, 9], fill=7)
    draw.line([0, 22, 36, 0], fill=12)
    for y in range(12, 18):
        for x in range(37):
            image.putpixel((x, y), rng.randrange(40))
    for x in range(0, 37, 3):
        image.putpixel((x, 20), 30 + x % 7)
    return image


def long_runs_picture():
    """301 x 4 in three colours: runs that no one count can hold."""
    image = Image.new("P", (301, 4), 1)
    image.putpalette([250, 0, 0, 0, 0, 200, 10, 220, 10])
    draw = ImageDraw.Draw(image)
    draw.rectangle([40, 1, 299, 2], fill=2)
    image.putpixel((300, 3), 0)
    return image


def imagemagick_files():
    sources = {"im_rle8": (noisy_picture(), "BMP3"), "im_rle8_v5": (noisy_picture(), "BMP"),
               "im_rle8_long": (long_runs_picture(), "BMP3")}
    with tempfile.TemporaryDirectory() as tmp:
        for name, (image, coder) in sources.items():
            png = os.path.join(tmp, name + ".png")
            image.save(png)
            rle = os.path.join(HERE, name + ".bmp")
            convert(png, "-compress", "RLE", f"{coder}:{rle}")
            plain = os.path.join(tmp, name + ".plain.bmp")
            convert(png, "-compress", "None", f"BMP3:{plain}")
            with Image.open(rle) as read:
                check(name + ": not run-length encoded", read.info.get("compression"), 1)
                got = pixels(read)
            check(name + ": Pillow's reading and ImageMagick's plain copy", got, pixels(Image.open(plain)))
            check(name + ": the source", got, pixels(image))
            write_plain(name, got, image.size)


# ---- Streams spelled out ----

def run(count, value):
    return bytes([count, value])


def literal(values, four_bits):
    """A literal run: the escape, the pixels packed, padded to a 16-bit word."""
    if four_bits:
        packed = bytes((values[i] << 4) | (values[i + 1] if i + 1 < len(values) else 0)
                       for i in range(0, len(values), 2))
    else:
        packed = bytes(values)
    if len(packed) % 2:
        packed += b"\0"
    return bytes([0, len(values)]) + packed


END_OF_ROW = bytes([0, 0])
END_OF_PICTURE = bytes([0, 1])


def move(right, up):
    return bytes([0, 2, right, up])


def bmp(width, height, bit_count, compression, palette, stream):
    offset = 14 + 40 + 4 * len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(stream), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, compression, len(stream), 2835, 2835,
                       len(palette), 0)
    entries = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + info + entries + stream


PALETTE = [(0x20, 0x40, 0x60), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 0, 255),
           (0, 255, 255), (255, 255, 255), (0, 0, 0), (128, 0, 0), (0, 128, 0), (0, 0, 128),
           (128, 128, 0), (128, 0, 128), (0, 128, 128), (128, 128, 128)]


def rle8_codes():
    """9 x 6: the codes of the 8-bit stream, rows from the bottom."""
    stream = b"".join([
        run(3, 1), literal([2, 3, 4, 5, 6], False), run(1, 7), END_OF_ROW,  # odd literal, padded
        run(2, 8), END_OF_ROW,                                              # the row ended early
        run(2, 9), move(3, 1), run(4, 10), END_OF_ROW,                      # a move up a row
        literal([11, 12, 13], False), literal([14, 15, 1, 2], False), run(2, 3), END_OF_ROW,
        move(4, 0), run(5, 4), END_OF_ROW,                                  # a move along the row
        END_OF_PICTURE,
    ])
    return bmp(9, 6, 8, 1, PALETTE, stream), [im_pixels]


def rle4_codes():
    """11 x 5: the codes of the 4-bit stream, with runs and literal runs of odd lengths."""
    stream = b"".join([
        run(5, 0x12), literal([3, 4, 5], True), run(3, 0x67), END_OF_ROW,       # 5 + 3 + 3
        literal([8, 9, 10, 11, 12], True), run(3, 0xDE), END_OF_ROW,           # 5 + 3, the row ended early
        run(1, 0xF1), move(2, 1), literal([2, 3, 4, 5], True), run(4, 0x67), END_OF_ROW,
        literal([7, 8, 9, 10, 11, 12, 13], True), run(4, 0xEF), END_OF_PICTURE,  # 7 + 4
    ])
    return bmp(11, 5, 4, 2, PALETTE, stream), [im_pixels]


def rle4_runs():
    """13 x 3: 4-bit runs and even literal runs only, which Pillow reads too."""
    stream = b"".join([
        run(13, 0x1F), END_OF_ROW,
        literal([2, 3, 4, 5], True), run(9, 0x99), END_OF_ROW,
        run(4, 0xAB), literal([12, 13, 14, 15, 1, 2], True), run(3, 0x34), END_OF_ROW,
        END_OF_PICTURE,
    ])
    return bmp(13, 3, 4, 2, PALETTE, stream), [im_pixels, pillow_pixels]


def spelled_out_files():
    files = {"rle8_codes": rle8_codes, "rle4_codes": rle4_codes, "rle4_runs": rle4_runs}
    for name, make in files.items():
        data, readers = make()
        path = os.path.join(HERE, name + ".bmp")
        with open(path, "wb") as f:
            f.write(data)
        expected = readers[0](path)
        for reader in readers[1:]:
            check(name + ": the two tools' readings", reader(path), expected)
        with Image.open(path) as read:
            write_plain(name, expected, read.size)


if __name__ == "__main__":
    imagemagick_files()
    spelled_out_files()
