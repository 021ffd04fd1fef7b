"""decode and read_symbols: pages back into their document, or into their symbols."""
import os
from dataclasses import dataclass

from . import _dotweave, _errors
from ._pages import PageFiles, add_pages
from ._passwords import PasswordAsker


class Document:
    """A document read back: .name (the stored file name), .data (its bytes, exactly as
    written), .parts (the symbols it was put together from, 1 for one symbol)."""

    def __init__(self, reader):
        self._stored_name = reader.name()
        self.name = self._stored_name.decode("utf-8", "surrogateescape")
        self.data = reader.data()
        self.parts = reader.parts()

    def save(self, folder=".", overwrite=False):
        """Writes the document under its stored name directly inside `folder` (mode 0600,
        through a temporary file renamed into place, never following a link) and answers
        the path. An existing file of that name is kept unless `overwrite`:
        FileExistsError."""
        folder = os.fspath(folder)
        code, error = _dotweave.save_document(folder, self._stored_name, self.data, bool(overwrite))
        path = os.path.join(folder, self.name)
        if code == _dotweave.OK:
            return path
        if error:
            raise OSError(error, os.strerror(error), path)
        raise _errors.error_for(code)

    def __repr__(self):
        return f"<dotweave.Document {self.name!r}: {len(self.data)} bytes, {self.parts} parts>"


def _raise_read_failure(reader, code, asker):
    if code == _errors.PARTS_MISSING:
        parts, missing = reader.missing()
        raise _errors.PartsMissing(code, parts, missing)
    if code == _errors.CANCELLED and asker.gave_up:
        if asker.asked > 1:  # given up after a wrong password
            raise _errors.WrongPassword(_errors.CHECK_VALUE)
        raise _errors.PasswordRequired(code, "the document is encrypted: give its password (password=)")
    if code == _errors.BAD_REQUEST:
        raise _errors.NotADocument(code, "the stored file name is not safe to use")
    _errors.check(code)


def decode(pages, *, password=None, dpi=0, progress=None):
    """Reads the document that the pages hold together. `pages` is one page or an iterable
    of them, in any order, repeats allowed: a path of an image file (every page of a
    multi-page TIFF or a PDF), the bytes of one, a PIL image of any mode, or a numpy array
    (2-D grey, 3-D RGB or RGBA, bool with True white; any strides). `dpi` is the scan's
    resolution where an image does not say it.

    password: str, bytes, or a callable(attempt) answering one (str or bytes) or None to
    give up, asked up to three times. The pages are read in parallel with the GIL released;
    progress: callable(done, total) after each page. Ctrl-C (KeyboardInterrupt) cancels.

    Raises NoSymbolFound, Damaged, WrongPassword (PasswordRequired), PartsMissing,
    NotADocument, NotAnImage, LimitExceeded, or Error."""
    reader = _dotweave.Reader()
    asker = PasswordAsker(password)
    with PageFiles() as files:
        add_pages(reader, pages, files, dpi)
        code = reader.read(asker, progress)
    if code != _dotweave.OK:
        _raise_read_failure(reader, code, asker)
    return Document(reader)


@dataclass(frozen=True)
class Symbol:
    """One symbol on a page: the page's index (from 0, every page of a file counted), the
    frame's corners (top left, top right, bottom right, bottom left) in its pixels, the
    characters per line, the payload as read, and the part number and count (0 and 0 for a
    document in one symbol)."""

    page: int
    corners: tuple
    chars_per_line: int
    payload: bytes
    part: int
    parts: int

    @property
    def is_part(self):
        return self.parts > 0


def read_symbols(image, *, dpi=0, progress=None):
    """Every symbol of the page or pages, each read on its own, without putting a document
    together: a list of Symbol in the order of the pages. NoSymbolFound (or the reader's
    failure) when not one symbol reads."""
    reader = _dotweave.Reader()
    with PageFiles() as files:
        add_pages(reader, image, files, dpi)
        _errors.check(reader.read_symbols(progress))
    return [Symbol(page, corners, chars, payload, part, parts)
            for page, corners, chars, part, parts, payload in reader.symbols()]


__all__ = ["decode", "read_symbols", "Document", "Symbol"]
