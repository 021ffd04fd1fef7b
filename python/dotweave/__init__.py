"""dotweave: files on paper and back.

A document (up to 327,680 bytes) becomes one dense symbol, or parts on several sheets;
scanned or photographed, the pages give back exactly its bytes, or an exception that says
why not.

    sheets = dotweave.encode("letter.txt")           # Sheets: len(), PIL images, .save()
    sheets.save("letter.pdf")                        # print it at actual size
    document = dotweave.decode(["scan-1.png", ...])  # paths, bytes, PIL images, numpy arrays
    document.save("restored")                        # never replaces a file unless asked

read_symbols(image) lists every symbol of a page with its corners and payload. Every failure
is a dotweave.Error with the library's .code and .text: NoSymbolFound, Damaged,
WrongPassword (PasswordRequired), PartsMissing (.missing), NotADocument, NotAnImage,
LimitExceeded, Cancelled. `python3 -m dotweave encode|decode` is the command line.
"""
from . import _dotweave
from ._decode import Document, Symbol, decode, read_symbols
from ._encode import Sheets, encode
from ._errors import (Cancelled, Damaged, Error, LimitExceeded, NoSymbolFound, NotADocument, NotAnImage,
                      PartsMissing, PasswordRequired, WrongPassword)

__version__ = _dotweave.version()

__all__ = ["encode", "decode", "read_symbols", "Sheets", "Document", "Symbol", "Error", "NoSymbolFound", "Damaged",
           "WrongPassword", "PasswordRequired", "PartsMissing", "NotADocument", "NotAnImage", "LimitExceeded",
           "Cancelled", "__version__"]
