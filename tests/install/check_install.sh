#!/usr/bin/env bash
# Installs the built project into a scratch root and builds its Debian package, then checks
# what a desktop and a package manager will see: the files, the desktop entry, the AppStream
# metainfo, the icons, and the package's dependencies.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
id=fi.kurpalotti.Kurpalotti

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
root=$scratch/root/usr
for f in bin/kurpalotti share/kurpalotti/help/kurpalotti.html \
         share/kurpalotti/help/kurpalotti.en.html share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done
[ -x "$root/bin/kurpalotti" ] || fail "the program is not executable"
[ -x "$root/bin/kurpalotti-server" ] || fail "the network game's server is not installed"

# A PNG's width and height stand at bytes 16..23 of its header.
for size in 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$png" ]; then fail "no ${size}px icon"; continue; fi
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done

desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop entry"
grep -qx 'Name=Kurpalotti' "$root/share/applications/$id.desktop" || fail "desktop Name"
grep -qx 'Categories=Game;CardGame;' "$root/share/applications/$id.desktop" || fail "categories"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail "metainfo"

# The package: built from the same tree, into the scratch folder.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null) ||
  fail "cpack"
deb=$(ls "$scratch"/deb/*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  fail "no package built"
else
  contents=$(dpkg-deb -c "$deb")
  for f in ./usr/bin/kurpalotti ./usr/bin/kurpalotti-server ./usr/share/applications/$id.desktop \
           ./usr/share/metainfo/$id.metainfo.xml ./usr/share/kurpalotti/help/kurpalotti.html \
           ./usr/share/kurpalotti/help/kurpalotti.en.html \
           ./usr/share/icons/hicolor/256x256/apps/$id.png; do
    grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for d in libqt6widgets6 libqt6svg6 libqt6websockets6 gnome-cards-data fonts-dejavu-core; do
    grep -q "$d" <<<"$depends" || fail "package does not depend on $d"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = kurpalotti ] || fail "package name"
  [ "$(dpkg-deb -f "$deb" Version)" = 0.9.2 ] || fail "package version"
fi

[ "$failures" -eq 0 ] && echo "install and package: all checks passed"
exit "$failures"
