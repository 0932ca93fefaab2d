#!/bin/bash
# cuprena-cli.exe on a real console: wine gives a program started from a
# terminal a console on that terminal, so each case runs on a pseudo-terminal
# of script(1) and reads what reached it.
#   console_test.sh CASE WINE_RUN CUPRENA_CLI CONSOLE_CHECK
# CASE: messages, code-page, pieces, interrupt-spool, interrupt-conversion,
# interrupt-spooled-conversion, interrupt-spooled-to-stdout.
set -euo pipefail

case=$1
wine_run=$2
cli=$3
check=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
# Wine writes to the terminal in the encoding of the locale.
export LC_ALL=C.UTF-8

# Runs a command on a pseudo-terminal: what reached it goes to the file
# $1, its escape sequences and carriage returns removed; the status is
# the command's.
on_terminal() {
    local transcript=$1
    shift
    local status=0
    timeout 120 script -qec "$(printf '%q ' "$wine_run" "$@")" /dev/null >raw || status=$?
    sed 's/\x1b\[K\x1b\[1C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g; s/\r//g' raw >"$transcript"
    return "$status"
}

fail() {
    echo "console_test.sh $case: $*" >&2
    exit 1
}

name='é中.pcb'
expected="cuprena-cli: $name: Error opening file for reading.  Code: 2 (File not found)"

case $case in
messages)
    # A missing design: status 1, and its name as it was given, on the
    # console and through a file alike.
    status=0
    on_terminal console "$cli" "$name" || status=$?
    [ "$status" -eq 1 ] || fail "status $status on the console, not 1"
    grep -qxF "$expected" console || fail "on the console: $(cat console)"
    status=0
    "$wine_run" "$cli" "$name" 2>redirected </dev/null || status=$?
    [ "$status" -eq 1 ] || fail "status $status redirected, not 1"
    printf '%s\n' "$expected" | cmp -s - redirected || fail "redirected: $(od -c redirected)"
    ;;
code-page)
    # The console's output code page after a run that wrote a message is
    # what it was before; the message shows all the same.
    on_terminal console "$check" code-page "$cli" "$name" || fail "$(cat console)"
    grep -qxF "$expected" console || fail "on the console: $(cat console)"
    ;;
pieces)
    # 10000 characters of three bytes in one line, none of them broken.
    on_terminal console "$check" pieces || fail "no console"
    if grep -q $'\xEF\xBF\xBD' console; then
        fail "a character was broken"
    fi
    count=$(grep -o '中' console | wc -l)
    [ "$count" -ge 10000 ] || fail "$count characters arrived, not 10000"
    [ -z "$(tr -d '中\n' <console)" ] || fail "something else arrived: $(tr -d '中\n' <console | head -c 200)"
    ;;
interrupt-*)
    # Ctrl+C while the run is going: console_check says what is left.
    on_terminal console "$check" "$case" "$cli" || fail "$(cat console)"
    ;;
*)
    fail "unknown case"
    ;;
esac
