"""Pages as the library takes them: image files by path, the bytes of an image file, PIL
images of any mode and numpy arrays, each added to a reader as 8-bit grey or 1-bit."""
import os
import tempfile

import numpy as np

from . import _errors

try:
    from PIL import Image as _PILImage
except ImportError:  # PIL is optional: without it, PIL images are not among the inputs
    _PILImage = None


def is_page(item):
    """True for one page (rather than an iterable of pages)."""
    if isinstance(item, (str, bytes, bytearray, memoryview, os.PathLike, np.ndarray)):
        return True
    return _PILImage is not None and isinstance(item, _PILImage.Image)


def _check(code):
    # a page the reader refuses although its buffer is sound is over the image limits
    if code == _errors.BAD_REQUEST:
        raise _errors.LimitExceeded(code, "the image is too large (over the image limits)")
    _errors.check(code)


def grey_of(array):
    """A 2-D uint8 array (0 black, 255 white) from any array the module takes: 2-D grey of
    any integer or float type (floats from 0 to 1), bool (True white), 3-D RGB or RGBA
    (transparent parts are white paper)."""
    a = np.asarray(array)
    if a.ndim == 3 and a.shape[2] in (3, 4):
        rgb = _to_unit(a[:, :, :3])
        grey = rgb @ np.array([0.299, 0.587, 0.114])
        if a.shape[2] == 4:
            alpha = _to_unit(a[:, :, 3])
            grey = grey * alpha + (1.0 - alpha)
        return np.ascontiguousarray(np.clip(np.rint(grey * 255.0), 0, 255).astype(np.uint8))
    if a.ndim == 3 and a.shape[2] == 1:
        a = a[:, :, 0]
    if a.ndim != 2:
        raise ValueError(f"a page array is 2-D grey or 3-D RGB/RGBA, not of shape {a.shape}")
    if a.dtype == np.uint8:
        return np.ascontiguousarray(a)
    if a.dtype == np.bool_:
        return np.ascontiguousarray(np.where(a, 255, 0).astype(np.uint8))
    return np.ascontiguousarray(np.clip(np.rint(_to_unit(a) * 255.0), 0, 255).astype(np.uint8))


def _to_unit(a):
    """Values scaled to 0..1: integers by their type's largest value, floats as they are."""
    if a.dtype == np.bool_:
        return a.astype(np.float64)
    if np.issubdtype(a.dtype, np.integer):
        return a.astype(np.float64) / float(np.iinfo(a.dtype).max)
    return a.astype(np.float64)


def _add_bool(reader, a, dpi):
    """A bool array as 1-bit rows (the reader takes them as they are, without thresholding)."""
    bits = np.packbits(np.ascontiguousarray(a, dtype=np.bool_), axis=1)
    _check(reader.add_mono(bits.tobytes(), a.shape[1], a.shape[0], bits.shape[1], dpi))


def _image_dpi(image):
    dpi = image.info.get("dpi")
    return int(round(float(dpi[0]))) if dpi else 0


def _add_pil(reader, image, dpi):
    dpi = dpi or _image_dpi(image)
    if image.mode == "1":
        return _add_bool(reader, np.asarray(image), dpi)
    if image.mode == "L":
        return _check(reader.add_grey(np.ascontiguousarray(np.asarray(image)), dpi))
    if image.mode in ("RGBA", "LA", "PA", "P", "RGBa", "La"):
        return _check(reader.add_grey(grey_of(np.asarray(image.convert("RGBA"))), dpi))
    if image.mode.startswith("I") or image.mode == "F":
        a = np.asarray(image)
        if image.mode.startswith("I;16"):
            a = a.astype(np.uint16)
        elif image.mode == "I":  # 32-bit integers holding 16-bit samples, as PIL reads them
            a = np.clip(a, 0, 65535).astype(np.uint16)
        else:
            a = np.clip(a, 0, 255) / 255.0
        return _check(reader.add_grey(grey_of(a), dpi))
    return _check(reader.add_grey(grey_of(np.asarray(image.convert("RGB"))), dpi))


class PageFiles:
    """Private files holding the bytes of image files given as pages: the library loads a
    file's pages when it reads them, so the files are kept until the read is over."""

    def __init__(self):
        self._folder = None

    def write(self, data):
        if self._folder is None:
            self._folder = tempfile.TemporaryDirectory(prefix="dotweave-pages-")
        fd, path = tempfile.mkstemp(dir=self._folder.name)
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        return path

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        if self._folder is not None:
            self._folder.cleanup()


def add_page(reader, page, files, dpi=0):
    """Adds one page of any kind the module takes (every page of a multi-page file); the
    bytes of an image file go into one of `files` (a PageFiles)."""
    if isinstance(page, (str, os.PathLike)):
        path = os.fspath(page)
        if not os.path.isfile(path):
            raise FileNotFoundError(2, "No such file", path)
        return _errors.check(reader.add_file(path))
    if isinstance(page, (bytes, bytearray, memoryview)):
        return _errors.check(reader.add_file(files.write(bytes(page))))
    if _PILImage is not None and isinstance(page, _PILImage.Image):
        return _add_pil(reader, page, dpi)
    if isinstance(page, np.ndarray):
        if page.dtype == np.bool_ and page.ndim == 2:
            return _add_bool(reader, page, dpi)
        return _check(reader.add_grey(grey_of(page), dpi))
    raise TypeError("a page is a path, the bytes of an image file, a PIL image or a numpy array, "
                    f"not {type(page).__name__}")


def add_pages(reader, pages, files, dpi=0):
    """Adds one page, or every page of an iterable; the number of items added."""
    if is_page(pages):
        pages = [pages]
    count = 0
    for page in pages:
        add_page(reader, page, files, dpi)
        count += 1
    if count == 0:
        raise ValueError("no pages given")
    return count
