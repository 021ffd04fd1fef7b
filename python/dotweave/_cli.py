"""The command line of python3 -m dotweave: encode and decode as the dotweave command has
them (the same option names, the same exit codes), for the options the module offers."""
import argparse
import os
import sys

from . import _errors, decode, encode
from ._cli_passwords import PasswordProblem, TerminalAsker, ask_twice, from_source
from ._dotweave import version

# the command's exit codes
EXIT_OK, EXIT_FAILURE, EXIT_USAGE, EXIT_IO, EXIT_TOO_LONG, EXIT_GEOMETRY = 0, 1, 2, 3, 4, 5
EXIT_BY_CLASS = [
    (_errors.PasswordRequired, 16), (_errors.NoSymbolFound, 10), (_errors.Damaged, 11),
    (_errors.WrongPassword, 12), (_errors.Cancelled, 13), (_errors.NotADocument, 14), (_errors.PartsMissing, 15),
    (_errors.NotAnImage, EXIT_IO),
]


def exit_code_of(error):
    """The command's exit code for an exception of the module."""
    if isinstance(error, _errors.LimitExceeded):
        return EXIT_TOO_LONG if error.code == _errors.TOO_LONG else EXIT_GEOMETRY
    for cls, code in EXIT_BY_CLASS:
        if isinstance(error, cls):
            return code
    return EXIT_FAILURE


def _print_dpi(text):
    x, _, y = text.partition("x")
    return (int(x), int(y or x))


def _add_password_options(p):
    p.add_argument("--password-file", metavar="F", help="the password is F's first line")
    p.add_argument("--password-fd", metavar="N", type=int, help="the password is the first line read from descriptor N")


def _parser():
    parser = argparse.ArgumentParser(prog="python3 -m dotweave", description="Files on paper and back.")
    parser.add_argument("-V", "--version", action="version", version=f"dotweave {version()}")
    commands = parser.add_subparsers(dest="command", required=True)
    e = commands.add_parser("encode", help="a document as pages to print or images")
    e.add_argument("input")
    e.add_argument("-o", "--output", required=True, help="a .pdf, .ps, .tif/.tiff, or .png (numbered PATH-K.png)")
    e.add_argument("--name", help="the file name stored with the document")
    e.add_argument("--encrypt", action="store_true", help="protect it with a password asked twice at the terminal")
    _add_password_options(e)
    e.add_argument("--no-compress", action="store_true")
    e.add_argument("-p", "--print-dpi", type=_print_dpi, metavar="N[xM]")
    e.add_argument("-s", "--scan-dpi", type=int, metavar="N")
    e.add_argument("-w", "--width", type=int, metavar="N")
    e.add_argument("-H", "--height", type=int, metavar="N")
    e.add_argument("-c", "--chars", type=int, metavar="N")
    e.add_argument("-e", "--ecc", type=int, metavar="PERCENT")
    e.add_argument("--compact", action="store_true")
    e.add_argument("--paper", choices=["a4", "letter"], default="a4")
    e.add_argument("--left", type=int, metavar="N")
    e.add_argument("--top", type=int, metavar="N")
    e.add_argument("-q", "--quiet", action="store_true")
    e.add_argument("-v", "--verbose", action="store_true")
    d = commands.add_parser("decode", help="scanned pages back into their document")
    d.add_argument("images", nargs="+")
    d.add_argument("-o", "--output", default=".", help="the folder (made when it ends in /), or - for standard output")
    d.add_argument("--overwrite", action="store_true")
    _add_password_options(d)
    d.add_argument("-q", "--quiet", action="store_true")
    return parser


WRITTEN = (".pdf", ".ps", ".tif", ".tiff", ".png")


def _encode(args):
    extension = os.path.splitext(args.output)[1].lower()
    if extension not in WRITTEN:
        print(f"python3 -m dotweave encode: cannot write {args.output}: {extension or 'no extension'} is not a "
              f"format encode writes here (use {', '.join(WRITTEN)})", file=sys.stderr)
        return EXIT_IO
    password = from_source(args)
    if password is None and args.encrypt:
        password = ask_twice()
    if password is not None and not password:
        raise PasswordProblem(17, "the password is empty")
    margins = None
    if args.left is not None or args.top is not None:
        margins = (args.left if args.left is not None else 50, args.top if args.top is not None else 50)
    sheets = encode(args.input, name=args.name, password=password, paper=args.paper, print_dpi=args.print_dpi,
                    scan_dpi=args.scan_dpi, ecc=args.ecc, compress=not args.no_compress, margins=margins,
                    width=args.width, height=args.height, chars_per_line=args.chars, compact=args.compact)
    sheets.save(args.output)
    if args.verbose:
        print(f"{args.output}: {len(sheets)} sheets, {sheets.parts} symbols", file=sys.stderr)
    return EXIT_OK


def _decode_folder(output):
    if output != "-" and output.endswith("/"):
        os.makedirs(output, exist_ok=True)
    elif output != "-" and not os.path.isdir(output):
        raise OSError(2, "the folder does not exist (end it with / to create it)", output)
    return output


def _decode(args):
    folder = _decode_folder(args.output)
    password = from_source(args)
    asker = TerminalAsker()
    try:
        document = decode(args.images, password=password if password is not None else asker)
    except _errors.PasswordRequired:
        if asker.needed_without_terminal:
            raise PasswordProblem(16, "a password is needed but there is no terminal to ask; give it with "
                                      "--password-file or --password-fd") from None
        raise
    if folder == "-":
        sys.stdout.buffer.write(document.data)
        sys.stdout.buffer.flush()
        return EXIT_OK
    try:
        path = document.save(folder, overwrite=args.overwrite)
    except FileExistsError:
        print(f"python3 -m dotweave decode: cannot write {document.name} in {folder}: File exists "
              "(use --overwrite to replace it)", file=sys.stderr)
        return EXIT_IO
    if not args.quiet:
        print(f"{path}: {len(document.data)} bytes", file=sys.stderr)
    return EXIT_OK


def main(argv=None):
    """Runs the command line; answers the exit code."""
    args = _parser().parse_args(argv)
    name = f"python3 -m dotweave {args.command}"
    try:
        return _encode(args) if args.command == "encode" else _decode(args)
    except PasswordProblem as e:
        print(f"{name}: {e}", file=sys.stderr)
        return e.exit
    except _errors.Error as e:
        print(f"{name}: {e.text}", file=sys.stderr)
        return exit_code_of(e)
    except KeyboardInterrupt:
        print(f"{name}: cancelled", file=sys.stderr)
        return 13
    except (OSError, ValueError) as e:
        text = f"{e.filename}: {e.strerror}" if isinstance(e, OSError) and e.filename else str(e)
        print(f"{name}: {text}", file=sys.stderr)
        return EXIT_IO if isinstance(e, OSError) else EXIT_USAGE
