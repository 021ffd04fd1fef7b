"""python3 -m dotweave encode|decode: the command's two main jobs, with its option names
and exit codes, for those who have only the module."""
import sys

from ._cli import main

if __name__ == "__main__":
    sys.exit(main())
