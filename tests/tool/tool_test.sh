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
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT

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
check "tabs in values are escaped" 'Hi\tthere' "$("$TOOL" read "$work/box/one.eml" | cut -f3)"
check "search finds the odd name" 1 "$("$TOOL" search --json "$work/box" | grep -c 'caf\\udce9')"
check "search text path is raw bytes" 1 "$("$TOOL" search "$work/box" | grep -c "caf"$'\xe9'"\$")"
check "count" '{"folder":"'"$work/box"'","count":2}' "$("$TOOL" count --json "$work/box")"

# Tab-separated output escapes backslash, tab, line feed and carriage return in
# every field, so a name cannot fake rows or columns; JSON is unchanged.
odd="$work/esc/a"$'\n'"b"$'\t'"c\\d"$'\r'
mkdir -p "$odd"
printf 'Subject: back\\slash\r\n\r\n' > "$odd/x"$'\n'"y.eml"
oddText="$work"'/esc/a\nb\tc\\d\r'
check "list keeps one row per file" 2 "$("$TOOL" list "$odd" | wc -l)"
check "list escapes the path" "$oddText"'/x\ny.eml' "$("$TOOL" list "$odd" | tail -n +2 | cut -f1)"
check "list escapes a backslash in a value" 'back\\slash' "$("$TOOL" list "$odd" | tail -n +2 | cut -f3)"
check "read escapes the path" "$oddText"'/x\ny.eml' "$("$TOOL" read "$odd/x"$'\n'"y.eml" | cut -f1)"
check "search escapes the path" "folder|$oddText" "$("$TOOL" search "$work/esc" | paste -sd'|')"
check "count escapes the path" "$oddText"$'\t'"1" "$("$TOOL" count "$odd" | tail -n +2)"
check "JSON is unchanged" 1 "$("$TOOL" list --json "$odd" | grep -cF '"filePath":"'"$oddText"'/x\ny.eml"')"
# A search enters no pseudo file system, directly or through a link (/proc/<pid>/cwd leads back here).
mkdir -p "$work/pseudo/m" && : >"$work/pseudo/m/a.eml" && ln -s /proc "$work/pseudo/p" && ln -s /sys "$work/pseudo/s"
check "search skips pseudo file systems" "folder|$work/pseudo/m" "$(timeout 60 "$TOOL" search "$work/pseudo" | paste -sd'|')"
check "search from /proc finds nothing" "folder" "$(timeout 60 "$TOOL" search /proc | paste -sd'|')"
"$TOOL" read "$work/no"$'\n'"such.eml" >/dev/null 2>"$work/err"
check "a failure is one line on stderr" "zozadizuv-list: $work"'/no\nsuch.eml: No such file or directory' "$(cat "$work/err")"

# A search names on stderr every folder it cannot read, with the reason, and
# their number at the end; it still succeeds. A tree deeper than the longest
# path is searched; a message folder down there is too long to list.
deep="$work/deep"
mkdir -p "$deep/top"
printf 'From: a@x\r\n\r\n' > "$deep/top/m.eml"
long="$(printf 'd%.0s' {1..200})"
(cd "$deep" && for _ in $(seq 25); do mkdir "$long" && cd -P "$long" || exit 1; done && printf 'x' > m.eml)
"$TOOL" search "$deep" >"$work/out" 2>"$work/err"; check "deep search exit" 0 $?
check "deep search finds the folder it can list" "folder|$deep/top" "$(paste -sd'|' "$work/out")"
check "deep folder reported too long" 1 "$(grep -c "^zozadizuv-list: $deep/$long/.*/$long: path too long to open (5[0-9]* bytes, the system allows 4095)\$" "$work/err")"
check "deep search total" "zozadizuv-list: 1 folder could not be read" "$(tail -n 1 "$work/err")"

locked="$work/locked"
mkdir -p "$locked/open" "$locked/shut"
printf 'From: a@x\r\n\r\n' > "$locked/open/m.eml"
printf 'From: a@x\r\n\r\n' > "$locked/shut/m.eml"
chmod -R go+rX "$locked"
chmod 000 "$locked/shut"
asUser=()
if [ "$(id -u)" -eq 0 ]; then  # permissions do not bind root: search as nobody
    chmod 755 "$work"
    asUser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${asUser[@]}" "$TOOL" search --json "$locked" >"$work/out" 2>"$work/err"; check "unreadable search exit" 0 $?
check "unreadable search finds the rest" "\"$locked/open\"" "$(cat "$work/out")"
check "unreadable folder reported" "zozadizuv-list: $locked/shut: Permission denied|zozadizuv-list: 1 folder could not be read" "$(paste -sd'|' "$work/err")"

# Header text without a character set: --ansi picks the code page, auto the
# charset the message declares; anything else is a usage error.
printf 'Subject: \xb9\x64\xc3\xfb\r\n\r\n' > "$work/big5.eml"
printf 'Content-Type: text/plain; charset=koi8-r\r\nSubject: \xf3\xd0\xc9\xd3\xcf\xcb\r\n\r\n' > "$work/koi8.eml"
check "default reads Windows-1252" $'\u00b9d\u00c3\u00fb' "$("$TOOL" read "$work/big5.eml" | cut -f3)"
check "--ansi 950 reads Big5" "鉅靡" "$("$TOOL" read --ansi 950 "$work/big5.eml" | cut -f3)"
check "--ansi 20866 reads KOI8-R" "Список" "$("$TOOL" --ansi 20866 read "$work/koi8.eml" | cut -f3)"
check "--ansi auto reads the declared charset" "Список" "$("$TOOL" list --ansi auto "$work" | grep koi8 | cut -f3)"
for bad in "" 0 abc 1200 99999 -1 " 1252"; do
    "$TOOL" read --ansi "$bad" "$work/big5.eml" >/dev/null 2>&1; check "--ansi [$bad] is a usage error" 2 $?
done
"$TOOL" read "$work/big5.eml" --ansi >/dev/null 2>&1; check "--ansi without a value" 2 $?
check "--ansi 1252 is the default" "$("$TOOL" list --json "$work")" "$("$TOOL" list --ansi 1252 --json "$work")"

if [ -d "$CORPUS" ]; then
    files="$(find "$CORPUS" -type f | wc -l)"
    answered="$(find "$CORPUS" -type f -print0 | xargs -0 "$TOOL" read --json | wc -l)"
    check "corpus files answered" "$files" "$answered"
else
    echo "skipped: corpus files answered (corpus not found at $CORPUS)"
fi

if [ "$failures" -eq 0 ]; then echo "tool contract: all checks passed"; fi
exit "$failures"
