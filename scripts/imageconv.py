#!/usr/bin/python3
"""Converts image files to and from the host's interchange format.

Image files are read and written with OpenImageIO (EXR, Radiance HDR, TIFF,
PNG, JPEG and whatever else it knows). The interchange is what our host
program reads and writes: a small header and the RGB samples exactly as the
host holds them.

  header (little-endian): b"LVIM", uint32 version (1), uint32 width,
  uint32 height, uint32 depth (8, 16 or 32), uint32 flags (bit 0: a
  selection mask follows the pixels)
  pixels: height rows of width x 3 samples, uint8 / uint16 / float32
  mask (optional): height rows of width bytes, 255 = selected

Sample scales: 8 bits 0..255; 16 bits 0..32768, the host's own range (a
16-bit file's 0..65535 is mapped onto it by rounding, and back); 32 bits
float as stored in the file.

Usage:
  imageconv.py to-host IN OUT.lvim --depth 8|16|32 [--mask MASKFILE]
  imageconv.py from-host IN.lvim OUT [--bits 8|16|32]
  imageconv.py info FILE
"""
import argparse
import struct
import sys

import numpy as np
import OpenImageIO as oiio

MAGIC = b"LVIM"
VERSION = 1
HEADER = struct.Struct("<4sIIIII")
MAX_SIDE = 2_000_000
HOST16_MAX = 32768


def fail(message):
    print(f"imageconv: {message}", file=sys.stderr)
    sys.exit(1)


def read_image(path):
    inp = oiio.ImageInput.open(path)
    if inp is None:
        fail(f"cannot read {path}: {oiio.geterror() or 'not an image file'}")
    spec = inp.spec()
    fmt = spec.format.basetype
    pixels = inp.read_image(oiio.FLOAT if fmt not in (oiio.UINT8, oiio.UINT16) else fmt)
    inp.close()
    if pixels is None:
        fail(f"cannot read the pixels of {path}")
    if spec.width <= 0 or spec.height <= 0:
        fail(f"{path} is an empty image")
    return spec, np.asarray(pixels)


def to_rgb(spec, pixels, path):
    channels = spec.nchannels
    if channels in (3, 4):
        return pixels[:, :, :3]
    if channels == 1:
        return np.repeat(pixels, 3, axis=2)
    fail(f"{path} has {channels} channels; RGB (3 or 4 channels) or grey (1) is needed")


def file_to_host(rgb, depth):
    kind = rgb.dtype
    if depth == 32:
        if kind == np.uint8:
            return rgb.astype(np.float32) / np.float32(255)
        if kind == np.uint16:
            return rgb.astype(np.float32) / np.float32(65535)
        return rgb.astype(np.float32)
    if depth == 16:
        if kind == np.uint16:
            wide = rgb.astype(np.int64)
            return ((wide * HOST16_MAX * 2 + 65535) // (2 * 65535)).astype(np.uint16)
        if kind == np.uint8:
            wide = rgb.astype(np.int64)
            return ((wide * HOST16_MAX * 2 + 255) // (2 * 255)).astype(np.uint16)
        scaled = np.clip(np.nan_to_num(rgb.astype(np.float64)), 0.0, 1.0) * HOST16_MAX
        return np.rint(scaled).astype(np.uint16)
    if kind == np.uint8:
        return rgb.astype(np.uint8)
    if kind == np.uint16:
        wide = rgb.astype(np.int64)
        return ((wide * 255 * 2 + 65535) // (2 * 65535)).astype(np.uint8)
    scaled = np.clip(np.nan_to_num(rgb.astype(np.float64)), 0.0, 1.0) * 255
    return np.rint(scaled).astype(np.uint8)


def host16_to_file16(samples):
    wide = np.minimum(samples.astype(np.int64), HOST16_MAX)
    return ((wide * 65535 * 2 + HOST16_MAX) // (2 * HOST16_MAX)).astype(np.uint16)


def write_host(path, host, depth, mask):
    height, width = host.shape[0], host.shape[1]
    flags = 1 if mask is not None else 0
    with open(path + ".tmp", "wb") as out:
        out.write(HEADER.pack(MAGIC, VERSION, width, height, depth, flags))
        out.write(np.ascontiguousarray(host).astype(host.dtype.newbyteorder("<")).tobytes())
        if mask is not None:
            out.write(np.ascontiguousarray(mask).astype(np.uint8).tobytes())
    import os
    os.replace(path + ".tmp", path)


def read_host(path):
    try:
        data = open(path, "rb").read()
    except OSError as error:
        fail(f"cannot read {path}: {error.strerror}")
    if len(data) < HEADER.size:
        fail(f"{path} is not a host image (too short)")
    magic, version, width, height, depth, flags = HEADER.unpack_from(data)
    if magic != MAGIC or version != VERSION:
        fail(f"{path} is not a host image")
    if depth not in (8, 16, 32) or not (0 < width <= MAX_SIDE and 0 < height <= MAX_SIDE):
        fail(f"{path} has an unsupported size or depth")
    dtype = {8: np.uint8, 16: np.dtype("<u2"), 32: np.dtype("<f4")}[depth]
    count = width * height * 3
    need = HEADER.size + count * np.dtype(dtype).itemsize
    if len(data) < need:
        fail(f"{path} is truncated")
    pixels = np.frombuffer(data, dtype=dtype, count=count, offset=HEADER.size)
    return pixels.reshape(height, width, 3), depth


def write_image(path, pixels, bits):
    height, width = pixels.shape[0], pixels.shape[1]
    fmt = {8: oiio.UINT8, 16: oiio.UINT16, 32: oiio.FLOAT}[bits]
    spec = oiio.ImageSpec(width, height, 3, fmt)
    out = oiio.ImageOutput.create(path)
    if out is None or not out.open(path, spec):
        fail(f"cannot write {path}: {oiio.geterror()}")
    if not out.write_image(np.ascontiguousarray(pixels)):
        fail(f"cannot write {path}: {out.geterror()}")
    out.close()


def host_to_file(pixels, depth, bits):
    if bits == 32:
        if depth == 32:
            return pixels.astype(np.float32)
        full = 255.0 if depth == 8 else float(HOST16_MAX)
        return (pixels.astype(np.float32) / np.float32(full)).astype(np.float32)
    if bits == 16:
        if depth == 16:
            return host16_to_file16(pixels)
        if depth == 8:
            return (pixels.astype(np.uint16) * 257).astype(np.uint16)
        return np.rint(np.clip(np.nan_to_num(pixels.astype(np.float64)), 0, 1) * 65535).astype(np.uint16)
    if depth == 8:
        return pixels.astype(np.uint8)
    if depth == 16:
        wide = np.minimum(pixels.astype(np.int64), HOST16_MAX)
        return ((wide * 255 * 2 + HOST16_MAX) // (2 * HOST16_MAX)).astype(np.uint8)
    return np.rint(np.clip(np.nan_to_num(pixels.astype(np.float64)), 0, 1) * 255).astype(np.uint8)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    to_host = sub.add_parser("to-host")
    to_host.add_argument("input")
    to_host.add_argument("output")
    to_host.add_argument("--depth", type=int, choices=(8, 16, 32), required=True)
    to_host.add_argument("--mask", help="a grey image file: selected where above half")
    from_host = sub.add_parser("from-host")
    from_host.add_argument("input")
    from_host.add_argument("output")
    from_host.add_argument("--bits", type=int, choices=(8, 16, 32))
    info = sub.add_parser("info")
    info.add_argument("input")
    args = parser.parse_args()

    if args.command == "to-host":
        spec, pixels = read_image(args.input)
        rgb = to_rgb(spec, pixels, args.input)
        mask = None
        if args.mask:
            mspec, mpix = read_image(args.mask)
            if (mspec.width, mspec.height) != (spec.width, spec.height):
                fail("the mask must have the size of the image")
            grey = mpix[:, :, 0].astype(np.float64)
            if mpix.dtype == np.uint8:
                grey /= 255.0
            elif mpix.dtype == np.uint16:
                grey /= 65535.0
            mask = np.where(grey > 0.5, 255, 0).astype(np.uint8)
        write_host(args.output, file_to_host(rgb, args.depth), args.depth, mask)
    elif args.command == "from-host":
        pixels, depth = read_host(args.input)
        bits = args.bits or depth
        write_image(args.output, host_to_file(pixels, depth, bits), bits)
    else:
        pixels, depth = read_host(args.input)
        print(f"{pixels.shape[1]} x {pixels.shape[0]}, {depth} bits")


if __name__ == "__main__":
    main()
