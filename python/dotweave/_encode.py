"""encode: a document onto sheets, and the Sheets it answers."""
import os
import tempfile

import numpy as np

from . import _dotweave, _errors
from ._passwords import password_bytes

PAPERS = {"a4": 0, "letter": 1}
_FORMATS = {".pdf": 0, ".ps": 1, ".tif": 2, ".tiff": 2, ".png": None}


class Sheets:
    """The sheets of one document, as they are printed: len() of them, iterated as PIL
    images (mode "1", with their dpi), as numpy arrays through .arrays(), written by .save().
    .parts is how many symbols they hold (1, or the number of parts); .layout says how they
    were made, as plain data."""

    def __init__(self, handle, layout):
        self._handle = handle
        self.layout = layout
        self.parts = handle.symbols()

    def __len__(self):
        return self._handle.count()

    def _bitmap(self, index):
        if not 0 <= index < len(self):
            raise IndexError("sheet index out of range")
        code, bitmap = self._handle.bitmap(index)
        _errors.check(code)
        return bitmap

    def image(self, index):
        """Sheet `index` as a PIL image of mode "1" at the print resolution."""
        from PIL import Image

        width, height, stride, bits = self._bitmap(index)
        image = Image.frombytes("1", (width, height), bits, "raw", "1", stride)
        dpi = self.layout["print_dpi"]
        image.info["dpi"] = (dpi[0], dpi[1])
        return image

    def array(self, index):
        """Sheet `index` as a 2-D uint8 array, 0 black and 255 white."""
        width, height, stride, bits = self._bitmap(index)
        rows = np.frombuffer(bits, dtype=np.uint8).reshape(height, stride)
        return np.unpackbits(rows, axis=1)[:, :width] * np.uint8(255)

    def arrays(self):
        """Every sheet as array(k) makes it."""
        return (self.array(k) for k in range(len(self)))

    def __getitem__(self, index):
        return self.image(index if index >= 0 else index + len(self))

    def __iter__(self):
        return (self.image(k) for k in range(len(self)))

    def save(self, path):
        """Writes the sheets by the path's extension: .pdf or .ps pages (print them at actual
        size), one multi-page .tif, or numbered images PATH-1.png, PATH-2.png, ... A failure
        leaves nothing behind."""
        path = os.fspath(path)
        extension = os.path.splitext(path)[1].lower()
        if extension not in _FORMATS:
            raise ValueError(f"cannot write {path}: {extension or 'no extension'} is not a format the sheets are "
                             "written in (use .pdf, .ps, .tif, .tiff, .png)")
        if _FORMATS[extension] is None:
            return self._save_png(path)
        _errors.check(self._handle.write(path, _FORMATS[extension]))

    def _save_png(self, path):
        """Numbered 1-bit PNGs with their resolution, through PIL: the library writes PNG
        through a module that a Python process may not find beside its interpreter. Each
        file is written to a fresh temporary file in its folder (never following a link)
        and renamed into place once all are written; on a failure none is left."""
        stem = os.path.splitext(path)[0]
        folder = os.path.dirname(os.path.abspath(path))
        umask = _umask()
        written = []
        try:
            for k in range(len(self)):
                fd, temporary = tempfile.mkstemp(prefix=".dotweave-", suffix=".png.part", dir=folder)
                written.append(temporary)
                with os.fdopen(fd, "wb") as f:
                    self.image(k).save(f, format="PNG", dpi=self.layout["print_dpi"])
                os.chmod(temporary, 0o666 & ~umask)
            for k, temporary in enumerate(written):
                os.replace(temporary, f"{stem}-{k + 1}.png")
                written[k] = f"{stem}-{k + 1}.png"
        except BaseException:
            for name in written:
                if os.path.lexists(name):
                    os.unlink(name)
            raise

    def __repr__(self):
        return f"<dotweave.Sheets: {len(self)} sheets, {self.parts} symbols>"


def _umask():
    """The process's umask, read without setting it (os.umask would change it for every
    thread for a moment)."""
    try:
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("Umask:"):
                    return int(line.split()[1], 8)
    except OSError:
        pass
    return 0o022


def _document_bytes(data, name):
    if isinstance(data, (str, os.PathLike)):
        path = os.fspath(data)
        with open(path, "rb") as f:
            content = f.read(_dotweave.MAX_PAYLOAD + 1)
        return content, name if name is not None else os.path.basename(path)
    if isinstance(data, (bytes, bytearray, memoryview)):
        if name is None:
            raise ValueError("give the stored file name with name= when encoding bytes")
        return bytes(data), name
    raise TypeError(f"data is bytes or a path, not {type(data).__name__}")


def _request(paper, print_dpi, scan_dpi, ecc, compress, password, margins, symbol):
    request = _dotweave.WriteRequest()
    if paper not in PAPERS:
        raise ValueError(f"paper is one of {', '.join(PAPERS)}, not {paper!r}")
    request.paper = PAPERS[paper]
    if print_dpi is not None or scan_dpi is not None:
        x, y = (print_dpi, print_dpi) if isinstance(print_dpi, int) or print_dpi is None else print_dpi
        request.resolutions = (x or 600, y or 600, scan_dpi or 300)
    request.ecc = ecc
    request.compress = bool(compress)
    if password is not None:
        request.password = password_bytes(password() if callable(password) else password)
    request.margins = margins
    request.symbol = symbol
    return request


def encode(data, *, name=None, password=None, paper="a4", print_dpi=None, scan_dpi=None, ecc=None,
           compress=True, margins=None, width=None, height=None, chars_per_line=None, compact=False,
           progress=None):
    """A document onto sheets: `data` is the document's bytes (give `name`), or the path of
    its file (stored under its base name unless `name` says otherwise).

    password: str, bytes, or a callable answering one, encrypts the document.
    paper: "a4" or "letter". print_dpi: the printer's resolution, an int or (across, down),
    600 when not given; scan_dpi: the resolution the sheets will be scanned at (200, 300,
    400, 600), 300 when not given. Given neither, a small document gets the larger cells of
    a coarser scan. ecc: the least error correction level, 0 to 100 (default 20).
    compress: compress the document where that gains anything. margins: (left, top) in
    1/100 inch. width, height (1/100 inch), chars_per_line (4 to 84, a multiple of 4) and
    compact (the compact cell table) size the symbols. progress: callable(done, total)
    after each symbol drawn. Ctrl-C cancels."""
    content, name = _document_bytes(data, name)
    if len(content) > _dotweave.MAX_PAYLOAD:
        raise _errors.LimitExceeded(_errors.TOO_LONG, f"the document is larger than {_dotweave.MAX_PAYLOAD:,} "
                                    "bytes, the largest that can be stored")
    symbol = None
    if width or height or chars_per_line or compact:
        symbol = (width or 0, height or 0, chars_per_line or 0, bool(compact))
    request = _request(paper, print_dpi, scan_dpi, ecc, compress, password, margins, symbol)
    code, handle = _dotweave.write_document(content, name, request, progress)
    if code == _errors.BAD_REQUEST:
        raise ValueError(f"the file name {name!r} cannot be stored, or an option is out of range: a name is 1 to "
                         "64 bytes of UTF-8 without '/', '\\', ':' or control characters, and not '.' or '..'")
    _errors.check(code)
    dpi = request.resolutions[:2] if request.resolutions else (600, 600)
    layout = {"paper": paper, "sheets": handle.count(), "symbols": handle.symbols(), "print_dpi": tuple(dpi),
              "scan_dpi": request.resolutions[2] if request.resolutions else None, "document_bytes": len(content),
              "name": name, "encrypted": password is not None, "compressed": bool(compress)}
    return Sheets(handle, layout)
