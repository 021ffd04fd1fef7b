"""Passwords as str, bytes or a callable, turned into the bytes the library takes."""

from . import _dotweave


def password_bytes(password):
    """The bytes of a str (UTF-8) or bytes password; ValueError for one the library
    cannot take: empty, longer than 1,024 bytes, or holding a zero byte."""
    if isinstance(password, str):
        password = password.encode("utf-8")
    if not isinstance(password, (bytes, bytearray, memoryview)):
        raise TypeError("a password is str, bytes or a callable answering one")
    password = bytes(password)
    if not password:
        raise ValueError("the password is empty")
    if len(password) > _dotweave.MAX_PASSWORD:
        raise ValueError(f"the password is longer than {_dotweave.MAX_PASSWORD} bytes")
    if b"\0" in password:
        raise ValueError("the password holds a zero byte")
    return password


class PasswordAsker:
    """What the library calls for attempt 1, 2 or 3. A fixed password is given once: asking
    again would give the same wrong one. A callable is asked each time (None gives up)."""

    def __init__(self, password):
        self.password = password
        self.asked = 0
        self.gave_up = False

    def __call__(self, attempt):
        self.asked = attempt
        if self.password is None:
            answer = None
        elif callable(self.password):
            answer = self.password(attempt)
        else:
            answer = self.password if attempt == 1 else None
        if answer is None:
            self.gave_up = True
            return None
        return password_bytes(answer)
