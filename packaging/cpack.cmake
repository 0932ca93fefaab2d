# `cpack -G DEB` in a build folder makes an installable Debian package of
# everything `cmake --install` installs. scripts/check-package.sh builds one
# and checks it with lintian.
set(CPACK_PACKAGE_NAME cuprena)
set(CPACK_PACKAGE_VENDOR "The Cuprena developers")
set(CPACK_PACKAGE_CONTACT "${CUPRENA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wants the long description in lines of at most 80 columns; CPack
# indents each line and writes an empty one as " .".
set(CPACK_PACKAGE_DESCRIPTION
    "Cuprena prepares the internal plane layers of a printed-circuit board kept
in the Autotrax/Easytrax ASCII design format. It reads a design and writes a
copy beside it, with clearance artwork added on the ground plane (layer 9)
and the power plane (layer 10): widened copies of the tracks and arcs of a
chosen source layer, discs for vias and outlines around pads. The input is
never changed.

The package holds two programs that do the same conversion: cuprena, a small
dialog, and cuprena-cli, for scripts and for machines without a display.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CUPRENA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The control files get the modes Debian expects, whatever the umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
