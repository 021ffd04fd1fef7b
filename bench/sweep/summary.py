#!/usr/bin/env python3
"""Groups the geometry sweep's failures (geometry-sweep.csv) by what fails and writes the summary
(geometry-sweep.md), each group with a command that rebuilds one of its pages with the
command-line tools alone.
    summary.py CSV MD [--seconds S] [--jobs N] [--verify]   # write the summary
    summary.py CSV --keys GROUP                           # the case keys of one group"""
import argparse
import collections
import csv
import os
import subprocess
import sys

# ReadDotweave's results (dotweave.h)
RESULTS = {
    -1: "memory, or the correction failed",
    -4: "header CRC",
    -5: "bad request",
    -8: "payload CRC after correction",
    -11: "image not readable",
    105: "no frame found",
    -150: "no characters per line",
    -703: "frame locator out of memory",
    1: "success with other bytes",
}
# the short names of the results in a group's name
SLUGS = {-1: "correction", -4: "header-crc", -5: "bad-request", -8: "data-crc", -11: "image", 105: "no-frame",
         -150: "no-width", -703: "framer-memory"}
READERS = [("plain", "no hints"), ("hinted", "correct hints")]


def scan_pixels_per_cell(r):
    return int(r["dots_x"]) * int(r["scan_dpi"]) / int(r["print_x"])


def pattern(r):
    """The geometry pattern of a case: the scan pixels a cell spans decide most (the reader's width
    search and sampling work in them), then the narrowest line and the page's depth."""
    px = scan_pixels_per_cell(r)
    if px < 2:
        return "cells-under-2px", "cells under 2 scan pixels"
    if px >= 8:
        return "cells-8px-or-more", "cells of 8 scan pixels or more"
    if px < 3:
        return "cells-2-to-3px", "cells of 2 to 3 scan pixels"
    if int(r["chars"]) == 4:
        return "4-chars", "4 characters a line, cells of 3 to 8 scan pixels"
    if r["depth"] == "1bit":
        return "1bit", "1-bit pages, 8 to 84 characters, cells of 3 to 8 scan pixels"
    return "grey", "grey pages, 8 to 84 characters, cells of 3 to 8 scan pixels"


def groups(rows):
    """(reader, result, pattern) -> failing rows, in a fixed order."""
    out = collections.OrderedDict()
    for reader, _ in READERS:
        for r in rows:
            if r[reader] == "read":
                continue
            slug, _ = pattern(r)
            code = int(r[f"{reader}_code"])
            result = "misread" if r[reader] == "MISREAD" else SLUGS.get(code, f"result{code}")
            key = f"{'nohints' if reader == 'plain' else 'hints'}-{result}-{slug}"
            out.setdefault(key, (reader, code, r[reader], pattern(r)[1], []))[4].append(r)
    return collections.OrderedDict(sorted(out.items(), key=lambda kv: -len(kv[1][4])))


def repro(r, reader):
    """Shell commands from the repository's top folder that make the case's page and read it."""
    p = "/tmp/dw-sweep"
    page = f"{p}-scan.{'pbm' if r['depth'] == '1bit' else 'pgm'}"  # no resolution stored: none is given
    printer = r["print_x"] + ("" if r["print_x"] == r["print_y"] else f"x{r['print_y']}")
    compact = " --compact" if r["table"] == "compact" else ""
    lines = [f"perl -e 'srand {r['seed']}; print map chr(int rand 256), 1..{r['payload']}' > {p}.bin",
             f"build/tools/dotweave encode {p}.bin --raw -o {p}.png -c {r['chars']} -p {printer} "
             f"-s {r['design_scan']} -e {r['ecc']}{compact}"]
    if r["stretch_x"] != "1" or r["stretch_y"] != "1":
        lines.append(f"gm convert {p}.png -sample {int(r['stretch_x']) * 100}%x{int(r['stretch_y']) * 100}% "
                     f"-type bilevel {p}.png")
    margin = 0.75 + int(r["margin_dots"]) / int(r["channel_print"])
    lines.append(f"build/channel/dwchannel {p}.png {page} -s {r['severity']} -p {r['channel_print']} "
                 f"-c {r['scan_dpi']} -r {r['rotation']} -m {margin:.6f} -S {r['seed']}"
                 + (" -1" if r["depth"] == "1bit" else ""))
    hints = f" -c {r['chars']} -p {r['print_x']} -s {r['scan_dpi']}{compact}" if reader == "hinted" else ""
    lines.append(f"build/tools/dotweave decode {page} --raw -o {p}.out -v{hints} && cmp {p}.bin {p}.out")
    return lines


# the exit status `dotweave decode` gives for a result (a success with other bytes fails cmp: 1)
EXIT_FOR = {105: 10, -150: 10, -4: 11, -8: 11, 1: 1}
# and the words of its message that tell the results of one exit status apart
TEXT_FOR = {105: "no symbol found", -150: "characters per line could not be established",
            -4: "header is damaged", -8: "data CRC failed", -5: "bad request", -1: "error correction failed"}


def reproduces(r, reader):
    """Whether the commands fail as the sweep's in-process read did: decode's exit status for the
    same result, or cmp's for a misread."""
    script = " && ".join(repro(r, reader)[:-1])
    made = subprocess.run(["bash", "-c", script], capture_output=True)
    if made.returncode != 0:
        return f"no, the page could not be made: {made.stderr.decode(errors='replace').strip()[:200]}"
    read = subprocess.run(["bash", "-c", repro(r, reader)[-1]], capture_output=True)
    code = int(r[f"{reader}_code"])
    want, text = EXIT_FOR.get(code, 1), TEXT_FOR.get(code, "")
    said = read.stderr.decode(errors="replace")
    if read.returncode == want and text in said:
        return f"yes (exit {want}" + (f", \"{text}\")" if text else ")")
    return f"no, exit {read.returncode} where {want} was expected: {said.strip().splitlines()[-1:]}"


def counts(rows, field):
    c = collections.Counter(r[field] for r in rows)
    return ", ".join(f"{k} {n}" for k, n in sorted(c.items(), key=lambda kv: (-kv[1], kv[0])))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("csv")
    ap.add_argument("md", nargs="?")
    ap.add_argument("--keys")
    ap.add_argument("--seconds")
    ap.add_argument("--jobs")
    ap.add_argument("--verify", action="store_true", help="run each group's commands and say if they fail too")
    a = ap.parse_args()
    with open(a.csv, newline="") as f:
        rows = list(csv.DictReader(f))
    g = groups(rows)
    if a.keys:
        if a.keys not in g:
            sys.exit(f"no group {a.keys}; groups: {', '.join(g)}")
        print("\n".join(r["case"] for r in g[a.keys][4]))
        return
    seeds = max(int(r["case"].rsplit("seed", 1)[1]) for r in rows) if rows else 0
    geometries = {r["geometry"] for r in rows}
    out = ["# Geometry sweep: undamaged pages of every geometry the writer makes\n"]
    out.append(f"Made by `bench/sweep/run.sh` (the driver `geometry_sweep`, then `bench/sweep/summary.py`); "
               f"{a.jobs or '?'} workers, {a.seconds or '?'} s; cases and results in "
               f"`{os.path.basename(a.csv)}`.\n")
    out.append(f"{len(geometries)} geometries (the standard table at 600 dpi print for every scan resolution, "
               "300 dpi and 1,200 dpi printers, a 600 × 1,200 dpi printer, the compact table at 600, 681, 909 "
               "and 1,200 dpi, fax mode at 200 × 400, 300 and 600 dpi; 4, 8, 12, 16, 20, 28, 40, 52, 68 and "
               "84 characters a line; 24, 48 and 96 lines, and 240 up to 16 characters; the most bytes those "
               "lines hold at the command's default 20 % level, and 1 byte), each undamaged through the "
               "channel at `clean`, `mild` and `medium`, scanned at 300 and at 600 dpi, as a grey and as a "
               f"1-bit page, {seeds} seed(s) each (the seed draws the payload, the noise, the sign of the turn "
               "and the sampling phase). Every page is read by `ReadDotweave` in process with no hints and "
               "with the correct hints (characters per line, the printer's resolution, the scan's resolution, "
               "the cell table).\n")
    fail_plain = sum(r["plain"] != "read" for r in rows)
    fail_hinted = sum(r["hinted"] != "read" for r in rows)
    either = sum(r["plain"] != "read" or r["hinted"] != "read" for r in rows)
    mis = sum((r["plain"] == "MISREAD") + (r["hinted"] == "MISREAD") for r in rows)
    out.append("| cases | failed with no hints | failed with correct hints | failed either way | misreads |")
    out.append("|---|---|---|---|---|")
    out.append(f"| {len(rows):,} | {fail_plain:,} | {fail_hinted:,} | {either:,} | {mis} |\n")
    out.append("## Failures by reader, result and geometry pattern\n")
    out.append("A case's pattern is the first of these it has: cells under 2 scan pixels (printer dots per "
               "cell × scan dpi / print dpi), cells of 8 or more, cells of 2 to 3, 4 characters a line, a 1-bit "
               "page, a grey page. The last column counts the sweep's cases of that pattern, failed or not.\n")
    out.append("| group | reader | result | pattern | cases | of the sweep's cases with that pattern |")
    out.append("|---|---|---|---|---|---|")
    by_pattern = collections.Counter(pattern(r)[0] for r in rows)
    for key, (reader, code, outcome, what, members) in g.items():
        result = "MISREAD" if outcome == "MISREAD" else f"{RESULTS.get(code, 'unknown')} ({code})"
        out.append(f"| `{key}` | {dict(READERS)[reader]} | {result} | {what} | {len(members)} | "
                   f"{by_pattern[pattern(members[0])[0]]} |")
    out.append("")
    for key, (reader, code, outcome, what, members) in g.items():
        out.append(f"### `{key}`: {len(members)} cases\n")
        for field, title in [("family", "family"), ("print_x", "printer dpi (across)"),
                             ("design_scan", "made for scan dpi"), ("scan_dpi", "scanned at"), ("depth", "page"),
                             ("severity", "severity"), ("chars", "characters a line"),
                             ("lines", "lines"), ("size", "payload")]:
            out.append(f"- {title}: {counts(members, field)}")
        # the smallest page of the group, the quickest to make again
        example = min(members, key=lambda r: int(r["width_px"]) * int(r["height_px"]))
        out.append(f"\nOne of them, `{example['case']}` ({example['payload']} bytes, "
                   f"{example['width_px']} × {example['height_px']} dots); from the repository's top folder:\n")
        out.append("    " + "\n    ".join(repro(example, reader)) + "\n")
        if a.verify:
            out.append(f"Fails the same way from the command line: {reproduces(example, reader)}.\n")
        out.append(f"Rerun the group: `bench/sweep/run.sh --group {key}`\n")
    with open(a.md, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
