#!/usr/bin/env bash
# Remakes the pictures of docs/images/ with the project's own dotweave: the symbol of the bundled
# letter, and the first sheet of the PDF that encode makes of a 150,000-byte document (three parts),
# rendered at 50 dpi. Needs a build in build/ (scripts/demo.sh makes one), perl, pdftoppm and gm,
# which scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
dotweave=build/tools/dotweave
images=docs/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fixed date for the captions, so the pictures change only when the sheets do.
export SOURCE_DATE_EPOCH=1790000000

"$dotweave" encode examples/letter.txt -o "$images/letter-symbol.png" -q

# Seeded bytes that do not compress: perl's rand is drand48 on every platform.
perl -e 'srand(21); print pack("C*", map { int rand 256 } 1 .. 150000)' > "$work/archive.bin"
"$dotweave" encode "$work/archive.bin" -o "$work/archive.pdf" -q
pdftoppm -r 50 -mono -f 1 -l 1 "$work/archive.pdf" "$work/sheet"
gm convert "$work"/sheet-*1.pbm -bordercolor black -border 1 -monochrome "$images/archive-sheet.png"
ls -l "$images/letter-symbol.png" "$images/archive-sheet.png"
