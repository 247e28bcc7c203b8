#!/usr/bin/env python3
"""Builds a master file for test fixtures, independently of the engine's code.

Usage: make_masterfile.py ROOT MASTERFILE FILE...

Paths are relative to ROOT and written as the engine names files (backslashes,
letter case kept); the path CRC is zlib.crc32 of that text. The data CRC of a
file that starts with a text or binary resource header is the CRC-32 of the
data after the header; of any other file, the CRC-32 of the whole file. The
master file is a binary resource file ("pvk", "masterfile", version 1.1) whose
data is the chunk tree Root > CRCS with the 8-byte entries.
"""
import os
import struct
import sys
import zlib


def engine_path(path):
    return path.replace('/', '\\')


def data_part(content):
    if content[:3].upper() == b'ZKA':
        # Eight lines ended by LF (CR dropped).
        offset = 0
        for _ in range(8):
            offset = content.index(b'\n', offset) + 1
        return content[offset:]
    if content[:3].upper() == b'ZKB':
        return content[59:]
    return content


def header_crc(pieces):
    crc = zlib.crc32(pieces[0])
    for piece in pieces[1:]:
        # Each piece starts from the finished CRC of the pieces before it.
        crc = zlib.crc32(piece, crc ^ 0xFFFFFFFF)
    return crc


def main():
    root, master, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    entries = b''
    for path in files:
        with open(os.path.join(root, path), 'rb') as handle:
            content = handle.read()
        entries += struct.pack('<II', zlib.crc32(engine_path(path).encode()), zlib.crc32(data_part(content)))
    crcs = struct.pack('<IIII', 0x43524353, len(entries), 0, zlib.crc32(entries)) + entries
    data = struct.pack('<IIII', 0x526F6F74, len(crcs), 1, 0) + crcs

    signature = b'ZKB'
    fmt = b'pvk'.ljust(4, b'\0')
    kind = b'masterfile'.ljust(32, b'\0')
    fields = [struct.pack('<I', value) for value in ((1 << 16) | 1, 0, len(data), zlib.crc32(data))]
    crc = header_crc([signature, fmt, kind] + fields)
    with open(os.path.join(root, master), 'wb') as handle:
        handle.write(signature + fmt + kind + b''.join(fields) + struct.pack('<I', crc) + data)


if __name__ == '__main__':
    main()
