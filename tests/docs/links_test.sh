#!/usr/bin/env bash
# Every relative link of README.md and docs/*.md, markdown links, images and HTML src="..." alike,
# names a file or folder of the source tree, and an anchor into a markdown page names one of its
# headings (as GitHub makes anchors: lower case, punctuation dropped, spaces become hyphens).
# Links with a scheme (https:, mailto:) are skipped.
set -euo pipefail
root=$1
broken=0

anchors() {
  grep '^#' "$1" | sed 's/^#* *//' | tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

for page in "$root/README.md" "$root"/docs/*.md; do
  dir=$(dirname "$page")
  while IFS= read -r link; do
    [[ -z $link || $link =~ ^[a-z]+: ]] && continue
    target=${link%%#*}
    file=$dir/$target
    [[ -z $target ]] && file=$page
    if [[ ! -e $file ]]; then
      echo "${page#"$root"/}: broken link: $link"
      broken=1
    elif [[ $link == *"#"* && $file == *.md ]] && ! anchors "$file" | grep -qx -- "${link#*#}"; then
      echo "${page#"$root"/}: no heading for: $link"
      broken=1
    fi
  done < <(grep -o '\]([^)]*)' "$page" | sed 's/^](\(.*\))$/\1/; s/ .*//'
            grep -o 'src="[^"]*"' "$page" | sed 's/^src="\(.*\)"$/\1/')
done
exit $broken
