#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program with the given arguments.
set -euo pipefail
source "$(dirname "$0")/deps/setup.sh"
install_missing_packages >&2
configure_and_build >&2
exec "$ROOT/build/bin/zozadizuv-list" "$@"
