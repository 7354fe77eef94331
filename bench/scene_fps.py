#!/usr/bin/env python3
"""Whole-scene cost of the real game at 540x960 in a real window (llvmpipe under Xvfb):
Island1 and Island8, untouched and while mowing a zigzag with hay flying, shadows on. Prints
the busy time per frame mowland logs at the end (its last 120 frames) and the frame rate it
allows.

    xvfb-run -a -s "-screen 0 1024x1280x24" bench/scene_fps.py build/release/app/mowland [mowland flags]

Also prints the process's CPU time per frame over the same frames (the rasteriser's threads
included), which a busy shared machine disturbs less than the wall clock.
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "gallery"))
import gallery  # noqa: E402

ZIGZAG = gallery.drag(160, 1100, [(160, 270, 700), (162, 270, 520)] +
                      [(200 + i * 90, 470 if i % 2 == 0 else 70, 560) for i in range(10)])

CASES = [
    ("Island1 untouched", 420, [], {}),
    ("Island1 mowing, hay flying", 1080, ZIGZAG, {}),
    ("Island8 untouched", 420, [], gallery.on_island(8)),
    ("Island8 mowing, hay flying", 1080, ZIGZAG, gallery.on_island(8)),
]


def main():
    mowland = sys.argv[1] if len(sys.argv) > 1 else "build/release/app/mowland"
    print(f"{'case':32} {'busy ms':>8} {'worst':>8} {'fps':>7} {'CPU ms':>8}")
    for name, frames, events, rows in CASES:
        with tempfile.TemporaryDirectory() as folder:
            if rows:
                gallery.seed_profile(mowland, folder, rows)
            args = [mowland, "--frames", str(frames), "--data-dir", folder, "--seed", "17", "--consent", "accept"] + sys.argv[2:]
            if events:
                script = os.path.join(folder, "input.jsonl")
                with open(script, "w") as f:
                    f.writelines(gallery.json.dumps(e) + "\n" for e in events)
                args += ["--input", script]
            out = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
        m = re.search(r"mean ([0-9.]+) ms, worst ([0-9.]+) ms, CPU ([0-9.]+) ms", out)
        if not m:
            print(f"{name:32} no busy time logged")
            continue
        mean, worst, cpu = float(m.group(1)), float(m.group(2)), float(m.group(3))
        print(f"{name:32} {mean:8.2f} {worst:8.2f} {1000.0 / mean:7.0f} {cpu:8.2f}")


if __name__ == "__main__":
    main()
