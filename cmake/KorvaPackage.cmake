# The installed tree and the Debian package made from it (./run package).
#
#   bin/                         r201, korva-host
#   lib/<multiarch>/korva-r201/  the module and the libraries of this project
#                                (a private folder: no other package links them)
#   share/man/man1/              r201.1.gz, korva-host.1.gz, made from --help
#   share/applications/          korva-host.desktop
#   share/icons/hicolor/         korva-host.svg and its PNG renderings
#   share/bash-completion/       r201's completion
#   share/doc/korva-r201/        copyright, changelog
#
# The programs find the private folder through their RUNPATH, relative to
# themselves ($ORIGIN), so the tree works under any prefix and no one needs
# LD_LIBRARY_PATH; the libraries there find each other through $ORIGIN.

set(KORVA_PACKAGE_DOCDIR share/doc/${KORVA_PACKAGE_NAME})
set(KORVA_PACKAGE_MAINTAINER "Korva R201 maintainers <r201@korva.invalid>"
  CACHE STRING "The Maintainer field of the Debian package and its changelog")

# The project's shared libraries that `targets` link, directly or through
# other libraries of the project (static ones included), in `out`.
function(korva_shared_libraries_of out)
  set(seen)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue target)
    set(links)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(more ${target} ${property})
      if(more)
        list(APPEND links ${more})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link} AND NOT link IN_LIST seen)
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          list(APPEND seen ${link})
          list(APPEND queue ${link})
        endif()
      endif()
    endforeach()
  endwhile()
  set(shared)
  foreach(target IN LISTS seen)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND shared ${target})
    endif()
  endforeach()
  set(${out} ${shared} PARENT_SCOPE)
endfunction()

korva_shared_libraries_of(korva_libraries r201 korva-host korva_r201_module)
set_target_properties(r201 korva-host PROPERTIES INSTALL_RPATH "$ORIGIN/${KORVA_BINDIR_TO_PRIVATE_LIBDIR}")
set_target_properties(korva_r201_module ${korva_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS r201 korva-host DESTINATION ${KORVA_INSTALL_BINDIR})
install(TARGETS korva_r201_module ${korva_libraries} LIBRARY DESTINATION ${KORVA_INSTALL_PRIVATE_LIBDIR})

# Manual pages from the programs' own --help and --version, so a manual page
# cannot say other than the program.
find_program(KORVA_HELP2MAN help2man REQUIRED)
find_program(KORVA_GZIP gzip REQUIRED)
set(KORVA_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(korva_manpages)
foreach(entry "r201|run report R201 (balance to produce) and make host databases, without a window"
              "korva-host|the ERP host stand-in that opens report R201 from its menu")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 summary)
  add_custom_command(OUTPUT ${KORVA_MAN_DIR}/${program}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVA_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${KORVA_HELP2MAN} --locale=C.UTF-8 --no-info --section=1 --name=${summary}
            --output=${KORVA_MAN_DIR}/${program}.1 $<TARGET_FILE:${program}>
    COMMAND ${KORVA_GZIP} -9nf ${KORVA_MAN_DIR}/${program}.1
    DEPENDS ${program}
    COMMENT "Manual page ${program}(1) from ${program} --help"
    VERBATIM)
  list(APPEND korva_manpages ${KORVA_MAN_DIR}/${program}.1.gz)
endforeach()
add_custom_target(korva_manpages ALL DEPENDS ${korva_manpages})
install(FILES ${korva_manpages} DESTINATION share/man/man1)

# The icon is drawn once, as SVG; the PNG sizes desktops look for are
# rendered from it at build time, so they cannot drift from the drawing.
find_program(KORVA_RSVG_CONVERT rsvg-convert REQUIRED)
set(KORVA_ICON_SVG ${PROJECT_SOURCE_DIR}/host/icons/korva-host.svg)
set(korva_icons)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/korva-host.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${KORVA_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${KORVA_ICON_SVG}
    DEPENDS ${KORVA_ICON_SVG}
    VERBATIM)
  list(APPEND korva_icons ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(korva_icons ALL DEPENDS ${korva_icons})
install(FILES ${KORVA_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)

install(FILES host/korva-host.desktop DESTINATION share/applications)
install(FILES cli/r201-completion.bash DESTINATION share/bash-completion/completions RENAME r201)

# The package's own documents: the copyright notice and a changelog whose
# entry carries the project's version.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${KORVA_GZIP} -9nc ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(korva_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${KORVA_PACKAGE_DOCDIR})

# The Debian package: korva-r201_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORVA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORVA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "report R201, balance to produce, for meat-processing plants")
# The extended description: CPack starts each line with the space the
# control file needs and turns the empty line into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Report R201 (Relatorio de Saldo a Produzir) shows, per product, receiving
order and production date, the weight received, produced and shipped and
the balance still to produce at a base date.

The package holds the batch tool r201, which writes the report as CSV,
JSON, PDF or XLSX and makes host databases, the host program korva-host,
which opens the report window from its menu, and the report module they
load. Both work on an embedded database or on a PostgreSQL server.")
# Run-time dependencies: the libraries the programs link, found by
# dpkg-shlibdeps in Debian's own packages, and what they load by name: Qt's
# platform plugins (the window, and the offscreen platform r201 lays pages
# out on) and the fonts the reports embed in their PDFs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${KORVA_INSTALL_PRIVATE_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, fonts-dejavu-core, fontconfig")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
