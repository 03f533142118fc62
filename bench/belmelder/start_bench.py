#!/usr/bin/env python3
"""Start-up of Belmelder against a bare Qt Widgets window, under Xvfb with jwm.

Each run starts the program from the same temporary program folder, the same way, and times
from just before the process is created to the X map event of its window. The two programs
take turns, so a busy spell of the machine falls on both alike. Prints the medians and their
ratio (Belmelder / bare window; the aim is at most 1.3).

    python3 bench/belmelder/start_bench.py --build BUILD [--runs 30]
"""

import argparse
import statistics
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))
from harness import Desktop  # noqa: E402

HAND_OFF = "~Afspraken.tmp"
ENTRIES = ["07-03-2004", "09:45", "10:00", "Tandarts",
           "n.v.t.", "09:44", "09:50", "Medicijnen innemen",
           "07-03", "n.v.t.", "n.v.t.", "Verjaardag Marieke"]


def time_to_window(desk, program, title):
    started = time.monotonic()
    process = desk.start(program)
    window = desk.wait_for_window(name=title, pid=process.pid, timeout=60)
    elapsed = window.mapped_at - started
    process.stop()
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--runs", type=int, default=30, help="timed runs of each program")
    args = parser.parse_args()
    build = Path(args.build).resolve()
    bare = build / "bench" / "belmelder" / "bare_window"

    with Desktop(build / "bin") as desk:
        desk.install("Belmelder")
        (desk.folder / "bare_window").write_bytes(bare.read_bytes())
        (desk.folder / "bare_window").chmod(0o755)

        def belmelder():
            desk.write_lines(HAND_OFF, ENTRIES)
            return time_to_window(desk, "Belmelder", "Belmelder")

        def bare_window():
            return time_to_window(desk, "bare_window", "Kaal venster")

        # One round of each first, untimed: file caches and fonts warm up.
        belmelder()
        bare_window()
        times = {"Belmelder": [], "bare window": []}
        for _ in range(args.runs):
            times["Belmelder"].append(belmelder())
            times["bare window"].append(bare_window())

    for name, values in times.items():
        values_ms = sorted(v * 1000 for v in values)
        quartiles = statistics.quantiles(values_ms, n=4)
        print(f"{name:12} median {statistics.median(values_ms):7.1f} ms   "
              f"quartiles {quartiles[0]:.1f} .. {quartiles[2]:.1f} ms   ({len(values_ms)} runs)")
    ratio = statistics.median(times["Belmelder"]) / statistics.median(times["bare window"])
    print(f"ratio Belmelder / bare window: {ratio:.2f} (aim: at most 1.3)")


if __name__ == "__main__":
    main()
