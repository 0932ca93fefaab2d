#!/bin/sh
# makensis for cpack, making a 64-bit installer: it then runs where only
# 64-bit programs do (wine without its 32-bit half, for one).
exec makensis "-XTarget amd64-unicode" "$@"
