#!/usr/bin/env bash
# Writes the padded benchmark game: the demo adventure with its action table
# filled to capacity by entries that never match (their verb PONDER is never
# typed), half of them before the first command entry and half after the last.
# Usage: make_padded.sh YARNKIT DEMO_SOURCE_DIR DEMO_BUILD_DIR OUT_DIR
set -euo pipefail
kit=$1 source=$2 built=$3 out=$4
mkdir -p "$out"
cp "$built"/*.PAK "$out"/ 2>/dev/null || true

# padded COUNT FILE: the demo's source with COUNT padding entries.
padded() {
  awk -v count="$1" '
    function pad(n) { for (i = 0; i < n; ++i) print "on ponder lantern if here lantern do look" }
    /^verb quit/ { print; print "verb ponder"; next }
    /^on / && !done { pad(int(count / 2)); done = 1 }
    { print }
    END { pad(count - int(count / 2)) }' "$source/demo.yarn" > "$2"
}
last_word() { "$kit" dump "$1" | awk '$1 == "MaxActionWord" { print $2 }'; }

padded 0 "$out/padded.yarn" && "$kit" compile "$out/padded.yarn" -o "$out/YRN01A.DAT" >/dev/null
base=$(last_word "$out/YRN01A.DAT")
padded 100 "$out/padded.yarn" && "$kit" compile "$out/padded.yarn" -o "$out/YRN01A.DAT" >/dev/null
per=$(( ($(last_word "$out/YRN01A.DAT") - base) / 100 ))
count=$(( (7999 - base) / per ))
until padded "$count" "$out/padded.yarn" && "$kit" compile "$out/padded.yarn" -o "$out/YRN01A.DAT" >/dev/null 2>&1; do
  count=$((count - 1))
done
echo "$count"
