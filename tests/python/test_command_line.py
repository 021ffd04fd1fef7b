"""python3 -m dotweave encode|decode: the command's option names and its exit codes."""
import os
import subprocess
import sys

import pytest
from PIL import Image

import dotweave
from conftest import document_bytes


def run(*args, cwd=None, stdin=subprocess.DEVNULL):
    env = dict(os.environ)
    return subprocess.run([sys.executable, "-m", "dotweave", *args], capture_output=True, cwd=cwd, env=env,
                          stdin=stdin)


def test_encode_then_decode_writes_the_file_under_its_name(tmp_path):
    source = tmp_path / "note.txt"
    source.write_bytes(document_bytes(3000, 10))
    assert run("encode", str(source), "-o", str(tmp_path / "note.tif")).returncode == 0
    back = tmp_path / "back"
    done = run("decode", str(tmp_path / "note.tif"), "-o", f"{back}/")
    assert done.returncode == 0, done.stderr
    assert (back / "note.txt").read_bytes() == source.read_bytes()
    assert done.stderr.decode() == f"{back}/note.txt: 3000 bytes\n"
    again = run("decode", str(tmp_path / "note.tif"), "-o", str(back))
    assert again.returncode == 3 and b"File exists (use --overwrite to replace it)" in again.stderr
    assert run("decode", str(tmp_path / "note.tif"), "-o", str(back), "--overwrite").returncode == 0
    out = run("decode", str(tmp_path / "note.tif"), "-o", "-")
    assert out.returncode == 0 and out.stdout == source.read_bytes()


def test_a_password_from_a_file_and_its_exit_codes(tmp_path):
    source = tmp_path / "secret.txt"
    source.write_bytes(b"the combination is 12-34-56\n")
    (tmp_path / "pw").write_bytes(b"open sesame\n")
    (tmp_path / "bad").write_bytes(b"close sesame\n")
    assert run("encode", str(source), "-o", str(tmp_path / "s.tif"), "--password-file", str(tmp_path / "pw"),
               "--name", "kept.txt").returncode == 0
    good = run("decode", str(tmp_path / "s.tif"), "-o", "-", "--password-file", str(tmp_path / "pw"))
    assert (good.returncode, good.stdout) == (0, source.read_bytes())
    assert run("decode", str(tmp_path / "s.tif"), "-o", "-", "--password-file", str(tmp_path / "bad")).returncode == 12
    no_terminal = run("decode", str(tmp_path / "s.tif"), "-o", "-")
    assert no_terminal.returncode == 16 and b"no terminal to ask" in no_terminal.stderr
    with open(tmp_path / "pw", "rb") as f:
        by_fd = subprocess.run([sys.executable, "-m", "dotweave", "decode", str(tmp_path / "s.tif"), "-o", "-",
                                "--password-fd", str(f.fileno())], capture_output=True, pass_fds=[f.fileno()])
    assert (by_fd.returncode, by_fd.stdout) == (0, source.read_bytes())
    (tmp_path / "long").write_bytes(b"x" * 1025 + b"\n")
    assert run("encode", str(source), "-o", str(tmp_path / "l.pdf"), "--password-file",
               str(tmp_path / "long")).returncode == 17
    assert not (tmp_path / "l.pdf").exists()


def test_failures_give_the_command_s_exit_codes(tmp_path):
    blank = tmp_path / "blank.png"
    Image.new("L", (500, 700), 255).save(blank)
    (tmp_path / "text.png").write_bytes(b"not an image")
    data = document_bytes(150000, 11)
    sheets = dotweave.encode(data, name="big.bin")
    sheets.save(tmp_path / "big.tif")
    sheets[0].save(tmp_path / "first.png")
    cases = [
        (["decode", str(blank), "-o", str(tmp_path)], 10),
        (["decode", str(tmp_path / "text.png"), "-o", str(tmp_path)], 3),
        (["decode", str(tmp_path / "first.png"), "-o", str(tmp_path)], 15),
        (["decode", str(tmp_path / "missing.png"), "-o", str(tmp_path)], 3),
        (["decode", str(blank), "-o", str(tmp_path / "no" / "such")], 3),
        (["encode", str(blank), "-o", str(tmp_path / "x.xyz")], 3),
        (["encode", str(blank), "-o", str(tmp_path / "x.pdf"), "--name", "a:b"], 2),
        (["encode", str(blank)], 2),
        (["frobnicate"], 2),
    ]
    for args, code in cases:
        assert run(*args).returncode == code, args
    parts = run("decode", str(tmp_path / "first.png"), "-o", str(tmp_path))
    assert b"parts missing: 2, 3 of 3; nothing written" in parts.stderr
    assert not (tmp_path / "big.bin").exists()


def test_version():
    out = run("--version")
    assert (out.returncode, out.stdout.decode()) == (0, f"dotweave {dotweave.__version__}\n")
