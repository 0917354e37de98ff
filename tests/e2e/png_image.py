"""Reads the program's screenshots: 8-bit RGB or RGBA PNGs, not interlaced."""

import struct
import zlib


class PngImage:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path}: not a PNG")
        pos, idat, header = 8, [], None
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat.append(body)
            elif kind == b"IEND":
                break
        width, height, depth, colour, _, _, interlace = header
        if depth != 8 or colour not in (2, 6) or interlace:
            raise ValueError(f"{path}: unsupported PNG layout {depth}/{colour}/{interlace}")
        self.width, self.height = width, height
        self.channels = 4 if colour == 6 else 3
        self.rows = self._unfilter(zlib.decompress(b"".join(idat)))

    def _unfilter(self, raw):
        n, stride = self.channels, self.width * self.channels
        rows, previous, pos = [], bytearray(stride), 0
        for _ in range(self.height):
            kind = raw[pos]
            line = bytearray(raw[pos + 1:pos + 1 + stride])
            pos += 1 + stride
            for i in range(stride):
                left = line[i - n] if i >= n else 0
                up = previous[i]
                corner = previous[i - n] if i >= n else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 2:
                    line[i] = (line[i] + up) & 255
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                    line[i] = (line[i] + predictor) & 255
            rows.append(line)
            previous = line
        return rows

    def pixel(self, x, y):
        row, at = self.rows[int(y)], int(x) * self.channels
        return row[at], row[at + 1], row[at + 2]

    def difference(self, other, box=None, step=4):
        """Mean absolute difference per channel (0 to 255) over box, sampled every step pixels."""
        x0, y0, w, h = box if box else (0, 0, self.width, self.height)
        x0, y0 = int(x0), int(y0)
        total, count = 0, 0
        for y in range(y0, min(y0 + int(h), self.height, other.height), step):
            for x in range(x0, min(x0 + int(w), self.width, other.width), step):
                a, b = self.pixel(x, y), other.pixel(x, y)
                total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
                count += 3
        return total / count if count else 0.0

    def glyph_blocks(self, box, test):
        """Runs of neighbouring columns inside box that hold passing pixels, left to right, each as
        (left, right, top, bottom): on a line of text, roughly one per glyph."""
        x0, y0, w, h = (int(round(v)) for v in box)
        blocks = []
        for x in range(max(x0, 0), min(x0 + w, self.width)):
            ys = [y for y in range(max(y0, 0), min(y0 + h, self.height)) if test(self.pixel(x, y))]
            if not ys:
                continue
            if blocks and blocks[-1][1] == x - 1:
                left, _, top, bottom = blocks[-1]
                blocks[-1] = (left, x, min(top, ys[0]), max(bottom, ys[-1]))
            else:
                blocks.append((x, x, ys[0], ys[-1]))
        return blocks
