# Shared by run.sh and test.sh: installs missing Debian packages from
# deps/debian.txt, then configures and builds in build/ (Release).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_missing_packages() {
    local missing=()
    local package
    while read -r package; do
        package="${package%%#*}"
        package="$(echo "$package" | xargs)"
        [ -z "$package" ] && continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done < "$ROOT/deps/debian.txt"
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release "$@" > "$ROOT/build-configure.log" 2>&1 \
        || { cat "$ROOT/build-configure.log"; return 1; }
    cmake --build "$ROOT/build" -j "$(nproc)"
}
