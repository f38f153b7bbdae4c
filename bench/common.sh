# Shared by the benchmark scripts: where the tool is, and building it when missing.
# The sourcing script sets SCRIPT_NAME first.
set -euo pipefail
export LC_ALL=C

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_DIR=$(dirname "$BENCH_DIR")
LIST_TOOL=${ZOZ_LIST:-$REPO_DIR/build/bin/zozadizuv-list}
RUNS=3

die() { echo "$SCRIPT_NAME: $*" >&2; exit 1; }

ensure_tool() {
    [ -x "$LIST_TOOL" ] && return
    if [ -z "${ZOZ_LIST:-}" ] && [ -f "$REPO_DIR/build/CMakeCache.txt" ]; then
        echo "building zozadizuv-list ..." >&2
        cmake --build "$REPO_DIR/build" --target zozadizuv-list -j2 >&2
    fi
    [ -x "$LIST_TOOL" ] || die "no zozadizuv-list at $LIST_TOOL (set ZOZ_LIST)"
}
