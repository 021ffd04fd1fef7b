#!/usr/bin/env bash
# Every relative link of README.md and docs/*.md, markdown links and images alike, names a file
# or folder of the source tree. Links with a scheme (https:, mailto:) and bare anchors are skipped.
set -euo pipefail
root=$1
broken=0
for page in "$root/README.md" "$root"/docs/*.md; do
  dir=$(dirname "$page")
  while IFS= read -r target; do
    target=${target%%#*}
    [[ -z $target || $target =~ ^[a-z]+: ]] && continue
    if [[ ! -e "$dir/$target" ]]; then
      echo "${page#"$root"/}: broken link: $target"
      broken=1
    fi
  done < <(grep -o '\](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/; s/ .*//')
done
exit $broken
