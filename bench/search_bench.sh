#!/usr/bin/env bash
# Search benchmark: how long `zozadizuv-list search` takes below a tree of
# 50,000 folders, next to `find ROOT -type f` over the same tree (warm cache).
#
# Usage: bench/search_bench.sh [TREE_DIR]      (default /tmp/zoz-search-tree)
# Environment: ZOZ_LIST=path/to/zozadizuv-list to time another build.
SCRIPT_NAME=search_bench.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
TREE_DIR=${1:-/tmp/zoz-search-tree}

# The tree: 10 top folders, 40 below each, 124 below each of those, cut off at
# 50,000 folders in all. Every 10th leaf holds a .eml and an .emlx, every 25th
# a notes.txt. Names and contents depend on nothing but these numbers; a stamp
# file written last lets a re-run keep the tree.
make_tree() {
    python3 - "$TREE_DIR" "$REPO_DIR" <<'PYEOF'
import os, shutil, sys
root, repo = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
if root == repo or root.startswith(repo + os.sep):
    sys.exit("search_bench.sh: refusing to write the tree inside the source tree")
settings = "tree v1: 10 x 40 x 124, 50000 folders, every 10th leaf 2 messages, every 25th notes.txt\n"
stamp = os.path.join(root, ".zoz-search-tree-stamp")
try:
    with open(stamp) as f:
        if f.read() == settings:
            sys.exit(0)
except OSError:
    pass
if os.path.exists(root):
    shutil.rmtree(root)
os.makedirs(root)
message = b"From: a@example.org\r\nSubject: bench\r\n\r\nbody\r\n"
folders = leaves = 0
for t in range(10):
    top = os.path.join(root, "Account%02d" % t)
    os.mkdir(top); folders += 1
    for m in range(40):
        mid = os.path.join(top, "Box%02d" % m)
        os.mkdir(mid); folders += 1
        for l in range(124):
            if folders >= 50000:
                break
            leaf = os.path.join(mid, "Folder%03d" % l)
            os.mkdir(leaf); folders += 1; leaves += 1
            if leaves % 10 == 0:
                for name in ("m1.eml", "m2.emlx"):
                    with open(os.path.join(leaf, name), "wb") as f:
                        f.write(message)
            if leaves % 25 == 0:
                with open(os.path.join(leaf, "notes.txt"), "wb") as f:
                    f.write(b"notes\n")
with open(stamp, "w") as f:
    f.write(settings)
print("wrote %d folders under %s" % (folders, root), file=sys.stderr)
PYEOF
}

now_ns() { date +%s%N; }

# Seconds one command takes, its output thrown away.
time_command() {
    local start end
    start=$(now_ns)
    "$@" > /dev/null
    end=$(now_ns)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

smallest() { sort -g | head -n 1; }

ensure_tool
make_tree

folders=$(find "$TREE_DIR" -mindepth 1 -type d | wc -l)
files=$(find "$TREE_DIR" -type f ! -name .zoz-search-tree-stamp | wc -l)
found=$("$LIST_TOOL" search "$TREE_DIR" | tail -n +2 | wc -l)   # also warms the cache

find_times=()
search_times=()
for ((run = 1; run <= RUNS; run++)); do
    echo "run $run of $RUNS ..." >&2
    find_times+=("$(time_command find "$TREE_DIR" -type f)")
    search_times+=("$(time_command "$LIST_TOOL" search "$TREE_DIR")")
done

find_best=$(printf '%s\n' "${find_times[@]}" | smallest)
search_best=$(printf '%s\n' "${search_times[@]}" | smallest)

awk -v dir="$TREE_DIR" -v folders="$folders" -v files="$files" -v found="$found" \
    -v find_s="$find_best" -v search_s="$search_best" 'BEGIN {
    printf "tree: %s\n", dir
    printf "folders: %d\n", folders
    printf "files: %d\n", files
    printf "message folders found: %d\n", found
    printf "find seconds: %.3f\n", find_s
    printf "search seconds: %.3f\n", search_s
    printf "folders/s: %.0f\n", (search_s > 0 ? folders / search_s : 0)
    printf "ratio search/find: %.2f\n", (find_s > 0 ? search_s / find_s : 0)
}'
