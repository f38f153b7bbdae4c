#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, checks the installed layout and the
# Debian package, then runs each fuzzer briefly.
set -euo pipefail
source "$(dirname "$0")/deps/setup.sh"
install_missing_packages
configure_and_build
export QT_QPA_PLATFORM=offscreen
(cd "$ROOT/build" && ctest --output-on-failure -j "$(nproc)")
"$ROOT/tests/install/install_test.sh" "$ROOT/build"
"$ROOT/fuzz/run.sh" --smoke
