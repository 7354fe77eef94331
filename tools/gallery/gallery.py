#!/usr/bin/env python3
"""Screenshots of named moments of the real game, in a real window.

Each moment starts the mowland binary on a fresh data folder (optionally with a saved profile
and files such as remote-config.json laid in first), plays its scripted input, and keeps the last
frame as <out>/<name>.png. The run
fails when a picture is blank (nearly one colour) or the same as another moment's.

    gallery.py --mowland build/debug/app/mowland --out build/gallery [--only island1]
               [--small docs/gallery]   (also writes half-size copies there)

Run it under a display (xvfb-run -a -s "-screen 0 1024x1280x24"). A later screen adds its
moment as one row of MOMENTS.
"""

import argparse
import concurrent.futures
import json
import os
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib


def hold(key, start, end):
    return [{"frame": start, "key": key, "down": True}, {"frame": end, "key": key, "down": False}]


def drag(start, end, points):
    """The stick pressed at frame start, moved through (frame, x, y) points, let go at end."""
    x0, y0 = points[0][1], points[0][2]
    events = [{"frame": start, "pointer": "down", "x": x0, "y": y0}]
    events += [{"frame": f, "pointer": "move", "x": x, "y": y} for f, x, y in points[1:]]
    last = points[-1]
    events.append({"frame": end, "pointer": "up", "x": last[1], "y": last[2]})
    return events


def lanes(order, side=28, back=190, start=260, up=250):
    """Up onto the island, then mowing lanes side by side: for each lane (its offset in steps of
    `side` frames held Left or Right from the middle) across, then down or up `back` frames."""
    events, frame, vertical, at = hold("Up", start, start + up), start + up + 2, "Up", 0
    for lane in order:
        steps, at = lane - at, lane
        events += hold("Right" if steps > 0 else "Left", frame, frame + side * abs(steps))
        frame += side * abs(steps) + 2
        vertical = "Down" if vertical == "Up" else "Up"
        events += hold(vertical, frame, frame + back)
        frame += back + 2
    return events


# Profile rows laid in before the run: an island number and the world it is in.
def on_island(level, world=1):
    return {"GameProfile_LevelNumber": level, "GameProfile_SavedLevel": level,
            "GameProfile_MaxLevelReached": level, "GameProfile_WorldNumber": world}


# An island of world 1 with its stars (the islands before it three-star ones).
def with_stars(level, stars):
    items = [{"Unlocked": {"value": i <= level}, "Stars": {"value": 3 if 0 < i < level else stars if i == level else 0}}
             for i in range(9)]
    rows = on_island(level)
    rows["GameProfile_Levels"] = json.dumps({"Items": items}, separators=(",", ":"))
    return rows


# Saved buildings 1..13 (EBuilding), each {type: (bought, crude, product)} given, the rest empty.
def buildings(**given):
    kinds = ["Sell", "Upgrade", "Factory", "Shop", "Farm", "Map", "Garage", "Hayloft", "Henhouse", "Barn", "Market",
             "FarmUpgrade", "Recycle"]
    values = []
    for kind in kinds:
        bought, crude, product = given.get(kind, (False, 0, 0))
        values.append({"IsBought": {"value": bought}, "RemainToBuy": {"value": 0}, "CrudeAmount": {"value": crude},
                       "ProductAmount": {"value": product}})
    return json.dumps({"Keys": list(range(1, 14)), "Values": values}, separators=(",", ":"))


# Saved upgrade levels 1..18 (EUpgrade), those given by number, the rest 0.
def upgrades(**levels):
    return json.dumps({"Keys": list(range(1, 19)), "Values": [{"value": levels.get(f"u{i}", 0)} for i in range(1, 19)]},
                      separators=(",", ":"))


# Saved goods 1..7 (EGoods: hay, egg, milk, ...), as the farmer's backpack or the market's piles.
def goods(hay=0, egg=0, milk=0):
    return json.dumps({"Keys": list(range(1, 8)), "Values": [hay, egg, milk, 0, 0, 0, 0]}, separators=(",", ":"))


# The local remote-config source the game reads from its data folder (docs/remote-config.md).
def remote(**values):
    return {"remote-config.json": json.dumps(values)}


def tap(frame, x, y):
    return [{"frame": frame, "pointer": "down", "x": x, "y": y}, {"frame": frame + 2, "pointer": "up", "x": x, "y": y}]


# name, frames, input events, profile rows[, files laid into the data folder: name -> text]
MOMENTS = [
    ("splash", 20, [], {}),
    ("veil", 130, [], {}),
    ("island1", 300, [], {}),
    ("island1_half_mowed", 680,
     drag(280, 720, [(280, 270, 700), (282, 270, 500), (380, 470, 700), (450, 270, 900),
                     (520, 70, 700), (640, 270, 500)]), {}),
    ("farm_selling", 900, hold("Up", 280, 550) + hold("Down", 560, 1000), {}),
    ("island8", 320, [], on_island(8)),
    ("even_world", 320, [], on_island(9, 2)),
    ("farm_henhouse", 1580,
     hold("Up", 260, 560) + hold("Down", 570, 830) + hold("Right", 1230, 1300) + hold("Up", 1400, 1430)
     + hold("Right", 1430, 1530) + hold("Down", 1530, 1580), {"GameProfile_MaxLevelReached": 3}),
] + [
    # The HUD: the next-island button on a three-star island, the reset notice on a world's last.
    ("hud_next_island", 360, [], with_stars(3, 3)),
    ("hud_reset_notice", 360, [], with_stars(8, 3)),
    ("settings_open", 420, tap(400, 495, 135), {}),
    ("settings_vibration_off", 460, tap(400, 495, 135) + tap(430, 395, 270), {}),
    ("reset_popup", 430, tap(400, 405, 875), with_stars(8, 3)),
    ("reset_popup_second", 470, tap(400, 405, 875) + tap(440, 270, 555), with_stars(8, 3)),
    ("reset_to_world2", 900, tap(400, 405, 875) + tap(440, 270, 555) + tap(470, 270, 555) + tap(500, 270, 555),
     with_stars(8, 3)),
    # Down until the map building stops the hero (whenever the veil lifts), then up and left into
    # the upgrade zone; a driver's profile with coins and saved upgrade levels.
    ("upgrade_saw_tab", 1160, hold("Down", 300, 1000) + hold("Up", 1020, 1065) + hold("Left", 1065, 1100),
     {"GameProfile_ActiveAvatar": 2, "GameProfile_StartAvatar": 2, "GameProfile_SoftCurrency": "75",
      "GameProfile_Upgrades": '{"Keys":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18],"Values":[{"value":5},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0}]}'}),
    # The first visit with enough coins: the tutorial's finger over the first upgrade's buy button.
    ("tutorial_buy_upgrade", 1160, hold("Down", 300, 1000) + hold("Up", 1020, 1065) + hold("Left", 1065, 1100),
     {"GameProfile_ActiveAvatar": 2, "GameProfile_StartAvatar": 2, "GameProfile_SoftCurrency": "75"}),
    ("upgrade_cycle_block", 1160, hold("Down", 300, 1000) + hold("Up", 1020, 1065) + hold("Left", 1065, 1100),
     {"GameProfile_ActiveAvatar": 2, "GameProfile_StartAvatar": 2, "GameProfile_SoftCurrency": "0",
      "GameProfile_Upgrades": '{"Keys":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18],"Values":[{"value":5},{"value":5},{"value":5},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0},{"value":0}]}'}),
    # On the platform every hero is the farmer, so the truck tab is open there; the trolley tab
    # waits for its island.
    ("upgrade_trolley_locked", 1180, hold("Down", 300, 1000) + hold("Up", 1020, 1065) + hold("Left", 1065, 1100)
     + [{"frame": 1140, "pointer": "down", "x": 454, "y": 220}, {"frame": 1142, "pointer": "up", "x": 454, "y": 220}],
     {"GameProfile_SoftCurrency": "30"}),
    ("trolley_popup", 1400, hold("Down", 300, 1000) + hold("Up", 1020, 1293) + hold("Left", 1293, 1370), {}),
    # Mowing lanes until the trunk holds its 30 and the bales fall beside the hero.
    ("trunk_full", 1800, lanes((-1, -2, -1, 0, -1, -2), side=35), {}),
    # Down onto the unload building's pad until the trunk is sold: with the remote start level 1
    # the first finished sale asks for a rating.
    ("rate_us", 1150, hold("Up", 260, 560) + hold("Down", 570, 830), {}, remote(rateus_show_lvl=1)),
    # Mowing on past the third of the island: the first star lights and the banner shows.
    ("next_level_banner", 3360, lanes((1, 2, 3, 4, -1, -2, -3, 5)) + hold("Down", 2596, 2636) + hold("Left", 2638, 2896)
     + hold("Up", 2898, 2926) + hold("Right", 2928, 3296) + hold("Up", 3298, 3330) + hold("Left", 3332, 3700), {}),
] + [
    # With the remote boost mode None the first pick-up (Wide Saw) shows on cut ground behind the
    # hero some 36 s into the mowing; he turns back onto it and the popup opens; taking it free
    # puts its item with the timer on the HUD.
    (name, frames, [e for e in lanes((1, 2, 3, 4, -1, -2, -3, 5)) if e["frame"] <= 2404]
     + [{"frame": 2500, "key": "Up", "down": False}] + hold("Down", 2502, 2555) + extra, {},
     remote(BoosteSystemMode="None"))
    for name, frames, extra in [("booster_popup", 2640, []), ("hud_boost_timer", 2720, tap(2630, 270, 440))]
] + [
    # The farmer with six saved eggs walks from the bridge into the market's zone: the eggs fly
    # onto the counter's pile while buyers queue, then the served buyer's packs pay "+5$".
    (name, frames, hold("Down", 300, 420) + hold("Left", 420, 520),
     {"GameProfile_MaxLevelReached": 3, "GameProfile_FarmerBackpackContent": goods(egg=6)})
    for name, frames in [("market_eggs", 520), ("market_collect", 600)]
] + [
    # A prepared save: the henhouse bought, six hay in the hayloft and one employee hired. The
    # farmer walks up behind the hayloft; the employee loads hay there, then runs it to the
    # henhouse's load zone.
    (name, frames, hold("Down", 300, 355) + hold("Right", 355, 450),
     {"GameProfile_MaxLevelReached": 3, "GameProfile_Buildings": buildings(Henhouse=(True, 0, 0), Hayloft=(False, 0, 6)),
      "GameProfile_Upgrades": upgrades(u17=1)})
    for name, frames in [("employee_at_hayloft", 900), ("employee_to_henhouse", 1100)]
] + [
    # On the fifth island the barn is open; bought and fed, its cows eat and (a 5 s production
    # from the remote values) their milk stacks up on the pile beside the farmer.
    ("barn_cows", 1100, hold("Down", 300, 440) + hold("Right", 440, 550) + hold("Down", 552, 610),
     dict(on_island(5), GameProfile_Buildings=buildings(Barn=(True, 6, 0)), GameProfile_Upgrades=upgrades(u14=3)),
     remote(farmProdTime=5)),
] + [
    # Down until the map building stops the hero: its zone opens the world map over the HUD.
    ("world_map", 1060, hold("Down", 300, 1000), {}),
    # The fourth island offers the discounted pack once the store is ready, shortly after loading.
    ("popup_offer", 460, [], on_island(4)),
]


def read_png(path):
    """Width, height and RGBA rows of an 8-bit RGBA or RGB PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB(A) is read")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def blank(rows, channels):
    """True when nearly every sampled pixel has the most common colour."""
    counts, total = {}, 0
    for row in rows[::8]:
        for x in range(0, len(row), channels * 8):
            px = row[x:x + 3]
            counts[px] = counts.get(px, 0) + 1
            total += 1
    return max(counts.values()) > 0.97 * total


def write_half(path, width, height, channels, rows):
    """A half-size RGB copy (2x2 box filter), small enough to keep in the repository."""
    out = bytearray()
    for y in range(0, height - 1, 2):
        a, b = rows[y], rows[y + 1]
        out.append(0)
        for x in range(0, width - 1, 2):
            i, j = x * channels, (x + 1) * channels
            for k in range(3):
                out.append((a[i + k] + a[j + k] + b[i + k] + b[j + k] + 2) // 4)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width // 2, height // 2, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(out), 9))
                + chunk(b"IEND", b""))


def seed_profile(mowland, folder, rows):
    # A short headless run makes the store; the rows then replace what it saved.
    subprocess.run([mowland, "--headless", "--frames", "60", "--data-dir", folder],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    db = sqlite3.connect(os.path.join(folder, "prefs.sqlite3"))
    table = db.execute("select name from sqlite_master where type='table'").fetchone()[0]
    columns = [c[1] for c in db.execute(f"pragma table_info({table})")]
    for key, value in rows.items():
        db.execute(f"update {table} set {columns[2]} = ? where {columns[0]} = ?", (value, key))
    db.commit()
    db.close()


# Only the last frames of a moment are drawn: the picture is the last one, and drawing the whole
# scripted run first under software GL would cost thirty times the simulation.
DRAW_LAST = int(os.environ.get("MOWLAND_GALLERY_DRAW_LAST", "3"))


def shoot(mowland, out, name, frames, events, rows, files=None):
    with tempfile.TemporaryDirectory() as folder:
        for file, text in (files or {}).items():
            with open(os.path.join(folder, file), "w") as f:
                f.write(text)
        if rows:
            seed_profile(mowland, folder, rows)
        args = [mowland, "--fixed-step", "--frames", str(frames), "--screenshot", os.path.join(out, name + ".png"),
                "--data-dir", folder, "--seed", "17", "--consent", "accept"]
        if DRAW_LAST:
            args += ["--draw-last", str(DRAW_LAST)]
        if events:
            script = os.path.join(folder, "input.jsonl")
            with open(script, "w") as f:
                f.writelines(json.dumps(e) + "\n" for e in events)
            args += ["--input", script]
        run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            return f"{name}: mowland exited with {run.returncode}\n{run.stdout[-2000:]}"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--mowland", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", action="append", help="a moment's name (repeatable)")
    parser.add_argument("--small", help="folder for half-size copies")
    parser.add_argument("--jobs", type=int, default=3)
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    if options.small:
        os.makedirs(options.small, exist_ok=True)
    moments = [m for m in MOMENTS if not options.only or m[0] in options.only]
    failures, seen = [], {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(options.jobs, 1)) as pool:
        errors = list(pool.map(lambda m: shoot(options.mowland, options.out, *m), moments))
    for (name, *_), error in zip(moments, errors):
        if error:
            failures.append(error)
            continue
        width, height, channels, pixels = read_png(os.path.join(options.out, name + ".png"))
        if blank(pixels, channels):
            failures.append(f"{name}: the picture is blank")
        digest = zlib.crc32(b"".join(pixels))
        if digest in seen:
            failures.append(f"{name}: the picture is the same as {seen[digest]}'s")
        seen[digest] = name
        if options.small:
            write_half(os.path.join(options.small, name + ".png"), width, height, channels, pixels)
        print(f"{name}: {width}x{height}")
    for f in failures:
        print("FAILED", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
