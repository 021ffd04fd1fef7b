import os
from collections.abc import Callable, Iterable, Iterator
from typing import Any, Union

import numpy as np
import numpy.typing as npt
from PIL import Image

__version__: str

Page = Union[str, os.PathLike[str], bytes, bytearray, memoryview, Image.Image, npt.NDArray[Any]]
Password = Union[str, bytes, Callable[[int], Union[str, bytes, None]]]
Progress = Callable[[int, int], object]

class Error(Exception):
    code: int
    text: str
    def __init__(self, code: int, text: str | None = ...) -> None: ...

class NoSymbolFound(Error): ...
class Damaged(Error): ...
class WrongPassword(Error): ...
class PasswordRequired(WrongPassword): ...

class PartsMissing(Error):
    parts: int
    missing: list[int]
    def __init__(self, code: int, parts: int, missing: Iterable[int]) -> None: ...

class NotADocument(Error): ...
class NotAnImage(Error): ...
class LimitExceeded(Error): ...
class Cancelled(Error): ...

class Sheets:
    parts: int
    layout: dict[str, Any]
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[Image.Image]: ...
    def __getitem__(self, index: int) -> Image.Image: ...
    def image(self, index: int) -> Image.Image: ...
    def array(self, index: int) -> npt.NDArray[np.uint8]: ...
    def arrays(self) -> Iterator[npt.NDArray[np.uint8]]: ...
    def save(self, path: str | os.PathLike[str]) -> None: ...

class Document:
    name: str
    data: bytes
    parts: int
    def save(self, folder: str | os.PathLike[str] = ..., overwrite: bool = ...) -> str: ...

class Symbol:
    page: int
    corners: tuple[tuple[int, int], tuple[int, int], tuple[int, int], tuple[int, int]]
    chars_per_line: int
    payload: bytes
    part: int
    parts: int
    @property
    def is_part(self) -> bool: ...

def encode(
    data: bytes | str | os.PathLike[str],
    *,
    name: str | None = ...,
    password: Password | None = ...,
    paper: str = ...,
    print_dpi: int | tuple[int, int] | None = ...,
    scan_dpi: int | None = ...,
    ecc: int | None = ...,
    compress: bool = ...,
    margins: tuple[int, int] | None = ...,
    width: int | None = ...,
    height: int | None = ...,
    chars_per_line: int | None = ...,
    compact: bool = ...,
    progress: Progress | None = ...,
) -> Sheets: ...
def decode(
    pages: Page | Iterable[Page],
    *,
    password: Password | None = ...,
    dpi: int = ...,
    progress: Progress | None = ...,
) -> Document: ...
def read_symbols(image: Page | Iterable[Page], *, dpi: int = ..., progress: Progress | None = ...) -> list[Symbol]: ...
