#!/usr/bin/env bash
# Reads the dynamic sections of the built libraries and modules: each exports exactly the
# names its version script lists, each under the version node the script lists it in (the
# first node NODE, later ones inheriting from it), and each library's SONAME carries
# SOVERSION, so that a changed ABI is a different file to the loader.
# exports_test.sh NODE SOVERSION LIBRARY=MAP... [MODULE=MAP...]
set -euo pipefail
node=$1 soversion=$2
shift 2
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# The names a version script makes global, one a line as "PATTERN NODE" (patterns as written).
listed() {
  sed 's|/\*.*\*/||' "$1" | tr -s ' ;\n\t' '\n' | awk '
    /^[A-Za-z0-9_.]+$/ && next_is_node { current = $0; next_is_node = 0; next }
    $0 == "{" { global = 0; next }
    $0 == "global:" { global = 1; next }
    $0 == "local:" { global = 0; next }
    $0 == "}" { next_is_node = 1; global = 0; next }
    global && $0 != "" { print $0, current }
    ' next_is_node=1
}
# The nodes of a version script, in order.
nodes() { listed "$1" | awk '{print $2}' | uniq; }

for pair in "$@"; do
  file=${pair%%=*} map=${pair#*=}
  name=$(basename "$file")
  [ "$(nodes "$map" | head -1)" = "$node" ] || fail "$(basename "$map"): the first version node is not $node"
  # Defined dynamic symbols as NAME@@VERSION, less the entries of the version nodes themselves.
  exports=$(readelf --dyn-syms -W "$file" | awk 'NR > 3 && $7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK") {print $8}')
  while read -r n; do exports=$(grep -v "^$n@@$n\$" <<<"$exports" | grep -vx "$n" || true); done < <(nodes "$map")
  [ -n "$exports" ] || fail "$name exports nothing"
  # exactly the listed names, each under its own node: each pattern matched once, nothing beyond them
  while read -r pattern at; do
    # shellcheck disable=SC2053 # the pattern is matched as a glob, as the linker does
    matches=$(while read -r e; do if [[ ${e%@@*} == $pattern && ${e#*@@} == "$at" ]]; then echo "$e"; fi; done <<<"$exports" | wc -l)
    [ "$matches" = 1 ] || fail "$name: $matches exports match $pattern@@$at in $(basename "$map")"
  done < <(listed "$map")
  [ "$(wc -l <<<"$exports")" = "$(listed "$map" | wc -l)" ] || fail "$name exports $(wc -l <<<"$exports") names: $(tr '\n' ' ' <<<"$exports")"
  # a library (named lib*.so.VERSION) carries major.minor in its SONAME; a module has none
  if [[ $name == lib*.so.* ]]; then
    soname=$(readelf -d "$file" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
    [ "$soname" = "${name%%.so.*}.so.$soversion" ] || fail "$name: SONAME '$soname', not ${name%%.so.*}.so.$soversion"
  fi
done
[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }
