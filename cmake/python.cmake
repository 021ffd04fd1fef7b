# The Python module (python/), ON when pybind11 and a Python 3 interpreter with its headers
# are found. Debian's interpreter is the one taken when there is one: the module is built for
# the python3 that Debian's python3-* packages serve (-DPython3_EXECUTABLE=... takes another,
# as the wheel's build does).
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
# searched for only when the option is not turned off, so that a build without the module
# imports nothing of Python (cmake/left_out_check.cmake)
set(python_found OFF)
if(NOT DEFINED DOTWEAVE_PYTHON OR DOTWEAVE_PYTHON)
  find_package(Python3 3.9 COMPONENTS Interpreter Development.Module QUIET)
  if(Python3_FOUND)
    find_package(pybind11 2.6 CONFIG QUIET)
    if(pybind11_FOUND)
      set(python_found ON)
    endif()
  endif()
endif()
option(DOTWEAVE_PYTHON "Build the Python module dotweave (pybind11) and its tests" ${python_found})
if(DOTWEAVE_PYTHON AND NOT python_found)
  message(FATAL_ERROR "DOTWEAVE_PYTHON needs pybind11 (pybind11-dev) and Python 3 with its headers (python3-dev)")
endif()

if(DOTWEAVE_PYTHON)
  # site-packages, relative to the install prefix, as the interpreter names it for the
  # prefix of this configuration (worked out again when the prefix changes)
  set(DOTWEAVE_PYTHON_SITE_DIR "" CACHE STRING
    "Where the Python package is installed, relative to the prefix (empty: the interpreter's)")
  if(DOTWEAVE_PYTHON_SITE_DIR)
    set(DOTWEAVE_PYTHON_INSTALL_DIR ${DOTWEAVE_PYTHON_SITE_DIR})
  else()
    execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/python_site_dir.py ${CMAKE_INSTALL_PREFIX}
      OUTPUT_VARIABLE DOTWEAVE_PYTHON_INSTALL_DIR OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  # the package as the tests import it from the build tree
  set(DOTWEAVE_PYTHON_BUILD_DIR ${PROJECT_BINARY_DIR}/python)
  add_subdirectory(python)
endif()
