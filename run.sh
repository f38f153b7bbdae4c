#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer with the given arguments.
set -euo pipefail
source "$(dirname "$0")/deps/setup.sh"
install_missing_packages >&2
configure_and_build >&2
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the viewer cannot open its window;" \
         "run it under a virtual display with 'xvfb-run -a ./run.sh', or use the command-line tool" \
         "build/bin/zozadizuv-list (see --help)." >&2
    exit 1
fi
exec "$ROOT/build/bin/zozadizuv" "$@"
