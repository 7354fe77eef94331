"""Runs mowland-tcf on the library-made strings and a broken one, and compares what it prints
with the library's own reading (id lists as sets)."""
import json
import subprocess
import sys

tool, fixtures = sys.argv[1], sys.argv[2]
cases = json.load(open(fixtures))
strings = [c["string"] for c in cases] + ["CP-A.gAAA"]
lines = subprocess.run([tool, *strings], check=True, capture_output=True, text=True).stdout.splitlines()
if len(lines) != len(strings):
    sys.exit(f"{len(lines)} lines for {len(strings)} strings")

def normal(name, value):
    if name == "PublisherRestrictions":
        return sorted((e["key"], e["type"], sorted(set(e["ids"]))) for e in value)
    if isinstance(value, list):
        return sorted(set(value))
    return value

SEGMENT_TYPES = {"PublisherPurposesSegmentType", "VendorsAllowedSegmentType", "VendorsDisclosedSegmentType"}
failed = False
for case, line in zip(cases, lines):
    got = json.loads(line)
    for name, want in case["fields"].items():
        if name not in got or normal(name, got[name]) != normal(name, want):
            print(f"{case['name']}: {name} is {got.get(name)!r}, the library reads {want!r}")
            failed = True
    # The library keeps no segment types; the command prints them as well.
    expected = set(case["fields"]) | SEGMENT_TYPES
    if set(got) != expected:
        print(f"{case['name']}: printed {sorted(set(got) ^ expected)} unlike the expected fields")
        failed = True
if json.loads(lines[-1]) != {"error": "Invalid segment 'gAAA'"}:
    print(f"broken string gave {lines[-1]}")
    failed = True
sys.exit(1 if failed else 0)
