# The Windows build's packages, which `cpack` in the build tree makes:
#   cuprena-<version>-win64.zip: a folder of the same name holding
#     cuprena-cli.exe and cuprena.exe (each needs no other file), the README
#     and the licence;
#   cuprena-<version>-setup.exe: an installer of the same files under
#     Program Files, with a Start-menu entry for the dialog in the folder
#     Cuprena, an uninstaller and its entry among the installed programs; /S
#     installs and uninstalls without a question.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME cuprena)
set(CPACK_PACKAGE_VENDOR "The Cuprena developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME cuprena-${PROJECT_VERSION}-win64)
# The debugging information stays in the build tree.
set(CPACK_STRIP_FILES ON)

if(CUPRENA_GUI)
    find_program(CUPRENA_MAKENSIS makensis)
    if(CUPRENA_MAKENSIS)
        list(APPEND CPACK_GENERATOR NSIS64)
        set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_SOURCE_DIR}/windows/makensis-amd64.sh)
    else()
        message(STATUS "makensis not found (Debian package nsis): no Windows installer")
    endif()
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Cuprena)
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Cuprena)
    set(CPACK_NSIS_DISPLAY_NAME Cuprena)
    # The installer's name, which the Start-menu folder takes too: the
    # program's alone, the same from one version to the next (the version is
    # among the installed programs' details).
    set(CPACK_NSIS_PACKAGE_NAME Cuprena)
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_PACKAGE_EXECUTABLES cuprena Cuprena)
    set(CPACK_NSIS_INSTALLED_ICON_NAME cuprena.exe)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/src/ui/cuprena.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/src/ui/cuprena.ico)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    set(CPACK_NSIS_MODIFY_PATH OFF)
    set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
    set(CPACK_NSIS_URL_INFO_ABOUT "https://cuprena.example.org/")
endif()
# The zip's files in a folder of its name; the installer named for what it is.
configure_file(windows_cpack_options.cmake.in windows_cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/windows_cpack_options.cmake)
include(CPack)
