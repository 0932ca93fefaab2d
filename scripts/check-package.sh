#!/usr/bin/env bash
# Builds the Debian packages as a user would (the release preset, then
# `cpack -G DEB`): cuprena-cli, the command line, and cuprena, the dialog. It
# checks what they hold: lintian with no error or warning on either (its info
# and pedantic tags are shown, not counted), cuprena-cli free of Qt and of the
# dialog's files and depending on no cairo, each program with its own manual
# page, the AppStream metadata and the menu entry valid, the manual page and
# the bash completion naming every option that `cuprena-cli --help` names,
# and the completion working.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
build=build/package
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
cli_package=$(ls "$build"/cuprena-cli_*.deb)
dialog_package=$(ls "$build"/cuprena_*.deb)
echo "check-package: $cli_package $dialog_package"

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
for package in "$cli_package" "$dialog_package"; do
    lintian "${lintian_options[@]}" "$package" || fail "lintian found errors or warnings in $package"
done

# The command line installs without Qt, and without cairo, which only the
# preview module needs: cuprena-cli names no Qt library at all, and cairo
# only among its recommendations. It holds nothing of the dialog.
info=$(dpkg-deb -I "$cli_package")
if grep -qiE 'libqt|qt6' <<<"$info"; then
    fail "cuprena-cli names Qt: $(grep -iE 'libqt|qt6' <<<"$info")"
fi
for field in Pre-Depends Depends; do
    if grep -qi 'cairo' <<<"$(dpkg-deb -f "$cli_package" "$field")"; then
        fail "cuprena-cli's $field names cairo"
    fi
done
cli_files=$(dpkg-deb -c "$cli_package")
dialog_files=$(dpkg-deb -c "$dialog_package")
for file in usr/bin/cuprena-cli usr/share/man/man1/cuprena-cli.1.gz \
    usr/share/doc/cuprena-cli/copyright usr/share/doc/cuprena-cli/changelog.gz; do
    grep -q " \./$file\$" <<<"$cli_files" || fail "cuprena-cli lacks /$file"
done
for file in usr/bin/cuprena usr/share/man/man1/cuprena.1.gz usr/share/doc/cuprena/copyright \
    usr/share/doc/cuprena/changelog.gz usr/share/applications/cuprena.desktop; do
    grep -q " \./$file\$" <<<"$dialog_files" || fail "cuprena lacks /$file"
done
if grep -qE ' \./usr/(bin/cuprena$|share/applications/|share/metainfo/)' <<<"$cli_files" ||
    grep -qE ' \./usr/bin/cuprena-cli$' <<<"$dialog_files"; then
    fail "the two packages share files or hold each other's"
fi

# Both packages unpacked into one tree, as they are installed together.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$cli_package" "$unpacked"
dpkg-deb -x "$dialog_package" "$unpacked"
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

# The preview module is found where the package puts it, and draws.
"$unpacked/usr/bin/cuprena-cli" -o "$unpacked/board_.pcb" --preview "$unpacked/planes.png" \
    tests/data/corpus/real/DEMO.PCB || fail "cuprena-cli --preview failed from the package"
[[ $(head -c 4 "$unpacked/planes.png" 2>/dev/null) == $'\x89PNG' ]] ||
    fail "cuprena-cli --preview drew no PNG from the package"

# The program in the package is of the package's version.
version=$(dpkg-deb -f "$cli_package" Version)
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
echo "check-package: $cli_package and $dialog_package are clean"
