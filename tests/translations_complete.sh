#!/usr/bin/env bash
# Every text of the sources is in every translation, translated: lupdate
# run over the sources into copies of the .ts files finds nothing new,
# nothing gone and nothing unfinished.
#   translations_complete.sh LUPDATE SOURCE_FOLDER TS_FILE...
set -euo pipefail
lupdate=$1 source=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copies=()
for ts in "$@"; do
    cp "$ts" "$work/"
    copies+=("$work/$(basename "$ts")")
done
(cd "$source" && "$lupdate" -silent -locations none -no-obsolete src -ts "${copies[@]}")
status=0
for ts in "$@"; do
    copy="$work/$(basename "$ts")"
    if ! cmp -s "$ts" "$copy"; then
        echo "$ts is not up to date with the sources' texts (cmake --build build --target pictaro_lupdate):"
        diff "$ts" "$copy" | head -n 40
        status=1
    fi
    unfinished=$(grep -c 'type="unfinished"' "$copy" || true)
    if [ "$unfinished" -ne 0 ]; then
        echo "$ts: $unfinished texts are not translated:"
        grep -B2 'type="unfinished"' "$copy" | grep '<source>' | head -n 20
        status=1
    fi
done
exit $status
