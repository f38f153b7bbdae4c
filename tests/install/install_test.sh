#!/usr/bin/env bash
# The installed layout and the Debian package: `cmake --install` into a
# temporary prefix, the desktop files validated, then `cpack -G DEB`, the
# package checked by lintian (any error or warning fails), unpacked into a
# clean root and both programs run from there.
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
id=com.example.ZozAdizuv

prefix="$work/prefix"
cmake --install "$BUILD" --prefix "$prefix" > /dev/null
share="$prefix/share"
for file in bin/zozadizuv bin/zozadizuv-list share/zozadizuv/TalvexZOZAdizuv.chm \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/man/man1/zozadizuv.1.gz share/man/man1/zozadizuv-list.1.gz \
            share/doc/zozadizuv/copyright share/doc/zozadizuv/changelog.gz; do
    [ -s "$prefix/$file" ] || fail "not installed: $file"
done
for size in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    word="0 0 $((size / 256)) $((size % 256))"
    [ "$(od -An -tu1 -j16 -N8 "$png" | xargs)" = "$word $word" ] || fail "icon $png is not ${size}x${size}"
done

desktop-file-validate "$share/applications/$id.desktop"
grep -qx 'Exec=zozadizuv %F' "$share/applications/$id.desktop" || fail "Exec line"
grep -qx 'MimeType=message/rfc822;message/x-emlx;' "$share/applications/$id.desktop" || fail "MimeType line"
grep -q 'inode/directory' "$share/applications/$id.desktop" && fail "claims inode/directory"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml"
xmllint --noout "$share/mime/packages/$id.xml"
XDG_DATA_DIRS="$share" update-mime-database "$share/mime"
grep -q '^message/x-emlx:\*\.emlx$' "$share/mime/globs" || fail "*.emlx is not message/x-emlx"
zcat "$share/man/man1/zozadizuv.1.gz" | grep -q '^\.TH ZOZADIZUV 1 ' || fail "zozadizuv(1)"
zcat "$share/man/man1/zozadizuv-list.1.gz" | grep -q '^\.TH ZOZADIZUV\\-LIST 1 ' || fail "zozadizuv-list(1)"

# Both programs from the installed location, without a display.
"$prefix/bin/zozadizuv-list" --version | grep -qx "zozadizuv-list [0-9.]*" || fail "zozadizuv-list --version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/zozadizuv" --help | grep -q "^Usage: zozadizuv" \
    || fail "zozadizuv --help"

# The package: its dependencies come from the binaries, and it unpacks into a working root.
(cd "$BUILD" && cpack -G DEB > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$BUILD"/package/zozadizuv_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libqt6widgets6 libqt6webenginewidgets6 libgmime-3.0-0 libqt6webenginecore6-bin xdg-utils \
               adwaita-icon-theme hicolor-icon-theme; do
    [[ "$depends" == *"$package"* ]] || fail "Depends lacks $package: $depends"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for package in "fonts-noto-cjk | fonts-droid-fallback" desktop-file-utils; do
    [[ "$recommends" == *"$package"* ]] || fail "Recommends lacks $package: $recommends"
done
# Debian's own checks of a binary package: any error or warning fails.
lintian --fail-on error,warning "$deb" || fail "lintian"
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/zozadizuv-list" --version > /dev/null || fail "packaged zozadizuv-list"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/zozadizuv" --version > /dev/null \
    || fail "packaged zozadizuv"
[ -s "$work/root/usr/share/zozadizuv/TalvexZOZAdizuv.chm" ] || fail "packaged user guide"
echo "install and package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KB), Depends: $depends"
