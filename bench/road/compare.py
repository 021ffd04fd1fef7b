#!/usr/bin/env python3
"""Compares two runs of the geometry sweep, the damage ladders, the light table and the white
bands at every height, case for case: every case that read before and does not now, every
case that reads now and did not, and the misreads of each run.
   bench/road/compare.py BEFORE_FOLDER AFTER_FOLDER"""
import csv
import os
import sys


def rows(path, key):
    with open(path, newline="") as f:
        return {key(r): r for r in csv.DictReader(f)}


def sweep(before, after):
    b = rows(before + "/geometry-sweep.csv", lambda r: r["case"])
    a = rows(after + "/geometry-sweep.csv", lambda r: r["case"])
    for reader in ("plain", "hinted"):
        worse = [k for k in b if k in a and b[k][reader] == "read" and a[k][reader] != "read"]
        better = [k for k in b if k in a and b[k][reader] != "read" and a[k][reader] == "read"]
        mis = [k for k in a if a[k][reader] == "misread"]
        read_b = sum(1 for k in b if b[k][reader] == "read")
        read_a = sum(1 for k in a if a[k][reader] == "read")
        print(f"sweep, {reader}: {len(b)} cases; read before {read_b}, after {read_a}; "
              f"worse {len(worse)}, better {len(better)}, misreads after {len(mis)}")
        for k in worse:
            print(f"  worse: {k}: {b[k][reader + '_code']} -> {a[k][reader + '_code']}")
    ms_b = sorted(float(r["ms"]) for r in b.values())
    ms_a = sorted(float(r["ms"]) for r in a.values())
    print(f"sweep, median case time (ms, page making included): before {ms_b[len(ms_b)//2]}, after {ms_a[len(ms_a)//2]}")


def ladder(before, after, name, key):
    b = rows(before + "/" + name, key)
    a = rows(after + "/" + name, key)
    worse = better = 0
    for k in b:
        if k not in a:
            continue
        rb, ra = int(b[k]["read"]), int(a[k]["read"])
        if ra < rb:
            worse += 1
            print(f"  {name}: {' '.join(k)}: read {rb} -> {ra} of {b[k]['trials']}")
        better += ra > rb
    mis = sum(int(r["misread"]) for r in a.values())
    print(f"{name}: {len(b)} rows; fewer reads {worse}, more reads {better}; misreads after {mis}")


before, after = sys.argv[1], sys.argv[2]
sweep(before, after)
ladder(before, after, "survival.csv", lambda r: (r["damage"], r["ecc"], r["share_percent"]))
ladder(before, after, "light.csv", lambda r: (r["distortion"], r["reader"]))
if os.path.exists(before + "/band-heights.csv") and os.path.exists(after + "/band-heights.csv"):
    ladder(before, after, "band-heights.csv", lambda r: (r["ecc"], r["share_percent"], r["at_percent"]))
