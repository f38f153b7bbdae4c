#!/usr/bin/env bash
# Installs what is missing, builds in build/ and makes the Debian package
# build/package/zozadizuv_<version>_<arch>.deb (`cpack -G DEB`): its
# dependencies come from the binaries (dpkg-shlibdeps) plus the web engine's
# helper process and xdg-utils. Install it with `apt-get install ./<file>.deb`.
set -euo pipefail
source "$(dirname "$0")/deps/setup.sh"
install_missing_packages
configure_and_build
(cd "$ROOT/build" && cpack -G DEB)
ls "$ROOT"/build/package/zozadizuv_*.deb
