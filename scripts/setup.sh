#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks need. Idempotent.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfec-dev
  zlib1g-dev libsodium-dev
  libgraphicsmagick++1-dev graphicsmagick
  # the image layer's own decoders: PNG, TIFF, JPEG, and PDF pages through poppler
  libspng-dev libtiff-dev libjpeg62-turbo-dev libpoppler-cpp-dev
  # plain grey PNG: its image stream inflated by libdeflate
  libdeflate-dev
  # the command's JSON output
  nlohmann-json3-dev
  libcairo2-dev libcups2-dev
  # a document in parts (the multi-page TIFF output, captions) and the debug image's legend:
  # text through cairo and fontconfig in DejaVu Sans (fonts-dejavu-core, below)
  libtiff-dev libfontconfig-dev
  poppler-utils
  # heif-enc, for the tests' HEIC and AVIF photos (GraphicsMagick reads them through libheif)
  libheif-examples
  # the small-documents benchmark renders PDF pages with Ghostscript beside poppler
  ghostscript
  qrencode zbar-tools zxing-cpp-tools dmtx-utils gnuplot-nox
  # the page benchmark reads QR codes with ZXing-C++ in its own process
  libzxing-dev
  clang libclang-rt-14-dev
  # print tests: a private CUPS scheduler, its real filters, and lpadmin/lpstat/lpoptions
  cups-daemon cups-filters cups-client
  # the Python module (pybind11), its tests (pytest, numpy, PIL), the wheel built offline
  # and tried in a fresh virtual environment, and the Debian packages' dependencies
  python3-dev pybind11-dev python3-pybind11 python3-pytest python3-numpy python3-pil
  python3-venv python3-pip python3-setuptools python3-wheel dpkg-dev
)

# The reader program LumaglyphRead and its tests: Qt 6 Widgets, SANE with its test and
# pnm backends, a font for the offscreen and Xvfb displays, Xvfb and xdotool for the
# keyboard-driven check.
packages+=(
  qt6-base-dev libsane-dev libsane1 sane-utils
  fonts-dejavu-core xvfb xauth xdotool
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
