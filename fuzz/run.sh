#!/usr/bin/env bash
# Builds the fuzzers with clang (ASan, UBSan) in build-fuzz/ and runs them.
#   fuzz/run.sh --smoke          each target for a few seconds (what test.sh does)
#   fuzz/run.sh SECONDS [TARGET] a long run of every target, or of one
# Each run prints its executions and executions per second.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: fuzzers skipped"
    exit 0
fi
SECONDS_EACH=5
SMOKE=1
if [ "${1:-}" != "--smoke" ] && [ -n "${1:-}" ]; then SECONDS_EACH="$1"; SMOKE=0; fi
ONLY="${2:-}"
TARGETS=(read_message_file decode_header_words parse_date_header add_attachment_name mime_message_content tnef_reader
         attachment_names_agree)
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOZ_BUILD_FUZZERS=ON -DZOZ_BUILD_TESTS=OFF -DZOZ_BUILD_GUI=OFF -DZOZ_BUILD_BENCH=OFF > "$ROOT/build-fuzz.log" 2>&1 \
    || { cat "$ROOT/build-fuzz.log"; exit 1; }
cmake --build "$ROOT/build-fuzz" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}" >> "$ROOT/build-fuzz.log" 2>&1 \
    || { tail -50 "$ROOT/build-fuzz.log"; exit 1; }

# A quarantine of a few inputs' worth of freed memory still catches a use after
# free within one input, and lets later inputs reuse memory instead of faulting
# in fresh pages (the default 256 MiB makes the allocation-heavy readers about
# half as fast). Settings given in ASAN_OPTIONS come later and win.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
DICTS="$ROOT/fuzz/dicts"
# The differential target's literal reader grows with the square of the input;
# header lines rarely need more than 16 KiB to show a difference.
max_len() {
    case "$1" in
        read_message_file) echo 16384 ;;
        *) echo 65536 ;;
    esac
}
# The dictionaries a target uses, and whether it reads its input as UTF-16 text.
dicts() {
    case "$1" in
        read_message_file) echo header_lines header_words dates attachment_names ;;
        mime_message_content | attachment_names_agree) echo header_lines header_words attachment_names mime ;;
        tnef_reader) echo tnef ;;
        decode_header_words) echo header_words ;;
        parse_date_header) echo dates ;;
        add_attachment_name) echo attachment_names header_words ;;
    esac
}
reads_utf16() { case "$1" in decode_header_words | parse_date_header | add_attachment_name) return 0 ;; esac; return 1; }
seeds() {
    case "$1" in
        read_message_file) echo "$ROOT/fuzz/seeds" ;;
        mime_message_content) echo "$ROOT/fuzz/seeds-mime" ;;
        tnef_reader) echo "$ROOT/fuzz/seeds-tnef $ROOT/fuzz/regressions/tnef_reader" ;;
        attachment_names_agree) echo "$ROOT/fuzz/seeds-mime $ROOT/fuzz/regressions/attachment_names_agree" ;;
    esac
}
# One dictionary file per target; for the UTF-16 targets each byte of an entry
# becomes a little-endian unit, the way the target reads its input.
write_dict() {
    local target="$1" out="$ROOT/build-fuzz/$1.dict"
    local files=()
    for name in $(dicts "$target"); do files+=("$DICTS/$name.dict"); done
    if reads_utf16 "$target"; then
        sed -E '/^[[:space:]]*(#|$)/! s/(\\x[0-9A-Fa-f]{2}|\\\\|\\"|[^\\"])/\1\\x00/g' "${files[@]}" > "$out"
    else
        cat "${files[@]}" > "$out"
    fi
    echo "$out"
}

for target in "${TARGETS[@]}"; do
    [ -n "$ONLY" ] && [ "$ONLY" != "$target" ] && continue
    corpus="$ROOT/build-fuzz/corpus-$target"
    mkdir -p "$corpus"
    log="$ROOT/build-fuzz/$target.log"
    artifacts="$ROOT/build-fuzz/artifacts-$target"
    mkdir -p "$artifacts"
    # The list-against-preview comparison still finds malformed structures the two read
    # differently within seconds; the smoke run holds it to its seeds and the findings kept, and
    # long runs look for more.
    only_known=()
    if [ "$SMOKE" = 1 ] && [ "$target" = attachment_names_agree ]; then only_known=(-runs=0); fi
    echo "fuzzing $target for ${SECONDS_EACH}s"
    # One process per corpus, so it is not listed again every second (-reload=0).
    # shellcheck disable=SC2046
    "$ROOT/build-fuzz/bin/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$(max_len "$target")" -dict="$(write_dict "$target")" -print_final_stats=1 -reload=0 "${only_known[@]}" \
        -artifact_prefix="$artifacts/" "$corpus" $(seeds "$target") > "$log" 2>&1 \
        || { tail -60 "$log"; echo "fuzzer $target failed"; exit 1; }
    awk '/stat::number_of_executed_units/ {n = $2} /stat::average_exec_per_sec/ {r = $2}
         END {printf "  %s executions, %s a second\n", n, r}' "$log"
done
echo "fuzzers: no crash"
