# Installation of the program's data (desktop entry, icons, help page, manual
# page) and the Debian package built from the install rules:
#   cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DPICTARO_BUILD_TESTS=OFF \
#         -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-package && (cd build-package && cpack -G DEB)
# Only the two programs and these data files have install rules; tests,
# fuzzers and benchmarks have none, so the package never carries them.

add_subdirectory(data)
add_subdirectory(doc)

set(PICTARO_MAINTAINER "Pictaro maintainers <maintainers@pictaro.example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME pictaro)
set(CPACK_PACKAGE_VENDOR "Pictaro")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PICTARO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find, gather and export the icons inside Windows files")
set(CPACK_PACKAGE_DESCRIPTION
  "Pictaro finds the icons inside Windows executables, libraries, control-panel
files, 16-bit programs, icon libraries and icon files, shows them, and lets
you gather chosen icons into collection files (.ics) and save single icons
as .ico or .bmp files or copy them to the clipboard. It is a Qt 6 Widgets
program; pictaro-cli does the same extraction for scripts.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME pictaro)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PICTARO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PICTARO_HOME_PAGE})
# Library dependencies come from dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Wayland platform plugin lets the program run natively in a Wayland
# session (it falls back to X11 without it); xdg-open shows the help page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils, shared-mime-info")

include(CPack)
