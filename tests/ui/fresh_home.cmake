# cmake -Dhome=<folder> -P fresh_home.cmake
# An empty home for one dialog test program. The test points HOME and the XDG
# folders here, so a test can see that the dialog writes nothing under a home,
# and whatever Qt might keep never lands in the home of whoever runs the tests.
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}/config" "${home}/cache" "${home}/data" "${home}/runtime")
# Qt refuses a runtime folder that others may enter.
file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
