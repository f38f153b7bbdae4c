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
help="$("$TOOL" --help)"; check "help exit" 0 $?
grep -q "zozadizuv-list search" <<<"$help"; check "help text" 0 $?
grep -q "zozadizuv-list find" <<<"$help"; check "help text names find" 0 $?
"$TOOL" find x >/dev/null 2>&1; check "find without a root" 2 $?
"$TOOL" list --text x >/dev/null 2>&1; check "--text outside find and show" 2 $?
for command in search attachments save find show; do
    grep -q "zozadizuv-list $command" <<<"$help"; check "help names $command" 0 $?
done
"$TOOL" --version | grep -qx "zozadizuv-list [0-9][0-9.]*"; check "version" 0 $?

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

# find: the same query language as the viewer's filter, a row per match with
# its folder, 0 with matches, 1 without; --text also looks in the message text.
printf 'From: Zo\xc3\xab <z@x>\r\nSubject: R\xc3\xa9sum\xc3\xa9\r\n\r\nthe quarterly figures\r\n' > "$work/box/sub/cv.eml"
check "find folds accents" "$work/box/sub/cv.eml|$work/box/sub" "$("$TOOL" find RESUME "$work/box" | tail -n +2 | cut -f1,10 | tr '\t' '|')"
check "find header line" "folder" "$("$TOOL" find x "$work/box" | head -1 | cut -f10)"
check "find prefix" 1 "$("$TOOL" find --json 'from:zoe' "$work/box" | grep -c '"folder":"'"$work/box/sub"'"}$')"
"$TOOL" find 'subject:zoe' "$work/box" >/dev/null; check "find without matches" 1 $?
"$TOOL" find quarterly "$work/box" >/dev/null; check "find reads no text without --text" 1 $?
check "find --text" "$work/box/sub/cv.eml" "$("$TOOL" find --text '"QUARTERLY figures"' "$work/box" | tail -n +2 | cut -f1)"
check "find over two roots, one missing" "2|zozadizuv-list: $work/nowhere: No such file or directory" \
    "$("$TOOL" find '' "$work/nowhere" "$work/box/sub" 2>&1 >/dev/null | paste -sd'|' | sed 's/^/2|/')"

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
"${asUser[@]}" "$TOOL" find --json '' "$locked" >"$work/out" 2>"$work/err"; check "find past an unreadable folder" 0 $?
check "find lists the readable folder" 1 "$(grep -c '"folder":"'"$locked/open"'"' "$work/out")"
check "find names the unreadable folder" "zozadizuv-list: $locked/shut: Permission denied" "$(cat "$work/err")"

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

# Attachments: listed with cleaned names and decoded sizes; save never overwrites,
# never follows a link, and names what it cannot write.
att="$work/att"
mkdir -p "$att/out"
printf 'Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename="../../evil.txt"\r\nContent-Transfer-Encoding: base64\r\n\r\naGVsbG8=\r\n--b\r\nContent-Type: image/png\r\nContent-Disposition: attachment\r\n\r\nPNG\r\n--b--\r\n' > "$att/m.eml"
check "attachments text" "$(printf 'filePath\tname\tsize\tmimeType\torigin\tdepth\n%s\t_.._evil.txt\t5\ttext/plain\tpart\t0\n%s\tattachment-2.png\t3\timage/png\tpart\t0' "$att/m.eml" "$att/m.eml")" "$("$TOOL" attachments "$att/m.eml")"
check "attachments json" '{"filePath":"'"$att/m.eml"'","name":"_.._evil.txt","size":5,"mimeType":"text/plain","origin":"part","depth":0}' "$("$TOOL" attachments --json "$att/m.eml" | head -1)"
"$TOOL" attachments "$att/m.eml" "$att/missing.eml" >/dev/null 2>"$work/err"; check "attachments of a missing file" 1 $?
grep -q "missing.eml: No such file or directory" "$work/err"; check "attachments names the missing file" 0 $?
ln -s "$att/victim" "$att/out/attachment-2.png"
"$TOOL" save "$att/m.eml" "$att/out" >/dev/null; check "save exit" 0 $?
"$TOOL" save "$att/m.eml" "$att/out" >/dev/null; check "save again exit" 0 $?
check "save keeps both, follows no link" "_.._evil (1).txt|_.._evil.txt|attachment-2 (1).png|attachment-2 (2).png|attachment-2.png" "$(ls "$att/out" | paste -sd'|')"
check "saved bytes" "hello" "$(cat "$att/out/_.._evil.txt")"
check "link target untouched" "no" "$([ -e "$att/victim" ] && echo yes || echo no)"
"$TOOL" save "$att/m.eml" "$att/none" >/dev/null 2>"$work/err"; check "save into a missing folder" 1 $?
"$TOOL" save "$att/m.eml" >/dev/null 2>&1; check "save without a folder" 2 $?
# The files inside a TNEF part (winmail.dat) come before the part itself.
printf 'Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: application/ms-tnef; name=winmail.dat\r\nContent-Transfer-Encoding: base64\r\n\r\neJ8+IgEAAQaQCAAEAAAAAAABAAEAAQeQBgAIAAAA5AQAAAAAAADoAAICkAYADgAAAAEA/////wAAAAAAAAAA/QMCEIABAAsAAAByZXBvcnQudHh0ACoEAg+ABgAWAAAASW5zaWRlIHRoZSBUTkVGIHBhcnQuChkHAgKQBgAOAAAAAQD/////AAAAAAAAAAD9AwIQgAEACgAAAHBob3RvLnBuZwCdAwIPgAYABwAAAFBOR0RBVEH/AQ==\r\n--b--\r\n' > "$att/t.eml"
check "tnef files and origins" "report.txt tnef|photo.png tnef|winmail.dat part" "$("$TOOL" attachments "$att/t.eml" | tail -n +2 | cut -f2,5 | tr '\t' ' ' | paste -sd'|')"
if [ -f "$CORPUS/mimekit/tnef/rich-text.eml" ]; then
    check "tnef files of the corpus sample" "kitten-playing-with-a-christmas-tree.jpg 375081|Untitled Attachment 6524|Untitled Attachment 385317|winmail.dat 821421" \
        "$("$TOOL" attachments "$CORPUS/mimekit/tnef/rich-text.eml" | tail -n +2 | cut -f2,3 | tr '\t' ' ' | paste -sd'|')"
fi

# The parts of attached messages follow their message, marked enclosed with their depth;
# no copy of an attached message is left in the private temporary folder.
wrap() {  # boundary, name, enclosed message text, attachment name: a message attaching both
    printf 'Subject: level %s\r\nContent-Type: multipart/mixed; boundary=%s\r\n\r\n--%s\r\nContent-Type: text/plain\r\n\r\ntext\r\n--%s\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment; filename=%s\r\n\r\n%s\r\n--%s\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=%s\r\n\r\nabc\r\n--%s--\r\n' "$1" "$1" "$1" "$1" "$2" "$3" "$1" "$4" "$1"
}
innermost="$(printf 'Subject: innermost\r\n\r\ndeepest text\r\n')"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
wrap outer middle.eml "$(wrap middle inner.eml "$(wrap inner deepest.eml "$innermost" c.txt)" b.txt)" a.txt > "$att/nested.eml"
check "enclosed origins and depths" "middle.eml part 0|inner.eml enclosed 1|deepest.eml enclosed 2|c.txt enclosed 2|b.txt enclosed 1|a.txt part 0" \
    "$("$TOOL" attachments "$att/nested.eml" | tail -n +2 | cut -f2,5,6 | tr '\t' ' ' | paste -sd'|')"
check "enclosed json" '{"filePath":"'"$att/nested.eml"'","name":"c.txt","size":3,"mimeType":"text/plain","origin":"enclosed","depth":2}' \
    "$("$TOOL" attachments --json "$att/nested.eml" | grep c.txt)"
check "no enclosed copies left" "" "$(find "$TMPDIR" -mindepth 2)"
deep="$innermost"
for level in $(seq 1 30); do deep="$(wrap "b$level" "m$level.eml" "$deep" "f$level.txt")"; done
printf '%s' "$deep" > "$att/deep.eml"
check "attached messages opened 16 deep" 16 "$("$TOOL" attachments "$att/deep.eml" | cut -f6 | sort -n | tail -1)"

# show prints the preview's page of a message, or its text; nothing is written beside the file.
printf 'Content-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>Caf\xc3\xa9 &amp; tea</p><script>x()</script></body></html>\r\n' > "$att/page.eml"
check "show html" '<html><body><p>Café &amp; tea</p><script>x()</script></body></html>' "$("$TOOL" show "$att/page.eml" | tr -d '\r')"
check "show --text" "Café & tea" "$("$TOOL" show --text "$att/page.eml" | tr -d '\r' | sed '/^$/d')"
"$TOOL" show "$att/m.eml" | grep -q "body"; check "show makes a page of plain text" 0 $?
printf 'Content-Type: multipart/related; boundary=r\r\n\r\n--r\r\nContent-Type: text/html\r\n\r\n<img src="cid:pic">\r\n--r\r\nContent-Type: image/png\r\nContent-ID: <pic>\r\n\r\nPNG\r\n--r--\r\n' > "$att/cid.eml"
before="$(ls "$att" | paste -sd'|')"
check "show references its images in the private copy" '<img src="message.eml.1.png">' "$("$TOOL" show "$att/cid.eml" | tr -d '\r')"
check "show writes nothing beside the file" "$before" "$(ls "$att" | paste -sd'|')"
check "show leaves nothing in the private folder" "" "$(find "$TMPDIR" -mindepth 2)"
printf 'Subject: x\r\n\r\n' > "$att/empty.eml"
check "show of a message without a body" "" "$("$TOOL" show "$att/empty.eml")"
"$TOOL" show "$att/missing.eml" >/dev/null 2>"$work/err"; check "show of a missing file" 1 $?
grep -q "missing.eml: No such file or directory" "$work/err"; check "show names the missing file" 0 $?
"$TOOL" show "$att/m.eml" "$att/cid.eml" >/dev/null 2>&1; check "show takes one FILE" 2 $?

# An Apple Mail partial message keeps its attachments in Attachments/N/<part>/ beside Messages/:
# the listing marks them and attachments lists them.
mkdir -p "$att/Box.mbox/Messages" "$att/Box.mbox/Attachments/7/2"
printf '29\nSubject: partial\r\n\r\nbody\r\n' > "$att/Box.mbox/Messages/7.partial.emlx"
printf 'PDF' > "$att/Box.mbox/Attachments/7/2/report.pdf"
check "partial message marked in the list" "report.pdf" "$("$TOOL" list "$att/Box.mbox/Messages" | tail -n +2 | cut -f6)"
check "partial attachments listed" "report.pdf 3 partial" "$("$TOOL" attachments "$att/Box.mbox/Messages/7.partial.emlx" | tail -n +2 | cut -f2,3,5 | tr '\t' ' ')"

# A named pipe with a message file's name and a link to a device are read by no command: each
# is refused at once with its reason (attachments, save, show: exit 1; find --text: named
# among the skipped, and the search goes on). Every command runs under a timeout.
special="$work/special"
mkdir -p "$special/box" "$special/out"
mkfifo "$special/box/pipe.eml"
ln -s /dev/zero "$special/box/zero.eml"
printf 'From: a@x\r\nSubject: plain\r\n\r\nneedle\r\n' > "$special/box/ok.eml"
for file in pipe.eml zero.eml; do
    for command in attachments show; do
        timeout 20 "$TOOL" "$command" "$special/box/$file" >/dev/null 2>"$work/err"; check "$command of $file" 1 $?
        grep -q "$file: not a regular file (it is a" "$work/err"; check "$command names $file and why" 0 $?
    done
    timeout 20 "$TOOL" save "$special/box/$file" "$special/out" >/dev/null 2>"$work/err"; check "save of $file" 1 $?
    grep -q "$file: not a regular file (it is a" "$work/err"; check "save names $file and why" 0 $?
done
check "the pipe is a named pipe, the link a device" "named pipe|device" \
    "$(timeout 20 "$TOOL" attachments "$special/box/pipe.eml" "$special/box/zero.eml" 2>&1 >/dev/null | sed 's/.*(it is an\? \(.*\))$/\1/' | paste -sd'|')"
check "find --text skips both and finds the rest" "$special/box/ok.eml" \
    "$(timeout 20 "$TOOL" find --text needle "$special" 2>"$work/err" | tail -n +2 | cut -f1)"
check "find --text names what it skipped" "2" "$(grep -c 'not a regular file' "$work/err")"
check "read --json gains cc" '"cc":"c@x"}' \
    "$(printf 'From: a@x\r\nCc: c@x\r\n\r\n' > "$special/cc.eml"; "$TOOL" read --json "$special/cc.eml" | grep -o '"cc":.*')"

# --jobs: a number of readers from 1 to 64, for list only; every number lists
# byte for byte what one reader lists.
for bad in "" 0 65 100 abc -1 " 2" "2 " 1.5 +2; do
    "$TOOL" list --jobs "$bad" "$work/box" >/dev/null 2>&1; check "--jobs [$bad] is a usage error" 2 $?
done
"$TOOL" list "$work/box" --jobs >/dev/null 2>&1; check "--jobs without a value" 2 $?
"$TOOL" read --jobs 2 "$work/box/one.eml" >/dev/null 2>&1; check "--jobs with read" 2 $?
"$TOOL" count --jobs 2 "$work/box" >/dev/null 2>&1; check "--jobs with count" 2 $?
mixed="$work/mixed"
mkdir -p "$mixed"
for i in $(seq 1 40); do printf 'From: n%s@x\r\nSubject: s%s\r\n\r\nbody\r\n' "$i" "$i" > "$mixed/m$i.eml"; done
{ printf 'From: big@x\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\n'
  head -c 31457280 /dev/zero | tr '\0' 'A'
  printf '\r\n--b\r\nContent-Disposition: attachment; filename=late.bin\r\n\r\nx\r\n--b--\r\n'; } > "$mixed/m20.eml"
for folder in "$work/box" "$mixed" "$work"; do
    check "--jobs 3 lists $folder as one reader" "$("$TOOL" list --jobs 1 "$folder" | md5sum)" \
        "$("$TOOL" list --jobs 3 "$folder" | md5sum)"
done
check "--jobs 64 lists as one reader" "$("$TOOL" list --jobs 1 "$work" | md5sum)" "$("$TOOL" list --jobs 64 "$work" | md5sum)"

if [ -d "$CORPUS" ]; then
    while IFS= read -r -d '' folder; do
        check "the default lists $folder as one reader" "$("$TOOL" list --json --jobs 1 "$folder" | md5sum)" \
            "$("$TOOL" list --json "$folder" | md5sum)"
    done < <(find "$CORPUS" -mindepth 1 -maxdepth 1 -type d -print0)
    files="$(find "$CORPUS" -type f | wc -l)"
    answered="$(find "$CORPUS" -type f -print0 | xargs -0 "$TOOL" read --json | wc -l)"
    check "corpus files answered" "$files" "$answered"
else
    echo "skipped: corpus files answered (corpus not found at $CORPUS)"
fi

if [ "$failures" -eq 0 ]; then echo "tool contract: all checks passed"; fi
exit "$failures"
