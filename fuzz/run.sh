#!/usr/bin/env bash
# Builds the fuzzers with clang (ASan, UBSan) in build-fuzz/ and runs them.
#   fuzz/run.sh --smoke          each target for a few seconds (what test.sh does)
#   fuzz/run.sh SECONDS [TARGET] a long run of every target, or of one
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: fuzzers skipped"
    exit 0
fi
SECONDS_EACH=5
if [ "${1:-}" != "--smoke" ] && [ -n "${1:-}" ]; then SECONDS_EACH="$1"; fi
ONLY="${2:-}"
TARGETS=(read_message_file decode_header_words parse_date_header add_attachment_name mime_message_content)
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOZ_BUILD_FUZZERS=ON -DZOZ_BUILD_TESTS=OFF -DZOZ_BUILD_GUI=OFF -DZOZ_BUILD_BENCH=OFF > "$ROOT/build-fuzz.log" 2>&1 \
    || { cat "$ROOT/build-fuzz.log"; exit 1; }
cmake --build "$ROOT/build-fuzz" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}" >> "$ROOT/build-fuzz.log" 2>&1 \
    || { tail -50 "$ROOT/build-fuzz.log"; exit 1; }
for target in "${TARGETS[@]}"; do
    [ -n "$ONLY" ] && [ "$ONLY" != "$target" ] && continue
    corpus="$ROOT/build-fuzz/corpus-$target"
    mkdir -p "$corpus"
    seeds=()
    if [ "$target" = read_message_file ]; then seeds=("$ROOT/fuzz/seeds"); fi
    if [ "$target" = mime_message_content ]; then seeds=("$ROOT/fuzz/seeds-mime"); fi
    echo "fuzzing $target for ${SECONDS_EACH}s"
    "$ROOT/build-fuzz/bin/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=0 "$corpus" "${seeds[@]}" > "$ROOT/build-fuzz/$target.log" 2>&1 \
        || { tail -60 "$ROOT/build-fuzz/$target.log"; echo "fuzzer $target failed"; exit 1; }
done
echo "fuzzers: no crash"
