#!/bin/sh
# The gallery in a virtual display; skipped (77) on a machine without xvfb-run.
# Usage: run_gallery.sh MOWLAND OUT_FOLDER [gallery.py options]
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: gallery skipped"; exit 77; }
here=$(dirname "$0")
mowland=$1
out=$2
shift 2
exec xvfb-run -a -s "-screen 0 1024x1280x24" python3 "$here/gallery.py" --mowland "$mowland" --out "$out" "$@"
