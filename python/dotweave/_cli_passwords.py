"""Where the command line's password comes from: a file's first line, a descriptor's, or
the terminal (asked without echo). Never from the command line itself."""
import getpass
import os
import sys

from ._dotweave import MAX_PASSWORD


class PasswordProblem(Exception):
    """A password that cannot be had or used: .exit is the command's exit code."""

    def __init__(self, exit_code, text):
        super().__init__(text)
        self.exit = exit_code


def _first_line(stream):
    line = stream.readline(MAX_PASSWORD + 2)
    line = line[:-1] if line.endswith(b"\n") else line
    line = line[:-1] if line.endswith(b"\r") else line
    if len(line) > MAX_PASSWORD:
        raise PasswordProblem(17, f"the password is longer than {MAX_PASSWORD} bytes")
    return line


def from_source(args):
    """The password of --password-file or --password-fd, or None when neither is given."""
    try:
        if args.password_file is not None:
            with open(args.password_file, "rb") as f:
                return _first_line(f)
        if args.password_fd is not None:
            with os.fdopen(os.dup(args.password_fd), "rb", buffering=0) as f:
                return _first_line(f)
    except OSError as e:
        raise PasswordProblem(3, f"cannot read the password: {e.strerror}") from None
    return None


def _terminal():
    return sys.stdin.isatty() and sys.stderr.isatty()


def ask_twice():
    """encode --encrypt at the terminal: asked twice, the two must agree."""
    if not _terminal():
        raise PasswordProblem(16, "a password is needed but there is no terminal to ask; give it with "
                                  "--password-file or --password-fd")
    first = getpass.getpass("Password: ").encode()
    if not first:
        raise PasswordProblem(17, "the password is empty")
    if getpass.getpass("Repeat the password: ").encode() != first:
        raise PasswordProblem(17, "the two passwords differ")
    return first


class TerminalAsker:
    """decode's password at the terminal, asked for each attempt; without one, the need is
    noted and the read gives up (exit 16)."""

    def __init__(self):
        self.needed_without_terminal = False

    def __call__(self, attempt):
        if not _terminal():
            self.needed_without_terminal = True
            return None
        if attempt > 1:
            print("dotweave decode: the password is wrong; try again", file=sys.stderr)
        try:
            return getpass.getpass("Password: ").encode() or None
        except EOFError:
            return None
