#!/usr/bin/env bash
# Installs the build into a scratch prefix and asks the installed bash completion what it
# offers, with the installed dotweave answering its --help.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
completion=$prefix/share/bash-completion/completions/dotweave
test -f "$completion" || { echo "no completion installed at $completion"; exit 1; }
libdir=$(dirname "$(find "$prefix" -name "libdwwr32n.so" | head -1)")
export LD_LIBRARY_PATH=$libdir
# shellcheck source=/dev/null
source "$completion"
cd "$prefix"
mkdir -p scans && touch scans/page-1.png
failures=0
# offers WORDS... EXPECTED: completes the words (the last one is the word under the cursor)
# and checks that the offers are exactly the expected ones, given as one sorted line.
offers() {
    local expected=${*: -1}
    COMP_WORDS=("$prefix/bin/dotweave" "${@:1:$#-1}")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _dotweave
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
    if [[ $got != "$expected" ]]; then
        echo "completing '${*:1:$#-1}': offered '$got', expected '$expected'"
        failures=$((failures + 1))
    fi
}
offers "de" "decode"
offers "" "--help --version -V -h assemble calibrate decode encode info print"
offers "as" "assemble"
offers decode "--pa" "--parts-out --password-fd --password-file"
offers decode "--parts-out" "sc" "scans"
offers decode "--wo" "--workers"
offers assemble "--ov" "--overwrite"
offers assemble "-o" "sc" "scans"
offers decode "--js" "--json"
offers decode "--q" "--quiet"
offers decode "--de" "--debug-image"
offers encode "--pa" "--paper --password-fd --password-file"
offers encode "--paper" "" "a4 letter"
offers decode "-o" "sc" "scans"
offers decode "scans/p" "scans/page-1.png"
offers print "-o" "" ""
offers info "-s" "" "200 204 300 400 600"
exit $((failures > 0))
