#!/usr/bin/env bash
# The command-line tool's contract: exit codes, output forms, and every corpus
# file answered.
set -uo pipefail
TOOL="$1"
CORPUS="$2"
failures=0
check() {  # description, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: expected [$2], got [$3]"
        failures=$((failures + 1))
    fi
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$TOOL" >/dev/null 2>&1; check "no command" 2 $?
"$TOOL" frobnicate x >/dev/null 2>&1; check "unknown command" 2 $?
"$TOOL" list >/dev/null 2>&1; check "list without folder" 2 $?
"$TOOL" read --bogus x >/dev/null 2>&1; check "unknown option" 2 $?
"$TOOL" --help | grep -q "zozadizuv-list search"; check "help text" 0 $?

"$TOOL" read "$work/missing.eml" >/dev/null 2>"$work/err"; check "missing file" 1 $?
grep -q "No such file or directory" "$work/err"; check "missing file message" 0 $?
"$TOOL" list "$work/missing" >/dev/null 2>&1; check "missing folder" 1 $?

mkdir -p "$work/box/sub" "$work/box/caf"$'\xe9'
printf 'From: a@x\r\nSubject: Hi\tthere\r\n\r\n' > "$work/box/one.eml"
printf 'To: b@x\r\n\r\n' > "$work/box/two.EMLX"
printf 'From: c@x\r\n\r\n' > "$work/box/sub/three.eml"
printf 'x' > "$work/box/notes.txt"
printf 'From: d@x\r\n\r\n' > "$work/box/caf"$'\xe9'"/four.eml"

check "list rows" 2 "$("$TOOL" list --json "$work/box" | wc -l)"
check "base-name subject" 1 "$("$TOOL" list --json "$work/box" | grep -c '"subject":"two"')"
check "read applies no fallback" 1 "$("$TOOL" read --json "$work/box/two.EMLX" | grep -c '"subject":""')"
check "text header line" "filePath" "$("$TOOL" list "$work/box" | head -1 | cut -f1)"
check "tabs in values become blanks" "Hi there" "$("$TOOL" read "$work/box/one.eml" | cut -f3)"
check "search finds the odd name" 1 "$("$TOOL" search --json "$work/box" | grep -c 'caf\\udce9')"
check "search text path is raw bytes" 1 "$("$TOOL" search "$work/box" | grep -c "caf"$'\xe9'"\$")"
check "count" '{"folder":"'"$work/box"'","count":2}' "$("$TOOL" count --json "$work/box")"

files="$(find "$CORPUS" -type f | wc -l)"
answered="$(find "$CORPUS" -type f -print0 | xargs -0 "$TOOL" read --json | wc -l)"
check "corpus files answered" "$files" "$answered"

if [ "$failures" -eq 0 ]; then echo "tool contract: all checks passed"; fi
exit "$failures"
