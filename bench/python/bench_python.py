"""The Python module's figures, printed: decode of the A4 page (a 54,000-byte document in one symbol cut
from its A4 sheet, through the print-scan channel at medium severity with its usual margins,
300 dpi grey) from a numpy array
and from its file, against the in-process reads of read_page_bench on the same page; and
four such pages decoded on four threads against one after another.
    bench_python.py DWCHANNEL READ_PAGE_BENCH [RUNS]"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import numpy as np
from PIL import Image

import dotweave


def median_ms(runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append((time.perf_counter() - start) * 1e3)
    return statistics.median(times)


def make_page(channel, folder):
    data = random.Random(1).randbytes(54000)
    sheets = dotweave.encode(data, name="page.bin", compress=False)
    image = sheets[0]
    corners = dotweave.read_symbols(image)[0].corners
    xs, ys = [x for x, _ in corners], [y for _, y in corners]
    symbol = os.path.join(folder, "symbol.png")
    image.crop((min(xs) - 8, min(ys) - 8, max(xs) + 9, max(ys) + 9)).save(symbol, dpi=(600, 600))
    scan = os.path.join(folder, "scan.png")
    subprocess.run([channel, symbol, scan, "-s", "medium", "-S", "1"], check=True)
    return data, scan


def in_process(reader_bench, scan, runs):
    out = subprocess.run([reader_bench, scan, str(runs)], check=True, capture_output=True, text=True).stdout
    return {key: float(value) for key, value in (line.split() for line in out.splitlines())}


def threads_figure(page, runs):
    pages = [page.copy() for _ in range(4)]
    one_by_one = median_ms(runs, lambda: [dotweave.decode(p) for p in pages])

    def together():
        threads = [threading.Thread(target=dotweave.decode, args=(p,)) for p in pages]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

    return one_by_one, median_ms(runs, together)


def main():
    channel, reader_bench = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    with tempfile.TemporaryDirectory() as folder:
        data, scan = make_page(channel, folder)
        page = np.asarray(Image.open(scan).convert("L"))
        assert dotweave.decode(page).data == data
        cpp = in_process(reader_bench, scan, runs)
        from_array = median_ms(runs, lambda: dotweave.decode(page))
        from_file = median_ms(runs, lambda: dotweave.decode(scan))
        symbols = median_ms(runs, lambda: dotweave.read_symbols(page))
        one_by_one, together = threads_figure(page, max(3, runs // 2))
    print(f"page {page.shape[1]} x {page.shape[0]} grey, 54000-byte document; median of {runs} runs, "
          f"{os.cpu_count()} hardware threads")
    print(f"  C++ ReadDotweave (payload)          {cpp['readdotweave']:8.1f} ms")
    print(f"  C++ libdotweave read (document)     {cpp['library']:8.1f} ms")
    print(f"  Python decode(numpy array)          {from_array:8.1f} ms   x {from_array / cpp['library']:.2f} "
          f"the library read, x {from_array / cpp['readdotweave']:.2f} ReadDotweave")
    print(f"  Python decode(path of the PNG)      {from_file:8.1f} ms")
    print(f"  Python read_symbols(numpy array)    {symbols:8.1f} ms")
    print(f"  4 pages, one after another          {one_by_one:8.1f} ms")
    print(f"  4 pages on 4 threads at once        {together:8.1f} ms   x {one_by_one / together:.2f} faster")
    print("  ZXing-C++ (zxingcpp-style use): not compared here; the module zxingcpp is not packaged in Debian, "
          "and this benchmark leaves ZXing-C++ out")


if __name__ == "__main__":
    main()
