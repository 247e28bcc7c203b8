#!/usr/bin/env python3
"""Builds the save file fixtures in tests/data/saves, independently of the
game's code.

A save is a binary resource file ("pvk", "vunsave", version 1.1) whose data
is a chunk tree: each chunk is a header of four little-endian uint32 (id,
size of everything after the header, number of sub-chunks, CRC-32 of its own
data), then its sub-chunks, then its data. Chunk ids are four letters, the
first in the most significant byte.

Also writes names.txt: for each profile name (hex) the save file name (hex)
that the 7-bit file-name alphabet gives.

Usage: make_saves.py OUTDIR
"""
import os
import struct
import sys
import zlib


def cid(text):
    return struct.unpack('>I', text.encode())[0]


def chunk(ident, data=b'', children=()):
    body = b''.join(children) + data
    return struct.pack('<IIII', ident, len(body), len(children), zlib.crc32(data)) + body


def header_crc(pieces):
    crc = zlib.crc32(pieces[0])
    for piece in pieces[1:]:
        crc = zlib.crc32(piece, crc ^ 0xFFFFFFFF)
    return crc


def resource_file(data):
    signature = b'ZKB'
    fmt = b'pvk'.ljust(4, b'\0')
    kind = b'vunsave'.ljust(32, b'\0')
    fields = [struct.pack('<I', value) for value in ((1 << 16) | 1, 0, len(data), zlib.crc32(data))]
    crc = header_crc([signature, fmt, kind] + fields)
    return signature + fmt + kind + b''.join(fields) + struct.pack('<I', crc) + data


def save(name, time_value, records, achievements, fx, music, full_screen, stat):
    levels = [chunk(r[0], struct.pack('<BHHHIIIIQ', *r[1:])) for r in records]
    root = chunk(cid('Root'), children=[
        chunk(cid('NAME'), name + b'\0'),
        chunk(cid('TIMP'), struct.pack('<I', time_value)),
        chunk(cid('LVLS'), children=levels),
        chunk(cid('ACHU'), children=[chunk(a) for a in achievements]),
        chunk(cid('OPTN'), struct.pack('<ffB', fx, music, full_screen)),
        chunk(cid('STAT'), stat),
    ])
    return resource_file(root)


# Level id, best score, play, won, lost, killed, cogs collected, decayed, spent, time played.
RECORDS = [
    (0x11223344, 9, 5, 3, 2, 120, 900, 40, 850, 123456789012),
    (0xA1B2C3D4, 0, 1, 0, 1, 7, 50, 3, 20, 5000000),
]
ACHIEVEMENTS = [0xDEADBEEF, 0x01020304]
# Time value, zapping time, cows lost, cows kept, built, scrapped, flight, run,
# walk distances, towers overclocked, zapper breaks, pauses, best bomb kills,
# play time.
STAT12 = struct.pack('<IQIIIIQQQHHI', 7, 4000000004, 66, 55, 22, 33, 3000000003, 2000000002, 1000000001, 11, 44, 77)
STAT14 = STAT12 + struct.pack('<IQ', 88, 987654321098)

ALPHABET = bytes([c for c in range(0x21, 0xFF) if c not in b'"%*./:<>?\\|'])[:128]


def encode(name):
    bits = ''.join(format(b, '08b') for b in name)
    bits += '0' * (-len(bits) % 7)
    return bytes(ALPHABET[int(bits[i:i + 7], 2)] for i in range(0, len(bits), 7)) + b'.pvkvunsave'


NAMES = [b'A', b'Ann', b'Zed 42', b'1234567', b'12345678', b'abcdefghijklmn', b'\xc3\xa9t\xc3\xa9',
         b'\x80\xff\x7f', b'../x', b'a/b', b'C:\\x', b'.', b'~', b'x' * 213]


def main():
    out = sys.argv[1]
    with open(os.path.join(out, 'Golden.pvkvunsave'), 'wb') as handle:
        handle.write(save(b'Ann', 7, RECORDS, ACHIEVEMENTS, 0.75, 0.25, 0, STAT14))
    with open(os.path.join(out, 'Legacy.pvkvunsave'), 'wb') as handle:
        handle.write(save(b'Old', 7, RECORDS[:1], [], 0.5, 0.5, 1, STAT12))
    with open(os.path.join(out, 'names.txt'), 'w') as handle:
        for name in NAMES:
            handle.write(name.hex() + ' ' + encode(name).hex() + '\n')


if __name__ == '__main__':
    main()
