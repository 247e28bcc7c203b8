"""Cross-checks the engine's SWF parser (through swf_dump) against yaswfp.

usage: swf_crosscheck.py SET FIXTURE_GEN DUMP WORKDIR
  SET fixtures: the files of swf_fixture_gen, as its manifest says;
  SET ffmpeg:   files from ffmpeg's swf muxer (mjpeg and flv1 video);
  SET haxe:     a compressed file from haxe that embeds an RGB PNG.
Exits 0 when everything agrees, 1 on a difference, 77 when the tool that
writes the files is missing.

yaswfp is read as an independent reader, with its known quirks worked round:
it reads RECT, MATRIX and CXFORM values unsigned (sign-extended here), stops
at the first top-level End, keeps DefineBitsLossless2, DefineBitsJPEG3 and
SymbolClass as raw payload (decoded here), and keeps no offsets or lengths
(recorded here around its reads of tag headers).
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

import yaswfp.swfparser as swfparser

CODES = {name: code for code, name in swfparser.TAG_NAMES.items()}
FAILURES = []


def fail(text):
    FAILURES.append(text)
    print("DIFF: " + text)


def check(cond, text):
    if not cond:
        fail(text)
    return cond


def signed(value, bits):
    if bits and value & (1 << (bits - 1)):
        return value - (1 << bits)
    return value


def close(a, b):
    return abs(a - b) <= 1e-6 * max(1.0, abs(b))


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


# --- yaswfp, with the tag headers it reads recorded -------------------------

class Recorder:
    def __init__(self):
        self.headers = []

    def install(self):
        orig16, orig32 = swfparser.unpack_ui16, swfparser.unpack_ui32
        rec = self

        def depth():
            n, frame = 0, sys._getframe(2)
            while frame:
                if frame.f_code.co_name == "_process_tags":
                    n += 1
                frame = frame.f_back
            return n

        def ui16(src):
            pos = src.tell()
            value = orig16(src)
            if sys._getframe(1).f_code.co_name == "_process_tags":
                rec.headers.append({"offset": pos, "code": value >> 6, "length": value & 0x3F,
                                    "depth": depth()})
            return value

        def ui32(src):
            value = orig32(src)
            if sys._getframe(1).f_code.co_name == "_process_tags":
                rec.headers[-1]["length"] = value
            return value

        # RECT values come back unsigned and without their bit count: take the
        # count from the record's first byte, before yaswfp reads it.
        orig_rect = swfparser.SWFParser._get_struct_rect

        def rect(parser):
            pos = parser._src.tell()
            nbits = parser._src.read(1)[0] >> 3
            parser._src.seek(pos)
            return RectValues(orig_rect(parser), nbits)

        swfparser.unpack_ui16, swfparser.unpack_ui32 = ui16, ui32
        swfparser.SWFParser._get_struct_rect = rect

        def restore():
            swfparser.unpack_ui16, swfparser.unpack_ui32 = orig16, orig32
            swfparser.SWFParser._get_struct_rect = orig_rect
        self.restore = restore


class RectValues(tuple):
    def __new__(cls, values, nbits):
        obj = super().__new__(cls, values)
        obj.nbits = nbits
        return obj


def yaswfp_read(path):
    """(header, flat list of (header record, tag object or None for End, sprite), error)."""
    rec = Recorder()
    rec.install()
    try:
        with open(path, "rb") as fh:
            parser = swfparser.SWFParser(fh)
    except Exception as exc:  # malformed on purpose, or a tool we do not agree with
        return None, None, "%s: %s" % (type(exc).__name__, exc)
    finally:
        rec.restore()

    flat = []

    def walk(tags, sprite):
        for tag in tags:
            flat.append((tag, sprite))
            if tag.name == "DefineSprite" and type(tag).__name__ not in ("UnknownObject", "FailingObject"):
                walk(tag.ControlTags, tag.CharacterID)
                flat.append((None, tag.CharacterID))  # the sprite's End
    walk(parser.tags, -1)
    flat.append((None, -1))  # the top-level End, where yaswfp stops
    if len(flat) != len(rec.headers):
        return parser.header, None, "recorded %d headers for %d tags" % (len(rec.headers), len(flat))
    if parser.header.Signature.startswith("C"):
        # yaswfp reads the inflated data from its start; our positions count the 8 header bytes.
        for header in rec.headers:
            header["offset"] += 8
    return parser.header, [(h, t, s) for h, (t, s) in zip(rec.headers, flat)], None


def tag_code(tag):
    if tag is None:
        return 0
    if tag.name.startswith("UnspecifiedObject(tag="):
        return int(tag.name[len("UnspecifiedObject(tag="):-1])
    return CODES[tag.name]


def kind(tag):
    return type(tag).__name__


# --- our parser --------------------------------------------------------------

def dump(dump_exe, path):
    out = subprocess.run([dump_exe, path], check=True, capture_output=True).stdout
    data = json.loads(out)
    if data["failure"] is not None:
        data["failure"] = bytes.fromhex(data["failure"]).decode("latin-1")
    data["warnings"] = [bytes.fromhex(w).decode("latin-1") for w in data["warnings"]]
    return data


def unhex(text):
    return bytes.fromhex(text)


# --- comparisons ---------------------------------------------------------------

def compare_header(name, yh, ours):
    oh = ours["header"]
    check(unhex(oh["signature"]).decode() == yh.Signature, "%s: signature" % name)
    check(oh["version"] == yh.Version, "%s: version" % name)
    check(oh["file_length"] == yh.FileLength, "%s: FileLength %s / %s" % (name, oh["file_length"], yh.FileLength))
    rate = (yh.FrameRate & 0xFF) / 256 + (yh.FrameRate >> 8)
    check(close(oh["frame_rate"], rate), "%s: FrameRate %s / %s" % (name, oh["frame_rate"], rate))
    check(oh["frame_count"] == yh.FrameCount, "%s: FrameCount" % name)
    xmin, xmax, ymin, ymax = [v / 20 for v in rect_values(yh.FrameSize)]
    check(all(close(a, b) for a, b in zip(oh["frame_size"], [xmin, ymin, xmax, ymax])), "%s: FrameSize" % name)


def rect_values(rect):
    return [signed(v, rect.nbits) if rect.nbits else 0 for v in rect]


def compare_matrix(name, ym, om):
    check(bool(ym.HasScale) == om["has_scale"], name + ": HasScale")
    check(bool(ym.HasRotate) == om["has_rotate"], name + ": HasRotate")
    if ym.HasScale:
        sx = signed(ym.ScaleX, ym.NScaleBits) / 65536
        sy = signed(ym.ScaleY, ym.NScaleBits) / 65536
        check(close(om["scale"][0], sx) and close(om["scale"][1], sy), name + ": scale %s / %s" % (om["scale"], (sx, sy)))
    if ym.HasRotate:
        r0 = signed(ym.RotateSkew0, ym.NRotateBits) / 65536
        r1 = signed(ym.RotateSkew1, ym.NRotateBits) / 65536
        check(close(om["rotate"][0], r0) and close(om["rotate"][1], r1), name + ": rotate")
    n = ym.NTranslateBits
    tx = signed(ym.TranslateX, n) / 20 if n else 0
    ty = signed(ym.TranslateY, n) / 20 if n else 0
    check(close(om["translate"][0], tx) and close(om["translate"][1], ty),
          name + ": translate %s / %s" % (om["translate"], (tx, ty)))


def compare_place(name, yt, ot):
    p = ot["place"]
    flags = [yt.PlaceFlagHasClipActions, yt.PlaceFlagHasClipDepth, yt.PlaceFlagHasName, yt.PlaceFlagHasRatio,
             yt.PlaceFlagHasColorTransform, yt.PlaceFlagHasMatrix, yt.PlaceFlagHasCharacter, yt.PlaceFlagMove]
    check([bool(f) for f in flags] == p["flags"], name + ": PlaceObject2 flags")
    check(p["depth"] == yt.Depth, name + ": Depth")
    if yt.PlaceFlagHasCharacter:
        check(p["id"] == yt.CharacterId, name + ": CharacterId")
    if yt.PlaceFlagHasMatrix:
        compare_matrix(name, yt.Matrix, p["matrix"])
    if yt.PlaceFlagHasColorTransform:
        cx = yt.ColorTransform
        if cx.HasMultTerms:
            mult = [signed(getattr(cx, c + "MultTerm"), cx.NBits) / 256 for c in ("Red", "Green", "Blue", "Alpha")]
            check(all(close(a, b) for a, b in zip(p["mult"], mult)), name + ": mult terms")
        if cx.HasAddTerms:
            add = [signed(getattr(cx, c + "AddTerm"), cx.NBits) / 256 for c in ("Red", "Green", "Blue", "Alpha")]
            check(all(close(a, b) for a, b in zip(p["add"], add)), name + ": add terms")
    if yt.PlaceFlagHasRatio:
        check(p["ratio"] == yt.Ratio, name + ": Ratio")
    if yt.PlaceFlagHasName:
        check(unhex(p["name"]) == yt.Name.encode("utf-8"), name + ": Name")
    if yt.PlaceFlagHasClipDepth:
        check(p["clip_depth"] == yt.ClipDepth, name + ": ClipDepth")


def compare_shape(name, yt, ot):
    check(ot["id"] == yt.ShapeId, name + ": ShapeId")
    xmin, xmax, ymin, ymax = [v / 20 for v in rect_values(yt.ShapeBounds)]
    check(all(close(a, b) for a, b in zip(ot["bounds"], [xmin, ymin, xmax, ymax])), name + ": ShapeBounds")
    # Our shape keeps the fill styles in force at its end: new styles replace them.
    fills = yt.Shapes.FillStyles.FillStyles
    for record in yt.Shapes.ShapeRecords:
        if record.name == "StyleChangeRecord" and record.StateNewStyles:
            fills = record.FillStyles.FillStyles
    check(len(fills) == len(ot["fills"]), name + ": fill style count")
    for yf, of in zip(fills, ot["fills"]):
        check(yf.FillStyleType == of["type"], name + ": FillStyleType")
        if hasattr(yf, "BitmapId"):
            check(yf.BitmapId == of["bitmap_id"], name + ": BitmapId")
            compare_matrix(name + " bitmap matrix", yf.BitmapMatrix, of["bitmap_matrix"])
        if yf.FillStyleType == 0:
            check(list(yf.Color) == of["rgb"], name + ": solid colour")
    records = yt.Shapes.ShapeRecords
    check(len(records) == len(ot["records"]), name + ": shape record count %d / %d" % (len(ot["records"]), len(records)))
    for yr, orr in zip(records, ot["records"]):
        if yr.name == "StyleChangeRecord":
            if not check(orr["kind"] == "style", name + ": record kind"):
                continue
            check(bool(yr.StateMoveTo) == orr["move_to"], name + ": StateMoveTo")
            if yr.StateMoveTo:
                check(close(orr["move"][0], yr.MoveDeltaX / 20) and close(orr["move"][1], yr.MoveDeltaY / 20),
                      name + ": move-to")
            for attr, key in (("FillStyle0", "fill0"), ("FillStyle1", "fill1"), ("LineStyle", "line")):
                check((getattr(yr, attr) if getattr(yr, "State" + attr) else None) == orr[key], name + ": " + attr)
            check(bool(yr.StateNewStyles) == orr["new_styles"], name + ": StateNewStyles")
        elif yr.name == "StraightEdgeRecord":
            if not check(orr["kind"] == "straight", name + ": record kind"):
                continue
            dx = getattr(yr, "DeltaX", 0) / 20
            dy = getattr(yr, "DeltaY", 0) / 20
            check(close(orr["delta"][0], dx) and close(orr["delta"][1], dy), name + ": straight edge")
        else:
            if not check(orr["kind"] == "curved", name + ": record kind"):
                continue
            check(orr["control"] == [yr.ControlDeltaX, yr.ControlDeltaY] and
                  orr["anchor"] == [yr.AnchorDeltaX, yr.AnchorDeltaY], name + ": curved edge")


def unpremultiply(pixels):
    out = bytearray(pixels)
    for i in range(0, len(out) - 3, 4):
        a = out[i]
        if a == 0:
            continue
        factor = f32(255.0 / a)
        for j in (1, 2, 3):
            out[i + j] = min(255, int(f32(f32(out[i + j] * factor) + 0.5)))
    return bytes(out)


def compare_bitmap(name, payload, ot):
    cid, fmt, w, h = struct.unpack_from("<HBHH", payload)
    check((ot["id"], ot["format"], ot["width"], ot["height"]) == (cid, fmt, w, h), name + ": bitmap fields")
    try:
        plain = zlib.decompressobj().decompress(payload[7:])
    except zlib.error:
        plain = b""
    ours = unhex(ot["pixels"])
    if 1 <= w <= 1024 and 1 <= h <= 1024 and len(plain) == w * h * 4:
        check(ours == unpremultiply(plain), name + ": inflated pixels")
    else:
        check(ours == b"", name + ": pixels of a bitmap that does not inflate to its size")


def decode_symbols(payload):
    count, = struct.unpack_from("<H", payload)
    pos, symbols = 2, {}
    for _ in range(count):
        cid, = struct.unpack_from("<H", payload, pos)
        end = payload.index(b"\0", pos + 2)
        symbols[cid] = payload[pos + 2:end]
        pos = end + 1
    return symbols


def compare_file(name, path, dump_exe, expect="ok"):
    ours = dump(dump_exe, path)
    yh, flat, error = yaswfp_read(path)
    if expect != "ok":
        check(ours["failure"] is not None and expect in ours["failure"],
              "%s: our parser should fail with '%s', got %r" % (name, expect, ours["failure"]))
        differs = error is not None or any(kind(t) == "FailingObject" for _, t, _ in flat or []) or \
            len(flat or []) != len(ours["tags"])
        check(differs, "%s: yaswfp should not read a file malformed on purpose" % name)
        return ours
    check(ours["failure"] is None, "%s: our parser failed: %r" % (name, ours["failure"]))
    if error is not None:
        fail("%s: yaswfp: %s" % (name, error))
        return ours
    compare_header(name, yh, ours)
    check(len(ours["tags"]) == len(flat), "%s: %d tags / yaswfp %d" % (name, len(ours["tags"]), len(flat)))
    for i, ((rec, yt, sprite), ot) in enumerate(zip(flat, ours["tags"])):
        where = "%s: tag %d (code %d at %d)" % (name, i, rec["code"], rec["offset"])
        check((ot["offset"], ot["code"], ot["length"]) == (rec["offset"], rec["code"], rec["length"]),
              "%s: offset/code/length %s / %s" % (where, (ot["offset"], ot["code"], ot["length"]),
                                                  (rec["offset"], rec["code"], rec["length"])))
        check(tag_code(yt) == rec["code"], where + ": yaswfp's tag and its header disagree")
        check(ot["sprite"] == sprite, "%s: timeline %s / %s" % (where, ot["sprite"], sprite))
        if yt is None:
            continue
        payload = getattr(yt, "raw_payload", None)
        if kind(yt) == "FailingObject":
            # yaswfp flags a tag it could not read to its length. Among the tags
            # our parser reads, only a frame label's anchor byte may do that
            # (yaswfp does not read it); the others it reads are skipped here.
            if rec["code"] in (2, 26, 35, 36, 39, 76) or rec["code"] == 43 and not payload.endswith(b"\0\x01"):
                fail(where + ": yaswfp could not read it")
            if rec["code"] == 43:
                check(unhex(ot["label"]) == payload[:payload.index(b"\0")], where + ": label")
            continue
        if rec["code"] == 26:
            compare_place(where, yt, ot)
        elif rec["code"] == 2:
            compare_shape(where, yt, ot)
        elif rec["code"] == 36:
            compare_bitmap(where, payload, ot)
        elif rec["code"] == 35:
            check(ot["id"] == struct.unpack_from("<H", payload)[0], where + ": JPEG3 id")
        elif rec["code"] == 76:
            symbols = {int(k): unhex(v) for k, v in ot["symbols"].items()}
            check(symbols == decode_symbols(payload), where + ": symbols")
        elif rec["code"] == 43:
            check(unhex(ot["label"]) == yt.Name.encode("utf-8"), where + ": label")
        elif rec["code"] == 39:
            check((ot["id"], ot["frame_count"]) == (yt.CharacterID, yt.FrameCount), where + ": sprite")
    return ours


# --- the sets -----------------------------------------------------------------

def run_fixtures(gen, dump_exe, work):
    subprocess.run([gen, work], check=True)
    with open(os.path.join(work, "manifest.json")) as fh:
        manifest = json.load(fh)
    for entry in manifest:
        compare_file(entry["file"], os.path.join(work, entry["file"]), dump_exe, entry["expect"])
        print("checked %s (%s)" % (entry["file"], entry["expect"]))
    return len(manifest)


def tags_of(ours, code):
    return [t for t in ours["tags"] if t["code"] == code]


def run_ffmpeg(dump_exe, work):
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        print("skipped: ffmpeg is missing (install the Debian package ffmpeg)")
        sys.exit(77)
    files = {}
    for codec in ("mjpeg", "flv1"):
        files[codec] = os.path.join(work, codec + ".swf")
        subprocess.run([ffmpeg, "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=24",
                        "-frames:v", "3", "-c:v", codec, "-f", "swf", files[codec]], check=True)

    ours = compare_file("mjpeg.swf", files["mjpeg"], dump_exe)
    shapes = tags_of(ours, 2)
    if check(len(shapes) == 1, "mjpeg: one DefineShape"):
        shape = shapes[0]
        check(shape["bounds"][2] > 0 and shape["bounds"][3] > 0, "mjpeg: shape bounds")
        check(len(shape["fills"]) == 1 and shape["fills"][0]["type"] == 0x41, "mjpeg: one 0x41 bitmap fill")
        fill = shape["fills"][0]
        check(fill["has_bitmap"] and fill["bitmap_matrix"]["has_scale"] and fill["bitmap_matrix"]["scale"] == [1, 1],
              "mjpeg: bitmap fill of scale 1.0")
        records = shape["records"]
        check(len(records) == 5 and records[0]["kind"] == "style" and records[0]["move_to"] and
              records[0]["fill0"] is not None and all(r["kind"] == "straight" for r in records[1:]),
              "mjpeg: move-to with FillStyle0, then four straight edges")
        check(not shape["kept_fill"]["has_bitmap"], "mjpeg: kept fill has no bitmap")
    warnings = [w for w in ours["warnings"] if "skipped" in w]
    check(len(warnings) == 1 and "(4)" in warnings[0] and "(21)" in warnings[0] and "(22)" not in warnings[0],
          "mjpeg: one warning naming 4 and 21: %r" % ours["warnings"])

    ours = compare_file("flv1.swf", files["flv1"], dump_exe)
    places = [t["place"] for t in tags_of(ours, 26)]
    if check(len(places) == 3, "flv1: three PlaceObject2"):
        first = places[0]
        check(first["depth"] == 1 and unhex(first["name"]) == b"video" and first["matrix"]["scale"] == [1, 1] and
              first["ratio"] == 0, "flv1: first placement")
        for place, ratio in zip(places[1:], (1, 2)):
            check(place["flags"][7] and place["depth"] == 1 and place["ratio"] == ratio,
                  "flv1: move of depth 1 with ratio %d" % ratio)
    return 2


def png_rgb(width, height):
    """An RGB PNG (no alpha) and its pixels as straight A, R, G, B bytes."""
    rows, argb = b"", bytearray()
    for y in range(height):
        row = b"\0"
        for x in range(width):
            rgb = ((x * 50) % 256, (y * 80) % 256, (x * y * 30 + 7) % 256)
            row += bytes(rgb)
            argb += bytes((255,) + rgb)
        rows += row

    def chunk(kind_, data):
        return struct.pack(">I", len(data)) + kind_ + data + struct.pack(">I", zlib.crc32(kind_ + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    return png, bytes(argb)


def run_haxe(dump_exe, work):
    haxe = shutil.which("haxe")
    if not haxe:
        print("skipped: haxe is missing (install the Debian package haxe)")
        sys.exit(77)
    png, argb = png_rgb(5, 3)
    with open(os.path.join(work, "pic.png"), "wb") as fh:
        fh.write(png)
    with open(os.path.join(work, "Main.hx"), "w") as fh:
        fh.write('@:bitmap("pic.png") class Pic extends flash.display.BitmapData {}\n'
                 "class Main { static function main() { var b = new Pic(0, 0); trace(b.width); } }\n")
    path = os.path.join(work, "haxe.swf")
    subprocess.run([haxe, "-swf", path, "-swf-version", "10", "-main", "Main"], check=True, cwd=work)
    with open(path, "rb") as fh:
        check(fh.read(3) == b"CWS", "haxe: a compressed file")

    ours = compare_file("haxe.swf", path, dump_exe)
    bitmaps = tags_of(ours, 36)
    if check(len(bitmaps) == 1, "haxe: one DefineBitsLossless2"):
        bitmap = bitmaps[0]
        check(bitmap["format"] == 5 and (bitmap["width"], bitmap["height"]) == (5, 3), "haxe: format 5, 5 x 3")
        check(unhex(bitmap["pixels"]) == argb, "haxe: pixels are the PNG's with alpha 255")
        symbols = [t["symbols"] for t in tags_of(ours, 76)]
        check(any(unhex(s.get(str(bitmap["id"]), "")) == b"Pic" for s in symbols),
              "haxe: SymbolClass names the bitmap class: %r" % symbols)
    return 1


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    which, gen, dump_exe, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    count = {"fixtures": lambda: run_fixtures(gen, dump_exe, work),
             "ffmpeg": lambda: run_ffmpeg(dump_exe, work),
             "haxe": lambda: run_haxe(dump_exe, work)}[which]()
    if FAILURES:
        print("%d difference(s) in %d file(s)" % (len(FAILURES), count))
        return 1
    print("%d file(s) agree with yaswfp" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
