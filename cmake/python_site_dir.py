"""Prints the folder, relative to the install prefix given, that the interpreter imports
packages from: Debian's own for the prefix /usr, its local one for any other prefix
(/usr/local), and the platform's site-packages on other systems."""
import sys
import sysconfig

prefix = sys.argv[1].rstrip("/") or "/"
if "deb_system" in sysconfig.get_scheme_names():
    if prefix == "/usr":
        print(sysconfig.get_path("platlib", "deb_system", vars={"platbase": "/P", "base": "/P"})[3:])
    else:  # posix_local puts "local" under the base: /usr/local/lib/python3.X/dist-packages
        print(sysconfig.get_path("platlib", "posix_local", vars={"platbase": "/P", "base": "/P"})[9:])
else:
    print(sysconfig.get_path("platlib", "posix_prefix", vars={"platbase": "/P", "base": "/P"})[3:])
