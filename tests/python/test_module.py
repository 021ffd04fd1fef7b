"""The module's face: its version is the library's, its errors' texts the library's table,
help() reads well, and the typing stubs name what the module has, with the same parameters."""
import ast
import inspect
import os
import pydoc
import subprocess

import pytest

import dotweave
from conftest import COMMAND


def test_the_version_is_the_command_s_and_the_library_s():
    assert dotweave.__version__ == dotweave._dotweave.version()
    if COMMAND:
        out = subprocess.run([COMMAND, "--version"], capture_output=True, text=True, check=True).stdout
        assert out == f"dotweave {dotweave.__version__}\n"


def test_the_error_texts_are_the_library_s_table(tmp_path):
    blank = tmp_path / "blank.png"
    from PIL import Image

    Image.new("L", (600, 800), 255).save(blank)
    with pytest.raises(dotweave.NoSymbolFound) as caught:
        dotweave.decode(blank)
    assert caught.value.text == dotweave._dotweave.result_text(caught.value.code)
    assert str(caught.value) == caught.value.text
    if COMMAND:
        run = subprocess.run([COMMAND, "decode", str(blank), "-o", str(tmp_path)], capture_output=True, text=True)
        assert caught.value.text in run.stderr
    assert dotweave.Error(-10).text == "wrong password, or the data was altered"
    assert dotweave.Error(12345).text == "unexpected failure"


def test_every_error_class_is_an_error_and_wrong_password_covers_required():
    for name in ("NoSymbolFound", "Damaged", "WrongPassword", "PartsMissing", "NotADocument", "NotAnImage",
                 "LimitExceeded", "Cancelled"):
        assert issubclass(getattr(dotweave, name), dotweave.Error)
    assert issubclass(dotweave.PasswordRequired, dotweave.WrongPassword)


def test_help_describes_the_module_and_its_calls():
    text = pydoc.render_doc(dotweave, renderer=pydoc.plaintext)
    for words in ("files on paper and back", "encode(data", "decode(pages", "read_symbols(image", "class Sheets",
                  "class Document", "PartsMissing", f"VERSION\n    {dotweave.__version__}"):
        assert words in text, words
    for call in (dotweave.encode, dotweave.decode, dotweave.read_symbols, dotweave.Document.save,
                 dotweave.Sheets.save):
        assert call.__doc__ and len(call.__doc__) > 60, call


def _stub():
    path = os.path.join(os.path.dirname(dotweave.__file__), "__init__.pyi")
    return ast.parse(open(path).read())


def test_the_stubs_name_every_public_name_with_the_same_parameters():
    stub = _stub()
    defined = {node.name for node in stub.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    defined |= {t.id for node in stub.body if isinstance(node, ast.AnnAssign) for t in [node.target]}
    assert set(dotweave.__all__) <= defined
    for node in stub.body:
        if isinstance(node, ast.FunctionDef):
            stubbed = [a.arg for a in node.args.args + node.args.kwonlyargs]
            assert stubbed == list(inspect.signature(getattr(dotweave, node.name)).parameters), node.name
