"""decode from every kind of page the module takes: a scan of the letter's symbol through
the print-scan channel as a path, as bytes, as PIL images of every common mode and as numpy
arrays of every layout; each must give the letter back byte for byte."""
import numpy as np
import pytest
from PIL import Image

import dotweave


def _grey(letter):
    return np.asarray(letter["scan"].convert("L"))


PAGES = {
    "PIL 1": lambda l: l["scan"].convert("1"),
    "PIL L": lambda l: l["scan"].convert("L"),
    "PIL RGB": lambda l: l["scan"].convert("RGB"),
    "PIL RGBA": lambda l: l["scan"].convert("RGBA"),
    "PIL I;16": lambda l: Image.fromarray(_grey(l).astype(np.uint16) * 257),
    "PIL P": lambda l: l["scan"].convert("P"),
    "numpy grey": _grey,
    "numpy RGB": lambda l: np.stack([_grey(l)] * 3, axis=2),
    "numpy RGBA": lambda l: np.dstack([_grey(l)] * 3 + [np.full(_grey(l).shape, 255, np.uint8)]),
    "numpy bool": lambda l: _grey(l) > 128,
    "numpy Fortran order": lambda l: np.asfortranarray(_grey(l)),
    "numpy every other column of a wider array": lambda l: np.repeat(_grey(l), 2, axis=1)[:, ::2],
    "numpy transposed (a mirrored, turned page)": lambda l: _grey(l).T,
    "numpy float 0..1": lambda l: _grey(l) / 255.0,
}


@pytest.mark.parametrize("kind", PAGES)
def test_every_in_memory_page_gives_the_letter_back(letter, kind):
    page = PAGES[kind](letter)
    document = dotweave.decode(page)
    assert document.name == "letter.bin"
    assert document.data == letter["data"]
    assert document.parts == 1


def test_a_path_and_the_bytes_of_an_image_file_give_the_letter_back(letter, tmp_path):
    path = tmp_path / "scan.png"
    letter["scan"].save(path, dpi=(300, 300))
    assert dotweave.decode(path).data == letter["data"]
    assert dotweave.decode(str(path)).data == letter["data"]
    assert dotweave.decode(path.read_bytes()).data == letter["data"]
    assert list(tmp_path.iterdir()) == [path], "the bytes' temporary file is gone"


def test_a_transparent_rgba_page_is_read_on_white_paper(letter):
    grey = np.asarray(letter["scan"].convert("L"))
    # ink as opaque black, paper as transparent black: flattened without alpha it is all black
    rgba = np.zeros(grey.shape + (4,), np.uint8)
    rgba[:, :, 3] = 255 - grey
    assert dotweave.decode(rgba).data == letter["data"]
    assert dotweave.decode(Image.fromarray(rgba, "RGBA")).data == letter["data"]


def test_arrays_the_module_cannot_take_are_refused(letter):
    with pytest.raises(ValueError):
        dotweave.decode(np.zeros((4, 4, 4, 4), np.uint8))
    with pytest.raises(TypeError):
        dotweave.decode(12)
    with pytest.raises(ValueError):
        dotweave.decode([])
    with pytest.raises(FileNotFoundError):
        dotweave.decode("/nonexistent/scan.png")
