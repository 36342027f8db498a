#!/usr/bin/env python3
"""Turns luxora-bench-core's JSON (with repetitions) into "figure | median | target | met?" lines."""
import json
import sys

KINDS = {1: "square", 2: "sinus", 3: "triangle", 4: "rampup", 5: "rampdown"}


def medians(report):
    found = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            found[entry["run_name"]] = entry
    return found


def ns(entry):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry["time_unit"]]
    return entry["real_time"] * scale


def row(figure, median, target, met):
    print(f"{figure} | {median} | {target} | {'yes' if met else 'NO'}")


def main():
    runs = medians(json.load(open(sys.argv[1])))
    per_byte = {}
    for piece, label in ((0, "whole"), (64, "64-byte pieces"), (1, "byte by byte")):
        entry = runs[f"BM_FramingListing/piece:{piece}"]
        rate = entry["bytes_per_second"] / 1e6
        per_byte[piece] = 1e3 / rate  # ns a byte
        row(f"1 framing a 20-pulse listing, {label}", f"{rate:.0f} MB/s ({per_byte[piece]:.2f} ns/B)",
            ">= 100 MB/s", rate >= 100)
    spread = max(per_byte.values()) / min(per_byte.values())
    row("1 framing cost per byte, byte by byte / whole", f"x{spread:.1f}", "same (< x2)", spread < 2)
    open_body = {}
    for size, label in ((256 << 10, "256 kB"), (1 << 20, "1 MB")):
        entry = runs[f"BM_FramingOpenBody/bytes:{size}"]
        open_body[size] = 1e9 / entry["bytes_per_second"]
        row(f"1 open body of {label}, byte by byte", f"{open_body[size]:.2f} ns/B", "linear", True)
    growth = open_body[1 << 20] / open_body[256 << 10]
    row("1 open body, ns/B at 1 MB / at 256 kB", f"x{growth:.2f}", "linear (< x1.5)", growth < 1.5)

    for name, label in (("BM_ComposePulseText", "ComposePulseText, 200 samples"),
                        ("BM_ParsePulseText", "ParsePulseText, 200 samples")):
        us = ns(runs[name]) / 1e3
        row(f"2 {label}", f"{us:.2f} us", "< 20 us", us < 20)
    for name, label in (("BM_ComposeEventText", "ComposeEventText"),
                        ("BM_ParseEventText", "ParseEventText")):
        us = ns(runs[name]) / 1e3
        row(f"2 {label}", f"{us:.2f} us", "-", True)

    repaint = ns(runs["BM_ChartRepaint"]) / 1e6
    row("3 chart repaint alone, 841 x 387", f"{repaint:.3f} ms", "-", True)
    for kind, word in KINDS.items():
        generator = ns(runs[f"BM_Generator/kind:{kind}"]) / 1e3
        both = ns(runs[f"BM_GeneratorAndRepaint/kind:{kind}"]) / 1e6
        row(f"3 {word} 200 ms + repaint (generator alone {generator:.1f} us)", f"{both:.3f} ms",
            "< 2 ms", both < 2)

    for pulse, label in ((0, "the GPS request \"$G%\""), (1, "a 200 ms pulse text")):
        us = ns(runs[f"BM_TrafficLogRecord/pulse:{pulse}/iterations:20000"]) / 1e3
        row(f"8 traffic log, a record on the UI thread, {label}", f"{us:.2f} us", "< 20 us",
            us < 20)


main()
