#!/bin/sh
# The interface gallery in a virtual display; skipped (77) on a machine without xvfb-run.
# Usage: run_uigallery.sh MOWLAND_UIGALLERY OUT_FOLDER [mowland-uigallery options]
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: interface gallery skipped"; exit 77; }
gallery=$1
out=$2
shift 2
exec xvfb-run -a -s "-screen 0 1024x1280x24" "$gallery" --out "$out" "$@"
