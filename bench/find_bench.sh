#!/usr/bin/env bash
# Message search benchmark: `zozadizuv-list find` over the 20,000-message corpus,
# a header search next to `list` of the same folder, and a message-text search
# next to plain GMime parses of the same messages (warm cache, best of 3 each).
#
# Usage: bench/find_bench.sh [CORPUS_DIR]      (default /tmp/zoz-bench-corpus)
# Environment: ZOZ_LIST=path/to/zozadizuv-list to time another build.
SCRIPT_NAME=find_bench.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
CORPUS_DIR=${1:-/tmp/zoz-bench-corpus}
PARSE_BENCH=$REPO_DIR/build/bin/gmime_parse_bench
QUERY='zq-no-message-has-this'   # matches nothing, so every message is compared in full

now_ns() { date +%s%N; }
time_command() {
    local start end
    start=$(now_ns)
    "$@" > /dev/null || true   # find exits 1 when nothing matched
    end=$(now_ns)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}
best_of() {  # command...: the smallest of RUNS timings
    local times=()
    for ((run = 1; run <= RUNS; run++)); do times+=("$(time_command "$@")"); done
    printf '%s\n' "${times[@]}" | sort -g | head -n 1
}
parse_seconds() { "$PARSE_BENCH" "$CORPUS_DIR" | awk '/parse seconds/ { print $3 }'; }

ensure_tool
[ -x "$PARSE_BENCH" ] || die "no gmime_parse_bench at $PARSE_BENCH (build the bench targets)"
python3 "$BENCH_DIR/make_corpus.py" "$CORPUS_DIR" >&2
messages=$("$LIST_TOOL" count "$CORPUS_DIR" | tail -n 1 | cut -f2)
"$LIST_TOOL" list --json "$CORPUS_DIR" > /dev/null   # warms the cache

echo "header search ..." >&2
list_s=$(best_of "$LIST_TOOL" list --json "$CORPUS_DIR")
find_s=$(best_of "$LIST_TOOL" find --json "$QUERY" "$CORPUS_DIR")
echo "message-text search ..." >&2
text_s=$(best_of "$LIST_TOOL" find --json --text "$QUERY" "$CORPUS_DIR")
parse_times=()
for ((run = 1; run <= RUNS; run++)); do parse_times+=("$(parse_seconds)"); done
parse_s=$(printf '%s\n' "${parse_times[@]}" | sort -g | head -n 1)

awk -v dir="$CORPUS_DIR" -v messages="$messages" -v list_s="$list_s" -v find_s="$find_s" \
    -v text_s="$text_s" -v parse_s="$parse_s" 'BEGIN {
    printf "corpus: %s\n", dir
    printf "messages: %d\n", messages
    printf "list seconds: %.3f\n", list_s
    printf "header find seconds: %.3f\n", find_s
    printf "ratio header find/list: %.2f (goal: at most 1.2)\n", (list_s > 0 ? find_s / list_s : 0)
    printf "GMime parse seconds: %.3f\n", parse_s
    printf "text find seconds: %.3f\n", text_s
    printf "ratio text find/parse: %.2f (goal: at most 1.0)\n", (parse_s > 0 ? text_s / parse_s : 0)
}'
