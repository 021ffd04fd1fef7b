"""The README's Python example runs as it stands, on the bundled letter, and gives it back;
where the README holds the example, it is this file's text."""
import os
import re
import shutil
import subprocess
import sys

SOURCE = os.environ.get("DOTWEAVE_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
EXAMPLE = os.path.join(SOURCE, "python", "README-example.py")


def test_the_example_gives_the_letter_back(tmp_path):
    shutil.copy(os.path.join(SOURCE, "examples", "letter.txt"), tmp_path / "letter.txt")
    shutil.copy(EXAMPLE, tmp_path / "example.py")  # run beside the letter, away from the package's source
    run = subprocess.run([sys.executable, "example.py"], cwd=tmp_path, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    letter = (tmp_path / "letter.txt").read_bytes()
    assert (tmp_path / "restored" / "letter.txt").read_bytes() == letter
    assert (tmp_path / "letter.pdf").read_bytes().startswith(b"%PDF")
    assert run.stdout == f"1 sheet(s), 1 symbol(s)\nrestored/letter.txt {len(letter)} bytes\n"


def test_the_readme_holds_the_example_as_it_is_here():
    readme = open(os.path.join(SOURCE, "README.md")).read()
    blocks = [b for b in re.findall(r"```python\n(.*?)```", readme, re.S) if "import dotweave" in b]
    example = open(EXAMPLE).read()
    assert blocks, "the README shows no Python example"
    for block in blocks:
        assert block == example
