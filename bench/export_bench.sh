#!/usr/bin/env bash
# PDF export benchmark: `zozadizuv --export-pdf` over every message file of a corpus
# (by default the real-world corpus beside the source tree), one run, timed from start
# to exit (the web engine's start included).
#
# Usage: bench/export_bench.sh [CORPUS_DIR] [OUT_DIR]
# Environment: ZOZ_VIEWER=path/to/zozadizuv to time another build.
SCRIPT_NAME=export_bench.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
CORPUS_DIR=${1:-$REPO_DIR/../shared/corpus}
OUT_DIR=${2:-/tmp/zoz-export-bench}
VIEWER=${ZOZ_VIEWER:-$REPO_DIR/build/bin/zozadizuv}

[ -x "$VIEWER" ] || die "no zozadizuv at $VIEWER (build it, or set ZOZ_VIEWER)"
[ -d "$CORPUS_DIR" ] || die "no corpus at $CORPUS_DIR"
case "$(cd "$(dirname "$OUT_DIR")" && pwd)/" in
    "$REPO_DIR"/*) die "refusing an output folder inside the source tree: $OUT_DIR" ;;
esac
# Only a folder this script made (it holds the marker) is emptied; any other must be new or empty.
if [ -d "$OUT_DIR" ] && [ ! -e "$OUT_DIR/.zoz-export-bench" ] && [ -n "$(ls -A "$OUT_DIR")" ]; then
    die "$OUT_DIR is not empty and was not made by this script"
fi
rm -rf "$OUT_DIR"
mkdir -p "$OUT_DIR"
touch "$OUT_DIR/.zoz-export-bench"

mapfile -d '' FILES < <(find "$CORPUS_DIR" -type f \( -name '*.eml' -o -name '*.emlx' \) -print0 | sort -z)
[ "${#FILES[@]}" -gt 0 ] || die "no message files under $CORPUS_DIR"
find "$CORPUS_DIR" -type f -print0 | xargs -0 cat > /dev/null   # warm the page cache

echo "cores                 $(nproc)"
echo "load average before   $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s%N)
status=0
"$VIEWER" --export-pdf "$OUT_DIR" "${FILES[@]}" > "$OUT_DIR.out" 2> "$OUT_DIR.err" || status=$?
end=$(date +%s%N)
echo "load average after    $(cut -d' ' -f1-3 /proc/loadavg)"
written=$(grep -c ' -> ' "$OUT_DIR.out" || true)
awk -v n="${#FILES[@]}" -v w="$written" -v ns=$((end - start)) -v s="$status" 'BEGIN {
    printf "messages              %d\n", n
    printf "PDFs written          %d (exit status %d)\n", w, s
    printf "seconds               %.1f\n", ns / 1e9
    printf "messages/s            %.1f\n", n / (ns / 1e9)
}'
echo "lines in $OUT_DIR.out, reasons in $OUT_DIR.err" >&2
