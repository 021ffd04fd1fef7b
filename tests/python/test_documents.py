"""Documents through the module: in parts and shuffled, with parts missing, encrypted with
every kind of password, saved by the safe writer; and the failures a script catches apart."""
import os
import random

import numpy as np
import pytest
from PIL import Image

import dotweave
from conftest import document_bytes


def test_a_300_kb_document_comes_back_from_its_sheets_shuffled_and_repeated():
    data = document_bytes(300 * 1024, 3)
    sheets = dotweave.encode(data, name="archive.tar")
    assert len(sheets) >= 5 and sheets.parts == len(sheets)
    assert sheets.layout["sheets"] == len(sheets) and sheets.layout["document_bytes"] == len(data)
    pages = [sheets.array(k) for k in range(len(sheets))]
    pages.append(pages[2])
    random.Random(4).shuffle(pages)
    document = dotweave.decode(pages)
    assert (document.name, document.parts) == ("archive.tar", len(sheets))
    assert document.data == data


def test_a_missing_part_is_named_and_nothing_is_written(big, tmp_path):
    pages = list(big["sheets"])
    with pytest.raises(dotweave.PartsMissing) as caught:
        dotweave.decode(pages[:1] + pages[2:], password="correct horse")
    assert caught.value.missing == [2]
    assert caught.value.parts == len(pages)
    assert caught.value.code == -30
    assert caught.value.text == f"parts missing: 2 of {len(pages)}; nothing written"
    assert list(tmp_path.iterdir()) == []


class Answers:
    """A password callable that answers its list in turn and records the attempts."""

    def __init__(self, *answers):
        self.answers, self.attempts = list(answers), []

    def __call__(self, attempt):
        self.attempts.append(attempt)
        return self.answers[len(self.attempts) - 1] if len(self.attempts) <= len(self.answers) else None


@pytest.mark.parametrize("password", ["correct horse", b"correct horse", Answers("correct horse")])
def test_an_encrypted_document_takes_str_bytes_or_a_callable(big, password):
    assert dotweave.decode(list(big["sheets"]), password=password).data == big["data"]


def test_a_callable_is_asked_again_after_a_wrong_password(big):
    answers = Answers(b"wrong", "correct horse")
    assert dotweave.decode(list(big["sheets"]), password=answers).data == big["data"]
    assert answers.attempts == [1, 2]


def test_three_wrong_passwords_raise_wrong_password(big):
    answers = Answers("one", "two", "three", "four")
    with pytest.raises(dotweave.WrongPassword) as caught:
        dotweave.decode(list(big["sheets"]), password=answers)
    assert answers.attempts == [1, 2, 3]
    assert caught.value.code == -10 and not isinstance(caught.value, dotweave.PasswordRequired)


def test_a_wrong_fixed_password_is_given_once_and_none_is_required(big):
    with pytest.raises(dotweave.WrongPassword):
        dotweave.decode(list(big["sheets"]), password="wrong")
    with pytest.raises(dotweave.PasswordRequired):
        dotweave.decode(list(big["sheets"]))


@pytest.mark.parametrize("password", ["", "x" * 1025, "a\0b"])
def test_passwords_the_library_cannot_take_are_refused(password):
    with pytest.raises(ValueError):
        dotweave.encode(b"text", name="t.txt", password=password)


def test_the_document_is_saved_safely_and_kept_unless_overwrite(tmp_path):
    data = document_bytes(800, 5)
    document = dotweave.decode(dotweave.encode(data, name="notes.txt")[0])
    path = document.save(tmp_path)
    assert path == os.path.join(tmp_path, "notes.txt")
    assert open(path, "rb").read() == data
    assert os.stat(path).st_mode & 0o777 == 0o600
    (tmp_path / "notes.txt").write_bytes(b"mine")
    with pytest.raises(FileExistsError):
        document.save(tmp_path)
    assert (tmp_path / "notes.txt").read_bytes() == b"mine"
    document.save(tmp_path, overwrite=True)
    assert (tmp_path / "notes.txt").read_bytes() == data
    with pytest.raises(FileNotFoundError):
        document.save(tmp_path / "absent")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["notes.txt"]


def test_a_non_image_and_a_blank_page_raise_apart(tmp_path):
    with pytest.raises(dotweave.NotAnImage) as caught:
        dotweave.decode(b"plain text, not an image")
    assert caught.value.code == -11
    with pytest.raises(dotweave.NoSymbolFound) as caught:
        dotweave.decode(np.full((800, 600), 255, np.uint8))
    assert caught.value.code in (105, 106)
    assert caught.value.text.startswith("no symbol")


def test_an_image_over_the_pixel_limit_raises_limit_exceeded():
    # 2^27 pixels is the limit; one row more than 8192 x 16384 passes it without a copy
    page = np.broadcast_to(np.uint8(255), (16385, 8192))
    with pytest.raises(dotweave.LimitExceeded):
        dotweave.decode(page)
    with pytest.raises(dotweave.LimitExceeded):
        dotweave.decode(Image.new("1", (70000, 10), 1))


def test_a_document_over_the_largest_payload_raises_limit_exceeded():
    with pytest.raises(dotweave.LimitExceeded) as caught:
        dotweave.encode(bytes(327681), name="big.bin")
    assert caught.value.code == -24


def test_sheets_save_every_format_and_read_back(tmp_path):
    data = document_bytes(2000, 6)
    sheets = dotweave.encode(data, name="d.bin")
    for name in ("d.pdf", "d.ps", "d.tif", "d.png"):
        sheets.save(tmp_path / name)
    assert (tmp_path / "d.pdf").read_bytes().startswith(b"%PDF")
    assert (tmp_path / "d.ps").read_bytes().startswith(b"%!PS")
    assert dotweave.decode(tmp_path / "d.tif").data == data
    png = Image.open(tmp_path / "d-1.png")
    assert png.mode == "1" and round(png.info["dpi"][0]) == 600
    assert dotweave.decode(tmp_path / "d-1.png").data == data
    with pytest.raises(ValueError):
        sheets.save(tmp_path / "d.xyz")
    assert not (tmp_path / "d.xyz").exists()


def test_encode_takes_a_path_and_stores_its_base_name(tmp_path):
    source = tmp_path / "letter.txt"
    source.write_bytes(b"Dear reader,\n" * 40)
    sheets = dotweave.encode(source, paper="letter", compress=False)
    image = sheets[0]
    assert image.mode == "1" and image.size == (5100, 6600) and image.info["dpi"] == (600, 600)
    document = dotweave.decode(image)
    assert (document.name, document.data) == ("letter.txt", source.read_bytes())
    with pytest.raises(ValueError):
        dotweave.encode(b"bytes need a name")
    with pytest.raises(ValueError):
        dotweave.encode(b"x", name="a/b")


def test_encode_reports_each_symbol_drawn_and_an_exception_there_cancels():
    data = document_bytes(120000, 12)
    told = []
    sheets = dotweave.encode(data, name="told.bin", progress=lambda done, total: told.append((done, total)))
    assert told[-1] == (sheets.parts, sheets.parts) and len(told) == sheets.parts

    def refuse(done, total):
        raise RuntimeError("no more")

    with pytest.raises(RuntimeError, match="no more"):
        dotweave.encode(data, name="told.bin", progress=refuse)
