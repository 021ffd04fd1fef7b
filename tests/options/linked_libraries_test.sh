#!/usr/bin/env bash
# The libraries, modules and command of a build that leaves parts out load none of the
# left-out parts' libraries: neither as their own NEEDED entries (readelf -d) nor through
# another library (ldd).
# linked_libraries_test.sh PATTERN... -- FILE...   (a PATTERN is an extended regular expression)
set -euo pipefail
patterns=()
while [ "$1" != "--" ]; do patterns+=("$1"); shift; done
shift
failures=0
for file in "$@"; do
  needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  loaded=$(ldd "$file" | awk '{print $1}')
  [ -n "$needed" ] || { echo "$file: readelf -d lists no NEEDED entry"; failures=$((failures + 1)); }
  for pattern in "${patterns[@]}"; do
    if found=$(grep -E "$pattern" <<<"$needed"$'\n'"$loaded"); then
      echo "$file loads $(sort -u <<<"$found" | tr '\n' ' ')"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" = 0 ] || exit 1
echo "none of ${patterns[*]} in $*"
