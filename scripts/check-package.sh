#!/usr/bin/env bash
# Builds the Debian package as a user would (the release preset, then
# `cpack -G DEB`) and checks what it holds: lintian with no error or warning
# (its info and pedantic tags are shown, not counted), the AppStream metadata
# and the menu entry valid, the manual pages and the bash completion naming
# every option that `cuprena-cli --help` names, and the completion working.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
build=build/package
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/cuprena_*.deb)
echo "check-package: $package"

failures=0
fail() {
    echo "check-package: $*" >&2
    failures=$((failures + 1))
}

# CI runs as root, which lintian only warns about: the package is our own.
lintian_options=(--fail-on error,warning --display-info --pedantic)
if [ "$(id -u)" -eq 0 ]; then
    lintian_options+=(--allow-root)
fi
lintian "${lintian_options[@]}" "$package" || fail "lintian found errors or warnings"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
share="$unpacked/usr/share"

# The metadata's addresses are not online yet, so nothing is fetched.
metainfo=("$share"/metainfo/*.metainfo.xml)
appstreamcli validate --pedantic --no-net "${metainfo[@]}" || fail "appstreamcli: not valid"

# desktop-file-validate prints hints and warnings without failing on them.
validation=$(desktop-file-validate "$share/applications/cuprena.desktop" 2>&1) || true
if [ -n "$validation" ]; then
    echo "$validation" >&2
    fail "desktop-file-validate: not clean"
fi

# The program in the package is of the package's version.
version=$(dpkg-deb -f "$package" Version)
reported=$("$unpacked/usr/bin/cuprena-cli" --version)
[[ $reported == *" $version" ]] || fail "cuprena-cli --version says '$reported', the package is $version"

# Completes the words given after `cuprena-cli` (the last one is being typed)
# with the packaged completion, in the current folder; prints the candidates
# sorted, on one line. As bash does, "=" is a word of its own with no spaces
# around it on the command line.
complete_words() {
    bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion
        source "$0"
        COMP_WORDS=(cuprena-cli "$@")
        COMP_CWORD=$#
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_LINE=${COMP_LINE// = /=}
        COMP_POINT=${#COMP_LINE}
        _cuprena_cli cuprena-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sed "/^\$/d" | sort | tr "\n" " "
    ' "$share/bash-completion/completions/cuprena-cli" "$@"
}

# Every option that the help names is documented in the manual page and
# offered by the completion; every option the completion offers is in the
# manual page.
help_options=$("$unpacked/usr/bin/cuprena-cli" --help |
    grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
manual=$(MANWIDTH=2000 man -l "$share/man/man1/cuprena-cli.1.gz" 2>/dev/null)
completed=$(complete_words - | tr ' ' '\n' | sed '/^$/d')
mentions() { grep -qE "(^|[^a-z0-9-])$2([^a-z0-9-]|\$)" <<<"$1"; }
for option in $help_options; do
    mentions "$manual" "$option" || fail "cuprena-cli(1) does not document $option"
    mentions "$completed" "$option" || fail "the completion does not offer $option"
done
for option in $completed; do
    mentions "$manual" "$option" || fail "the completion offers $option, undocumented"
done
[ -n "$help_options" ] || fail "cuprena-cli --help names no option"

# What the completion offers, in a folder of designs, pictures and others.
samples=$(mktemp -d)
trap 'rm -rf "$unpacked" "$samples"' EXIT
touch "$samples"/{a.pcb,B.PCB,notes.txt,plan.png,plan.svg,plan.pdf}
mkdir "$samples/boards"
while IFS='|' read -r words expected; do
    read -ra list <<<"$words"
    [[ -z $words || $words == *" " ]] && list+=("")
    got=$(cd "$samples" && complete_words "${list[@]}")
    [ "$got" = "$expected" ] || fail "completing '$words' gave '$got', not '$expected'"
done <<'EOF'
--gro|--ground --ground-enlargement --ground-pads-vias 
--ground |1 2 3 4 5 6 off 
--power = o|off 
--ground-enlargement |
|B.PCB a.pcb boards 
-o |B.PCB a.pcb boards 
--preview |boards plan.pdf plan.png plan.svg 
--check --s|--summary 
EOF

if ((failures > 0)); then
    echo "check-package: $failures problems" >&2
    exit 1
fi
echo "check-package: $package is clean"
