#!/usr/bin/python3
"""Lays out the native build's assets for the page, in two parts:

  OUT/first/  packaged into the page's data and loaded before the game starts: the manifests, the
              interface fonts, the hit masks, the title's sounds and the pages of the groups the
              loader waits for
  OUT/later/  fetched by the page once the game runs, in the order OUT/first/later.txt lists them:
              the other pages, the other sounds and the fallback faces for CJK and emoji

Pages are taken at the stage's size when the bake wrote them; sounds become Ogg Vorbis.
Encoded sounds and cut fonts are kept in OUT/cache and made again only when their source changes.

usage: web_assets.py ASSETS OUT
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

RECIPE = "2"  # bump when the encoding or cutting below changes
OGG_QUALITY = "4"

CJK_FONTS = ("NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc")
EMOJI_FONT = "NotoColorEmoji.ttf"
# The title's own sounds come with the first part, so the first click is heard.
TITLE_SOUNDS = ("sound_button", "sound_popup_text")


def cjk_text():
    """The characters of the everyday national sets (GB 2312, JIS X 0208, KS X 1001): what a
    player's name is written in, at a fraction of the faces' 65,000 glyphs."""
    cps = set(range(0x3000, 0x3100)) | set(range(0x3130, 0x3190)) | set(range(0xFF01, 0xFF9F))
    for cp in list(range(0x3400, 0x4DC0)) + list(range(0x4E00, 0xA000)) + list(range(0xAC00, 0xD7A4)):
        ch = chr(cp)
        for enc in ("gb2312", "shift_jis", "euc_kr"):
            try:
                ch.encode(enc)
            except UnicodeEncodeError:
                continue
            cps.add(cp)
            break
    return cps


# Single emoji and the symbols beside them; sequences (skin tones, families, flags) are left out.
EMOJI_RANGES = [(0x2190, 0x21FF), (0x2300, 0x23FF), (0x2460, 0x24FF), (0x25A0, 0x27BF), (0x2900, 0x297F),
                (0x2B00, 0x2BFF), (0x3030, 0x303D), (0x1F000, 0x1F2FF), (0x1F300, 0x1F5FF), (0x1F600, 0x1F64F),
                (0x1F680, 0x1F6FF), (0x1F900, 0x1F9FF), (0x1FA70, 0x1FAFF), (0xFE0F, 0xFE0F)]


def newer(out, src, key):
    """True when `out` must be made again: missing, or made from another source or recipe."""
    stamp = out + ".stamp"
    st = os.stat(src)
    want = f"{RECIPE} {key} {st.st_size} {st.st_mtime_ns}"
    if os.path.exists(out) and os.path.exists(stamp) and open(stamp).read() == want:
        return False, stamp, want
    return True, stamp, want


def encode_ogg(src, out):
    again, stamp, want = newer(out, src, "ogg" + OGG_QUALITY)
    if again:
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-o", out + ".part", src], check=True)
        os.replace(out + ".part", out)
        open(stamp, "w").write(want)


def cut_font(src, out, codepoints, number=0):
    again, stamp, want = newer(out, src, "cut")
    if not again:
        return
    from fontTools import subset

    options = subset.Options()
    options.font_number = number
    # No layout features (language forms, sequences) and no hints: the names need neither, and
    # they are half of the faces' size. The renderer hints lightly by itself.
    options.layout_features = []
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(src, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=codepoints)
    sub.subset(font)
    subset.save_font(font, out + ".part", options)
    os.replace(out + ".part", out)
    open(stamp, "w").write(want)


def place(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    try:
        os.link(src, dst)  # the pages are big: no second copy on disk
    except OSError:
        shutil.copy2(src, dst)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = sys.argv[1], sys.argv[2]
    cache = os.path.join(out, "cache")
    first = os.path.join(out, "first")
    later = os.path.join(out, "later")
    for d in (first, later):
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
    os.makedirs(os.path.join(cache, "sounds"), exist_ok=True)

    pics = json.load(open(os.path.join(assets, "pictures.json")))
    pages = pics.get("atlases_1x") or pics["atlases"]
    groups = pics.get("page_groups")
    wanted = pics.get("first_groups")
    split = isinstance(groups, list) and isinstance(wanted, list) and len(groups) == len(pages)
    early = [p for i, p in enumerate(pages) if not split or groups[i] in wanted]
    # The rest in the order of their groups' first page, which is the order they were baked in.
    rest = [p for i, p in enumerate(pages) if split and groups[i] not in wanted]
    if split:
        order = {g: groups.index(g) for g in groups}
        rest.sort(key=lambda p: order[groups[pages.index(p)]])

    fetched = []  # relative paths, in fetch order

    def put(rel, src, is_later):
        place(src, os.path.join(later if is_later else first, rel))
        if is_later:
            fetched.append(rel)

    for name in sorted(os.listdir(assets)):
        path = os.path.join(assets, name)
        if os.path.isfile(path) and not name.endswith((".lz4", ".mask")):
            put(name, path, False)  # the manifests
    for m in pics.get("masks", []):
        put(m, os.path.join(assets, m), False)
    for p in early:
        put(p, os.path.join(assets, p), False)

    fonts = os.path.join(assets, "fonts")
    for name in sorted(os.listdir(fonts)):
        if name not in CJK_FONTS and name != EMOJI_FONT:
            put("fonts/" + name, os.path.join(fonts, name), False)

    # The sounds, short ones first: the title plays them before the music is wanted.
    sounds = json.load(open(os.path.join(assets, "sounds", "sounds.json")))
    table = {}
    by_size = sorted(sounds["sounds"].items(), key=lambda kv: os.path.getsize(os.path.join(assets, "sounds", kv[1])))
    for key, file in by_size:
        ogg = os.path.splitext(file)[0] + ".ogg"
        encode_ogg(os.path.join(assets, "sounds", file), os.path.join(cache, "sounds", ogg))
        put("sounds/" + ogg, os.path.join(cache, "sounds", ogg), split and key not in TITLE_SOUNDS)
        table[key] = ogg
    os.makedirs(os.path.join(first, "sounds"), exist_ok=True)  # the sounds themselves may all come later
    with open(os.path.join(first, "sounds", "sounds.json"), "w") as f:
        json.dump({"sounds": {k: table[k] for k in sounds["sounds"]}}, f)

    for p in rest:
        put(p, os.path.join(assets, p), True)

    # The fallback faces, cut to what names are written in, come last: only typed names use them.
    cuts = []
    if os.path.exists(os.path.join(fonts, CJK_FONTS[0])):
        text = cjk_text()
        cuts += [(f, lambda src, dst: cut_font(src, dst, text)) for f in CJK_FONTS]
    if os.path.exists(os.path.join(fonts, EMOJI_FONT)):
        emoji = {cp for a, b in EMOJI_RANGES for cp in range(a, b + 1)}
        cuts.append((EMOJI_FONT, lambda src, dst: cut_font(src, dst, emoji)))
    for name, cut in cuts:
        src = os.path.join(fonts, name)
        if not os.path.exists(src):
            continue
        dst = os.path.join(cache, name)
        cut(src, dst)
        put("fonts/" + name, dst, True)

    with open(os.path.join(first, "later.txt"), "w") as f:
        f.write("".join(rel + "\n" for rel in fetched))

    # Moves only when the first part's contents do, so the page is packaged again only then.
    digest = hashlib.sha256()
    for root, _, files in sorted(os.walk(first)):
        for name in sorted(files):
            path = os.path.join(root, name)
            st = os.stat(path)
            digest.update(f"{os.path.relpath(path, first)} {st.st_size}\n".encode())
            # Small files are written anew each run: their bytes tell; big ones are linked pages.
            if st.st_size < 1 << 20:
                digest.update(open(path, "rb").read())
            else:
                digest.update(str(st.st_mtime_ns).encode())
    stamp = os.path.join(out, "first.stamp")
    old = open(stamp).read() if os.path.exists(stamp) else ""
    if old != digest.hexdigest():
        with open(stamp, "w") as f:
            f.write(digest.hexdigest())

    def size(d):
        return sum(os.path.getsize(os.path.join(r, n)) for r, _, ns in os.walk(d) for n in ns)

    print(f"web assets: {size(first) / 1e6:.1f} MB first ({len(early)} of {len(pages)} pages), "
          f"{size(later) / 1e6:.1f} MB later ({len(fetched)} files)")


if __name__ == "__main__":
    main()
