"""What the module's suites share: small documents, their sheets, and scans of their symbols
made by the project's print-scan channel (dwchannel, in builds with DOTWEAVE_MAGICK)."""
import os
import random
import subprocess

import pytest
from PIL import Image

import dotweave

CHANNEL = os.environ.get("DWCHANNEL_TOOL", "")
COMMAND = os.environ.get("DOTWEAVE_TOOL", "")


def document_bytes(length, seed):
    """Incompressible bytes, the same for a seed."""
    return random.Random(seed).randbytes(length)


def crop_symbol(sheet):
    """The symbol of a one-symbol sheet with a little white around it, at 600 dpi."""
    (tl, tr, br, bl) = dotweave.read_symbols(sheet)[0].corners
    xs, ys = (tl[0], tr[0], br[0], bl[0]), (tl[1], tr[1], br[1], bl[1])
    return sheet.crop((min(xs) - 8, min(ys) - 8, max(xs) + 9, max(ys) + 9))


def channel_scan(image, folder, severity="medium", seed=1):
    """The page a 300 dpi scanner delivers of the 1-bit image printed at 600 dpi (a PIL
    image of mode L with its dpi), and where the channel put the symbol's corners."""
    if not CHANNEL:
        pytest.skip("the print-scan channel is built with DOTWEAVE_MAGICK")
    source, scan = os.path.join(folder, "symbol.png"), os.path.join(folder, "scan.png")
    image.save(source, dpi=(600, 600))
    out = subprocess.run([CHANNEL, source, scan, "-s", severity, "-S", str(seed), "--corners"], check=True,
                         capture_output=True, text=True).stdout
    corners = [tuple(float(v) for v in line.split()) for line in out.splitlines() if line.strip()]
    with Image.open(scan) as page:
        page.load()
        return page, corners


@pytest.fixture(scope="session")
def letter(tmp_path_factory):
    """A 600-byte document, its sheet and a scan of its symbol through the channel."""
    data = document_bytes(600, 1)
    sheets = dotweave.encode(data, name="letter.bin")
    scan, corners = channel_scan(crop_symbol(sheets[0]), str(tmp_path_factory.mktemp("letter")))
    return {"data": data, "sheets": sheets, "scan": scan, "corners": corners}


@pytest.fixture(scope="session")
def big():
    """A 150,000-byte document in parts on several sheets, encrypted."""
    data = document_bytes(150000, 2)
    return {"data": data, "sheets": dotweave.encode(data, name="big.bin", password="correct horse")}
