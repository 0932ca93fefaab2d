# `cpack -G DEB` in a build folder makes two installable Debian packages of
# what `cmake --install` installs, one per install component:
#   cuprena-cli (component "cli"): the command line, its manual page and
#     completion. It needs no Qt; the preview module's libraries (cairo and
#     the rest) are only recommended, as only --preview loads it.
#   cuprena (component "dialog"): the dialog, its manual page, menu entry,
#     icon and metadata. It holds the engine itself and needs nothing of
#     cuprena-cli, but recommends it: its messages and manual page send the
#     user there for work without a display.
# scripts/check-package.sh builds both and checks them with lintian.
set(CPACK_PACKAGE_NAME cuprena)
set(CPACK_PACKAGE_VENDOR "The Cuprena developers")
set(CPACK_PACKAGE_CONTACT "${CUPRENA_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(CUPRENA_GUI)
    list(APPEND CPACK_COMPONENTS_ALL dialog)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CUPRENA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The control files get the modes Debian expects, whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian wants the long description in lines of at most 80 columns; CPack
# indents each line and writes an empty one as " .". The first line is the
# package's summary (see dependencies.cmake.in).
set(conversion
    "Cuprena prepares the internal plane layers of a printed-circuit board kept
in the Autotrax/Easytrax ASCII design format. It reads a design and writes a
copy beside it, with clearance artwork added on the ground plane (layer 9)
and the power plane (layer 10): widened copies of the tracks and arcs of a
chosen source layer, discs for vias and outlines around pads. The input is
never changed.")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME cuprena-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "Clearance artwork for the planes of Autotrax/Easytrax designs, command line
${conversion}

This package holds cuprena-cli, the conversion for scripts and for machines
without a display. It needs no graphical libraries; with cairo installed,
it also draws a picture of the planes (--preview).")
set(CPACK_DEBIAN_DIALOG_PACKAGE_NAME cuprena)
set(CPACK_DEBIAN_DIALOG_DESCRIPTION
    "Clearance artwork for the planes of Autotrax/Easytrax designs, dialog
${conversion}

This package holds cuprena, a small dialog that does the conversion. The
same conversion without a display is in the package cuprena-cli.")
set(CPACK_DEBIAN_DIALOG_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DIALOG_PACKAGE_RECOMMENDS cuprena-cli)

# cuprena-cli's dependencies are worked out when the package is made, from
# the programs built.
configure_file(dependencies.cmake.in dependencies.cmake.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/dependencies.cmake
     INPUT ${CMAKE_CURRENT_BINARY_DIR}/dependencies.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/dependencies.cmake)
include(CPack)
