#!/usr/bin/env python3
"""A bitmap reader of the tests' own, apart from the game's bitmap code, for checking the
screenshots the game writes.

  bmp_pixels.py FILE [--size WxH] x y [x y ...]   prints each point's "r g b", one a line
  bmp_pixels.py FILE [--size WxH] --ppm OUT       writes the whole picture as a binary PPM
                                                  (rows top-down, RGB)

Only 24-bit uncompressed BMPs are read; any other file, or one of another size than --size,
exits with status 1 and says why.
"""
import struct
import sys


def fail(why):
    sys.exit(f"bmp_pixels: {why}")


def read(path):
    data = open(path, "rb").read()
    if len(data) < 54 or data[:2] != b"BM":
        fail(f"{path} is not a BMP")
    offset, = struct.unpack_from("<I", data, 10)
    _, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if planes != 1 or bits != 24 or compression != 0:
        fail(f"{path} is not a 24-bit uncompressed BMP ({bits} bits, compression {compression})")
    rows = abs(height)
    stride = (width * 3 + 3) & ~3
    if width <= 0 or len(data) < offset + stride * rows:
        fail(f"{path} is shorter than its {width}x{rows} pixels")

    def row_rgb(y):
        """Row y from the top, as RGB bytes."""
        start = offset + stride * ((rows - 1 - y) if height > 0 else y)
        bgr = data[start:start + width * 3]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        return rgb

    return width, rows, row_rgb


def main(args):
    if not args:
        fail("usage: bmp_pixels.py FILE [--size WxH] (--ppm OUT | x y ...)")
    width, height, row_rgb = read(args[0])
    args = args[1:]
    if args[:1] == ["--size"]:
        if f"{width}x{height}" != args[1]:
            fail(f"the picture is {width}x{height}, not {args[1]}")
        args = args[2:]
    if args[:1] == ["--ppm"]:
        out = bytearray(b"P6\n%d %d\n255\n" % (width, height))
        for y in range(height):
            out += row_rgb(y)
        open(args[1], "wb").write(out)
        return
    if len(args) % 2:
        fail("points come in pairs")
    points = list(map(int, args))
    for x, y in zip(points[0::2], points[1::2]):
        if not (0 <= x < width and 0 <= y < height):
            fail(f"({x}, {y}) lies outside the {width}x{height} picture")
        print(*row_rgb(y)[x * 3:x * 3 + 3])


if __name__ == "__main__":
    main(sys.argv[1:])
