#!/usr/bin/env bash
# Reads the dynamic sections of the built libraries and modules: each exports exactly the
# names its version script lists, every one of them under the version node NODE, and each
# library's SONAME carries SOVERSION, so that a changed ABI is a different file to the loader.
# exports_test.sh NODE SOVERSION LIBRARY=MAP... [MODULE=MAP...]
set -euo pipefail
node=$1 soversion=$2
shift 2
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# The names a version script makes global, one a line (patterns as written).
listed() { sed -n '/global:/,/local:/p' "$1" | sed 's/global://; s/local:.*//' | tr -s ' ;\n' '\n' | sed '/^$/d'; }

for pair in "$@"; do
  file=${pair%%=*} map=${pair#*=}
  name=$(basename "$file")
  # Defined dynamic symbols, less the version node's own entry, as NAME@@VERSION.
  exports=$(readelf --dyn-syms -W "$file" | awk 'NR > 3 && $7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK") {print $8}' |
    grep -v "^$node@@$node\$" | grep -vx "$node" || true)
  [ -n "$exports" ] || fail "$name exports nothing"
  while read -r symbol; do
    [ -n "$symbol" ] || continue
    [[ $symbol == *"@@$node" ]] || fail "$name: $symbol is not under the version node $node"
  done <<<"$exports"
  # exactly the listed names: each pattern matched once, nothing beyond them
  bare=$(sed 's/@.*//' <<<"$exports" | sort)
  while read -r pattern; do
    # shellcheck disable=SC2053 # the pattern is matched as a glob, as the linker does
    matches=$(while read -r b; do if [[ $b == $pattern ]]; then echo "$b"; fi; done <<<"$bare" | wc -l)
    [ "$matches" = 1 ] || fail "$name: $matches exports match $pattern in $(basename "$map")"
  done < <(listed "$map")
  [ "$(wc -l <<<"$bare")" = "$(listed "$map" | wc -l)" ] || fail "$name exports $(wc -l <<<"$bare") names: $(tr '\n' ' ' <<<"$bare")"
  # a library (named lib*.so.VERSION) carries major.minor in its SONAME; a module has none
  if [[ $name == lib*.so.* ]]; then
    soname=$(readelf -d "$file" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
    [ "$soname" = "${name%%.so.*}.so.$soversion" ] || fail "$name: SONAME '$soname', not ${name%%.so.*}.so.$soversion"
  fi
done
[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
echo "checked: $*"
