"""A PEP 517 backend that builds the wheel of the module dotweave with the project's CMake
build, offline: the package and its extension as `cmake --install` puts them, and beside
them the project's shared libraries (libdotweave and those it needs), which the extension
finds through its $ORIGIN path. Configuration: build-dir=PATH takes an existing build
tree instead of a fresh one; jobs=N the build's jobs (default 4)."""
import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import zipfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# the parts a wheel leaves out: the program, printing, and the modules loaded beside a program
MINIMAL = ["-DDOTWEAVE_APP=OFF", "-DDOTWEAVE_PRINT=OFF", "-DDOTWEAVE_MAGICK=OFF", "-DDOTWEAVE_PDF=OFF",
           "-DDOTWEAVE_TESTS=OFF", "-DDOTWEAVE_BENCH=OFF", "-DDOTWEAVE_PYTHON=ON", "-DCMAKE_BUILD_TYPE=Release"]


def project_version():
    text = open(os.path.join(SOURCE, "CMakeLists.txt")).read()
    return re.search(r"project\(dotweave VERSION ([0-9.]+)", text).group(1)


def get_requires_for_build_wheel(config_settings=None):
    return []


def _metadata(version):
    return (f"Metadata-Version: 2.1\nName: dotweave\nVersion: {version}\n"
            "Summary: Files on paper and back: a document as one dense 2-D symbol, read back from a scan\n"
            "License: MIT\nRequires-Python: >=3.9\nRequires-Dist: numpy\n"
            "Provides-Extra: images\nRequires-Dist: Pillow; extra == \"images\"\n")


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    info = os.path.join(metadata_directory, f"dotweave-{project_version()}.dist-info")
    os.makedirs(info, exist_ok=True)
    with open(os.path.join(info, "METADATA"), "w") as f:
        f.write(_metadata(project_version()))
    return os.path.basename(info)


def _build(build_dir, fresh, jobs):
    if fresh:
        subprocess.run(["cmake", "-S", SOURCE, "-B", build_dir, f"-DPython3_EXECUTABLE={sys.executable}", *MINIMAL],
                       check=True, stdout=sys.stderr)
    # the module and the libraries it links; the command and the rest are not built
    subprocess.run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "dotweave_python"], check=True,
                   stdout=sys.stderr)


def _stage(build_dir, staging):
    """The package and the libraries as installed (the extension with its $ORIGIN path, the
    libraries without the build tree's); answers the package folder and the project's
    shared libraries, each by its SONAME."""
    for component in ("python", "libraries"):
        subprocess.run(["cmake", "--install", build_dir, "--prefix", staging, "--component", component, "--strip"],
                       check=True, stdout=sys.stderr)
    package = next(os.path.join(root, "dotweave") for root, dirs, _ in os.walk(staging)
                   if "dotweave" in dirs and os.path.exists(os.path.join(root, "dotweave", "__init__.py")))
    libraries = {}
    for root, _, files in os.walk(staging):
        for name in files:
            match = re.fullmatch(r"(lib(?:dotweave|dwwr32n|dwrd32n|framing)\.so\.\d+\.\d+)\.\d+", name)
            if match:  # the real file, under its SONAME
                libraries[match.group(1)] = os.path.join(root, name)
    return package, libraries


def _tag():
    python = f"cp{sys.version_info.major}{sys.version_info.minor}"
    return f"{python}-{python}-{sysconfig.get_platform().replace('-', '_').replace('.', '_')}"


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def _write_wheel(path, files, version, tag):
    info = f"dotweave-{version}.dist-info"
    files = dict(files)
    files[f"{info}/METADATA"] = _metadata(version).encode()
    files[f"{info}/WHEEL"] = (f"Wheel-Version: 1.0\nGenerator: dotweave_wheel\nRoot-Is-Purelib: false\n"
                              f"Tag: {tag}\n").encode()
    files[f"{info}/top_level.txt"] = b"dotweave\n"
    files[f"{info}/LICENSE"] = open(os.path.join(SOURCE, "LICENSE"), "rb").read()
    record = [_record_line(name, data) for name, data in sorted(files.items())] + [f"{info}/RECORD,,"]
    files[f"{info}/RECORD"] = ("\n".join(record) + "\n").encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as wheel:
        for name, data in files.items():
            entry = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            entry.external_attr = (0o755 if name.endswith(".so") or ".so." in name else 0o644) << 16
            wheel.writestr(entry, data, zipfile.ZIP_DEFLATED)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    settings = config_settings or {}
    jobs = int(settings.get("jobs", 4))
    with tempfile.TemporaryDirectory(prefix="dotweave-wheel-") as scratch:
        build_dir = settings.get("build-dir") or os.path.join(scratch, "build")
        _build(build_dir, not settings.get("build-dir"), jobs)
        package, libraries = _stage(build_dir, os.path.join(scratch, "staging"))
        files = {}
        for name in sorted(os.listdir(package)):
            if os.path.isfile(os.path.join(package, name)):
                files[f"dotweave/{name}"] = open(os.path.join(package, name), "rb").read()
        for soname, real in libraries.items():
            files[f"dotweave/{soname}"] = open(real, "rb").read()
        version, tag = project_version(), _tag()
        name = f"dotweave-{version}-{tag}.whl"
        _write_wheel(os.path.join(wheel_directory, name), files, version, tag)
    return name
