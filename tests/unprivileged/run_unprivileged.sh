#!/usr/bin/env bash
# Runs a test program as a user whom file permissions bind, as on a user's
# machine, with two small file systems of its own:
#   CUPRENA_SMALL_FS      a tmpfs of a few kilobytes, to fill up
#   CUPRENA_READ_ONLY_FS  a read-only tmpfs holding "existing.pcb"
# As root (as in CI) the program runs as "nobody" in a mount namespace of its
# own, so the mounts vanish with it. As anyone else it runs as that user, and
# without the two file systems where mounting is not allowed.
#
#   run_unprivileged.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

program=$1
shift

scratch=$(mktemp -d "${TMPDIR:-/tmp}/cuprena-unprivileged-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
chmod 0755 "$scratch"
mkdir "$scratch/work" "$scratch/small" "$scratch/read-only"

if [ "$(id -u)" -ne 0 ]; then
    exec env HOME="$scratch/work" TMPDIR="$scratch/work" "$program" "$@"
fi

user=nobody
group=$(id -gn "$user")
chown "$user:$group" "$scratch/work"
root=$(cd "$(dirname "$0")/../.." && pwd)

# Folders above the project that others may not pass through (a checkout in a
# private folder): in the namespace each is covered by an open tmpfs that holds
# only the way down, bound to the real folder beneath.
closed=()
folder=$root
while [ "$folder" != / ]; do
    child=$folder
    folder=$(dirname "$folder")
    if [ "$(($(stat -c '%a' "$folder") % 2))" -eq 0 ]; then
        closed=("$folder:$(basename "$child")" "${closed[@]}")
    fi
done

# Everything below runs in the new mount namespace.
export scratch program user group
exec unshare --mount --propagation private -- bash -euo pipefail -c '
    for entry in "$@"; do
        [ "$entry" = -- ] && break
        folder=${entry%:*}
        child=${entry##*:}
        stash=$(mktemp -d "$scratch/stash-XXXXXX")
        mount --bind "$folder" "$stash"
        mount -t tmpfs -o mode=0755 cuprena-way-down "$folder"
        mkdir "$folder/$child"
        mount --bind "$stash/$child" "$folder/$child"
    done
    while [ "$1" != -- ]; do shift; done
    shift
    if ! setpriv --reuid="$user" --regid="$group" --clear-groups test -x "$program"; then
        echo "run_unprivileged.sh: $user cannot run $program" >&2
        exit 1
    fi
    environment=(HOME="$scratch/work" TMPDIR="$scratch/work")
    if mount -t tmpfs -o size=16k,mode=0777 cuprena-small "$scratch/small" 2>/dev/null &&
        mount -t tmpfs -o size=64k,mode=0777 cuprena-read-only "$scratch/read-only"; then
        printf "PCB FILE 4\r\nENDPCB\r\n" >"$scratch/read-only/existing.pcb"
        chmod 0666 "$scratch/read-only/existing.pcb"
        mount -o remount,ro "$scratch/read-only"
        environment+=(CUPRENA_SMALL_FS="$scratch/small" CUPRENA_READ_ONLY_FS="$scratch/read-only")
    else
        echo "run_unprivileged.sh: mounting is not allowed here; tests that need their own" \
            "file systems will say so" >&2
    fi
    exec setpriv --reuid="$user" --regid="$group" --clear-groups \
        env "${environment[@]}" "$program" "$@"
' run_unprivileged "${closed[@]}" -- "$@"
