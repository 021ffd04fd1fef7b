#!/usr/bin/env bash
# The small-documents benchmark, written to bench/results/smalldocs.md with the paper
# benchmark's 3-dot cells scanned at 300 dpi (10 seeds). Not part of CI; about 15 minutes at 20
# seeds on 4 jobs.
#   bench/smalldocs/run.sh [smalldocs_bench options, e.g. --seeds 5 --keep /tmp/failed]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDOTWEAVE_BENCH=ON > /dev/null
cmake --build build -j 4 --target smalldocs_bench paper_bench
mkdir -p bench/results
out=bench/results/smalldocs.md
table=$(mktemp)
cells=$(mktemp -d)
trap 'rm -rf "$table" "$cells"' EXIT
started=$(date -u '+%Y-%m-%d %H:%M UTC')
load=$(cut -d' ' -f1-3 /proc/loadavg)
status=0
build/bench/smalldocs/smalldocs_bench "$@" > "$table" || status=$?
# our symbols only, every cell size and severity; the 3-dot rows scanned at 300 dpi are kept
build/bench/paper/paper_bench --only ours --seeds 10 --jobs 4 --out "$cells" 2> /dev/null || status=$?
{
  echo "# Small documents beside QR code"
  echo
  echo "\`bench/smalldocs/run.sh $*\` at commit $(git rev-parse --short HEAD), started $started;" \
    "$(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')), load average" \
    "$load at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end, the machine shared."
  echo "Tools: $(pdftoppm -v 2>&1 | head -1), Ghostscript $(gs --version), $(gm version | head -1 | cut -d' ' -f1-2)," \
    "qrencode $(qrencode -V 2>&1 | head -1 | awk '{print $NF}'), zbar $(zbarimg --version 2>&1 | head -1)," \
    "ZXing-C++ $(dpkg-query -W -f='${Version}' zxing-cpp-tools 2>/dev/null)."
  echo
  echo "## Documents of 0 to 2,000 bytes"
  echo
  cat <<'TEXT'
Each run: a document (random bytes of the row's length drawn from the seed, or a text of lines
of words and digit groups) encoded by `dotweave encode FILE -o page.pdf` with no other option
(A4); the PDF rendered by `pdftoppm -r 300 -gray` (and, in the second column, Ghostscript's
`pgmraw` device at 300 dpi, alpha bits 4); then `gm convert -background white -rotate 0.8 -blur
0x0.6 +noise Gaussian -quality 90` (gm takes no seed: the noise differs from run to run, and
it is drawn per colour channel, so the JPEG is in colour); read by `dotweave decode page.jpg -o
FOLDER` and the file it wrote compared byte for byte. *Wrong*: decode said it read and the bytes
differ. *Failures*: decode's exit statuses and how many runs gave each. The decode time is the
wall time of the command on the poppler road, median over the row's runs, with 4 runs side by
side.

QR code: `qrencode -8 -l M` (the smallest version that holds the bytes, one symbol for every
row), drawn without smoothing as a square of the same area as our framed symbol, on an A4 PDF
page at our symbol's place (half an inch from the top and left edges), down the poppler road,
read by `ZXingReader -bytes -format QRCode` and `zbarimg -Sbinary`.
TEXT
  echo
  cat "$table"
  echo
  echo "## 3-dot cells scanned at 300 dpi"
  echo
  cat <<'TEXT'
`build/bench/paper/paper_bench --only ours --seeds 10 --jobs 4`, its rows of 3-dot cells (symbols
made for a 600 dpi scan, as `encode -s 600` makes them) scanned at 300 dpi: 1.5 scan pixels a
cell. The symbols, about 2 x 2 inches, come from the writer library and go through the project's
own print-scan channel at each severity (mild: turned 0.4 degrees, toner spread 8 µm, blur 0.5
px, noise 4 grey levels, paper 240 and ink 25, JPEG 90); read with no hints and with the correct
ones. Failures: the reader's results (-4 header CRC, -8 data CRC after correction) and how many
seeds gave each.
TEXT
  echo
  echo "| severity | error correction | read with | read | wrong | failures |"
  echo "|---|---|---|---|---|---|"
  awk -F, '$1 == "ours" && $4 == 3 && $5 == 300 {
    printf "| %s | %s %% | %s | %s/%s | %s | %s |\n", $10, $7, $11, $13, $12, $15, ($22 == "" ? "-" : $22) }' \
    "$cells/density.csv"
} > "$out"
echo "$out written"
exit $status
