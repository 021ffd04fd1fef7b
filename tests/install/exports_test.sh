#!/usr/bin/env bash
# Reads the dynamic sections of the built libraries and modules: each exports exactly the
# names its version script lists, every one of them under the node its script puts it in
# (NODE, or a later node that the script makes follow NODE), and each library's SONAME
# carries SOVERSION, so that a changed ABI is a different file to the loader.
# exports_test.sh NODE SOVERSION LIBRARY=MAP... [MODULE=MAP...]
set -euo pipefail
node=$1 soversion=$2
shift 2
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# The names a version script makes global, one a line (patterns as written), each as
# NAME@@NODE of the node that lists it.
listed() {
  awk '/^[A-Za-z0-9_.]+ *\{/ {node = $1; global = 0; next}
       /^ *}/ {global = 0; next}
       {line = $0; if (sub(/global:/, "", line)) global = 1; if (line ~ /local:/) global = 0}
       global {n = split(line, names, /[ ;]+/); for (i = 1; i <= n; i++) if (names[i] != "") print names[i] "@@" node}' "$1"
}
# The nodes a version script defines: the first is NODE, each later one follows the one before.
nodes_follow() {
  awk -v first="$2" '/^[A-Za-z0-9_.]+ *\{/ {n++; if (n == 1 && $1 != first) bad = 1; previous = current; current = $1}
       /^ *}/ {parent = $0; gsub(/[} ;]/, "", parent); if (n > 1 && parent != previous) bad = 1}
       END {exit bad}' "$1"
}

for pair in "$@"; do
  file=${pair%%=*} map=${pair#*=}
  name=$(basename "$file")
  # Defined dynamic symbols, less the version node's own entry, as NAME@@VERSION.
  nodes_follow "$map" "$node" || fail "$(basename "$map"): its first node is not $node, or a later one does not follow the one before"
  # the nodes' own entries (NODE@@NODE) are not exports
  exports=$(readelf --dyn-syms -W "$file" | awk 'NR > 3 && $7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK") {print $8}' |
    awk -F'@@' '$1 != $2 && !($2 == "" && $1 ~ /^DOTWEAVE_[0-9.]+$/)' || true)
  [ -n "$exports" ] || fail "$name exports nothing"
  # exactly the listed names, each under its node: each pattern matched once, nothing beyond them
  bare=$(sort <<<"$exports")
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
