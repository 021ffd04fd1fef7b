#!/usr/bin/env python3
"""Turns the paper benchmark's CSV files (density.csv, survival.csv, run.csv) into paper.md and
its PNG plots (drawn by gnuplot) in the same folder.
    report.py [FOLDER] [--name NAME]     # NAME.md and NAME-*.png (default paper)"""
import argparse
import csv
import os
import subprocess
import tempfile

SEVERITIES = ["clean", "mild", "medium", "harsh"]
DENSITY_PASS = 0.99
SURVIVAL_PASS = 0.95
COMMON_SCAN = 300

# ReadDotweave's results (dotweave.h), and the benchmark's own faults
OUR_CODES = {
    -1: "memory, or the correction failed",
    -4: "header CRC",
    -5: "bad request",
    -7: "cancelled",
    -8: "payload CRC after correction",
    -11: "image not readable",
    105: "no frame found",
    -150: "no characters per line",
    -703: "frame locator out of memory",
    -1000: "the benchmark's writer call failed",
    -1001: "the benchmark's channel failed",
}

# The two axes: each cell size at the scan resolution its table names, and every cell size at 300 dpi.
AXES = [
    ("table", "each cell size scanned at the resolution its table names", ""),
    ("common", f"every cell size scanned at {COMMON_SCAN} dpi", f"-{COMMON_SCAN}dpi"),
]


def design_scan(row):
    """The scan resolution the symbol was made for (ours) or that the module size is paired with
    (peers); older CSV files have no column for it and only the table axis."""
    return row.get("design_scan_dpi") or row["scan_dpi"]


def on_axis(rows, axis):
    if axis == "table":
        return [r for r in rows if r["scan_dpi"] == design_scan(r)]
    return [r for r in rows if int(r["scan_dpi"]) == COMMON_SCAN]


def code_text(row, code, count):
    """One failing result, said plainly: ours are ReadDotweave results, the peers' the exit status of
    their command-line reader (0 with nothing decoded, 128 + N when killed by signal N)."""
    code = int(code)
    if "damage" in row or row["system"] == "ours":
        what = f"{OUR_CODES.get(code, 'unknown result')} ({code})"
    elif code == 0:
        what = "nothing decoded (exit 0)"
    elif code > 128:
        what = f"killed by signal {code - 128}"
    elif code < 0:
        what = f"{OUR_CODES.get(code, 'could not run')} ({code})"
    else:
        what = f"exit {code}"
    return f"{what} × {count}"


def codes_text(row):
    """The `codes` column ("-8x3 105x1") in words."""
    items = [c.rsplit("x", 1) for c in row["codes"].split()]
    return ", ".join(code_text(row, code, n) for code, n in items) or "—"


def load(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return []
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def variant(row):
    """The line of a table and of a plot that a density row belongs to."""
    if row["system"] == "ours":
        return f"ours {row['ecc']} % ({row['reader']})"
    return f"{row['code']} ({row['reader']})"


def share(row):
    return int(row["read"]) / int(row["trials"]) if int(row["trials"]) else 0.0


def percent(x):
    return f"{100 * x:.0f} %"


def ordered_variants(rows):
    seen = []
    for r in rows:
        v = variant(r)
        if v not in seen:
            seen.append(v)
    return seen


def cell_label(r):
    return f"{r['dots']}" + (" c" if r["table"] == "compact" else "")


def densest(rows, v, severity):
    """The passing point of the variant with the most bytes per square inch, or None."""
    passing = [r for r in rows if variant(r) == v and r["severity"] == severity and share(r) >= DENSITY_PASS]
    return max(passing, key=lambda r: float(r["bytes_per_in2"]), default=None)


def density_section(rows, out, title):
    out.append(f"## Density, {title}: the densest size read at least 99 % of the time\n")
    out.append("Each entry: printer dots per cell or module (`c` = compact cell table) · payload bytes per square "
               "inch of symbol plus its 2 mm quiet zone · payload bytes on one A4 page. "
               "`—`: no size reached 99 %.\n")
    out.append("| code (reader) | " + " | ".join(SEVERITIES) + " |")
    out.append("|---|" + "---|" * len(SEVERITIES))
    for v in ordered_variants(rows):
        cells = []
        for s in SEVERITIES:
            r = densest(rows, v, s)
            cells.append("—" if r is None else
                         f"{cell_label(r)} · {float(r['bytes_per_in2']):,.0f} B/in² · {int(r['a4_bytes']):,} B")
        out.append(f"| {v} | " + " | ".join(cells) + " |")
    out.append("")


def success_section(rows, out, title, plot):
    out.append(f"## Success against cell or module size, {title}\n")
    out.append("Share of seeds read back byte for byte; why the others failed is under *Failures*.\n")
    dots = sorted({int(r["dots"]) for r in rows})
    for s in SEVERITIES:
        out.append(f"### {s}, {title}\n")
        out.append(f"![success, {s}, {title}]({plot}-success-{s}.png)\n")
        out.append("| code (reader) | " + " | ".join(f"{d} dots" for d in dots) + " |")
        out.append("|---|" + "---|" * len(dots))
        for v in ordered_variants(rows):
            by = {int(r["dots"]): r for r in rows if variant(r) == v and r["severity"] == s}
            out.append(f"| {v} | " + " | ".join(percent(share(by[d])) if d in by else "" for d in dots) + " |")
        out.append("")


def failures_section(rows, out):
    out.append("## Failures\n")
    out.append("Why the reads that did not return the payload failed, per point: ours with ReadDotweave's "
               "result, the peers with their reader's exit status.\n")
    out.append("| code (reader) | dots | scanned at dpi | severity | failed | why |")
    out.append("|---|---|---|---|---|---|")
    for r in rows:
        if int(r["failed"]):
            out.append(f"| {variant(r)} | {cell_label(r)} | {r['scan_dpi']} | {r['severity']} | "
                       f"{r['failed']} of {r['trials']} | {codes_text(r)} |")
    out.append("")


def small_cell_section(rows, out):
    """3-dot cells made for a 600 dpi scan and scanned at 300 dpi: 1.5 scan pixels a cell."""
    small = [r for r in rows if int(r["dots"]) == 3 and int(r["scan_dpi"]) == COMMON_SCAN]
    if not small:
        return
    out.append(f"## Small cells: 3 dots made for a 600 dpi scan, scanned at {COMMON_SCAN} dpi\n")
    out.append("A cell (or module) is 1.5 scan pixels.\n")
    out.append("| code (reader) | " + " | ".join(SEVERITIES) + " |")
    out.append("|---|" + "---|" * len(SEVERITIES))
    for v in ordered_variants(small):
        by = {r["severity"]: r for r in small if variant(r) == v}
        out.append(f"| {v} | " + " | ".join(percent(share(by[s])) if s in by else "" for s in SEVERITIES) + " |")
    out.append("")


def geometry_section(rows, out):
    out.append("## The symbols\n")
    out.append("| code | dots | made for scan dpi | payload B | symbol dots | B/in² | symbols per A4 | B per A4 | "
               "check/data | errors correctable |")
    out.append("|---|---|---|---|---|---|---|---|---|---|")
    seen = set()
    for r in rows:
        key = (r["code"], r["ecc"], r["dots"])
        if key in seen:
            continue
        seen.add(key)
        name = r["code"] + (f" {r['ecc']} %" if r["system"] == "ours" else "")
        out.append(f"| {name} | {r['dots']} | {design_scan(r)} | {int(r['payload']):,} | {r['width_dots']} × "
                   f"{r['height_dots']} | {float(r['bytes_per_in2']):,.0f} | {r['a4_symbols']} | "
                   f"{int(r['a4_bytes']):,} | {float(r['check_percent']):.0f} % | "
                   f"{100 * float(r['correctable']):.1f} % |")
    out.append("")


def survival_section(rows, run, out):
    if not rows:
        return
    r0 = rows[0]
    out.append("## Damage survival\n")
    out.append(f"Our symbol of about 2 × 2 inches at {r0['dots']} dots per cell (scan {r0['scan_dpi']} dpi), "
               f"channel `{r0['severity']}`, {run.get('damage_seeds', '?')} seeds a step, read with no hints. "
               "Discs and the scratch are put on the symbol before printing (a black disc is a blot, a white "
               "one a hole; the scratch is a black stroke from the left edge to the right edge at a random "
               "slope), the band is lost from the scan across the page's full width. Sizes are shares of the "
               "symbol's area (discs, scratch) or height (band); each ladder stops at its first step read less "
               "than 95 % of the time.\n")
    out.append("The last two columns are what the check bytes allow: the share of each codeword's bytes that "
               "can be corrected as errors (check bytes / 2) and as known erasures (check bytes).\n")
    out.append("| damage | level | largest share read ≥ 95 % | next step (success) | codeword | errors | "
               "erasures |")
    out.append("|---|---|---|---|---|---|---|")
    keys = []
    for r in rows:
        k = (r["damage"], r["ecc"])
        if k not in keys:
            keys.append(k)
    for damage, ecc in keys:
        steps = [r for r in rows if r["damage"] == damage and r["ecc"] == ecc]
        best, nxt = None, None
        for r in steps:
            if share(r) >= SURVIVAL_PASS:
                best = r
            else:
                nxt = r
                break
        n, c = int(steps[0]["codeword_length"]), int(steps[0]["check_bytes"])
        best_s = f"{float(best['share_percent']):g} %" if best else "below the first step"
        next_s = (f"{float(nxt['share_percent']):g} % ({percent(share(nxt))}; {codes_text(nxt)})"
                  if nxt else "ladder ended")
        unit = "of height" if damage == "white band" else "of area"
        out.append(f"| {damage} | {ecc} % | {best_s} {unit} | {next_s} | {n} bytes, {c} check | "
                   f"{100 * c / 2 / n:.1f} % | {100 * c / n:.1f} % |")
    out.append("")


def misread_section(density, survival, out):
    bad = [r for r in density if int(r["misread"])] + [r for r in survival if int(r["misread"])]
    if not bad:
        out.append("**Misreads: none.** Every read that claimed success returned the payload byte for byte.\n")
        return
    out.append("## !!! MISREADS !!!\n")
    out.append("Reads that claimed success and returned other bytes:\n")
    for r in bad:
        out.append(f"- {r}")
    out.append("")


def gnuplot(script):
    subprocess.run(["gnuplot"], input=script.encode(), check=True)


def plots(rows, folder, plot, title):
    variants = ordered_variants(rows)
    dots = sorted({int(r["dots"]) for r in rows})
    with tempfile.TemporaryDirectory() as tmp:
        for s in SEVERITIES:
            data = os.path.join(tmp, f"{s}.dat")
            with open(data, "w") as f:
                for v in variants:
                    f.write(f'# "{v}"\n')
                    for d in dots:
                        for r in rows:
                            if variant(r) == v and r["severity"] == s and int(r["dots"]) == d:
                                f.write(f"{d} {100 * share(r):.2f}\n")
                    f.write("\n\n")
            lines = []
            for i, v in enumerate(variants):
                style = "lw 3" if v.startswith("ours") else "lw 1.5 dt 2"
                lines.append(f"'{data}' index {i} with linespoints {style} pt {i % 13 + 1} title \"{v}\"")
            gnuplot(f"""set terminal pngcairo size 1100,620 font 'sans,10'
set output '{os.path.join(folder, f'{plot}-success-{s}.png')}'
set title 'Read byte for byte, channel {s}, {title}'
set xlabel 'printer dots per cell or module (600 dpi print)'
set ylabel 'success (%)'
set yrange [-2:102]
set xrange [{dots[0] - 0.5}:{dots[-1] + 0.5}]
set xtics ({', '.join(str(d) for d in dots)})
set grid
set key outside right top
plot {', '.join(lines)}
""")
        data = os.path.join(tmp, "bars.dat")
        with open(data, "w") as f:
            f.write("variant " + " ".join(SEVERITIES) + "\n")
            for v in variants:
                vals = []
                for s in SEVERITIES:
                    r = densest(rows, v, s)
                    vals.append(f"{float(r['bytes_per_in2']):.0f}" if r else "0")
                f.write(f'"{v}" ' + " ".join(vals) + "\n")
        gnuplot(f"""set terminal pngcairo size 1300,700 font 'sans,10'
set bmargin 9
set rmargin 8
set output '{os.path.join(folder, f'{plot}-density.png')}'
set title 'Payload bytes per square inch (symbol + 2 mm quiet zone) at the densest size read >= 99 %, {title}'
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set ylabel 'bytes per square inch'
set xtics rotate by -35 scale 0
set grid ytics
set key top right
plot for [c=2:5] '{data}' using c:xtic(1) title columnheader(c)
""")


def light_section(rows, run, out):
    if not rows:
        return
    readers = list(dict.fromkeys(r["reader"] for r in rows))
    out.append("## Orientation, ink and light\n")
    out.append(f"Run of {run.get('date', '?')}, {run.get('light_seeds', '?')} seeds a distortion. Ours: the "
               "6-dot symbol of about 2 × 2 inches at 20 %, read with no hints; QR 40-L at 10-dot modules (the "
               "size at which both its readers read the undistorted page); both through the `medium` channel "
               "at 300 dpi, then distorted: quarter turns and a mirror of the scanned page; rotations above 45° "
               "made as a quarter turn of the page and the rest in the scan; colour pages written as PPM in "
               "the ink and paper colours and loaded by each reader itself; the grey levels of ink and paper "
               "moved; the light falling linearly from the left edge to the given share at the right, or a "
               "soft-edged vertical shadow band a quarter of the page wide over the symbol; ordered 8 × 8 "
               "dither of the toner, black thinned or spread by whole printer dots on its right and bottom "
               "edges; the page narrowed at the top (keystone), waved by a sine (warp) or scaled.\n")
    out.append("| distortion | " + " | ".join(readers) + " |")
    out.append("|---|" + "---|" * len(readers))
    cells = {}
    for r in rows:
        text = f"{r['read']}/{r['trials']}" + (f" **{r['misread']} misread**" if int(r["misread"]) else "")
        cells.setdefault(r["distortion"], {})[r["reader"]] = text
    for distortion, by in cells.items():
        out.append(f"| {distortion} | " + " | ".join(by.get(k, "—") for k in readers) + " |")
    out.append("")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="bench/results")
    parser.add_argument("--name", default="paper", help="the report is NAME.md, its plots NAME-*.png")
    args = parser.parse_args()
    folder, name = args.folder, args.name
    density = load(folder, "density.csv")
    survival = load(folder, "survival.csv")
    run = {r["key"]: r["value"] for r in load(folder, "run.csv")}
    out = ["# Density and damage survival beside QR code and Data Matrix\n"]
    out.append("Made by `bench/paper/run.sh` (the driver `paper_bench`, then `bench/paper/report.py`). "
               f"Run of {run.get('date', '?')} on {run.get('machine', '?')}, {run.get('workers', '?')} workers, "
               f"{run.get('seconds', '?')} s; {run.get('seeds', '?')} seeds per density point, "
               f"{run.get('damage_seeds', '?')} per damage step."
               + (f" The peers' rows come from the run of {run['peers_date']} ({run.get('peers_seconds', '?')} s, "
                  "same seeds): their readers did not change, ours was run again with `--only ours,damage`."
                  if "peers_date" in run else "") + "\n")
    out.append("Every page goes through the project's print-scan channel at 600 dpi print, on two axes. "
               "*Table axis*: a symbol at one of the cell sizes the cell tables give (3, 5, 6 and 9 dots "
               "through the standard table, made for and scanned at 600, 400, 300 and 200 dpi; 4 dots through "
               f"the compact table at 400 dpi), the peers' modules at the same sizes and scan resolutions. "
               f"*{COMMON_SCAN} dpi axis*: the same symbols and modules, every one scanned at {COMMON_SCAN} dpi "
               "(so a 3-dot cell is 1.5 scan pixels, a 9-dot cell 4.5); the 6-dot point is on both axes with "
               "one set of pages. Each seed draws the payload, the noise, the sign of "
               "the severity's skew and the sampling phase (the symbol moved by whole printer dots: every "
               "phase the dot grid allows against the scan grid; none at 600 dpi, where the skew does it). "
               "Ours: the largest payload of a symbol of about 2 × 2 inches at the level asked, read by "
               "`ReadDotweave` with no hints (as a user's scan is read) and with the correct hints "
               "(characters per line, the printer's and the scanner's resolutions, the cell table). Peers: "
               "random binary payloads of the symbol's full capacity, QR code version 40 (`qrencode -8`) read "
               "by ZXing-C++ and by `zbarimg -Sbinary`, Data Matrix 132 × 132 and 144 × 144 (`dmtxwrite -e 8`) "
               f"read by `dmtxread` (at most 2 s a page) and ZXing-C++. A4: ours is one symbol, the largest "
               "that fits 190 × 277 mm with its quiet zone (at most 84 characters a line); the peers tile that "
               "area.\n")
    misread_section(density, survival, out)
    axes = [(axis, title, f"{name}{suffix}", on_axis(density, axis)) for axis, title, suffix in AXES]
    # an older CSV holds only the table axis (its 300 dpi points are the 6-dot ones)
    axes = [a for a in axes if a[0] == "table" or any(r["scan_dpi"] != design_scan(r) for r in a[3])]
    for axis, title, plot, rows in axes:
        density_section(rows, out, title)
        out.append(f"![bytes per square inch, {title}]({plot}-density.png)\n")
    small_cell_section(density, out)
    for axis, title, plot, rows in axes:
        success_section(rows, out, title, plot)
    if density:
        failures_section(density, out)
        geometry_section(density, out)
    survival_section(survival, run, out)
    light_section(load(folder, "light.csv"), {r["key"]: r["value"] for r in load(folder, "light-run.csv")} or run, out)
    out.append("## Notes\n")
    out.append("- Seen on the peers while this benchmark was made: `dmtxread` (libdmtx 0.7.6) fails large "
               "symbols turned by a small angle even on a clean page (0.4° fails, 2° and 5° read), and "
               "searches such a page until its time limit; ZXing-C++ 1.4 reads no 144 × 144 Data Matrix.")
    out.append("- A `no frame found (105)` is ReadDotweave's own result: the frame locator returned no "
               "candidate on the page (a scratch across the frame, a band through it). It is not a crashed "
               "or timed-out process: our symbols are read in the benchmark's own process.")
    out.append("- Pages our reader fails on that look worth a look (a 9-dot symbol at `clean`, a small hole "
               "at the symbol's centre, a lost band of one line group) are in `repro/`, with the commands "
               "that make and read them. `paper_bench --dump DIR` keeps the first failing page of each of "
               "our density points.\n")
    with open(os.path.join(folder, f"{name}.md"), "w") as f:
        f.write("\n".join(out))
    for axis, title, plot, rows in axes:
        plots(rows, folder, plot, title)


if __name__ == "__main__":
    main()
