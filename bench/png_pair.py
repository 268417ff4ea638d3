#!/usr/bin/env python3
"""Side-by-side crops of two screenshots of the same frame, and how far apart they are.

  bench/png_pair.py BEFORE.png AFTER.png OUT.png [X Y W H [SCALE]]

Writes OUT.png: the region of BEFORE (left) and AFTER (right), each scaled up SCALE times (nearest), so
edges can be compared by eye; prints the mean absolute difference per channel and the share of pixels
that differ by more than 16 in some channel. Plain Python (zlib), 8-bit RGB/RGBA PNGs without interlace.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path + ' is not a PNG'
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and ctype in (2, 6) and interlace == 0, path + ': unsupported PNG'
            bpp = 3 if ctype == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[j:j + 3]) for j in range(0, stride, bpp))
        rows[-1] = list(rows[-1])
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b''.join(b'\x00' + b''.join(r) for r in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def main():
    before, after, out = sys.argv[1:4]
    wa, ha, a = read_png(before)
    wb, hb, b = read_png(after)
    assert (wa, ha) == (wb, hb), 'the two pictures differ in size'
    x, y, cw, ch = (int(v) for v in sys.argv[4:8]) if len(sys.argv) >= 8 else (0, 0, wa, ha)
    scale = int(sys.argv[8]) if len(sys.argv) >= 9 else 1
    total, far, n = 0, 0, 0
    for r in range(ha):
        for c in range(wa):
            d = [abs(p - q) for p, q in zip(a[r][c], b[r][c])]
            total += sum(d)
            far += max(d) > 16
            n += 1
    print('%s vs %s: mean difference %.2f per channel, %.2f%% of pixels differ by more than 16'
          % (before, after, total / (3.0 * n), 100.0 * far / n))
    rows = []
    for r in range(y, y + ch):
        line = []
        for img in (a, b):
            for c in range(x, x + cw):
                line.extend([img[r][c]] * scale)
            line.extend([b'\xff\xff\xff'] * 4)
        rows.extend([line[:-4]] * scale)
    write_png(out, (cw * scale) * 2 + 4, ch * scale, rows)


if __name__ == '__main__':
    main()
