#!/usr/bin/env bash
# Listing benchmark: how long `zozadizuv-list list --json` takes over one large
# folder with one reader (--jobs 1) and with the default readers, side by side,
# next to the time `cat` needs to read the same bytes (warm cache).
#
# Usage: bench/list_bench.sh [CORPUS_DIR] [MAKE_CORPUS_OPTION...]
#        (default /tmp/zoz-bench-corpus; options such as --count 100000 --small
#        are handed to make_corpus.py)
# Environment: ZOZ_LIST=path/to/zozadizuv-list to time another build.
SCRIPT_NAME=list_bench.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
CORPUS_DIR=${1:-/tmp/zoz-bench-corpus}
shift || true

now_ns() { date +%s%N; }

cat_all() { find "$CORPUS_DIR" -type f -print0 | xargs -0 cat > /dev/null; }

# Seconds for one cat pass over the folder.
time_cat() {
    local start end
    start=$(now_ns)
    cat_all
    end=$(now_ns)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

# "seconds peak-KiB" for one listing pass with the given options; fails when the tool fails.
time_list() {
    if [ -x /usr/bin/time ]; then
        local start end rss_file status=0
        rss_file=$(mktemp)
        start=$(now_ns)
        /usr/bin/time -f %M -o "$rss_file" "$LIST_TOOL" list --json "$@" "$CORPUS_DIR" > /dev/null || status=$?
        end=$(now_ns)
        local kib
        kib=$(tail -n 1 "$rss_file")
        rm -f "$rss_file"
        [ "$status" -eq 0 ] || die "zozadizuv-list exited with status $status"
        awk -v ns=$((end - start)) -v kib="$kib" 'BEGIN { printf "%.3f %d\n", ns / 1e9, kib }'
    else
        # No GNU time: time it in Python and sample VmHWM while the tool runs.
        # (ru_maxrss of a child would count the Python process it was forked from.)
        python3 - "$LIST_TOOL" "$CORPUS_DIR" "$@" <<'EOF'
import subprocess, sys, threading, time
peak_kib = 0
def watch(proc):
    global peak_kib
    status_path = "/proc/%d/status" % proc.pid
    while proc.returncode is None:
        try:
            with open(status_path) as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak_kib = int(line.split()[1])  # a high-water mark: keep the latest
        except OSError:
            return
        time.sleep(0.005)
start = time.perf_counter()
proc = subprocess.Popen([sys.argv[1], "list", "--json"] + sys.argv[3:] + [sys.argv[2]],
                        stdout=subprocess.DEVNULL)
threading.Thread(target=watch, args=(proc,), daemon=True).start()
status = proc.wait()
seconds = time.perf_counter() - start
if status != 0:
    sys.exit("list_bench.sh: zozadizuv-list exited with status %d" % status)
print("%.3f %d" % (seconds, peak_kib))
EOF
    fi
}

smallest() { sort -g | head -n 1; }

ensure_tool
python3 "$BENCH_DIR/make_corpus.py" "$CORPUS_DIR" "$@" >&2

messages=$(find "$CORPUS_DIR" -maxdepth 1 -type f \( -iname '*.eml' -o -iname '*.emlx' \) | wc -l)
total_bytes=$(find "$CORPUS_DIR" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%d\n", s }')
rows=$("$LIST_TOOL" list --json "$CORPUS_DIR" | wc -l)   # also warms the tool's own pages

echo "warming the page cache ..." >&2
cat_all

# The two listings alternate within each run, so that both meet the same load.
cat_times=()
one_times=()
default_times=()
one_kib=0
default_kib=0
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((run = 1; run <= RUNS; run++)); do
    echo "run $run of $RUNS ..." >&2
    cat_times+=("$(time_cat)")
    read -r seconds kib <<< "$(time_list --jobs 1)"
    one_times+=("$seconds")
    [ "$kib" -gt "$one_kib" ] && one_kib=$kib
    read -r seconds kib <<< "$(time_list)"
    default_times+=("$seconds")
    [ "$kib" -gt "$default_kib" ] && default_kib=$kib
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cat_best=$(printf '%s\n' "${cat_times[@]}" | smallest)
one_best=$(printf '%s\n' "${one_times[@]}" | smallest)
default_best=$(printf '%s\n' "${default_times[@]}" | smallest)

awk -v dir="$CORPUS_DIR" -v messages="$messages" -v rows="$rows" \
    -v bytes="$total_bytes" -v cat_s="$cat_best" -v one_s="$one_best" -v list_s="$default_best" \
    -v one_kib="$one_kib" -v kib="$default_kib" -v cores="$(nproc)" \
    -v load_before="$load_before" -v load_after="$load_after" 'BEGIN {
    printf "corpus: %s\n", dir
    printf "cores: %d, load average before: %s, after: %s\n", cores, load_before, load_after
    printf "messages: %d\n", messages
    printf "rows listed: %d\n", rows
    printf "total MB: %.1f\n", bytes / 1e6
    printf "cat seconds: %.3f\n", cat_s
    printf "list seconds, --jobs 1: %.3f\n", one_s
    printf "list seconds, default: %.3f\n", list_s
    printf "ratio default / --jobs 1: %.2f\n", (one_s > 0 ? list_s / one_s : 0)
    printf "messages/s, default: %.0f\n", (list_s > 0 ? messages / list_s : 0)
    printf "MB/s, default: %.1f\n", (list_s > 0 ? bytes / 1e6 / list_s : 0)
    printf "ratio list/cat, default: %.2f\n", (cat_s > 0 ? list_s / cat_s : 0)
    printf "peak RSS MB, --jobs 1: %.1f\n", one_kib * 1024 / 1e6
    printf "peak RSS MB, default: %.1f\n", kib * 1024 / 1e6
}'
