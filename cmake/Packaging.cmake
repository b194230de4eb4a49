# Installation of the program's data (desktop entry, icons, AppStream
# metadata, bash completion, help page, manual pages, the package's copyright
# and changelog) and the Debian package built from the install rules:
#   cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DPICTARO_BUILD_TESTS=OFF \
#         -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-package && (cd build-package && cpack -G DEB)
# Only the two programs and these data files have install rules; tests,
# fuzzers and benchmarks have none, so the package never carries them.

# Debian keeps manual pages and changelogs compressed; -n leaves the name and
# time out, so that the same text always gives the same bytes. Sets
# `out_var` to the file to install: the compressed one, or `source` itself
# where there is no gzip.
find_program(GZIP_PROGRAM gzip)
function(pictaro_compressed source out_var)
  if(NOT GZIP_PROGRAM)
    set(${out_var} ${source} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  set(${out_var} ${compressed} PARENT_SCOPE)
endfunction()

add_subdirectory(data)
add_subdirectory(doc)

# What Debian asks of every package in its documentation folder: the
# copyright in its machine-readable form and the changelog. A package whose
# version has no Debian revision is native, and a native package's changelog
# is changelog.gz (lintian calls changelog.Debian.gz a wrong name there).
set(package_doc_folder ${CMAKE_INSTALL_DATADIR}/doc/pictaro)
pictaro_compressed(${PROJECT_SOURCE_DIR}/data/debian/changelog package_changelog)
add_custom_target(pictaro_package_changelog ALL DEPENDS ${package_changelog})
install(FILES ${package_changelog} DESTINATION ${package_doc_folder})
install(FILES data/debian/copyright DESTINATION ${package_doc_folder})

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
# session (it falls back to X11 without it); xdg-open shows the help page;
# Qt's own translations put the buttons of its standard dialogs in the
# user's language, beside the program's own texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils, shared-mime-info, qt6-translations-l10n")

include(CPack)
