# Debian packages of the build (cpack -G DEB), one for each install component:
#   libdotweave0.3     the shared libraries and the modules they load (component libraries)
#   libdotweave-dev    headers, the CMake package and pkg-config files (development)
#   dotweave           the command with its man page and bash completion, and the reader
#                      program with its desktop entry and icon (everything without a component)
#   python3-dotweave   the Python module (python), where DOTWEAVE_PYTHON builds it
# For packages that install into /usr, configure the build with -DCMAKE_INSTALL_PREFIX=/usr:
# the libraries' module folder and the Python module's site-packages follow the prefix the
# build was configured for, and the packages install there.
set(CPACK_PACKAGE_NAME dotweave)
set(CPACK_PACKAGE_VENDOR "the Dotweave developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "files on paper and back, as one dense 2-D symbol")
set(CPACK_PACKAGE_CONTACT "Dotweave developers <dev@dotweave.invalid>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# the Debian dependencies from the libraries each package's files link, found by
# dpkg-shlibdeps; the project's own libraries among them are those of libdotweave0.3
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${PROJECT_BINARY_DIR}/library ${PROJECT_BINARY_DIR}/writer ${PROJECT_BINARY_DIR}/reader
  ${PROJECT_BINARY_DIR}/framing)

set(CPACK_COMPONENTS_ALL libraries development Unspecified)
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_NAME libdotweave${DOTWEAVE_SOVERSION})
set(CPACK_DEBIAN_LIBRARIES_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LIBRARIES_DESCRIPTION
  "Dotweave's shared libraries\nlibdotweave (whole documents on sheets and back), the symbol writer and reader, the frame locator, and the modules they load for GraphicsMagick, poppler and CUPS.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdotweave-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS libraries)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "Dotweave's C headers, CMake package and pkg-config files\nfind_package(Dotweave) or pkg-config dotweave.")
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME dotweave)
set(CPACK_COMPONENT_UNSPECIFIED_DEPENDS libraries)
set(CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION
  "Files on paper and back: the dotweave command and the reader program\ndotweave encode stores a file as one dense symbol (or parts on several sheets) to print; dotweave decode and LumaglyphRead read it back from scans.")
if(DOTWEAVE_PYTHON)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-dotweave)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_COMPONENT_PYTHON_DEPENDS libraries)
  # the interpreter the module was built for, and what its pages come in as
  math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS python3-pil)
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION
    "Python module dotweave: files on paper and back\nimport dotweave: encode() a file onto sheets, decode() it from paths, image bytes, PIL images or numpy arrays, read_symbols() for every symbol of a page.")
endif()
include(CPack)
