"""The exceptions of dotweave: one for each kind of failure a script would handle apart,
each with the library's result code and its text from the library's one table."""
from . import _dotweave

# result codes of libdotweave (dotweave/dotweave.h, dotweave/document.h)
NO_FRAME, NO_SYMBOL, NO_CHARS_PER_LINE = 105, 106, -150
HEADER_CRC, DATA_CRC, STEEP_VIEW, BLURRED = -4, -8, -12, -13
CHECK_VALUE, CANCELLED, BAD_REQUEST, IMAGE = -10, -7, -5, -11
DECOMPRESS, NOT_COMPRESSED = -6, 2
TOO_LONG, RESOLUTION, CHARS_PER_LINE, TOO_WIDE, TOO_HIGH = -24, -21, -22, -27, -28
PARTS_MISSING, OTHER_DOCUMENT, PART_TRAILER, NOT_DOCUMENT = -30, -31, -33, -35


class Error(Exception):
    """A failure of libdotweave: .code is its result code, .text what it means."""

    def __init__(self, code, text=None):
        self.code = code
        self.text = text if text is not None else _dotweave.result_text(code)
        super().__init__(self.text)


class NoSymbolFound(Error):
    """No page held a symbol that could be found (scan the whole symbol with white around it)."""


class Damaged(Error):
    """A symbol was found but is damaged beyond repair."""


class WrongPassword(Error):
    """The password is wrong (after the attempts allowed), or the data was altered."""


class PasswordRequired(WrongPassword):
    """The document is encrypted and no password was given."""


class PartsMissing(Error):
    """Parts of a document in parts were not among the pages: .missing lists their numbers
    (from 1), .parts says how many there are."""

    def __init__(self, code, parts, missing):
        self.parts = parts
        self.missing = list(missing)
        numbers = ", ".join(str(n) for n in self.missing)
        super().__init__(code, f"parts missing: {numbers} of {parts}; nothing written")


class NotADocument(Error):
    """The symbols do not hold a valid document, or belong to different documents."""


class NotAnImage(Error):
    """A page is not an image the library can read."""


class LimitExceeded(Error):
    """A limit was passed: a document too long, a symbol too large for the sheet, an
    unsupported resolution, an image over the pixel limits."""


class Cancelled(Error):
    """The call was cancelled."""


_CLASSES = {
    NoSymbolFound: (NO_FRAME, NO_SYMBOL, NO_CHARS_PER_LINE),
    Damaged: (HEADER_CRC, DATA_CRC, STEEP_VIEW, BLURRED),
    WrongPassword: (CHECK_VALUE,),
    NotADocument: (DECOMPRESS, NOT_COMPRESSED, OTHER_DOCUMENT, PART_TRAILER, NOT_DOCUMENT),
    NotAnImage: (IMAGE,),
    LimitExceeded: (TOO_LONG, RESOLUTION, CHARS_PER_LINE, TOO_WIDE, TOO_HIGH),
    Cancelled: (CANCELLED,),
}
_BY_CODE = {code: cls for cls, codes in _CLASSES.items() for code in codes}


def error_for(code, text=None):
    """The exception for a result code (Error itself for a code without a class of its own)."""
    return _BY_CODE.get(code, Error)(code, text)


def check(code):
    """Raises the exception for any result but success."""
    if code != _dotweave.OK:
        raise error_for(code)
